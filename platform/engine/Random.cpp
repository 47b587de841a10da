/*
 * Draws the game's numbers from the current engine's generator, so each draw advances one shared
 * state and the order of calls decides the results.
 */
#include "platform/engine/Random.h"

#include "platform/engine/Engine.h"

namespace lumeko {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
    // SplitMix advances `seed` itself, so the four words differ and are not all zero, a state the
    // generator could not leave.
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: small, fast and the same on every platform.
std::uint64_t RandomSource::NextU64() {
    std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

namespace Random {
int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span can exceed an int: INT_MIN to INT_MAX gives 4294967295.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Engine::Current().random().NextU64() % span));
}
float Range(float minInclusive, float maxInclusive) {
    // 53 random bits over 2^53 - 1, so the largest draw gives 1 and reaches the maximum.
    double t = static_cast<double>(Engine::Current().random().NextU64() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}
float value() { return Range(0.f, 1.f); }
void InitState(std::uint64_t seed) { Engine::Current().random().Seed(seed); }
}  // namespace Random

}  // namespace lumeko
