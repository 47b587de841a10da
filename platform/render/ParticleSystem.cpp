/*
 * Simulates and draws a capped pool of short-lived particles. Each update ages and moves the
 * living ones, removes the expired, and only then emits new ones, so a new particle is first drawn
 * where it was born. Emission is driven by a play clock and a fractional carry, both reset by
 * Play(), while living particles go on regardless of whether it is playing. Drawing takes one
 * cached texture for the whole system and scales, tints and turns it per particle.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/TextureCache.h"

namespace lumeko {

// Built on the first call and shared from then on. If the SVG cannot be made, the sprite is empty
// and Draw() returns without drawing.
const Sprite& DefaultParticleSprite() {
    static const Sprite dot = [] {
        std::string error;
        auto s =
            Sprite::FromSvg("(particle)",
                            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<defs><radialGradient id="g" cx="32" cy="32" r="32" gradientUnits="userSpaceOnUse">
<stop offset="0" stop-color="#fff" stop-opacity="1"/><stop offset="0.55" stop-color="#fff" stop-opacity="0.85"/>
<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient></defs>
<circle cx="32" cy="32" r="32" fill="url(#g)"/></svg>)svg",
                            error);
        return s ? *s : Sprite();
    }();
    return dot;
}

// An equal or reversed range returns its first value without taking a random number, so widening a
// fixed range shifts the draws that follow in a seeded run.
float ParticleSystem::Draw2(Vec2 range) { return range.y > range.x ? Random::Range(range.x, range.y) : range.x; }

void ParticleSystem::Start() {
    if (playOnAwake) Play();
}

// Restarts the clock and the carry but keeps the particles still alive; the burst adds to them.
void ParticleSystem::Play() {
    playing_ = true;
    played_ = true;
    playTime_ = 0;
    emitCarry_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

// Particles beyond `maxParticles` are dropped, not queued for later.
void ParticleSystem::Emit(int count) {
    Vec2 origin = transform().position().xy();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // Draws in a fixed order, so that a seeded run gives the same particles.
        float dir = (angle + (Random::value() - 0.5f) * spread) * Mathf::Deg2Rad;
        float speed = Draw2(startSpeed);
        p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
        p.position = origin;
        if (shapeRadius > 0) {
            // The square root spreads particles evenly over the disc: a quarter of its area lies
            // within half the radius, and a draw of 0.25 gives exactly half. Without it they would
            // crowd the centre.
            float a = Random::value() * 2 * Mathf::Pi, r = shapeRadius * std::sqrt(Random::value());
            p.position += Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        // The floor keeps the lifetime above zero, because Draw() divides by it.
        p.lifetime = std::max(1e-3f, Draw2(startLifetime));
        p.size = Draw2(startSize);
        p.rotation = Draw2(startRotation);
        p.spin = Draw2(rotationSpeed);
        particles_.push_back(p);
    }
}

bool ParticleSystem::Resting() const { return particles_.empty() && !playing_; }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    // A drag of 2 over a step of 0.1 s keeps 0.8 of the velocity. The floor at zero stops a long
    // step from reversing the motion.
    float keep = drag > 0 ? std::max(0.f, 1 - drag * dt) : 1;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) {
        // `played_` keeps an effect that has yet to start from destroying its object, since it too
        // is stopped and empty.
        if (destroyWhenDone && played_ && particles_.empty()) GameObject::Destroy(gameObject());
        return;
    }
    playTime_ += dt;
    // The fraction is carried over, so low rates still emit: at 10 a second and steps of 0.016 s
    // each step adds 0.16, and the seventh reaches 1.12, emits one particle and keeps 0.12.
    emitCarry_ += rateOverTime * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
    // Looping subtracts the duration instead of resetting to zero, so the time past the end counts
    // towards the next round.
    if (playTime_ >= duration) {
        if (looping)
            playTime_ -= duration;
        else
            playing_ = false;
    }
}

// Uses the larger of a particle's start and end size instead of its present one, so the box does
// not depend on age.
Bounds ParticleSystem::bounds() const {
    Bounds b = Bounds::Around(transform().position().xy());
    float scale = std::max(1.f, endSizeFactor);
    for (const Particle& p : particles_) {
        float h = p.size * scale * 0.5f;
        b.Encapsulate(p.position - Vec2{h, h});
        b.Encapsulate(p.position + Vec2{h, h});
    }
    return b;
}

void ParticleSystem::Draw(DrawContext& ctx, const Camera& camera) {
    if (particles_.empty()) return;
    const Sprite& pic = sprite ? sprite : DefaultParticleSprite();
    if (!pic) return;
    float ppu = camera.pixelsPerUnit();
    // One texture at the largest size a particle can reach, scaled down per particle; it does not depend on
    // the particles alive, so it is rasterised once.
    float largest = std::max(startSize.x, startSize.y) * std::max(1.f, endSizeFactor);
    // Scales the longer side to 1, so a particle's size measures that side: a 64x32 picture gives
    // (1, 0.5), and a 20 pixel particle is drawn 20x10.
    Vec2 aspect = pic.size();
    float longSide = std::max(aspect.x, aspect.y);
    if (longSide <= 0) return;
    aspect = aspect / longSide;
    int side = std::max(1, static_cast<int>(std::ceil(largest * ppu)));
    const Picture* tex = ctx.textures->Get(pic, std::max(1, static_cast<int>(std::ceil(side * aspect.x))),
                                           std::max(1, static_cast<int>(std::ceil(side * aspect.y))));
    if (!tex) return;
    const bool nearest = pic.filterMode() == FilterMode::Point;
    for (const Particle& p : particles_) {
        // Stays below 1, because Simulate() has removed each particle whose age reached its
        // lifetime.
        float t = p.age / p.lifetime;
        Color c{Mathf::LerpUnclamped(startColor.r, endColor.r, t), Mathf::LerpUnclamped(startColor.g, endColor.g, t),
                Mathf::LerpUnclamped(startColor.b, endColor.b, t), Mathf::LerpUnclamped(startColor.a, endColor.a, t)};
        c = c * material.color;
        if (c.a <= 0) continue;
        float size = p.size * Mathf::LerpUnclamped(1, endSizeFactor, t) * ppu;
        // Under half a pixel there is too little to see, so the draw call is saved.
        if (size < 0.5f) continue;
        float w = size * aspect.x, h = size * aspect.y;
        Vec2 at = ctx.ToTopLeft(camera.WorldToScreenPoint({p.position.x, p.position.y, 0}).xy());
        PixelRectF dst{at.x - w * 0.5f, at.y - h * 0.5f, w, h};
        ctx.out->DrawPicture(*tex, dst, ToRgba8(c), material.blend, nearest, -static_cast<double>(p.rotation));
    }
}

}  // namespace lumeko
