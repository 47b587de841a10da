/*
 * Turns the state of ServiceOverlays into widgets under one root canvas that is made on first
 * need. Sync compares revision numbers: a change rebuilds the whole tree, while a playing video
 * otherwise only gets new countdown text and a new bar width. The widgets are held through handles
 * that can turn empty, so each is tested before use. Clicks travel the other way, from the buttons
 * to ServiceOverlays, whose changed state the next Sync picks up.
 */
#include "platform/services/OverlayWidgets.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lumeko {

namespace {

// Above any canvas of the game: the real services' screens cover the whole app.
constexpr int kOverlayOrder = 30000;

// Opaque: the real services' screens hide the game entirely.
const Color kBackdrop{0.04f, 0.05f, 0.09f, 1};
const Color kFrame{0.16f, 0.22f, 0.38f, 1};
const Color kFrameBand{0.24f, 0.34f, 0.58f, 1};
const Color kAccent{1.0f, 0.76f, 0.2f, 1};
// The low alpha lets the screen behind show through the track, and likewise through the close
// button's fill.
const Color kTrack{1, 1, 1, 0.18f};
const Color kCloseFill{1, 1, 1, 0.16f};
const Color kPanel{0.11f, 0.13f, 0.2f, 0.98f};
const Color kUnlocked{0.2f, 0.3f, 0.22f, 1};
const Color kLocked{0.17f, 0.19f, 0.26f, 1};
const Color kMuted{0.62f, 0.66f, 0.74f, 1};

// An element whose rectangle spans the given fractions of its parent.
RectTransform& Place(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta = {0, 0}, Vec2 position = {0, 0}) {
    // With the default zero size delta the rectangle is exactly the anchored area. When both
    // anchors are the same point, the size delta is the whole size.
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(position);
    return rt;
}

GameObject& Panel(const char* name, GameObject& parent, Color color, Vec2 min, Vec2 max) {
    GameObject& o = GameObject::Create(name, &parent);
    Place(o, min, max);
    o.AddComponent<Image>().SetColor(color);
    return o;
}

Text& Label(const char* name, GameObject& parent, const std::string& text, int size, Vec2 min, Vec2 max,
            TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Color::White(),
            FontStyle style = FontStyle::Normal) {
    GameObject& o = GameObject::Create(name, &parent);
    Place(o, min, max);
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    t.fontStyle = style;
    // Labels let clicks through, so a button underneath still receives them.
    t.raycastTarget = false;
    t.SetColor(color);
    return t;
}

// A round-cornerless square close button in the top-right corner of `parent`.
void CloseButton(GameObject& parent, const Object* owner, std::function<void()> onClose) {
    GameObject& close = GameObject::Create("Close", &parent);
    // Both anchors sit in the top-right corner, which fixes the size at 88 by 88 whatever the
    // parent's size; the negative offset moves the button inwards.
    auto& rt = Place(close, {1, 1}, {1, 1}, {88, 88}, {-64, -64});
    (void)rt;
    close.AddComponent<Image>().SetColor(kCloseFill);
    close.AddComponent<Button>().onClick.AddListener(owner, std::move(onClose));
    Label("Label", close, "✕", 44, {0, 0}, {1, 1});
}

}  // namespace

OverlayWidgets::~OverlayWidgets() {
    // The handle is empty when no root was ever made or when it has already been destroyed
    // elsewhere.
    if (GameObject* root = root_.Get()) GameObject::Destroy(*root);
}

GameObject& OverlayWidgets::Root() {
    // A root whose destruction has been requested still exists for a while but counts as gone,
    // since anything built under it would vanish with it.
    if (GameObject* root = root_.Get(); root && !root->destroyRequested()) return *root;
    GameObject& root = GameObject::Create(kRootName);
    // Keeps an open overlay across a scene change.
    GameObject::DontDestroyOnLoad(root);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().sortingOrder = kOverlayOrder;
    root_.Reset(&root);
    return root;
}

void OverlayWidgets::Sync(ServiceOverlays& overlays) {
    // The second test covers a video whose widgets have gone although the revision is unchanged.
    // Without a video an empty countdown handle is normal, so it forces nothing.
    if (overlays.revision() != builtRevision_ || (overlays.video() && !countdown_)) Rebuild(overlays);
    if (const RewardedVideoPlayback* video = overlays.video()) {
        if (Text* t = countdown_.Get()) t->text = video->CountdownText();
        // The bar's right anchor is the played fraction: a progress of 0.25 fills a quarter of the
        // track.
        if (RectTransform* bar = progress_.Get()) bar->SetAnchorMax({static_cast<float>(video->progress()), 1});
    }
}

void OverlayWidgets::Rebuild(ServiceOverlays& overlays) {
    // Stored before the early return below, so a revision with nothing to show is not handled
    // again on every Sync.
    builtRevision_ = overlays.revision();
    // Cleared first because only BuildVideo sets them again; otherwise they could still refer to
    // widgets of the old tree.
    countdown_.Reset();
    progress_.Reset();
    bool anything = overlays.video() || overlays.achievementsShown();
    // No root is made just to show nothing, but an existing one goes on to be emptied.
    if (!anything && !root_) return;
    GameObject& root = Root();
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = root.childCount(); i-- > 0;) GameObject::Destroy(root.GetChild(i));
    // The video covers the achievements list if both are up, as the network's screen would.
    if (overlays.achievementsShown()) BuildAchievements(root, overlays);
    if (const RewardedVideoPlayback* video = overlays.video()) BuildVideo(root, *video);
}

void OverlayWidgets::BuildVideo(GameObject& root, const RewardedVideoPlayback& video) {
    // The button callbacks hold a weak pointer, so they neither keep the overlays alive nor touch
    // them once they are gone.
    std::weak_ptr<ServiceOverlays> weak = overlays_;
    GameObject& screen = Panel("Video", root, kBackdrop, {0, 0}, {1, 1});

    GameObject& frame = Panel("Frame", screen, kFrame, {0.06f, 0.28f}, {0.94f, 0.72f});
    // The whole frame is the clickable advertisement. The band and labels on it ignore clicks, so
    // they leave no dead spots.
    frame.AddComponent<Button>().onClick.AddListener(&screen, [weak] {
        if (auto o = weak.lock()) o->ClickVideo();
    });
    Panel("Band", frame, kFrameBand, {0, 0.38f}, {1, 0.62f}).GetComponent<Image>()->raycastTarget = false;
    Label("Title", frame, "Your ad here", 46, {0, 0.55f}, {1, 0.85f}, TextAnchor::MiddleCenter, Color::White(),
          FontStyle::Bold);
    Label("Subtitle", frame, "A short video from a sponsor", 26, {0, 0.15f}, {1, 0.42f}, TextAnchor::MiddleCenter,
          kMuted);

    Label("Tag", screen, "Ad", 26, {0.06f, 0.74f}, {0.3f, 0.79f}, TextAnchor::MiddleLeft, kAccent, FontStyle::Bold);
    // Starts from the video's present state, as the bar below does, so a rebuild halfway through
    // continues where playback stands.
    countdown_.Reset(&Label("Countdown", screen, video.CountdownText(), 34, {0.06f, 0.2f}, {0.94f, 0.26f},
                            TextAnchor::MiddleCenter, Color::White(), FontStyle::Bold));
    GameObject& track = Panel("Track", screen, kTrack, {0.06f, 0.17f}, {0.94f, 0.18f});
    track.GetComponent<Image>()->raycastTarget = false;
    GameObject& bar = Panel("Progress", track, kAccent, {0, 0}, {static_cast<float>(video.progress()), 1});
    bar.GetComponent<Image>()->raycastTarget = false;
    // Kept so that Sync can move the bar without a rebuild.
    progress_.Reset(bar.GetComponent<RectTransform>());
    Label("Hint", screen, "Watch to the end to earn your reward", 24, {0.06f, 0.1f}, {0.94f, 0.15f},
          TextAnchor::MiddleCenter, kMuted);

    CloseButton(screen, &screen, [weak] {
        if (auto o = weak.lock()) o->CloseVideo();
    });
}

void OverlayWidgets::BuildAchievements(GameObject& root, ServiceOverlays& overlays) {
    std::weak_ptr<ServiceOverlays> weak = overlays_;
    GameObject& screen = Panel("Achievements", root, kBackdrop, {0, 0}, {1, 1});
    const auto& list = overlays.achievements();
    // Counted afresh on each build, so the summary agrees with the cells drawn from the same list.
    size_t unlocked = static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](const AchievementEntry& a) { return a.unlocked; }));
    Label("Title", screen, overlays.achievementsTitle(), 40, {0.05f, 0.925f}, {0.8f, 0.985f}, TextAnchor::MiddleLeft,
          Color::White(), FontStyle::Bold);
    Label("Summary", screen, std::to_string(unlocked) + " of " + std::to_string(list.size()) + " unlocked", 24,
          {0.05f, 0.885f}, {0.8f, 0.925f}, TextAnchor::MiddleLeft, kAccent);

    GameObject& grid = Panel("List", screen, kPanel, {0.03f, 0.015f}, {0.97f, 0.875f});
    // Two columns, as many rows as needed, filling the panel top down.
    const size_t columns = 2;
    // Division rounded up: 5 entries give (5 + 1) / 2 = 3 rows, the last one half filled.
    const size_t rows = std::max<size_t>(1, (list.size() + columns - 1) / columns);
    const float pad = 0.006f;
    for (size_t i = 0; i < list.size(); ++i) {
        const AchievementEntry& a = list[i];
        const size_t column = i % columns, line = i / columns;  // whole cells
        float col = static_cast<float>(column), row = static_cast<float>(line);
        float w = 1.0f / columns, h = 1.0f / static_cast<float>(rows);
        // Anchors grow upwards while rows count downwards, hence the subtraction from 1. With 3
        // rows, index 3 spans about 0.506 to 0.994 across and 0.339 to 0.661 up, the padding taken
        // off every side.
        Vec2 min{col * w + pad, 1 - (row + 1) * h + pad}, max{(col + 1) * w - pad, 1 - row * h - pad};
        std::string name = "Item " + std::to_string(i + 1);
        GameObject& cell = Panel(name.c_str(), grid, a.unlocked ? kUnlocked : kLocked, min, max);
        cell.GetComponent<Image>()->raycastTarget = false;
        // The star's shape tells the state as well as its colour does, so the two states differ
        // even without colour.
        Label("Mark", cell, a.unlocked ? "★" : "☆", 26, {0.01f, 0}, {0.14f, 1}, TextAnchor::MiddleCenter,
              a.unlocked ? kAccent : kMuted);
        Label("Name", cell, a.title, 18, {0.15f, 0.48f}, {0.99f, 0.98f}, TextAnchor::LowerLeft,
              a.unlocked ? Color::White() : kMuted, FontStyle::Bold);
        Label("Description", cell, a.description, 12, {0.15f, 0.04f}, {0.99f, 0.5f}, TextAnchor::UpperLeft, kMuted);
    }

    // The callback only changes the overlays' state; the widgets themselves are removed by a later
    // rebuild.
    CloseButton(screen, &screen, [weak] {
        if (auto o = weak.lock()) o->CloseAchievements();
    });
}

}  // namespace lumeko
