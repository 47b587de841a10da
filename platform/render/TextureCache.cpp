#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace lumeko {

namespace {
constexpr int kMaxSide = 4096;
constexpr std::uint64_t kKeepFrames = 180;   // about three seconds at 60 frames a second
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
    if (auto it = entries_.find({d->id, width, height}); it != entries_.end()) return use(it->second);
    Churn& churn = churn_[d->id];
    if (frame_ - churn.windowStart > kChurnWindow) churn = {frame_, 0};
    if (churn.count >= kChurnLimit) {
        // Keep the aspect: step the larger side, scale the other with it.
        int big = std::max(width, height);
        int stepped = std::min(StepUp(big), kMaxSide);
        double f = static_cast<double>(stepped) / big;
        width = std::clamp(static_cast<int>(std::ceil(width * f)), 1, kMaxSide);
        height = std::clamp(static_cast<int>(std::ceil(height * f)), 1, kMaxSide);
        if (auto it = entries_.find({d->id, width, height}); it != entries_.end()) return use(it->second);
    }
    ++churn.count;
    std::string error;
    SDL_Surface* surface = RasterizeSprite(*d, width, height, error);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    bool opaque = texture && Opaque(surface);
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        if (failed_.insert(d->id).second)
            Log::Error(error.empty() ? "sprite \"" + d->name + "\": " + SDL_GetError() : error);
        return nullptr;
    }
    ++rasterisations_;
    if (opaque) opaque_.insert(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return use(entries_[{d->id, width, height}] = {texture, frame_});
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
