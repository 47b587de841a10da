// Analytics events of a level attempt that may be sent without a level record (a scene opened without level
// launching): their level fields then travel without a value, never with a made-up number.
#pragma once

#include "core/Level.h"
#include "services/EventHandler.h"

namespace lumeko {

/// `event` as built, or with the values of its "chapter" and "level" parameters absent when `level` is null.
inline AnalyticsEvent WithLevelOrNone(AnalyticsEvent event, const Level* level) {
    if (!level)
        for (auto& [name, value] : event.parameters)
            if (name == "chapter" || name == "level") value.reset();
    return event;
}

}  // namespace lumeko
