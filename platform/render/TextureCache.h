// The textures of pictures as drawn: each sprite rasterised from its SVG at the pixel size it is shown at,
// kept while it is in use and freed a few seconds after its last use.
//
// A picture shown at a steady size is rasterised once, at exactly that size, so it is sharp. A picture whose
// size keeps changing (an animated pop, a camera zoom) would be rasterised every frame; once a sprite has
// needed more than a few sizes within a second, further sizes are rounded up to steps of 1/8 octave and the
// texture is scaled down when drawn (with the sprite's filtering), which costs little and stays smooth. It
// stays so until it has asked for no new size for ten seconds: a picture that pulses for as long as it is
// shown (a key, a button that calls for a press) is not rasterised again at a few new sizes every second.
// Owned by the RenderSystem; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"

namespace lumeko {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The sprite's picture for about `width` x `height` pixels (the picture may be larger, see above);
    /// nullptr when it cannot be rasterised (logged once per sprite).
    const Picture* Get(const Sprite& sprite, int width, int height);

    /// A sliced picture (see Sprite's data-slice) composed once at exactly `width` x `height`: the sprite
    /// rasterised at `scale` pixels per SVG pixel, its corners kept and its bands stretched. Drawing it is
    /// then one plain copy a frame instead of nine stretched ones.
    const Picture* GetSliced(const Sprite& sprite, int width, int height, float scale);

    /// Called once per rendered frame: frees textures unused for a while.
    void EndFrame();
    /// Frees everything (a lost renderer, tests).
    void Clear();

    size_t size() const { return entries_.size(); }
    std::uint64_t rasterisations() const { return rasterisations_; }

private:
    using Key = std::tuple<std::uint64_t, int, int, int>;  // sprite, width, height, slice scale (0: plain)
    struct Entry {
        std::unique_ptr<Picture> picture;
        std::uint64_t lastUsed = 0;
    };
    struct Churn {
        std::uint64_t windowStart = 0;
        std::uint64_t lastNew = 0;  // the frame of its last new size
        int count = 0;
    };

    std::map<Key, Entry> entries_;
    std::map<std::uint64_t, Churn> churn_;
    std::set<std::uint64_t> failed_;

    /// Whether the sprite asks for new sizes so often that its sizes go in steps (see above).
    bool Stepped(std::uint64_t id);
    const Picture* Keep(const SpriteData& d, const Key& key, Bitmap bitmap);
    std::uint64_t frame_ = 0;
    std::uint64_t rasterisations_ = 0;
};

}  // namespace lumeko
