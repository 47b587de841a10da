/*
 * Forwards both services' events to a journal, each under its own source name, with the parameters
 * kept in order.
 */
#include "platform/services/LocalAnalytics.h"

namespace lumeko {

void LocalAnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!collecting_) return;
    EventValueMap map;
    map.reserve(parameters.size());
    for (const AnalyticsParameter& p : parameters) map.emplace_back(p.name, p.value);
    journal_->Append("analytics", name, map);
}

void LocalAttributionService::TrackEvent(const std::string& name, const EventValueMap* values) {
    // A null map becomes nullopt, so it stays distinct from an empty map.
    journal_->Append("attribution", name, values ? std::optional<EventValueMap>(*values) : std::nullopt);
}

}  // namespace lumeko
