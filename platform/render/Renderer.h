// Renderer: the base of everything drawn in the world (sprites, meshes, particles).
//
// World renderers are drawn by every camera whose view they touch, sorted by sorting layer (see
// SortingLayers), then `sortingOrder`, then hierarchy order. A renderer that a camera drew this frame is
// visible; when it turns visible (its first drawn frame, or the first after being hidden, culled or
// disabled) every component of its object gets OnBecameVisible, after the frame's drawing.
// Content can ask for "Renderer" to find any of them. Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Material.h"

namespace lumeko {

class Camera;

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Material material;

    /// Drawn by a camera in the last render step.
    bool isVisible() const { return visible_; }
    /// What it covers in the world; empty (a point at the object) when it draws nothing.
    virtual Bounds bounds() const;
    /// Draws itself for `camera`. Called only when its bounds touch the camera's view.
    virtual void Draw(DrawContext& /*ctx*/, const Camera& /*camera*/) {}

protected:
    void OnDisable() override { visible_ = false; }

private:
    friend class RenderSystem;
    bool visible_ = false;
};

}  // namespace lumeko
