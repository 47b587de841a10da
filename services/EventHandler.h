// EventHandler: the one gateway through which the game reports what the player does, to the analytics
// service (only once ServicesInit says it may be used) and to the attribution service (always).
//
// Parameters keep the order in which the caller lists them; that order is the wire order of the analytics
// parameters. Every value is text (numbers in decimal, see Number); a value may be absent (std::nullopt),
// which the services receive as a null, not as an empty text. Nothing is queued: an event logged before the
// services are ready never reaches the analytics service. AnalyticsEvents.h builds every event of the
// catalogue. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Singleton.h"
#include "platform/services/EventValues.h"

namespace lumeko {

/// One event's parameters, in the order they travel: {{"chapter", "3"}, {"level", "12"}}.
using EventParameters = EventValueMap;

/// An event of the catalogue: its name and its parameters in wire order.
struct AnalyticsEvent {
    std::string name;
    EventParameters parameters;
};

class EventHandler : public Singleton<EventHandler> {
public:
    /// An event with one parameter; an empty `paramName` sends the event with no parameters. The value is
    /// sent as it is, empty or not.
    void logEvent(const std::string& eventName, const std::string& paramName, const std::string& paramvalue);
    /// An event with its parameters in order (none by default).
    void logEvent(const std::string& eventName, const EventParameters& parameterlist = {});
    /// An event of the catalogue.
    void logEvent(const AnalyticsEvent& event) { logEvent(event.name, event.parameters); }

    /// A number as the event catalogue writes it: decimal, no grouping, "-" when negative.
    static std::string Number(long long value) { return std::to_string(value); }

private:
    void LogAnalyticsEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameterlist);
    void LogAttributionEvent(const std::string& eventName, const EventParameters& parameterlist);
    static std::vector<AnalyticsParameter> ConvertDictionaryToParameterArray(const EventParameters& parameterlist);
};

}  // namespace lumeko
