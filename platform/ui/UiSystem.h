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
//   rt.anchorMin = {0, 0}; rt.anchorMax = {1, 1}; rt.sizeDelta = {0, 0};   // fill the canvas
//   panel.AddComponent<Image>().SetColor({0, 0, 0, 0.8f});   // a dimming backdrop that also takes presses
//   GameObject& close = GameObject::Create("Close", &panel);
//   auto& crt = close.AddComponent<RectTransform>();
//   crt.anchorMin = crt.anchorMax = {1, 1}; crt.pivot = {1, 1};
//   crt.sizeDelta = {96, 96}; crt.anchoredPosition = {-24, -24};
//   close.AddComponent<Image>().sprite = Sprite::Find("CloseButton");
//   close.AddComponent<Button>().onClick.AddListener(this, [this] { Close(); });
//   GameObject& label = GameObject::Create("Label", &panel);
//   auto& lrt = label.AddComponent<RectTransform>(); lrt.sizeDelta = {400, 60};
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
class UiLayout {
public:
    /// Lays out every root canvas of the current engine.
    static void Run();
    static void LayoutCanvas(Canvas& canvas);

private:
    static void Node(GameObject& object);
    // `parent` is the parent's rectangle in its own space, handed down rather than worked out again for
    // every element from the root.
    static void Node(GameObject& object, const Rect& parent);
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
