// The render step of the frame (step 10): the world through every camera, then the overlays (the UI),
// then the visibility callbacks, then the frame goes to the display.
//
// World renderers of active objects are culled against each camera's view and drawn sorted by sorting
// layer, order in layer, then hierarchy order. A renderer drawn by no camera is not visible; one that turns
// visible gets OnBecameVisible on every component of its object, once the frame is drawn.
// The game area (Screen) follows the display at the start of every frame; the frame is composited into the
// display's pixels, redrawing only what changed (see Compositor).
//
//   auto& render = engine.AddSubsystem(std::make_unique<RenderSystem>(HeadlessDisplay::Create(540, 960, err)));
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Compositor.h"
#include "platform/render/Display.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TextureCache.h"

namespace lumeko {

class Renderer;

class RenderSystem final : public Subsystem {
public:
    /// Draws after the world, in the order added.
    using Overlay = std::function<void(DrawContext&)>;

    explicit RenderSystem(std::unique_ptr<Display> display);
    ~RenderSystem() override;

    void Input() override;
    void Render() override;

    void AddOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }
    Display& display() { return *display_; }
    TextureCache& textures() { return textures_; }
    TextRenderer& text() { return text_; }
    DrawContext context();

    /// What the last frame drew (benchmarks, tests).
    struct Stats {
        int renderers = 0;           // active and enabled
        int drawn = 0;               // draws over all cameras
        std::int64_t repainted = 0;  // game-area pixels redrawn
    };
    const Stats& lastFrame() const { return stats_; }
    /// Frames drawn so far: until the first, the display holds no picture of the game.
    std::int64_t framesDrawn() const { return framesDrawn_; }
    /// Present after drawing (on by default). Benchmarks of drawing alone turn it off.
    void SetPresent(bool present) { present_ = present; }
    /// The next frame redraws every pixel (the window lost its picture, a test wants a full frame).
    void Invalidate() { compositor_.Invalidate(); }
    /// Where the game area lies on the display now (see Screen).
    ScreenRect area() const;

    /// The current engine's render system, or nullptr.
    static RenderSystem* Current();

private:
    struct Item {
        Renderer* renderer;
        int layer;
        int order;
        size_t index;  // hierarchy order
        bool drawn;
    };
    void Collect(GameObject& object);

    std::unique_ptr<Display> display_;
    Compositor compositor_;
    TextureCache textures_;
    TextRenderer text_;
    std::vector<Overlay> overlays_;
    std::vector<Item> items_;
    std::vector<Item*> sorted_;
    Stats stats_;
    std::int64_t framesDrawn_ = 0;
    bool present_ = true;
};

}  // namespace lumeko
