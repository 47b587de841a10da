// The one seeded random source that everything the game draws comes from, so a seeded headless run repeats.
// The generator and the conversions are our own (the standard distributions differ between libraries).
#pragma once

#include <cstdint>

namespace lumeko {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();
    /// [0, 1).
    double NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t s_[4] = {};
};

namespace Random {
/// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// A float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
/// [0, 1].
float value();
void InitState(std::uint64_t seed);
}  // namespace Random

}  // namespace lumeko
