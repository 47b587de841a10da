// The frame as a list of drawing steps, composited with pixman into the display's pixels, redrawing only
// what changed since the frame before.
//
// Renderers add steps (pictures, filled rectangles, coloured triangles, clip changes) during the render step;
// End() compares the list with the previous frame's, finds the pixels that can differ (the rectangles of
// steps added, removed or changed; a step that stayed keeps its pixels as long as the steps around it stay
// in order), and replays the whole list clipped to those pixels. Pixman computes every pixel from its own
// position alone, so the pixels of a partial redraw are the very pixels a full one gives: a window and a
// headless surface show the same frame whatever they redrew. A picture is known by its id, so a freed
// picture whose memory is reused is still a change. Outside the game area (see Screen) the display shows
// the backdrop. Main thread only.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Picture.h"
#include "platform/render/Pixels.h"
#include "platform/render/Screen.h"

namespace lumeko {

class Compositor {
public:
    struct Stats {
        int steps = 0;               // drawing steps of the frame
        std::int64_t repainted = 0;  // game-area pixels redrawn
        bool full = false;           // the whole display was redrawn
    };

    Compositor() = default;
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    /// Starts a frame drawn into `area` of `target` (32-bit XRGB). A new target, size or area redraws all.
    void Begin(const PixelTarget& target, ScreenRect area);
    /// `dst` in game-area pixels from the top-left; `angle` degrees clockwise about `centre` (from the
    /// rectangle's corner; nullptr: its middle); `flip` of kFlipHorizontal and kFlipVertical. `tint` multiplies every
    /// pixel.
    void DrawPicture(const Picture& picture, PixelRectF dst, Rgba8 tint, BlendMode blend, bool nearest,
                     double angle = 0, const Vec2* centre = nullptr, int flip = 0);
    /// An axis-aligned rectangle of one colour, blended.
    void Fill(PixelRectF dst, Rgba8 color, BlendMode blend = BlendMode::Alpha);
    /// The whole game area set to an opaque colour (what was there does not show through).
    void Clear(Rgba8 color);
    /// Triangles of `vertices` (game-area pixels from the top-left) named three by three in `indices`,
    /// their colours blended across each triangle. Texture coordinates are ignored.
    void Triangles(const PixelVertex* vertices, int vertexCount, const int* indices, int indexCount, BlendMode blend);
    /// Later steps draw only inside `clip` (game-area pixels from the top-left); nullptr: everywhere.
    void SetClip(const PixelRect* clip);
    /// Draws what changed; the display rectangles (top-left display pixels) it changed.
    const std::vector<PixelRect>& End();
    /// The next frame redraws everything (the display lost its pixels).
    void Invalidate() { full_ = true; }

    const Stats& lastFrame() const { return stats_; }

private:
    enum class Kind : std::uint8_t { Picture, Fill, Triangles };
    struct Step {
        Kind kind = Kind::Fill;
        BlendMode blend = BlendMode::Alpha;
        bool replace = false;
        bool nearest = false;
        std::uint8_t flip = 0;
        bool clipped = false;
        Rgba8 color{255, 255, 255, 255};
        std::uint64_t picture = 0;
        float x = 0, y = 0, w = 0, h = 0, angle = 0, cx = 0, cy = 0;
        PixelRect clip{};
        std::uint32_t first = 0, count = 0;  // triangles: vertices in the frame's list
        pixman_box32_t box{};                // the pixels it may touch, inside the game area
        const Picture* source = nullptr;     // valid during its own frame only
    };

    bool Same(const Step& a, const std::vector<PixelVertex>& av, const Step& b,
              const std::vector<PixelVertex>& bv) const;
    void Add(Step step);
    void Damage(pixman_region32_t& region);
    void Paint(const Step& step, pixman_image_t* dest, pixman_region32_t& clip);
    void PaintPicture(const Step& step, pixman_image_t* dest, const Picture& picture);
    void PaintTriangles(const Step& step, pixman_region32_t& clip);
    bool PaintTurned(const Step& step, pixman_region32_t& clip, const Picture& picture);
    const Picture& Tinted(const Picture& picture, Rgba8 tint);
    void PaintBackdrop();

    PixelTarget target_;
    ScreenRect area_;
    bool full_ = true;
    bool clipped_ = false;
    PixelRect clip_{};
    std::vector<Step> steps_, previous_;
    std::vector<PixelVertex> vertices_, previousVertices_;
    std::vector<PixelRect> changed_;
    Stats stats_;
    // Pictures tinted by a colour, made when first drawn so; kept while they are drawn.
    struct TintedPicture {
        std::unique_ptr<Picture> picture;
        std::uint64_t lastUsed = 0;
    };
    std::map<std::pair<std::uint64_t, std::uint32_t>, TintedPicture> tinted_;
    std::uint64_t frame_ = 0;
};

}  // namespace lumeko
