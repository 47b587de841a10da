#include "platform/services/ServiceOverlays.h"

#include "platform/engine/Engine.h"

namespace lumeko {

namespace {

// Drives the overlays from the frame without owning them: the ad network and games service hold them.
// While a video covers the screen the game's time stands still, as a phone pauses an app under a full-screen
// ad; the video itself plays on the unscaled clock.
class OverlayPump final : public Subsystem {
public:
    OverlayPump(Engine& engine, std::weak_ptr<ServiceOverlays> overlays)
        : engine_(engine), overlays_(std::move(overlays)) {}
    void BeginFrame() override {
        auto o = overlays_.lock();
        engine_.SetTimeStopped("service overlay video", o && o->video());
    }
    void Animate(float) override {
        if (auto o = overlays_.lock()) o->Advance(engine_.unscaledDeltaTime());
    }
    // A video counts down on screen.
    double IdleSeconds() const override {
        auto o = overlays_.lock();
        return o && o->video() ? 0 : kIdleForever;
    }

private:
    Engine& engine_;  // owns this subsystem
    std::weak_ptr<ServiceOverlays> overlays_;
};

}  // namespace

std::shared_ptr<ServiceOverlays> ServiceOverlays::Create(Engine& engine) {
    std::shared_ptr<ServiceOverlays> overlays(new ServiceOverlays());
    engine.AddSubsystem(std::make_unique<OverlayPump>(engine, overlays));
    return overlays;
}

std::shared_ptr<ServiceOverlays> ServiceOverlays::Manual() {
    return std::shared_ptr<ServiceOverlays>(new ServiceOverlays());
}

void ServiceOverlays::PlayVideo(double seconds, VideoCallbacks callbacks) {
    CloseVideo();
    auto video = std::make_shared<RewardedVideoPlayback>(seconds);
    std::weak_ptr<RewardedVideoPlayback> weak = video;
    video->onFinished = std::move(callbacks.finished);
    // The video leaves the screen before its owner hears of the close, so a close handler may start the next.
    video->onClosed = [this, weak, closed = std::move(callbacks.closed)](bool finished) {
        if (video_ && video_ == weak.lock()) {
            video_.reset();
            videoClicked_ = nullptr;
            ++revision_;
        }
        if (closed) closed(finished);
    };
    video_ = std::move(video);
    videoClicked_ = std::move(callbacks.clicked);
    ++revision_;
}

bool ServiceOverlays::CloseVideo() {
    // Held for the call: the close handler drops our reference.
    std::shared_ptr<RewardedVideoPlayback> video = video_;
    return video && video->Close();
}

void ServiceOverlays::ClickVideo() {
    if (video_ && video_->playing() && videoClicked_) videoClicked_();
}

void ServiceOverlays::ShowAchievements(std::string title, std::vector<AchievementEntry> entries) {
    achievementsTitle_ = std::move(title);
    achievements_ = std::move(entries);
    ++revision_;
}

const std::vector<AchievementEntry>& ServiceOverlays::achievements() const {
    static const std::vector<AchievementEntry> none;
    return achievements_ ? *achievements_ : none;
}

void ServiceOverlays::CloseAchievements() {
    if (!achievements_) return;
    achievements_.reset();
    ++revision_;
}

void ServiceOverlays::SetView(std::unique_ptr<OverlayView> view) {
    view_ = std::move(view);
    ++revision_;
}

void ServiceOverlays::Advance(double dt) {
    if (std::shared_ptr<RewardedVideoPlayback> video = video_) video->Advance(dt);
    if (view_) view_->Sync(*this);
}

}  // namespace lumeko
