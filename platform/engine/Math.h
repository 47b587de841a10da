// Small value types of the engine: 2D and 3D vectors, rotations as quaternions, colours.
// Angles in the public surface are degrees, as scene data writes them.
#pragma once

#include <cmath>
#include <cstdint>

namespace lumeko {

// A plain value: the operators return new vectors, and the compound forms are built on them so the
// arithmetic is written once.
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    // Compares components exactly, with no tolerance, so results reached by different calculations
    // may count as unequal.
    constexpr bool operator==(const Vec2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths: (3, 4) gives 25, to be checked against
    // the squared limit.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vec2 Normalized() const {
        float m = Magnitude();
        // Lengths up to 1e-12 count as zero, which avoids dividing by almost nothing. (3, 4)
        // becomes (0.6, 0.8).
        return m > 1e-12f ? Vec2{x / m, y / m} : Vec2{};
    }
    // Zero for perpendicular vectors, negative when they point more than 90 degrees apart.
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    // z may be left out, which puts the point in the z = 0 plane.
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vec2 does not turn into a Vec3 unnoticed.
    constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Multiplies component by component: (1, 2, 3) and (2, 2, 2) give (2, 4, 6).
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Order matters: x cross y gives +z, and swapping the arguments flips the sign.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

/// A rotation. Euler angles are degrees, applied z, then x, then y (so a 2D rotation is just z).
struct Quat {
    // The default is the identity, no rotation. Rotate and Inverse rely on unit length, which
    // nothing here restores after many products.
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {}; }
    static Quat Euler(Vec3 degrees);
    // Positive angles turn x towards y: AngleZ(90) takes (1, 0, 0) to (0, 1, 0), up to rounding.
    static Quat AngleZ(float degrees) { return Euler({0, 0, degrees}); }
    /// The Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;

    // In a * b the right-hand rotation is applied first, then the left, so the operands cannot be
    // swapped freely.
    Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 Rotate(Vec3 v) const;
    // The conjugate, which equals the inverse only for a unit quaternion.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Compares the four numbers, not the rotation: q and its negation turn vectors alike but are
    // unequal.
    constexpr bool operator==(const Quat&) const = default;
};

/// Linear colour with components in 0..1.
struct Color {
    // Defaults to opaque white.
    float r = 1, g = 1, b = 1, a = 1;

    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// Parses "#RRGGBB" or "#RRGGBBAA"; false on anything else.
    static bool FromHex(const char* text, Color& out);
};

namespace Mathf {
constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.f;
constexpr float Rad2Deg = 180.f / Pi;
// Expects lo <= hi. NaN fails both comparisons and passes through unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
// Clamps t, so the result stays between the ends: Lerp(10, 20, 1.5) gives 20, where LerpUnclamped
// gives 25.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace Mathf

}  // namespace lumeko
