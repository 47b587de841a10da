// The user interface's turn in the frame: the layout pass, presses and clicks (frame step 4), and drawing
// over the world (frame step 10, as an overlay of the RenderSystem).
//
// Presses come from the frame's touches (a window's mouse arrives as finger 0, see SdlInputPump), one
// pointer per finger. A press hits the topmost element drawn under it whose Graphic is a raycast target,
// then looks up from there for the nearest Selectable and the nearest ScrollRect:
//   - the selectable (when interactable) is pressed and becomes the selected object; a press on no
//     selectable clears the selection (so the game can ignore world taps while an element is selected);
//   - moving more than a few pixels hands the pointer to the scroll view, which drags, and the press is
//     cancelled; otherwise letting go over the same selectable clicks it.
//
// Building UI from code:
//   GameObject& canvas = *GameObject::Find("Canvas");
//   GameObject& panel = GameObject::Create("Panel", &canvas);
//   auto& rt = panel.AddComponent<RectTransform>();          // add it first: the widgets read it
//   rt.SetAnchorMin({0, 0}); rt.SetAnchorMax({1, 1}); rt.SetSizeDelta({0, 0});   // fill the canvas
//   panel.AddComponent<Image>().SetColor({0, 0, 0, 0.8f});   // a dimming backdrop that also takes presses
//   GameObject& close = GameObject::Create("Close", &panel);
//   auto& crt = close.AddComponent<RectTransform>();
//   crt.SetAnchors({1, 1}); crt.SetPivot({1, 1});
//   crt.SetSizeDelta({96, 96}); crt.SetAnchoredPosition({-24, -24});
//   close.AddComponent<Image>().sprite = Sprite::Find("CloseButton");
//   close.AddComponent<Button>().onClick.AddListener(this, [this] { Close(); });
//   GameObject& label = GameObject::Create("Label", &panel);
//   auto& lrt = label.AddComponent<RectTransform>(); lrt.SetSizeDelta({400, 60});
//   auto& text = label.AddComponent<Text>();
//   text.text = "Reward in 5"; text.fontSize = 36; text.alignment = TextAnchor::MiddleCenter;
// Later siblings draw on top of earlier ones; transform().SetAsLastSibling() brings a panel to the front.
// Main thread only.
#pragma once

#include <map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Bounds.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypes.h"

namespace lumeko {

class Canvas;
class Graphic;
class InputSystem;
class RenderSystem;
class ScrollRect;
struct Rect;
class Selectable;

/// The layout pass alone (also run by Canvas::ForceUpdateCanvases); needs no screen or input.
///
/// A pass redoes only what changed since the one before, and gives what a pass over everything would.
/// Changes reach it as marks on the elements: a RectTransform's setters mark their element, and the engine's
/// watch (Transform::SetWatchHook) reports what happens to the objects a pass placed: a Transform moved by
/// code or an animation; children added, taken away, destroyed or reordered; an object switched on or off; a
/// component added, removed, enabled or disabled. A marked element is laid out again with everything under
/// it, and so is the layout group above it (a group places its children by their sizes, and its fitter
/// sizes it by them). A root canvas is laid out whole when the screen's size or its scale changed, and when
/// it was not a root canvas in the pass before. Fields of layout groups, fitters and layout elements are
/// read as content left them: a change at run time needs the element marked (SetDirty). Main thread only.
class UiLayout {
public:
    /// Brings every root canvas of the current engine up to date.
    static void Run();
    /// Brings these root canvases up to date (in this order), as one pass.
    static void Run(const std::vector<Canvas*>& roots);
    /// Lays out one root canvas whole, whatever changed.
    static void LayoutCanvas(Canvas& canvas);
    /// Marks `object`'s element (or the nearest one above it) to be laid out again with all under it. The
    /// setters and the watch call it; ignored during a pass, whose own writes need nothing more.
    static void SetDirty(GameObject& object);
    /// The engine's watch hook (installed by RegisterUiTypes).
    static void Watched(GameObject& object, Transform::WatchedChange what);

private:
    static void Node(GameObject& object);
    // `parent` is the parent's rectangle in its own space, handed down rather than worked out again for
    // every element from the root.
    static void Node(GameObject& object, const Rect& parent);
    static void RefreshCanvas(Canvas& canvas);
    // Walks down to the marked elements under `object`, which keeps its rectangle `own` (its own space).
    static void Refresh(GameObject& object, const Rect& own);
    static LayoutMarks* MarksOf(GameObject& object);

    static inline thread_local std::uint64_t pass_ = 0;  // passes run, to tell a canvas that missed the one before
    static inline thread_local int inPass_ = 0;
};

class UiSystem final : public Subsystem {
public:
    /// `render` (may be nullptr: nothing is drawn) gets the UI as an overlay. Input is read from the
    /// engine's InputSystem at each UI step.
    explicit UiSystem(RenderSystem* render);

    void UiEvents() override;
    /// Busy while a finger presses an element or a scroll view glides.
    double IdleSeconds() const override;
    void SceneUnloading() override;

    /// Runs the layout pass now.
    void Layout() { UiLayout::Run(); }
    /// Draws every root canvas (the RenderSystem calls this).
    void Draw(DrawContext& ctx);

    /// The element a screen point (bottom-left pixels) would hit, topmost first: its Graphic, or nullptr.
    Graphic* HitTest(Vec2 screen);

    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object) { selected_.Reset(object); }

    static UiSystem* Current();

    /// Pixels a press must move before it becomes a drag.
    float dragThreshold() const;

private:
    struct Pointer {
        Ref<Selectable> pressed;
        Ref<ScrollRect> scroll;
        Vec2 start;
        bool dragging = false;
    };
    struct Hit {
        Graphic* graphic = nullptr;
        Bounds clip;
        bool clipped = false;
    };
    void CollectHits();
    void CollectNode(GameObject& object, Bounds clip, bool clipped, bool blocks);
    void DrawNode(DrawContext& ctx, GameObject& object, float alpha, PixelRect clip, bool clipped);
    void Press(int id, Vec2 at);
    void Move(int id, Vec2 at);
    void Release(int id, Vec2 at, bool cancelled);
    void Tints(GameObject& object);

    RenderSystem* render_;
    std::map<int, Pointer> pointers_;
    std::vector<Hit> hits_;
    Ref<GameObject> selected_;
};

/// The UI's selection, as the game reads it.
namespace EventSystem {
/// The selected UI object, or nullptr (also when there is no UI system).
GameObject* currentSelectedGameObject();
void SetSelectedGameObject(GameObject* object);
/// Whether a screen point (bottom-left pixels) lies on a UI element that takes presses.
bool IsPointerOverGameObject(Vec2 screen);
}  // namespace EventSystem

}  // namespace lumeko
