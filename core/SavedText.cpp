/*
 * Turns saved text into integers and pulls saved numbers back into their range, giving a usable
 * value instead of an error.
 */
#include "core/SavedText.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/engine/Log.h"

namespace lumeko {

int ParseIntOrZero(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return 0;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12ab" stops at the "a" without an error, so the end is checked too; 2147483648 sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

int InSavedRange(int value, int low, int high, std::string_view key) {
    if (value >= low && value <= high) return value;
    const int nearest = value < low ? low : high;
    Log::Info("saved entry \"" + std::string(key) + "\" is out of range; read as " + std::to_string(nearest));
    return nearest;
}

}  // namespace lumeko
