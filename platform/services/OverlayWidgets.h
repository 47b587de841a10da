// The local services' overlays drawn with the UI widgets: a root canvas above everything the game draws,
// kept across scene loads.
//
//   video         a dark full-screen backdrop that takes every press, the "video" in a frame (a tap on it is
//                 the advertiser's link), a countdown and a progress bar, and a close button (closed early:
//                 no reward);
//   achievements  the games service's list: every achievement with its title, what it asks, and a star when
//                 unlocked; a close button.
// Widgets are rebuilt when what is shown changes; the countdown is updated every frame. Main thread only.
#pragma once

#include <memory>

#include "platform/engine/Ref.h"
#include "platform/services/ServiceOverlays.h"

namespace lumeko {

class GameObject;
class RectTransform;
class Text;

class OverlayWidgets final : public OverlayView {
public:
    /// The object paths automation presses: "Service Overlays/Video/Close", "Service Overlays/Video/Frame",
    /// "Service Overlays/Achievements/Close".
    static constexpr const char* kRootName = "Service Overlays";

    explicit OverlayWidgets(std::weak_ptr<ServiceOverlays> overlays) : overlays_(std::move(overlays)) {}
    ~OverlayWidgets() override;

    void Sync(ServiceOverlays& overlays) override;

private:
    GameObject& Root();
    void Rebuild(ServiceOverlays& overlays);
    void BuildVideo(GameObject& root, const RewardedVideoPlayback& video);
    void BuildAchievements(GameObject& root, ServiceOverlays& overlays);

    std::weak_ptr<ServiceOverlays> overlays_;
    Ref<GameObject> root_;
    Ref<Text> countdown_;
    Ref<RectTransform> progress_;
    int builtRevision_ = -1;
};

}  // namespace lumeko
