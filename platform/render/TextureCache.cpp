#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/PictureFile.h"
#include "platform/render/SdlPixels.h"

namespace lumeko {

namespace {
constexpr int kMaxSide = 4096;
constexpr std::uint64_t kKeepFrames = 180;  // about three seconds at 60 frames a second
constexpr std::uint64_t kChurnWindow = 60;
constexpr int kChurnLimit = 4;
constexpr std::uint64_t kChurnQuiet = 600;  // frames without a new size before exact sizes come back
// Pictures of at least this many pixels are kept on disk (a backdrop, a screen-wide landscape): below it,
// rasterising costs about what reading back does.
constexpr long kDiskPixels = 400 * 400;
constexpr std::uintmax_t kDiskBytes = 48u << 20;  // a few screens' worth, at a few sizes

// The smallest step of 2^(k/8) at or above `v`.
int StepUp(int v) {
    if (v <= 8) return v;
    double k = std::ceil(std::log2(static_cast<double>(v)) * 8.0 - 1e-9);
    return static_cast<int>(std::ceil(std::exp2(k / 8.0) - 1e-6));
}

// The sprite rasterised at `scale` pixels per SVG pixel and composed sliced at `width` x `height`: its
// corners kept, its bands stretched. Pure: any thread.
Bitmap ComposeSliced(const SpriteData& d, int width, int height, float scale, std::string& error) {
    int tw = std::max(1, static_cast<int>(std::lround(d.width * scale)));
    int th = std::max(1, static_cast<int>(std::lround(d.height * scale)));
    Bitmap from = RasterizeSprite(d, tw, th, error);
    if (!from) return {};
    Bitmap to(width, height);
    SDL_Surface* src = sdl::Wrap(from);
    SDL_Surface* dst = sdl::Wrap(to);
    if (!src || !dst) {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        error = "sprite \"" + d.name + "\": cannot compose it sliced";
        return {};
    }
    // Borders in picture pixels (left, bottom, right, top), shrunk in proportion when the target is smaller.
    auto px = [&](int i) { return static_cast<int>(std::lround(d.slice[i] * scale)); };
    int bl = px(0), bb = px(1), br = px(2), bt = px(3);
    float fx = std::min(1.f, static_cast<float>(width) / static_cast<float>(std::max(1, bl + br)));
    float fy = std::min(1.f, static_cast<float>(height) / static_cast<float>(std::max(1, bt + bb)));
    int dl = static_cast<int>(std::lround(bl * fx)), dr = static_cast<int>(std::lround(br * fx));
    int dt = static_cast<int>(std::lround(bt * fy)), db = static_cast<int>(std::lround(bb * fy));
    const int sx[4] = {0, bl, tw - br, tw}, sy[4] = {0, bt, th - bb, th};
    const int dx[4] = {0, dl, width - dr, width}, dy[4] = {0, dt, height - db, height};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            SDL_Rect t{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (s.w <= 0 || s.h <= 0 || t.w <= 0 || t.h <= 0) continue;
            SDL_SoftStretchLinear(src, &s, dst, &t);
        }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return to;
}

}  // namespace

TextureCache::TextureCache(unsigned helpers) : pool_(helpers), writer_(helpers > 0 ? 1 : 0) {
    // SDL works out the processor's features on first use, unguarded: helpers asking at once can read half
    // of them, and a stretch then takes SDL's scalar path, which rounds otherwise than its SIMD one (sliced
    // pictures off by one here and there, from run to run). Asked here, before any helper starts.
    static_cast<void>(SDL_HasSSE2());
}

TextureCache::~TextureCache() {
    for (auto& write : unwritten_) writer_.Submit(std::move(write));  // a last frame's pictures are kept too
    unwritten_.clear();
    Clear();
}

void TextureCache::Clear() {
    pool_.Wait();
    writer_.Wait();
    unwritten_.clear();
    jobs_.clear();
    entries_.clear();
    churn_.clear();
}

const Picture* TextureCache::Get(const Sprite& sprite, int width, int height) {
    const SpriteData* d = sprite.data();
    if (!d || width < 1 || height < 1) return nullptr;
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
    auto use = [&](Entry& e) {
        e.lastUsed = frame_;
        return e.picture.get();
    };
    if (auto it = entries_.find({d->id, width, height, 0}); it != entries_.end()) return use(it->second);
    if (Stepped(d->id)) {
        // Keep the aspect: step the larger side, scale the other with it.
        int big = std::max(width, height);
        int side = std::min(StepUp(big), kMaxSide);
        double f = static_cast<double>(side) / big;
        width = std::clamp(static_cast<int>(std::ceil(width * f)), 1, kMaxSide);
        height = std::clamp(static_cast<int>(std::ceil(height * f)), 1, kMaxSide);
        if (auto it = entries_.find({d->id, width, height, 0}); it != entries_.end()) return use(it->second);
    }
    ++churn_[d->id].count;
    return Start(sprite, {d->id, width, height, 0},
                 [d, width, height](std::string& error) { return RasterizeSprite(*d, width, height, error); });
}

void TextureCache::SetDiskFolder(std::filesystem::path folder) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    folder.clear();
#endif
    disk_ = std::move(folder);
}

const Picture* TextureCache::Start(const Sprite& sprite, const Key& key, std::function<Bitmap(std::string&)> draw) {
    const auto [id, width, height, slice] = key;
    Entry& e = entries_[key];
    e.picture = Picture::Reserve(width, height);
    e.lastUsed = frame_;
    auto job = std::make_unique<Job>();
    job->picture = e.picture.get();
    job->sprite = sprite;
    Job* out = job.get();
    jobs_.push_back(std::move(job));
    std::filesystem::path file;
    // A sliced picture is composed from a small rasterisation, stretched: quick to make again, however large.
    if (!disk_.empty() && slice == 0 && static_cast<long>(width) * height >= kDiskPixels)
        file = disk_ / picture_file::Name(*sprite.data(), width, height, slice);
    out->file = std::move(file);
    pool_.Submit([out, draw = std::move(draw), width = width, height = height] {
        if (!out->file.empty() && picture_file::Read(out->file, width, height, out->pixels)) {
            out->fromDisk = true;
            return;
        }
        Bitmap bitmap = draw(out->error);
        if (bitmap) out->pixels = Picture::Premultiply(std::move(bitmap));
    });
    return e.picture.get();
}

void TextureCache::Finish() {
    if (jobs_.empty()) return;
    pool_.Wait();
    for (const std::unique_ptr<Job>& job : jobs_) {
        const SpriteData& d = *job->sprite.data();
        const bool fromDisk = job->fromDisk;
        if (job->picture->SetPixels(std::move(job->pixels))) {
            ++(fromDisk ? diskReads_ : rasterisations_);
            const Picture* p = job->picture;
            // Written once the frame is out (see EndFrame); the picture stays while the write runs.
            if (!fromDisk && !job->file.empty())
                unwritten_.push_back([p, file = job->file] {
                    picture_file::Write(file, static_cast<const std::uint32_t*>(pixman_image_get_data(p->image)),
                                        p->width, p->height, p->opaque, p->coverage, kDiskBytes);
                });
            continue;
        }
        if (job->error.empty()) job->error = "sprite \"" + d.name + "\": cannot make its picture";
        if (failed_.insert(d.id).second) Log::Error(job->error);
    }
    jobs_.clear();
}

bool TextureCache::Stepped(std::uint64_t id) {
    Churn& churn = churn_[id];
    const bool stepped = churn.count >= kChurnLimit;
    if ((!stepped && frame_ - churn.windowStart > kChurnWindow) || (stepped && frame_ - churn.lastNew > kChurnQuiet))
        churn = {frame_, frame_, 0};
    churn.lastNew = frame_;
    return churn.count >= kChurnLimit;
}

const Picture* TextureCache::GetSliced(const Sprite& sprite, int width, int height, float scale) {
    const SpriteData* d = sprite.data();
    if (!d || width < 1 || height < 1 || scale <= 0) return nullptr;
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
    Key key{d->id, width, height, std::max(1, static_cast<int>(std::lround(scale * 1000)))};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.picture.get();
    }
    if (Stepped(d->id)) {
        // A panel that grows or shrinks (an animated pop): composed at the next step of its scale, the whole
        // picture larger by as much, and drawn scaled down.
        float stepped =
            static_cast<float>(std::exp2(std::ceil(std::log2(static_cast<double>(scale)) * 8.0 - 1e-9) / 8.0));
        // The size at scale 1 to 8 units, so that the frames of one step share one picture; drawn scaled to
        // the size asked for, its borders are off by a few hundredths at most, while it moves.
        float baseW = std::max(8.f, std::round(static_cast<float>(width) / scale / 8) * 8);
        float baseH = std::max(8.f, std::round(static_cast<float>(height) / scale / 8) * 8);
        width = std::clamp(static_cast<int>(std::ceil(baseW * stepped)), 1, kMaxSide);
        height = std::clamp(static_cast<int>(std::ceil(baseH * stepped)), 1, kMaxSide);
        scale = stepped;
        key = {d->id, width, height, std::max(1, static_cast<int>(std::lround(scale * 1000)))};
        if (auto it = entries_.find(key); it != entries_.end()) {
            it->second.lastUsed = frame_;
            return it->second.picture.get();
        }
    }
    ++churn_[d->id].count;
    return Start(sprite, key, [d, width, height, scale](std::string& error) {
        return ComposeSliced(*d, width, height, scale, error);
    });
}

void TextureCache::EndFrame() {
    Finish();  // a frame that was not composited still gets its pictures
    // After the frame: writing a screen-sized picture while it is composited would slow the frame down.
    for (auto& write : unwritten_) writer_.Submit(std::move(write));
    unwritten_.clear();
    ++frame_;
    if (frame_ % 30 != 0) return;
    writer_.Wait();  // rarely any left by now; no entry may go while its picture is being written
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lumeko
