// The local analytics and attribution stand-ins: both write what they receive to one EventJournal, so the
// journal shows the two services' events interleaved in the order the game sent them.
#pragma once

#include <atomic>
#include <memory>

#include "platform/services/EventJournal.h"
#include "platform/services/IAnalyticsService.h"
#include "platform/services/IAttributionService.h"

namespace lumeko {

class LocalAnalyticsService final : public IAnalyticsService {
public:
    explicit LocalAnalyticsService(std::shared_ptr<EventJournal> journal) : journal_(std::move(journal)) {}

    /// While off, events are dropped, as the real service does before consent.
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    bool collectionEnabled() const { return collecting_; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

private:
    std::shared_ptr<EventJournal> journal_;
    std::atomic<bool> collecting_{true};
};

class LocalAttributionService final : public IAttributionService {
public:
    explicit LocalAttributionService(std::shared_ptr<EventJournal> journal) : journal_(std::move(journal)) {}
    void TrackEvent(const std::string& name, const EventValueMap* values) override;

private:
    std::shared_ptr<EventJournal> journal_;
};

}  // namespace lumeko
