// The engine log: plain lines and error lines, to stderr and to a file in the data directory.
//
// Threads: any thread may write; lines are kept whole. A test can capture what was written.
#pragma once

#include <cstdint>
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
/// Returns false, and logs an error, when the file cannot be opened. When the file reaches kRotateBytes,
/// at start or while writing, it becomes "<file>.1" (replacing the previous one) and a fresh file begins.
bool SetFile(const std::filesystem::path& file);
inline constexpr std::uintmax_t kRotateBytes = 1u << 20;
/// Whether lines go to stderr (on by default).
void SetEcho(bool echo);

/// At most the first kExcerptBytes of a piece of outside input, for quoting it in a message: whole UTF-8
/// characters, control characters shown as '?', and "..." when cut. A bad line of a megabyte must not make
/// a log line of a megabyte.
std::string Excerpt(std::string_view text);
inline constexpr std::size_t kExcerptBytes = 60;

/// Lines written since the last call of StartCapture, errors with their prefix. For tests.
void StartCapture();
std::vector<std::string> Captured();
void StopCapture();

}  // namespace Log

}  // namespace lumeko
