/*
 * Finds the enabled cameras by walking the current engine's object tree, and converts between
 * world units and screen pixels. viewSize decides the visible half height; pixelsPerUnit, both
 * point conversions and ViewBounds rest on it, so they agree with each other. The screen's size is
 * read anew at each call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"

namespace lumeko {

namespace {
// Lists a parent's cameras before its children's. An inactive object ends the walk there, so its
// whole branch gives no camera.
void Collect(GameObject& g, std::vector<Camera*>& out) {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components())
        if (auto* cam = ComponentCast<Camera>(c.get()); cam && cam->isActiveAndEnabled()) out.push_back(cam);
    for (const auto& child : g.children()) Collect(*child, out);
}
}  // namespace

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Engine* e = Engine::TryCurrent();
    if (!e) return out;
    for (const auto& root : e->roots()) Collect(*root, out);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    std::vector<Camera*> all;
    for (const auto& root : e->roots()) Collect(*root, all);
    // The order here is the hierarchy's, not that of depth, so without a tagged camera the first
    // one found wins.
    for (Camera* c : all)
        if (c->CompareTag("MainCamera")) return c;
    return all.empty() ? nullptr : all.front();
}

float Camera::viewSize() const {
    float size = orthographicSize;
    // With orthographicSize 5 and fitWidth 10 on a 1080 by 1920 screen, 10 × 0.5 × 1920 / 1080
    // gives 8.89, which wins over 5 and shows 10 units across.
    if (fitWidth > 0)
        size = std::max(size,
                        fitWidth * 0.5f * static_cast<float>(Screen::height()) / static_cast<float>(Screen::width()));
    return size;
}

float Camera::pixelsPerUnit() const {
    float size = viewSize();
    // Keeps the division below finite when the size is zero or negative.
    size = size > 1e-6f ? size : 1e-6f;
    return static_cast<float>(Screen::height()) / (2 * size);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 eye = transform().position();
    float ppu = pixelsPerUnit();
    return {(world.x - eye.x) * ppu + static_cast<float>(Screen::width()) * 0.5f,
            (world.y - eye.y) * ppu + static_cast<float>(Screen::height()) * 0.5f, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 eye = transform().position();
    float ppu = pixelsPerUnit();
    return {(screen.x - static_cast<float>(Screen::width()) * 0.5f) / ppu + eye.x,
            (screen.y - static_cast<float>(Screen::height()) * 0.5f) / ppu + eye.y, eye.z + screen.z};
}

Bounds Camera::ViewBounds() const {
    Vec3 eye = transform().position();
    float halfH = viewSize();
    float halfW = halfH * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    return {{eye.x - halfW, eye.y - halfH}, {eye.x + halfW, eye.y + halfH}};
}

}  // namespace lumeko
