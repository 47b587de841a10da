/*
 * Draws one frame from the object hierarchy. Render flattens the active objects into `items_`
 * through Collect, sorts pointers to them, and lets each camera draw what touches its view before
 * the overlays follow. The compositor then ends the frame and reports the changed rectangles for
 * the display, and visibility is settled last. The context handed to renderers and overlays points
 * at this system's own compositor and caches.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Threads.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

Bounds Renderer::bounds() const { return Bounds::Around(transform().position().xy()); }

namespace {
// Pictures are rasterised on a few helpers while the frame is laid out and drawn: the first frame of a
// screen asks for dozens, one of them a backdrop as large as the screen.
constexpr unsigned kRasterHelpers = 3;
}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<Display> display)
    : display_(std::move(display)), textures_(std::min(HelperThreads(), kRasterHelpers)), text_(true) {
    Screen::SetArea(area());
}

ScreenRect RenderSystem::area() const { return Screen::GameAreaFor(display_->width(), display_->height()); }

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSubsystem<RenderSystem>() : nullptr;
}

DrawContext RenderSystem::context() {
    ScreenRect a = area();
    return DrawContext{&compositor_, &textures_, &text_, a.width, a.height};
}

void RenderSystem::Input() { Screen::SetArea(area()); }

// Walks depth first, parent before children; an inactive object ends the walk for its whole
// subtree. The size of `items_` before each push becomes the item's hierarchy index.
void RenderSystem::Collect(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
        auto* r = ComponentCast<Renderer>(c.get());
        if (!r) continue;
        if (!r->isActiveAndEnabled()) {
            r->visible_ = false;
            continue;
        }
        items_.push_back(
            {r, SortingLayers::IndexOf(r->sortingLayerName, &object), r->sortingOrder, items_.size(), false});
    }
    for (const auto& child : object.children()) Collect(*child);
}

void RenderSystem::Render() {
    ScreenRect a = area();
    Screen::SetArea(a);
    DrawContext ctx = context();
    compositor_.Begin(display_->target(), a);
    compositor_.Clear({0, 0, 0, 255});

    items_.clear();
    Engine& engine = Engine::Current();
    for (const auto& root : engine.roots()) Collect(*root);
    stats_ = {static_cast<int>(items_.size()), 0};
    sorted_.clear();
    // These pointers go into `items_`, which must not grow again until the frame is over.
    for (Item& it : items_) sorted_.push_back(&it);
    // The layer outweighs the order: layer 0 with order 100 is drawn before layer 1 with order -5,
    // and so lies beneath it.
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Item* a, const Item* b) {
        if (a->layer != b->layer) return a->layer < b->layer;
        if (a->order != b->order) return a->order < b->order;
        return a->index < b->index;
    });

    for (Camera* camera : Camera::allCameras()) {
        if (camera->clearFlags == CameraClearFlags::SolidColor) compositor_.Clear(ToRgba8(camera->backgroundColor));
        Bounds view = camera->ViewBounds();
        for (Item* it : sorted_) {
            if (!it->renderer->bounds().Intersects(view)) continue;
            it->renderer->Draw(ctx, *camera);
            it->drawn = true;
            // Counted per camera: a renderer seen by two cameras adds 2 here but 1 to `renderers`.
            ++stats_.drawn;
        }
    }
    for (auto& overlay : overlays_) overlay(ctx);
    compositor_.SetClip(nullptr);
    // Pictures may have been drawn while their pixels were still being rasterised; they must be in
    // place before End composites.
    textures_.Finish();
    const std::vector<PixelRect>& changed = compositor_.End();
    stats_.repainted = compositor_.lastFrame().repainted;
    if (present_) display_->Present(changed);
    ++framesDrawn_;

    // Callbacks wait until all the flags are updated, so each one sees the visibility of the whole
    // frame, and `items_` is no longer read once they run.
    std::vector<GameObject*> turnedVisible;
    for (Item& it : items_) {
        if (it.drawn && !it.renderer->visible_) turnedVisible.push_back(&it.renderer->gameObject());
        it.renderer->visible_ = it.drawn;
    }
    // Indexing and asking for the size again each time keeps the loop valid when a callback adds a
    // component.
    for (GameObject* g : turnedVisible)
        for (size_t i = 0; i < g->components().size(); ++i) ComponentHooks::BecameVisible(*g->components()[i]);

    textures_.EndFrame();
    text_.EndFrame();
}

}  // namespace lumeko
