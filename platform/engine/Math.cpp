/*
 * Holds the longer conversions of the math types: Euler degrees to quaternion and back, rotating a
 * vector, and reading a hex colour.
 */
#include "platform/engine/Math.h"

#include <cctype>
#include <cstring>

namespace lumeko {

Quat Quat::Euler(Vec3 d) {
    // Rotation order z, then x, then y: q = qy * qx * qz.
    float hx = d.x * Mathf::Deg2Rad * 0.5f, hy = d.y * Mathf::Deg2Rad * 0.5f, hz = d.z * Mathf::Deg2Rad * 0.5f;
    // Quaternions use half angles: 90 degrees about z gives z = w = sin 45°, about 0.707.
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vec3 Quat::EulerAngles() const {
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.f);
        // fmod keeps the sign, so -90 becomes 270. A tiny negative value can round up to exactly
        // 360, which the next line folds to 0.
        if (r < 0) r += 360.f;
        if (r >= 360.f) r -= 360.f;
        return r;
    };
    // Inverse of Euler() for the order z, x, y.
    float sinX = 2.f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would give NaN.
    sinX = Mathf::Clamp(sinX, -1.f, 1.f);
    float ax = std::asin(sinX);
    float ay, az;
    if (std::fabs(sinX) < 0.9999f) {
        ay = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y));
        az = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z));
    } else {
        // With x near ±90 degrees, y and z turn about the same axis, so the whole turn is given to
        // y.
        ay = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        az = 0;
    }
    return {wrap(ax * Mathf::Rad2Deg), wrap(ay * Mathf::Rad2Deg), wrap(az * Mathf::Rad2Deg)};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vec3 u{x, y, z};
    // This is 2(u x v), shared by both terms; the formula needs a unit quaternion.
    Vec3 t = Vec3::Cross(u, v) * 2.f;
    return v + t * w + Vec3::Cross(u, t);
}

bool Color::FromHex(const char* text, Color& out) {
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so the six-digit form is opaque.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1 + i * 2 + k])));
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else
                return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    // Written only after every digit has parsed, so a failure leaves out untouched. "#FF8000"
    // gives 1, about 0.502, 0 and 1.
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

}  // namespace lumeko
