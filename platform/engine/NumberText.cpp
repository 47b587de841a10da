#include "platform/engine/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace lumeko {

// strtod in the C locale takes more than from_chars does: leading blanks, a '+', hexadecimal. Those are
// refused first, so that both forms accept the same texts.
bool ParseDoublePortable(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char first = text.front();
    if (!(first == '-' || first == '.' || (first >= '0' && first <= '9') || first == 'i' || first == 'I' ||
          first == 'n' || first == 'N'))
        return false;
    const std::string_view digits = first == '-' ? text.substr(1) : text;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    // strtod flags subnormal results too; only overflow and underflow to zero are out of range.
    if (errno == ERANGE && (value == 0 || std::isinf(value))) return false;
    out = value;
    return true;
}

// to_chars' plain form is the shorter of the shortest fixed and the shortest scientific text that read
// back as the value, fixed on a tie.
std::string FormatDoublePortable(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[400];
    std::string scientific, fixed;
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    scientific = text;
    for (int precision = 0; precision <= 340; ++precision) {
        std::snprintf(text, sizeof text, "%.*f", precision, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    fixed = text;
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

#if defined(__cpp_lib_to_chars)
bool ParseDouble(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

std::string FormatDouble(double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}
#else
bool ParseDouble(std::string_view text, double& out) { return ParseDoublePortable(text, out); }
std::string FormatDouble(double value) { return FormatDoublePortable(value); }
#endif

}  // namespace lumeko
