/*
 * Starts programs from an argument vector, without a shell, and hands their output back through
 * pipes. RunProcess and StartWithPipe both go through Spawn, which builds the child's argument and
 * environment arrays and wires its standard streams. RunProcess then reads both pipes until they
 * end or the deadline passes, and reaps the child; StartWithPipe returns at once and leaves
 * reading, closing and reaping to the caller. OtherUserCannotRead is built on RunProcess and
 * judges by exit code alone.
 */
#include "tests/quality/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace lumeko::quality {

namespace {

// Inherited entries that `extra` names are dropped first, so a name does not appear twice with two
// values.
std::vector<std::string> Environment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq && extra.count(std::string(*e, static_cast<std::size_t>(eq - *e)))) continue;
        out.emplace_back(*e);
    }
    for (const auto& [name, value] : extra) out.push_back(name + "=" + value);
    return out;
}

// The pointers lead into `texts` itself, so it must outlive them and stay unchanged. The closing
// null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& t : texts) out.push_back(t.data());
    out.push_back(nullptr);
    return out;
}

// Spawns with stdout (and stderr when errFd >= 0) on the given pipe ends; stdin is /dev/null.
pid_t Spawn(std::vector<std::string> argv, const std::map<std::string, std::string>& env, int outFd, int errFd) {
    std::vector<std::string> envTexts = Environment(env);
    std::vector<char*> args = Pointers(argv), envp = Pointers(envTexts);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    if (errFd >= 0) posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] has to be a path to the program.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                         std::chrono::milliseconds timeout) {
    ProcessResult result;
    int out[2], err[2];
    // Close-on-exec keeps stray pipe ends out of children; the copies made by dup2 stay open.
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    const pid_t pid = Spawn(argv, env, out[1], err[1]);
    // While the parent holds a write end, the read side would not reach end of file.
    close(out[1]);
    close(err[1]);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = pid > 0 ? 2 : 0;
    bool killed = false;
    while (open > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        // A timeout or an interrupted wait goes back to the deadline check.
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may report POLLHUP without POLLIN, and read must still run to see the
            // end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // poll skips negative descriptors; the real one is closed after the loop.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    close(out[0]);
    close(err[0]);
    if (pid <= 0) return result;
    int status = 0;
    waitpid(pid, &status, 0);
    // After a timeout exitCode stays -1, even if the child exited just before the kill.
    if (WIFEXITED(status) && !killed) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

Child StartWithPipe(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    Child child;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return child;
    child.pid = Spawn(argv, env, fds[1], -1);
    close(fds[1]);
    child.stdoutFd = fds[0];
    return child;
}

std::string OtherUserCannotRead(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const ProcessResult r = RunProcess(
            {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/test", "-r", file});
        // A setpriv that fails to run counts as "cannot read" too.
        if (r.exitCode != 0) return "uid 65534 cannot read " + file + " (a folder above it is closed to other users)";
    }
    return "";
}

}  // namespace lumeko::quality
