// Sprites: pictures from SVG files in content/sprites/, named by their file name without extension.
//
// A `Sprite` is a cheap handle shared by every renderer and image that shows the picture. Its size in world
// units is its SVG size in pixels divided by its pixels-per-unit. The root <svg> element may carry:
//   data-ppu="100"          pixels per world unit (default 100)
//   data-pivot="0.5 0.5"    the point of the picture placed at its object's position, 0..1 from bottom-left
//   data-slice="24"         border in SVG pixels kept unstretched when a UI image or a `sliced` sprite
//                           renderer is drawn sliced
//                           (one value, or four: left bottom right top)
// Pictures are rasterised on demand at the size they are drawn (see the Renderer's texture cache), so they
// stay smooth at any screen size. Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Pixels.h"

namespace lumeko {

class Content;

enum class FilterMode { Bilinear, Point };

/// What one SVG file says about itself. Shared, never freed while the program runs.
struct SpriteData {
    std::uint64_t id = 0;  // unique per file, for caches
    std::string name;
    std::filesystem::path file;
    std::string svg;
    float width = 0, height = 0;  // SVG pixels
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    float slice[4] = {0, 0, 0, 0};  // left, bottom, right, top, in SVG pixels
    FilterMode filter = FilterMode::Bilinear;
};

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<SpriteData> data) : data_(std::move(data)) {}

    explicit operator bool() const { return data_ != nullptr; }
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.data_ == b.data_; }

    /// Empty for no sprite.
    const std::string& name() const;
    /// World units at scale 1.
    Vec2 size() const { return data_ ? Vec2{data_->width, data_->height} / data_->pixelsPerUnit : Vec2{}; }
    Vec2 pixelSize() const { return data_ ? Vec2{data_->width, data_->height} : Vec2{}; }
    float pixelsPerUnit() const { return data_ ? data_->pixelsPerUnit : 100.f; }
    Vec2 pivot() const { return data_ ? data_->pivot : Vec2{0.5f, 0.5f}; }
    bool sliced() const;
    /// Texture filtering of this picture everywhere it is shown (like a texture's setting).
    FilterMode filterMode() const { return data_ ? data_->filter : FilterMode::Bilinear; }
    void SetFilterMode(FilterMode mode) {
        if (data_) data_->filter = mode;
    }
    const SpriteData* data() const { return data_.get(); }

    /// The sprite `name` of `content` (content/sprites/NAME.svg), read once and kept. Unset with `error`
    /// set when there is no such file or it is not an SVG with a size.
    static Sprite Load(const Content& content, std::string_view name, std::string& error);
    /// The same from the current engine's content; logs an error and returns unset when absent.
    static Sprite Find(std::string_view name);
    /// Forgets the file read for `file`, so that the next Load reads it again (content edited under a running
    /// game); sprites already loaded keep their picture.
    static void Forget(const std::filesystem::path& file);
    /// A sprite from SVG text (tests, pictures made at run time).
    static std::optional<Sprite> FromSvg(std::string name, std::string svg, std::string& error);

private:
    std::shared_ptr<SpriteData> data_;
};

/// Fields hold sprites by value; the name says what content writes: the sprite's name.
using SpriteRef = Sprite;

/// Draws the picture at exactly `width` x `height` pixels (stretched when the aspect differs). Empty with
/// `error` set on failure.
Bitmap RasterizeSprite(const SpriteData& sprite, int width, int height, std::string& error);

/// Content writes a sprite as its name: "Star"; null or "" for none. A name that content/sprites lacks is
/// an error at load.
template <>
struct FieldTraits<SpriteRef> {
    static constexpr const char* kind = "sprite";
    static Json ToJson(const SpriteRef& s) { return s ? Json(s.name()) : Json(nullptr); }
    static std::optional<std::string> FromJson(const Json& j, SpriteRef& out, LoadContext& ctx);
    static void Copy(const SpriteRef& s, SpriteRef& d, const CopyContext&) { d = s; }
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::FilterMode, "Bilinear", "Point");
