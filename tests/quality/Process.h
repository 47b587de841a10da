// Starting the real programs from tests: argument lists, never a shell, so that no path or text in a case
// can change what runs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace lumeko::quality {

struct ProcessResult {
    int exitCode = -1;  ///< -1 when the program did not exit by itself (signal, timeout)
    int signal = 0;     ///< the signal that ended it, if one did
    std::string out;
    std::string err;
};

/// Runs `argv` to its end (killed after `timeout`) with the test's environment plus `env`, and collects
/// what it printed.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {},
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

/// A program started with its standard output on a pipe, for tests that read it as it goes.
struct Child {
    pid_t pid = -1;
    int stdoutFd = -1;
};
/// Why the unprivileged uid 65534 (through setpriv) cannot read every one of `files`, or "" when it can:
/// a checkout in a folder only its owner may enter (a `mktemp -d` folder, mode 0700) hides the programs
/// and their content from any other user, and the tests that need another user then skip instead.
std::string OtherUserCannotRead(const std::vector<std::string>& files);

Child StartWithPipe(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {});

}  // namespace lumeko::quality
