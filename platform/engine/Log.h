// The engine log: plain lines and error lines, to stderr and to a file in the data directory.
//
// Threads: any thread may write; lines are kept whole. A test can capture what was written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumeko {

namespace Log {

/// An ordinary line, written as it is.
void Info(std::string_view line);
/// An error line, written with the prefix "error: ".
void Error(std::string_view line);

/// Also append every line to this file from now on (created if missing). An empty path stops it.
/// Returns false, and logs an error, when the file cannot be opened.
bool SetFile(const std::filesystem::path& file);
/// Whether lines go to stderr (on by default).
void SetEcho(bool echo);

/// Lines written since the last call of StartCapture, errors with their prefix. For tests.
void StartCapture();
std::vector<std::string> Captured();
void StopCapture();

}  // namespace Log

}  // namespace lumeko
