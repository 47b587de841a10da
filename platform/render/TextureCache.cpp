#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/SdlPixels.h"

namespace lumeko {

namespace {
constexpr int kMaxSide = 4096;
constexpr std::uint64_t kKeepFrames = 180;  // about three seconds at 60 frames a second
constexpr std::uint64_t kChurnWindow = 60;
constexpr int kChurnLimit = 4;
constexpr std::uint64_t kChurnQuiet = 600;  // frames without a new size before exact sizes come back

// The smallest step of 2^(k/8) at or above `v`.
int StepUp(int v) {
    if (v <= 8) return v;
    double k = std::ceil(std::log2(static_cast<double>(v)) * 8.0 - 1e-9);
    return static_cast<int>(std::ceil(std::exp2(k / 8.0) - 1e-6));
}
}  // namespace

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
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
    std::string error;
    Bitmap bitmap = RasterizeSprite(*d, width, height, error);
    if (!bitmap) {
        if (failed_.insert(d->id).second) Log::Error(error);
        return nullptr;
    }
    return Keep(*d, {d->id, width, height, 0}, std::move(bitmap));
}

const Picture* TextureCache::Keep(const SpriteData& d, const Key& key, Bitmap bitmap) {
    std::unique_ptr<Picture> picture = Picture::FromBitmap(std::move(bitmap));
    if (!picture) {
        if (failed_.insert(d.id).second) Log::Error("sprite \"" + d.name + "\": cannot make its picture");
        return nullptr;
    }
    ++rasterisations_;
    Entry& e = entries_[key];
    e.picture = std::move(picture);
    e.lastUsed = frame_;
    return e.picture.get();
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
    int tw = std::max(1, static_cast<int>(std::lround(d->width * scale)));
    int th = std::max(1, static_cast<int>(std::lround(d->height * scale)));
    std::string error;
    Bitmap from = RasterizeSprite(*d, tw, th, error);
    if (!from) {
        if (failed_.insert(d->id).second) Log::Error(error);
        return nullptr;
    }
    Bitmap to(width, height);
    SDL_Surface* src = sdl::Wrap(from);
    SDL_Surface* dst = sdl::Wrap(to);
    if (!src || !dst) {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
        return nullptr;
    }
    // Borders in picture pixels (left, bottom, right, top), shrunk in proportion when the target is smaller.
    auto px = [&](int i) { return static_cast<int>(std::lround(d->slice[i] * scale)); };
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
    return Keep(*d, key, std::move(to));
}

void TextureCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lumeko
