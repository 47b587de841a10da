// The analytics service: takes an event name with an ordered array of named parameters.
//
// Threads: called from the main thread. Never fails from the caller's side: events it cannot deliver are
// its own business.
#pragma once

#include <string>
#include <vector>

#include "platform/services/EventValues.h"

namespace lumeko {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    /// Whether events are collected at all. Collection is on until switched off.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace lumeko
