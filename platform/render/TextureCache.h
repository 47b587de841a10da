// The textures of pictures as drawn: each sprite rasterised from its SVG at the pixel size it is shown at,
// kept while it is in use and freed a few seconds after its last use.
//
// A picture shown at a steady size is rasterised once, at exactly that size, so it is sharp. A picture whose
// size keeps changing (an animated pop, a camera zoom) would be rasterised every frame; once a sprite has
// needed more than a few sizes within a second, further sizes are rounded up to steps of 1/8 octave and the
// texture is scaled down when drawn (with the sprite's filtering), which costs little and stays smooth. It
// stays so until it has asked for no new size for ten seconds: a picture that pulses for as long as it is
// shown (a key, a button that calls for a press) is not rasterised again at a few new sizes every second.
// A picture not in the cache is rasterised on a helper thread (see TaskPool) while the frame goes on
// drawing: Get hands back a picture at once, and Finish, called before the frame is composited, gives every
// picture asked for its pixels. Each picture is the same pixels whichever thread drew it and whenever, so a
// frame is the same, bit for bit, with or without helpers. Pictures as large as a good part of a screen are
// also kept in a folder between runs, when one is given (see PictureFile.h). Owned by the RenderSystem; main
// thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/TaskPool.h"
#include "platform/render/Picture.h"
#include "platform/render/Sprite.h"

namespace lumeko {

class TextureCache {
public:
    /// Rasterises on up to `helpers` threads; 0: in Finish, on the caller's.
    explicit TextureCache(unsigned helpers = 0);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The sprite's picture for about `width` x `height` pixels (the picture may be larger, see above),
    /// whose pixels may come only in Finish; nullptr for no sprite or no size. A picture that cannot be
    /// rasterised (logged once per sprite, in Finish) draws nothing.
    const Picture* Get(const Sprite& sprite, int width, int height);

    /// A sliced picture (see Sprite's data-slice) composed once at exactly `width` x `height`: the sprite
    /// rasterised at `scale` pixels per SVG pixel, its corners kept and its bands stretched. Drawing it is
    /// then one plain copy a frame instead of nine stretched ones.
    const Picture* GetSliced(const Sprite& sprite, int width, int height, float scale);

    /// Keeps large pictures in `folder` between runs (empty: nowhere, the default). A build without threads
    /// keeps none: its pictures would be read and written on the frame's own time.
    void SetDiskFolder(std::filesystem::path folder);
    /// Pictures read back from the folder so far (tests).
    std::uint64_t diskReads() const { return diskReads_; }

    /// Waits for the pictures asked for so far and gives them their pixels; before they are composited.
    void Finish();
    /// Called once per rendered frame, after Finish: frees textures unused for a while.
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

    // A picture on its way: what the helper made of the sprite, read in Finish.
    struct Job {
        Picture* picture = nullptr;
        Sprite sprite;  // keeps its data alive while the job runs
        Picture::Premultiplied pixels;
        std::string error;
        std::filesystem::path file;  // where it is kept between runs; empty: nowhere
        bool fromDisk = false;
    };

    /// Whether the sprite asks for new sizes so often that its sizes go in steps (see above).
    bool Stepped(std::uint64_t id);
    /// The cache's new picture for `key`, to be drawn by `draw` (on a helper thread).
    const Picture* Start(const Sprite& sprite, const Key& key, std::function<Bitmap(std::string&)> draw);
    std::uint64_t frame_ = 0;
    std::uint64_t rasterisations_ = 0;
    std::uint64_t diskReads_ = 0;
    std::filesystem::path disk_;
    std::vector<std::unique_ptr<Job>> jobs_;  // in the order asked, so that Finish logs in a fixed order
    TaskPool pool_;                           // its helpers stop before what their jobs write to goes
    // Writes pictures to the disk folder after the frame that made them, reading the pictures' own pixels:
    // an entry is freed only once no write is under way.
    TaskPool writer_;
    std::vector<std::function<void()>> unwritten_;  // this frame's writes, started at its end
};

}  // namespace lumeko
