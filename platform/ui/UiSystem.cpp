/*
 * Keeps the canvases laid out, draws them, and turns touches into presses, clicks and drags. The
 * layout half climbs from a changed element to its root leaving marks, and the next pass walks
 * down along those marks, so climb and descent have to agree on what a mark means. The system half
 * runs that pass before it draws or hit tests, so both see current rectangles. Drawing and hit
 * collection walk the canvases in the same order, which lets the hit test read its list backwards
 * to find the topmost element. Between touch events a finger's state lives in pointers_, keyed by
 * its id.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Compositor.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuiltins.h"

namespace lumeko {

namespace {

// Where an object stands in the scene's tree: the index of its root among the engine's roots, then of each
// child on the way down. Comparing two says which a walk of the tree meets first.
std::vector<size_t> TreePosition(const GameObject& g, const Engine& engine) {
    // Collected from the object upwards and then reversed. The second child of the first child of
    // the third root gives {2, 0, 1}; a parent's path is a prefix of its child's and so compares
    // as less.
    std::vector<size_t> path;
    const GameObject* o = &g;
    for (; o->parent(); o = o->parent()) {
        const auto& siblings = o->parent()->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == o) path.push_back(i);
    }
    const auto& roots = engine.roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == o) path.push_back(i);
    std::reverse(path.begin(), path.end());
    return path;
}

// The active root canvases (enabled, with no enabled canvas above them), by sorting order, then in the
// order a walk of the scene's tree meets them (or in any order, where it does not matter).
std::vector<Canvas*> RootCanvases(bool activeOnly, bool sorted = true) {
    std::vector<Canvas*> out;
    // Without a running engine there is no tree to order by, so callers get an empty list and do
    // nothing.
    const Engine* engine = Engine::TryCurrent();
    if (!engine) return out;
    for (Canvas* c : Canvas::Enabled()) {
        if (activeOnly && !c->gameObject().activeInHierarchy()) continue;
        bool nested = false;
        // An enabled canvas at any height above makes this one nested, not just one on the direct
        // parent. A nested canvas is laid out and drawn as an ordinary element of its root.
        for (const GameObject* p = c->gameObject().parent(); p && !nested; p = p->parent())
            if (const Canvas* above = p->GetComponent<Canvas>(); above && above->enabled()) nested = true;
        if (!nested) out.push_back(c);
    }
    if (sorted && out.size() > 1) {
        // The paths are built once per canvas, not inside the comparison, where each would be
        // walked again many times.
        std::vector<std::pair<std::vector<size_t>, Canvas*>> keyed;
        for (Canvas* c : out) keyed.emplace_back(TreePosition(c->gameObject(), *engine), c);
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (a.second->sortingOrder != b.second->sortingOrder)
                return a.second->sortingOrder < b.second->sortingOrder;
            // std::sort does not keep the order of equal items, so the tree path decides between
            // canvases with the same sortingOrder.
            return a.first < b.first;
        });
        for (size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].second;
    }
    return out;
}

// True when an enabled layout group on the direct parent decides this object's place. A
// LayoutElement with ignoreLayout takes the object out of the group's hands.
bool DrivenByParent(const GameObject& g) {
    const GameObject* p = g.parent();
    if (!p) return false;
    auto* group = p->GetComponent<LayoutGroup>();
    if (!group || !group->enabled()) return false;
    auto* le = g.GetComponent<LayoutElement>();
    return !(le && le->ignoreLayout);
}

// An element's rectangle in its own space.
Rect OwnRect(const GameObject& p) {
    if (auto* rt = p.GetComponent<RectTransform>()) return rt->rect();
    Vec2 s = UiNodeSize(p);
    // Without a RectTransform the origin is the middle: a size of 200 by 100 gives {-100, -50,
    // 200, 100}.
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

// The parent's rectangle in the parent's own space.
Rect ParentRect(const GameObject& g) {
    const GameObject* p = g.parent();
    // An object at the root has the screen as its parent, with the origin in the bottom-left
    // corner and not in the middle.
    if (!p) {
        Vec2 s{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        return {0, 0, s.x, s.y};
    }
    return OwnRect(*p);
}

// Screen bounds (bottom-left pixels) of an element's rectangle.
Bounds ScreenRectOf(const GameObject& g) {
    if (auto* rt = g.GetComponent<RectTransform>()) return rt->ScreenBounds();
    Vec2 s = UiNodeSize(g);
    const Transform& t = g.transform();
    Bounds b = Bounds::Around(t.TransformPoint({-s.x * 0.5f, -s.y * 0.5f, 0}).xy());
    b.Encapsulate(t.TransformPoint({s.x * 0.5f, s.y * 0.5f, 0}).xy());
    return b;
}

// Boxes that do not meet give a min above the max: x from 0 to 10 against 20 to 30 gives min 20
// and max 10.
Bounds Intersect(const Bounds& a, const Bounds& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

}  // namespace

// Canvases are laid out apart: their order does not matter.
void UiLayout::Run() { Run(RootCanvases(true, false)); }

void UiLayout::Run(const std::vector<Canvas*>& roots) {
    // Counted before any canvas is looked at, because RefreshCanvas compares its own last pass
    // with this number.
    ++pass_;
    // A counter and not a flag, since LayoutCanvas raises it again inside a pass. While it is
    // above zero SetDirty and Watched return at once.
    ++inPass_;
    for (Canvas* c : roots) RefreshCanvas(*c);
    --inPass_;
}

// The RectTransform's marks win when an object has both components, so writers and readers of
// marks must come through the same choice. Null means that nothing can be recorded on this object.
LayoutMarks* UiLayout::MarksOf(GameObject& g) {
    if (auto* rt = g.GetComponent<RectTransform>()) return &rt->marks_;
    if (auto* canvas = g.GetComponent<Canvas>()) return &canvas->marks_;
    return nullptr;
}

// Climbs from the object to its root. The nearest element with marks gets self, and the ones above
// get below, which tells Refresh where to descend. A label in a layout group, inside a plain box
// on a canvas, gives self on the label and the group, then below on the box and the canvas.
void UiLayout::SetDirty(GameObject& g) {
    if (inPass_ > 0) return;
    bool self = true;
    for (GameObject* o = &g; o; o = o->parent()) {
        LayoutMarks* m = MarksOf(*o);
        if (!m) continue;  // an object without a rectangle fills its parent: the parent is laid out again
        if (!self) {
            m->below = true;
            continue;
        }
        m->self = true;
        const GameObject* p = o->parent();
        const auto* group = p ? p->GetComponent<LayoutGroup>() : nullptr;
        // An enabled group directly above must be laid out again too, so self carries on one step.
        // Once it turns false it stays false up to the root.
        self = group && group->enabled();
    }
}

void UiLayout::Watched(GameObject& g, Transform::WatchedChange what) {
    if (inPass_ > 0) return;
    if (what == Transform::WatchedChange::Placement) {
        // Only a move of the pivot is the layout's business (it becomes a move of anchoredPosition); a
        // scale or a turn is not, except on a root canvas, whose placement the layout decides whole.
        auto* rt = g.GetComponent<RectTransform>();
        auto* canvas = g.GetComponent<Canvas>();
        // Until a pass has placed the element there is nothing to compare with, and the change is
        // marked. Only x and y count, so a change of depth alone marks nothing.
        if (rt && rt->hasWritten_ && !(canvas && canvas->isRootCanvas()) &&
            g.transform().localPosition().xy() == rt->written_)
            return;
    }
    SetDirty(g);
}

void UiLayout::RefreshCanvas(Canvas& canvas) {
    GameObject& g = canvas.gameObject();
    LayoutMarks& marks = *MarksOf(g);
    // pass_ was already raised for this pass: a canvas last laid in pass 7 is up to date in pass 8
    // because 7 + 1 == 8. One that sat out a pass fails this test and is laid out whole.
    const bool whole = marks.self || canvas.laidPass_ + 1 != pass_ || canvas.laidWidth_ != Screen::width() ||
                       canvas.laidHeight_ != Screen::height() || !(canvas.laidScale_ == canvas.scaleFactor());
    canvas.laidPass_ = pass_;
    if (whole) {
        LayoutCanvas(canvas);
        return;
    }
    if (!marks.below) return;
    marks.below = false;
    Refresh(g, OwnRect(g));
}

void UiLayout::Refresh(GameObject& g, const Rect& own) {
    for (size_t i = 0; i < g.children().size(); ++i) {
        GameObject& c = *g.children()[i];
        // An inactive child keeps its marks while those above it are cleared, so it relies on the
        // watch to mark the way down again when it is switched on.
        if (!c.activeSelf()) continue;
        auto* rt = c.GetComponent<RectTransform>();
        LayoutMarks* m = rt ? &rt->marks_ : MarksOf(c);
        // A rectangle that no pass has placed yet has no laidOut_ to hand down, so it is treated
        // like a marked one. Node takes care of everything below it, hence no descent from here.
        if (m && (m->self || (rt && !rt->hasWritten_))) {
            Node(c, own);
            continue;
        }
        if (m && !m->below) continue;
        // No marks (an object without a rectangle) or something marked under it.
        if (m) m->below = false;
        // The child itself has not changed, so the rectangle stored by its last Node call still
        // holds. Without a RectTransform it is the parent's size around the middle, exactly as
        // Node works it out.
        Refresh(c, rt ? rt->laidOut_ : Rect{-own.width * 0.5f, -own.height * 0.5f, own.width, own.height});
        // Something below was laid out again, which may have changed the content's size. The check
        // runs after the descent for that reason, and the content is placed again if Clamp reports
        // true.
        if (auto* scroll = c.GetComponent<ScrollRect>(); scroll && scroll->enabled() && scroll->content) {
            if (scroll->Clamp()) Node(scroll->content->gameObject());
        }
    }
}

void UiLayout::LayoutCanvas(Canvas& canvas) {
    // Raised here as well because this can be called outside Run, and its own Transform writes
    // must not come back as marks.
    ++inPass_;
    GameObject& g = canvas.gameObject();
    Transform& t = g.transform();
    auto* rt = g.GetComponent<RectTransform>();
    Vec2 pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
    float sf = canvas.scaleFactor();
    // The canvas covers the screen, its units are pixels times the scale, its origin the screen's bottom-left.
    Vec3 p{pivot.x * static_cast<float>(Screen::width()), pivot.y * static_cast<float>(Screen::height()),
           t.localPosition().z};
    // On a 1080 by 1920 screen a pivot of {0.5, 0.5} puts the canvas at (540, 960). The depth is
    // kept.
    t.SetLocalPosition(p);
    t.SetLocalScale({sf, sf, 1});
    t.SetLocalRotation(Quat::Identity());
    t.SetWatched(true);
    canvas.laidWidth_ = Screen::width();
    canvas.laidHeight_ = Screen::height();
    canvas.laidScale_ = sf;
    *MarksOf(g) = {false, false};
    // Should this object later be placed by Node as a nested element, Node compares the Transform
    // with these values to detect a move.
    if (rt) {
        rt->written_ = p.xy();
        rt->hasWritten_ = true;
    }
    if (!g.children().empty()) {
        const Rect own = OwnRect(g);
        if (rt) rt->laidOut_ = own;
        for (size_t i = 0; i < g.children().size(); ++i) Node(*g.children()[i], own);
    }
    --inPass_;
}

// For callers that do not have the parent's rectangle at hand, such as the second placing of
// scroll content.
void UiLayout::Node(GameObject& g) {
    if (g.activeSelf()) Node(g, ParentRect(g));
}

// Places one element and then everything under it. The order matters: the fitter settles the size,
// the size and anchors give the position, the group arranges the children, and only then are the
// children placed.
void UiLayout::Node(GameObject& g, const Rect& parent) {
    if (!g.activeSelf()) return;
    auto* rt = g.GetComponent<RectTransform>();
    auto* group = g.GetComponent<LayoutGroup>();
    if (group && !group->enabled()) group = nullptr;
    if (rt && group) {
        if (auto* fitter = g.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) {
            // Solves the size formula below for sizeDelta. With a preferred width of 300, a parent
            // 400 wide and anchors from 0 to 1, delta.x is 300 - 400 = -100, and the size comes
            // out as 400 - 100 = 300. The field is written directly, before size is read from it.
            Vec2 pref = group->PreferredSize();
            Vec2 delta = rt->sizeDelta_;
            if (fitter->horizontalFit == FitMode::PreferredSize)
                delta.x = pref.x - parent.width * (rt->anchorMax_.x - rt->anchorMin_.x);
            if (fitter->verticalFit == FitMode::PreferredSize)
                delta.y = pref.y - parent.height * (rt->anchorMax_.y - rt->anchorMin_.y);
            rt->sizeDelta_ = delta;
        }
    }
    Transform& t = g.transform();
    Vec2 pos;
    Rect own;
    if (rt) {
        Vec2 span = rt->anchorMax_ - rt->anchorMin_;
        Vec2 size{parent.width * span.x + rt->sizeDelta_.x, parent.height * span.y + rt->sizeDelta_.y};
        // The point between the anchors that the pivot is measured from. With a parent from x =
        // -400 and 800 wide, anchors 0.25 to 0.75 and pivot 0.5, it is -400 + 800 * 0.5 = 0.
        Vec2 ref{parent.x + parent.width * (rt->anchorMin_.x + span.x * rt->pivot_.x),
                 parent.y + parent.height * (rt->anchorMin_.y + span.y * rt->pivot_.y)};
        // A move of the Transform since the last pass (code, an animation) becomes a move of the element.
        Vec2 now = t.localPosition().xy();
        // A Transform moved from x = 10 to 15 adds 5 to anchoredPosition_. For a child driven by a
        // group the move is not taken over, and the position written below replaces it.
        if (rt->hasWritten_ && !(now == rt->written_) && !DrivenByParent(g))
            rt->anchoredPosition_ += now - rt->written_;
        pos = ref + rt->anchoredPosition_;
        own = {-rt->pivot_.x * size.x, -rt->pivot_.y * size.y, size.x, size.y};
        // Must be the same value that goes into the Transform below, or the next pass would take
        // the difference for a move.
        rt->written_ = pos;
        rt->hasWritten_ = true;
        rt->laidOut_ = own;
        rt->marks_ = {false, false};
    } else {
        // Nothing is stored for such an object, so a position set by code is replaced by the
        // parent's centre whenever it is laid out.
        pos = parent.center();
        own = {-parent.width * 0.5f, -parent.height * 0.5f, parent.width, parent.height};
        if (auto* canvas = g.GetComponent<Canvas>()) canvas->marks_ = {false, false};
    }
    t.SetLocalPosition({pos.x, pos.y, t.localPosition().z});
    t.SetWatched(true);
    // Comes before the loop, since Node reads the children's anchors, sizes and positions as the
    // group leaves them.
    if (group) group->Arrange(own);
    for (size_t i = 0; i < g.children().size(); ++i) Node(*g.children()[i], own);
    if (auto* scroll = g.GetComponent<ScrollRect>(); scroll && scroll->enabled() && scroll->content) {
        if (scroll->Clamp()) Node(scroll->content->gameObject());
    }
}

UiSystem::UiSystem(RenderSystem* render) : render_(render) {
    // The overlay captures this, so the UiSystem has to live for as long as the RenderSystem draws
    // its overlays.
    if (render_) render_->AddOverlay([this](DrawContext& ctx) { Draw(ctx); });
}

UiSystem* UiSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSubsystem<UiSystem>() : nullptr;
}

float UiSystem::dragThreshold() const {
    // The shorter side counts, so turning the screen changes nothing: 1080 by 1920 gives 16.2
    // pixels. Below a shorter side of about 533 the floor of 8 takes over.
    return std::max(8.f, 0.015f * static_cast<float>(std::min(Screen::width(), Screen::height())));
}

// Later events of fingers still down find no entry and are ignored, so a press begun in the old
// scene cannot click in the new one. No OnPointerUp or EndDrag is sent.
void UiSystem::SceneUnloading() { pointers_.clear(); }

void UiSystem::Draw(DrawContext& ctx) {
    UiLayout::Run();
    for (Canvas* c : RootCanvases(true)) {
        // Tints are updated before the canvas is drawn, so a change of state shows in this same
        // frame.
        Tints(c->gameObject());
        DrawNode(ctx, c->gameObject(), 1, PixelRect{}, false);
    }
    ctx.out->SetClip(nullptr);
}

void UiSystem::Tints(GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components())
        if (auto* s = ComponentCast<Selectable>(c.get())) s->UpdateTint();
    for (const auto& child : g.children()) Tints(*child);
}

void UiSystem::DrawNode(DrawContext& ctx, GameObject& g, float alpha, PixelRect clip, bool clipped) {
    if (!g.activeInHierarchy()) return;
    if (auto* group = g.GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= Mathf::Clamp01(group->alpha);
    // Alpha multiplies on the way down: 0.5 inside 0.5 draws at 0.25. At zero the whole subtree is
    // skipped here, yet CollectNode does not look at alpha, so an invisible group still takes
    // presses unless blocksRaycasts is off.
    if (alpha <= 0) return;
    for (size_t i = 0; i < g.components().size(); ++i) {
        auto* graphic = ComponentCast<Graphic>(g.components()[i].get());
        if (graphic && graphic->enabled()) graphic->DrawUi(ctx, alpha);
    }
    if (g.children().empty()) return;
    // The mask cuts the children only; the object's own graphics were drawn above under the outer
    // clip.
    if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        Bounds b = ScreenRectOf(g);
        // Rounded outwards so that partly covered pixels stay, and y is flipped to count from the
        // top. At a height of 1000, a box from y = 100.5 to 300.2 gives y0 = 699 and y1 = 900.
        int x0 = static_cast<int>(std::floor(b.min.x)), x1 = static_cast<int>(std::ceil(b.max.x));
        int y0 = ctx.height - static_cast<int>(std::ceil(b.max.y)),
            y1 = ctx.height - static_cast<int>(std::floor(b.min.y));
        PixelRect r{x0, y0, x1 - x0, y1 - y0};
        PixelRect inter = clipped ? Intersection(clip, r) : r;
        if (inter.w <= 0 || inter.h <= 0) return;
        ctx.out->SetClip(&inter);
        for (size_t i = 0; i < g.children().size(); ++i) DrawNode(ctx, *g.children()[i], alpha, inter, true);
        // Siblings drawn after this object need the outer clip back.
        ctx.out->SetClip(clipped ? &clip : nullptr);
        return;
    }
    for (size_t i = 0; i < g.children().size(); ++i) DrawNode(ctx, *g.children()[i], alpha, clip, clipped);
}

void UiSystem::CollectHits() {
    hits_.clear();
    for (Canvas* c : RootCanvases(true)) CollectNode(c->gameObject(), {}, false, true);
}

void UiSystem::CollectNode(GameObject& g, Bounds clip, bool clipped, bool blocks) {
    if (!g.activeInHierarchy()) return;
    // Leaves out the whole subtree, so a group further down cannot turn presses on again.
    if (auto* group = g.GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts) return;
    for (const auto& c : g.components()) {
        auto* graphic = ComponentCast<Graphic>(c.get());
        // Stored with the clip from above, before this object's own mask is applied, to match what
        // DrawNode shows.
        if (graphic && graphic->enabled() && graphic->raycastTarget) hits_.push_back({graphic, clip, clipped});
    }
    if (auto* mask = g.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        Bounds b = ScreenRectOf(g);
        clip = clipped ? Intersect(clip, b) : b;
        clipped = true;
    }
    for (const auto& child : g.children()) CollectNode(*child, clip, clipped, blocks);
}

Graphic* UiSystem::HitTest(Vec2 screen) {
    // The list is rebuilt for each test: it holds plain pointers and old clips, which a change to
    // the tree would make stale.
    UiLayout::Run();
    CollectHits();
    // Last collected is topmost. The decrement sits in the test, so the unsigned index ends
    // cleanly at zero and an empty list is skipped.
    for (size_t i = hits_.size(); i-- > 0;) {
        const Hit& h = hits_[i];
        if (h.clipped && !h.clip.Contains(screen)) continue;
        auto* rt = h.graphic->GetComponent<RectTransform>();
        bool inside = rt ? rt->ContainsScreenPoint(screen) : ScreenRectOf(h.graphic->gameObject()).Contains(screen);
        if (inside) return h.graphic;
    }
    return nullptr;
}

namespace {
// The nearest selectable and scroll view at or above a hit element, up to its canvas.
void Handlers(Graphic* hit, Selectable*& selectable, ScrollRect*& scroll) {
    // Callers pass uninitialised pointers, and with no hit the loop does not run, so both are set
    // first.
    selectable = nullptr;
    scroll = nullptr;
    bool selectableFound = false;
    for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent()) {
        if (!selectableFound)
            for (const auto& c : o->components())
                if (auto* s = ComponentCast<Selectable>(c.get()); s && s->enabled()) {
                    // An enabled selectable ends the search even when it is not interactable, so a
                    // greyed-out button does not pass the press to one above it.
                    selectable = s;
                    selectableFound = true;
                    break;
                }
        if (!scroll)
            if (auto* s = o->GetComponent<ScrollRect>(); s && s->enabled()) scroll = s;
        if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
}
}  // namespace

void UiSystem::Press(int id, Vec2 at) {
    Selectable* selectable;
    ScrollRect* scroll;
    Handlers(HitTest(at), selectable, scroll);
    Pointer p;
    p.start = at;
    // Kept even when no selectable was hit, so a drag can start on bare content.
    p.scroll.Reset(scroll);
    if (selectable && selectable->IsInteractable()) {
        p.pressed.Reset(selectable);
        selected_.Reset(&selectable->gameObject());
        selectable->OnPointerDown();
    } else {
        selected_.Reset();
    }
    pointers_[id] = p;
}

void UiSystem::Move(int id, Vec2 at) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    if (p.dragging) {
        if (p.scroll) p.scroll->Drag(at);
        return;
    }
    // Without a scroll view a press never becomes a drag, and the finger may wander and still
    // click if it returns. A distance equal to the threshold does not count yet.
    if (!p.scroll || Vec2::Distance(at, p.start) <= dragThreshold()) return;
    p.dragging = true;
    if (Selectable* s = p.pressed.Get()) s->OnPointerUp();
    p.pressed.Reset();
    // The drag begins where the finger went down, so the distance covered before the threshold is
    // not lost.
    p.scroll->BeginDrag(p.start);
    p.scroll->Drag(at);
}

void UiSystem::Release(int id, Vec2 at, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    // Copied and erased before any callback runs, since a click may unload the scene and clear
    // pointers_.
    pointers_.erase(it);
    if (p.dragging) {
        if (p.scroll) p.scroll->EndDrag();
        return;
    }
    Selectable* pressed = p.pressed.Get();
    if (!pressed) return;
    pressed->OnPointerUp();
    if (cancelled) return;
    Selectable* over;
    ScrollRect* scroll;
    Handlers(HitTest(at), over, scroll);
    // Interactable is asked again because it may have changed while the finger was down.
    if (over == pressed && pressed->IsInteractable()) pressed->OnPointerClick();
}

void UiSystem::UiEvents() {
    UiLayout::Run();
    if (auto* input = Engine::Current().GetSubsystem<InputSystem>()) {
        // A copy: a click may load things that push input.
        std::vector<PointerEvent> events = input->frameEvents();
        for (const PointerEvent& e : events) {
            if (e.kind != PointerEvent::Kind::Touch) continue;
            switch (e.phase) {
                case TouchPhase::Began:
                    Press(e.id, e.position);
                    break;
                case TouchPhase::Moved:
                    Move(e.id, e.position);
                    break;
                case TouchPhase::Ended:
                    Release(e.id, e.position, false);
                    break;
                case TouchPhase::Canceled:
                    Release(e.id, e.position, true);
                    break;
                case TouchPhase::Stationary:
                    break;
            }
        }
    }
    float dt = Time::deltaTime();
    // Runs after the touches, so a scroll view let go in this frame can start to glide at once,
    // and it runs without an InputSystem too.
    for (ScrollRect* s : ScrollRect::Enabled())
        if (s->gameObject().activeInHierarchy()) s->Glide(dt);
}

double UiSystem::IdleSeconds() const {
    // Press stores a pointer even when it hit nothing, so any finger it has recorded counts as
    // busy until its release.
    if (!pointers_.empty()) return 0;
    for (const ScrollRect* s : ScrollRect::Enabled())
        if (s->velocity().x != 0 || s->velocity().y != 0) return 0;
    return kIdleForever;
}

namespace EventSystem {
GameObject* currentSelectedGameObject() {
    UiSystem* ui = UiSystem::Current();
    return ui ? ui->selected() : nullptr;
}
void SetSelectedGameObject(GameObject* object) {
    if (UiSystem* ui = UiSystem::Current()) ui->SetSelected(object);
}
bool IsPointerOverGameObject(Vec2 screen) {
    UiSystem* ui = UiSystem::Current();
    // Each call runs a layout pass and a full hit collection, so it is worth keeping the answer
    // when several callers need it in one frame.
    return ui && ui->HitTest(screen) != nullptr;
}
}  // namespace EventSystem

}  // namespace lumeko
