// ParticleSystem: a small effect of short-lived dots or pictures (sparks, dust, confetti).
//
// Particles are emitted at the object's world position (within `shapeRadius`) and then live in the world:
// moving the object later does not drag them along. Each gets a lifetime, a speed in a direction within
// `spread` degrees around `angle` (degrees anticlockwise from +x), a size and a spin, drawn from the
// engine's seeded random source, so a seeded headless run repeats. Over its life a particle's colour goes
// from `startColor` to `endColor` and its size from its start size to start size x `endSizeFactor`;
// `gravity` (world units/s^2) and `drag` (fraction of speed lost per second) bend and slow it.
//
// Ranges are [min, max] pairs. While playing it emits `rateOverTime` particles a second for `duration`
// seconds (again and again when `looping`); Play() also emits `burstCount` at once. Without a `sprite`,
// particles are soft round dots. Stop() ends emission and lets living particles finish; Clear() removes them.
// With `destroyWhenDone` an effect that has played removes its object once it has stopped and its last
// particle is gone (a one-shot burst cleans up after itself, with no delayed destruction pending).
#pragma once

#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace lumeko {

class ParticleSystem : public Renderer {
public:
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{2, 2};
    Vec2 startSize{0.2f, 0.2f};
    Vec2 startRotation{0, 0};  // degrees
    Vec2 rotationSpeed{0, 0};  // degrees a second
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float endSizeFactor = 1;
    Vec2 gravity{0, 0};
    float drag = 0;
    float angle = 90;
    float spread = 360;
    float shapeRadius = 0;
    float rateOverTime = 10;
    int burstCount = 0;
    int maxParticles = 256;
    bool destroyWhenDone = false;
    Sprite sprite;

    void Play();
    void Stop();
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    Bounds bounds() const override;
    void Draw(DrawContext& ctx, const Camera& camera) override;

protected:
    void Start() override;
    void Update() override;
    /// At rest with no particle alive and none to emit.
    bool Resting() const override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 1, rotation = 0, spin = 0;
    };
    static float Draw2(Vec2 range);
    void Simulate(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool played_ = false;
    float playTime_ = 0;
    float emitCarry_ = 0;
};

/// The soft round dot that particles without a sprite are drawn with.
const Sprite& DefaultParticleSprite();

}  // namespace lumeko
