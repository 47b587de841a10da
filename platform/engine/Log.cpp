#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>

namespace lumeko::Log {

namespace {

struct Sink {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool echo = true;
    bool capturing = false;
    std::vector<std::string> captured;

    ~Sink() {
        if (file) std::fclose(file);
    }
};

Sink& TheSink() {
    static Sink sink;
    return sink;
}

void Write(std::string_view prefix, std::string_view line) {
    Sink& s = TheSink();
    std::string text;
    text.reserve(prefix.size() + line.size() + 1);
    text.append(prefix).append(line).push_back('\n');
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fwrite(text.data(), 1, text.size(), stderr);
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fflush(s.file);
    }
    if (s.capturing) s.captured.emplace_back(text.data(), text.size() - 1);
}

}  // namespace

void Info(std::string_view line) { Write("", line); }
void Error(std::string_view line) { Write("error: ", line); }

bool SetFile(const std::filesystem::path& path) {
    Sink& s = TheSink();
    std::FILE* opened = nullptr;
    if (!path.empty()) {
        opened = std::fopen(path.c_str(), "a");
        if (!opened) {
            Error("cannot open the log file " + path.string());
            return false;
        }
    }
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = opened;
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
    return s.captured;
}

void StopCapture() {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    s.capturing = false;
    s.captured.clear();
}

}  // namespace lumeko::Log
