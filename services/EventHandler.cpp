/*
 * Sends an event along two routes: to analytics as a converted array, and to attribution as the
 * caller's own map. The overload with a single parameter builds a map and joins the same path, so
 * the readiness rule holds for both.
 */
#include "services/EventHandler.h"

#include "platform/services/ServiceLocator.h"
#include "services/ServicesInit.h"

namespace lumeko {

void EventHandler::logEvent(const std::string& eventName, const std::string& paramName, const std::string& paramvalue) {
    EventParameters map;
    if (!paramName.empty()) map.emplace_back(paramName, paramvalue);
    logEvent(eventName, map);
}

void EventHandler::logEvent(const std::string& eventName, const EventParameters& parameterlist) {
    // The first read makes the start-up service, so the first event of a run may be what starts it.
    if (ServicesInit::Instance().servicesAreReady)
        LogAnalyticsEvent(eventName, ConvertDictionaryToParameterArray(parameterlist));
    // Stands outside the condition, so attribution gets the event even while analytics is not
    // ready.
    LogAttributionEvent(eventName, parameterlist);
}

void EventHandler::LogAnalyticsEvent(const std::string& eventName,
                                     const std::vector<AnalyticsParameter>& parameterlist) {
    if (!ServicesInit::Instance().servicesAreReady) return;
    ServiceLocator::Analytics().LogEvent(eventName, parameterlist);
}

void EventHandler::LogAttributionEvent(const std::string& eventName, const EventParameters& parameterlist) {
    // The address is never null: an event without parameters arrives as an empty map, unlike
    // "af_login", which passes nullptr.
    ServiceLocator::Attribution().TrackEvent(eventName, &parameterlist);
}

std::vector<AnalyticsParameter> EventHandler::ConvertDictionaryToParameterArray(const EventParameters& parameterlist) {
    std::vector<AnalyticsParameter> list;
    list.reserve(parameterlist.size());
    for (const auto& [name, value] : parameterlist) list.push_back({name, value});
    return list;
}

}  // namespace lumeko
