// The log lines written while it lives, captured instead of echoed.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace lumeko::testing {

class LogCapture {
public:
    LogCapture() {
        Log::SetEcho(false);
        Log::StartCapture();
    }
    ~LogCapture() {
        Log::StopCapture();
        Log::SetEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> Lines() const { return Log::Captured(); }
};

}  // namespace lumeko::testing
