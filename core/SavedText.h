// How saved texts read as numbers and flags: text that does not parse as a decimal integer counts as 0,
// and a flag is true only for exactly "1". Counts read back are kept in their range: an edited or damaged
// entry reads as the nearest valid value, and counters stop at the largest int instead of wrapping.
#pragma once

#include <climits>
#include <string>
#include <string_view>

namespace lumeko {

/// A 32-bit decimal integer, with optional surrounding blanks and sign; anything else, or out of range, is 0.
int ParseIntOrZero(std::string_view text);
inline bool IsFlagSet(std::string_view text) { return text == "1"; }

/// value when it lies in [low, high]; else the nearest of the two, with one line in the log naming `key`
/// (not the value: values never go to the log).
int InSavedRange(int value, int low, int high, std::string_view key);
/// A saved count: 0 to the largest int.
inline int SavedCount(int value, std::string_view key) { return InSavedRange(value, 0, INT_MAX, key); }
/// a + b for counts (b >= 0), at most the largest int.
inline int AddCounts(int a, int b) { return a > INT_MAX - b ? INT_MAX : a + b; }
inline std::string FlagText(bool value) { return value ? "1" : "0"; }

}  // namespace lumeko
