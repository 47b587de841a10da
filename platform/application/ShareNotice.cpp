/*
 * Turns each raised share into a toast at the bottom of the screen. Installing puts a canvas and
 * this component on a lasting object; from Awake to OnDestroy the component listens to the share
 * event. Each share builds a fresh panel and label under that object and restarts the timer, and
 * Update then ages, fades and destroys the panel.
 */
#include "platform/application/ShareNotice.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lumeko {

namespace {

// Above the game's canvases, below the services' full-screen overlays (which hide the whole app).
constexpr int kNoticeOrder = 20000;
// Compared with the line's size in bytes, so a text of two-byte letters is cut after about 30 of
// them.
constexpr std::size_t kMaxShownCharacters = 60;

// Cuts at a character boundary, never inside a UTF-8 sequence.
std::string Shorten(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (line.size() <= kMaxShownCharacters) return line;
    // The line is longer than 60 bytes here, so line[60], the first byte to be dropped, exists. If
    // a two-byte letter fills bytes 59 and 60, the cut moves back to 59 and the whole letter goes.
    std::size_t cut = kMaxShownCharacters;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    return line.substr(0, cut) + "…";
}

}  // namespace

ShareNotice& ShareNotice::Install() {
    GameObject& o = GameObject::Create(kObjectName);
    GameObject::DontDestroyOnLoad(o);
    o.AddComponent<RectTransform>();
    o.AddComponent<Canvas>().sortingOrder = kNoticeOrder;
    return o.AddComponent<ShareNotice>();
}

void ShareNotice::Awake() { Application::shareRequested().Add(this, &ShareNotice::OnShare); }

void ShareNotice::OnDestroy() { Application::shareRequested().Remove(this, &ShareNotice::OnShare); }

std::string ShareNotice::NoticeText(const ShareRequest& request, bool onClipboard) {
    std::string head = onClipboard ? "Copied to the clipboard" : "Ready to share";
    std::string shown = Shorten(request.text);
    // A text that is empty or starts with a line break leaves the heading alone.
    return shown.empty() ? head : head + "\n" + shown;
}

void ShareNotice::OnShare(Object*, ShareRequest request) {
    if (GameObject* old = toast_.Get()) GameObject::Destroy(*old);

    GameObject& toast = GameObject::Create("Toast", &gameObject());
    auto& rect = toast.AddComponent<RectTransform>();
    rect.SetAnchorMin({0.08f, 0});
    rect.SetAnchorMax({0.92f, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({0, 96});
    rect.SetAnchoredPosition({0, 48});
    toast.AddComponent<Image>().SetColor(Color{0.09f, 0.1f, 0.2f, 0.92f});
    fade_.Reset(&toast.AddComponent<CanvasGroup>());
    fade_->blocksRaycasts = false;  // a notice never takes a press meant for the game

    GameObject& label = GameObject::Create("Label", &toast);
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.SetAnchorMin({0, 0});
    labelRect.SetAnchorMax({1, 1});
    labelRect.SetSizeDelta({-32, -12});
    auto& text = label.AddComponent<Text>();
    text.text = NoticeText(request, !Application::headless());
    text.fontSize = 22;
    text.alignment = TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    text.SetColor(Color{1, 0.97f, 0.92f, 1});

    toast_.Reset(&toast);
    // A replacing notice gets its full time, whatever the age of the one before.
    shownFor_ = 0;
}

void ShareNotice::Update() {
    GameObject* toast = toast_.Get();
    if (!toast) return;
    // Unscaled real time would be kinder under a paused game, but the fixed headless clock keeps tests exact.
    shownFor_ += Time::deltaTime();
    if (CanvasGroup* fade = fade_.Get()) {
        // Stays at 1 until 2.1 s, is 0.5 at 2.3 s and reaches 0 at 2.5 s.
        fade->alpha = std::clamp((kShownSeconds - shownFor_) / kFadeSeconds, 0.0f, 1.0f);
    }
    if (shownFor_ >= kShownSeconds) {
        GameObject::Destroy(*toast);
        // With the reference empty, Resting is true again until the next share.
        toast_.Reset();
    }
}

}  // namespace lumeko
