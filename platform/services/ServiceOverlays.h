// What the local service stand-ins put on the screen over the game: the ad network's full-screen video
// with its countdown and close button, and the games service's achievements list.
//
// This is the model; an OverlayView draws it (with the UI widgets in the program, nothing in logic tests).
// The video's countdown runs from the engine's animation step on its unscaled clock (frames, so headless runs
// stay deterministic), and while a video is on screen the game's own time stands still (from the frame after
// it appeared to the frame after it left). Overlays survive scene loads, as the real services' screens do.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/RewardedVideoPlayback.h"

namespace lumeko {

class Engine;
class ServiceOverlays;

/// One row of the achievements list.
struct AchievementEntry {
    std::string title;
    std::string description;
    bool unlocked = false;
};

/// Draws the overlays. Sync runs once a frame after the model has advanced; `revision` changes whenever
/// something other than the countdown changed, so a view rebuilds its widgets only then.
class OverlayView {
public:
    virtual ~OverlayView() = default;
    virtual void Sync(ServiceOverlays& overlays) = 0;
};

class ServiceOverlays : public std::enable_shared_from_this<ServiceOverlays> {
public:
    /// Overlays driven by `engine`'s frames, stopping its game time while a video plays; they stop
    /// advancing when the engine ends.
    static std::shared_ptr<ServiceOverlays> Create(Engine& engine);
    /// Overlays advanced by hand (tests).
    static std::shared_ptr<ServiceOverlays> Manual();

    struct VideoCallbacks {
        std::function<void()> finished;
        std::function<void(bool finished)> closed;
        std::function<void()> clicked;
    };
    /// Covers the screen with a video of `seconds`. A video already playing is closed first (no reward).
    void PlayVideo(double seconds, VideoCallbacks callbacks);
    /// The video on screen, or nullptr.
    const RewardedVideoPlayback* video() const { return video_.get(); }
    /// The close button. False when no video is playing.
    bool CloseVideo();
    /// A tap on the video itself (the advertiser's link).
    void ClickVideo();

    void ShowAchievements(std::string title, std::vector<AchievementEntry> entries);
    bool achievementsShown() const { return achievements_.has_value(); }
    const std::string& achievementsTitle() const { return achievementsTitle_; }
    const std::vector<AchievementEntry>& achievements() const;
    void CloseAchievements();

    void SetView(std::unique_ptr<OverlayView> view);
    OverlayView* view() const { return view_.get(); }
    int revision() const { return revision_; }

    /// Advances the video by `dt` seconds, then lets the view draw.
    void Advance(double dt);

private:
    ServiceOverlays() = default;

    std::shared_ptr<RewardedVideoPlayback> video_;
    std::function<void()> videoClicked_;
    std::optional<std::vector<AchievementEntry>> achievements_;
    std::string achievementsTitle_;
    std::unique_ptr<OverlayView> view_;
    int revision_ = 0;
};

}  // namespace lumeko
