// The attribution service: takes an event name with a map of string values, which may be absent altogether
// (a null map, not an empty one).
//
// Threads: called from the main thread. Started by the platform with its own key and settings; the game only
// sends events.
#pragma once

#include <string>

#include "platform/services/EventValues.h"

namespace lumeko {

class IAttributionService {
public:
    virtual ~IAttributionService() = default;

    /// `values` is nullptr when the event travels without a value map.
    virtual void TrackEvent(const std::string& name, const EventValueMap* values) = 0;
};

}  // namespace lumeko
