#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace lumeko {

namespace {
constexpr int kMaxSide = 4096;
constexpr std::uint64_t kKeepFrames = 180;  // about three seconds at 60 frames a second
constexpr std::uint64_t kChurnWindow = 60;
constexpr int kChurnLimit = 4;

// The smallest step of 2^(k/8) at or above `v`.
int StepUp(int v) {
    if (v <= 8) return v;
    double k = std::ceil(std::log2(static_cast<double>(v)) * 8.0 - 1e-9);
    return static_cast<int>(std::ceil(std::exp2(k / 8.0) - 1e-6));
}
bool Opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}
}  // namespace

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    opaque_.clear();
    entries_.clear();
    churn_.clear();
}

SDL_Texture* TextureCache::Get(const Sprite& sprite, int width, int height) {
    const SpriteData* d = sprite.data();
    if (!d || width < 1 || height < 1) return nullptr;
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
    // The filtering is the sprite's setting at the time of drawing (it may change after the first draw).
    auto use = [&](Entry& e) {
        e.lastUsed = frame_;
        SDL_SetTextureScaleMode(e.texture, d->filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return e.texture;
    };
    if (auto it = entries_.find({d->id, width, height, 0}); it != entries_.end()) return use(it->second);
    Churn& churn = churn_[d->id];
    if (frame_ - churn.windowStart > kChurnWindow) churn = {frame_, 0};
    if (churn.count >= kChurnLimit) {
        // Keep the aspect: step the larger side, scale the other with it.
        int big = std::max(width, height);
        int stepped = std::min(StepUp(big), kMaxSide);
        double f = static_cast<double>(stepped) / big;
        width = std::clamp(static_cast<int>(std::ceil(width * f)), 1, kMaxSide);
        height = std::clamp(static_cast<int>(std::ceil(height * f)), 1, kMaxSide);
        if (auto it = entries_.find({d->id, width, height, 0}); it != entries_.end()) return use(it->second);
    }
    ++churn.count;
    std::string error;
    SDL_Surface* surface = RasterizeSprite(*d, width, height, error);
    if (!surface) {
        if (failed_.insert(d->id).second) Log::Error(error);
        return nullptr;
    }
    return Keep(*d, {d->id, width, height, 0}, surface);
}

SDL_Texture* TextureCache::Keep(const SpriteData& d, const Key& key, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    bool opaque = texture && Opaque(surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        if (failed_.insert(d.id).second) Log::Error("sprite \"" + d.name + "\": " + SDL_GetError());
        return nullptr;
    }
    ++rasterisations_;
    if (opaque) opaque_.insert(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Entry& e = entries_[key] = {texture, frame_};
    e.lastUsed = frame_;
    SDL_SetTextureScaleMode(texture, d.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* TextureCache::GetSliced(const Sprite& sprite, int width, int height, float scale) {
    const SpriteData* d = sprite.data();
    if (!d || width < 1 || height < 1 || scale <= 0) return nullptr;
    width = std::min(width, kMaxSide);
    height = std::min(height, kMaxSide);
    Key key{d->id, width, height, std::max(1, static_cast<int>(std::lround(scale * 1000)))};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    int tw = std::max(1, static_cast<int>(std::lround(d->width * scale)));
    int th = std::max(1, static_cast<int>(std::lround(d->height * scale)));
    std::string error;
    SDL_Surface* src = RasterizeSprite(*d, tw, th, error);
    if (!src) {
        if (failed_.insert(d->id).second) Log::Error(error);
        return nullptr;
    }
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, src->format->format);
    if (!dst) {
        SDL_FreeSurface(src);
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
    return Keep(*d, key, dst);
}

void TextureCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            opaque_.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace lumeko
