// A plain DFT for the audio tests: magnitudes of a Hann-windowed stretch of samples, one bin per
// sample rate / length Hz, up to half the sample rate. Slow (length squared) and exact enough.
#pragma once

#include <cmath>
#include <vector>

namespace lumeko::test {

inline std::vector<double> MagnitudeSpectrum(const std::vector<float>& samples, size_t from, size_t length) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<double> windowed(length);
    for (size_t n = 0; n < length; ++n)
        windowed[n] = samples[from + n] * (0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(n) / length));
    std::vector<double> cosine(length), sine(length);
    for (size_t n = 0; n < length; ++n) {
        cosine[n] = std::cos(2 * kPi * static_cast<double>(n) / length);
        sine[n] = std::sin(2 * kPi * static_cast<double>(n) / length);
    }
    std::vector<double> out(length / 2 + 1);
    for (size_t k = 0; k < out.size(); ++k) {
        double re = 0, im = 0;
        size_t i = 0;
        for (size_t n = 0; n < length; ++n) {
            re += windowed[n] * cosine[i];
            im -= windowed[n] * sine[i];
            i += k;
            if (i >= length) i -= length;
        }
        out[k] = std::sqrt(re * re + im * im);
    }
    return out;
}

/// The loudest bin more than `guard` bins away from every multiple of `fundamentalBin`, in decibels
/// below the fundamental: what folded back (or any other unwanted tone).
inline double InharmonicFloorDb(const std::vector<double>& spectrum, size_t fundamentalBin, size_t guard = 3) {
    double worst = 0;
    for (size_t k = guard + 1; k < spectrum.size(); ++k) {
        const size_t nearest = (k + fundamentalBin / 2) / fundamentalBin * fundamentalBin;
        const size_t distance = k > nearest ? k - nearest : nearest - k;
        if (distance > guard) worst = std::max(worst, spectrum[k]);
    }
    return 20 * std::log10(std::max(worst, 1e-300) / spectrum[fundamentalBin]);
}

}  // namespace lumeko::test
