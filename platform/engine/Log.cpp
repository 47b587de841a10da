/*
 * Sends each log line to stderr, a file and a capture buffer, as switched on. Info and Error both
 * pass through Write, which works on one process-wide Sink under its mutex, as do the setters. The
 * file's size is counted in memory, so rotation needs no file system query per line.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>

namespace lumeko::Log {

namespace {

struct Sink {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::filesystem::path path;
    std::uintmax_t size = 0;
    bool echo = true;
    bool capturing = false;
    std::vector<std::string> captured;

    ~Sink() {
        if (file) std::fclose(file);
    }
};

// Moves a full log to "<name>.1" (replacing the one before) and opens a fresh one; the file as it is when
// it is still small. Two files at most, so a game that runs for years keeps about 2 MB of log.
std::FILE* RotateAndOpen(const std::filesystem::path& path, std::uintmax_t& size) {
    // The error_code overloads report failure without throwing; a file that does not exist yet
    // counts as empty.
    std::error_code ec;
    size = std::filesystem::file_size(path, ec);
    if (ec) size = 0;
    if (size >= kRotateBytes) {
        std::filesystem::rename(path, path.string() + ".1", ec);
        // If the rename fails the old size stands, because the open below appends to the same
        // file.
        if (!ec) size = 0;
    }
    return std::fopen(path.c_str(), "a");
}

Sink& TheSink() {
    // Built on first use, and the language makes that initialisation thread-safe.
    static Sink sink;
    return sink;
}

void Write(std::string_view prefix, std::string_view line) {
    Sink& s = TheSink();
    std::string text;
    text.reserve(prefix.size() + line.size() + 1);
    // The line is assembled before the lock is taken and written in one piece, which keeps it
    // whole.
    text.append(prefix).append(line).push_back('\n');
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fwrite(text.data(), 1, text.size(), stderr);
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        // Flushed per line, so finished lines reach the system even if the process then crashes.
        std::fflush(s.file);
        s.size += text.size();
        if (s.size >= kRotateBytes) {
            std::fclose(s.file);
            s.file = RotateAndOpen(s.path, s.size);
        }
    }
    // The captured copy drops the trailing newline.
    if (s.capturing) s.captured.emplace_back(text.data(), text.size() - 1);
}

}  // namespace

std::string Excerpt(std::string_view text) {
    std::size_t end = text.size();
    if (end > kExcerptBytes) {
        end = kExcerptBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // not inside a character
    }
    std::string out(text.substr(0, end));
    // Replaces byte for byte, so the length stays within the limit before "..." is added.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    if (end < text.size()) out += "...";
    return out;
}

void Info(std::string_view line) { Write("", line); }
void Error(std::string_view line) { Write("error: ", line); }

bool SetFile(const std::filesystem::path& path) {
    Sink& s = TheSink();
    std::FILE* opened = nullptr;
    std::uintmax_t size = 0;
    // Opened before locking, since Error takes the same non-recursive mutex. On failure the
    // previous file stays in use.
    if (!path.empty()) {
        opened = RotateAndOpen(path, size);
        if (!opened) {
            Error("cannot open the log file " + path.string());
            return false;
        }
    }
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = opened;
    s.path = path;
    s.size = size;
    return true;
}

void SetEcho(bool echo) {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void StartCapture() {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    s.capturing = true;
    s.captured.clear();
}

std::vector<std::string> Captured() {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    // Returns a copy, so the caller can read it while other threads go on logging.
    return s.captured;
}

void StopCapture() {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    s.capturing = false;
    s.captured.clear();
}

}  // namespace lumeko::Log
