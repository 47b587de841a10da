// ShareNotice: what the player sees after sharing. There is no share sheet on this platform, so the text goes
// to the clipboard and this short notice says so at the bottom of the screen, above every canvas of the game,
// for a few seconds. A second share replaces the notice. Lives on its own object that survives scene loads.
#pragma once

#include "platform/application/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class CanvasGroup;

class ShareNotice : public Component {
public:
    static constexpr float kShownSeconds = 2.5f;
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr const char* kObjectName = "Share Notice";

    /// Creates the surviving object that shows a notice for every share from now on.
    static ShareNotice& Install();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    bool Resting() const override { return !toast_; }

    /// The words of the notice for a shared text: the clipboard note and the text's first line, shortened.
    static std::string NoticeText(const ShareRequest& request, bool onClipboard);

private:
    void OnShare(Object* sender, ShareRequest request);

    Ref<GameObject> toast_;
    Ref<CanvasGroup> fade_;
    float shownFor_ = 0;
};

}  // namespace lumeko
