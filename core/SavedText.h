// How saved texts read as numbers and flags: text that does not parse as a decimal integer counts as 0,
// and a flag is true only for exactly "1".
#pragma once

#include <string>
#include <string_view>

namespace lumeko {

/// A 32-bit decimal integer, with optional surrounding blanks and sign; anything else, or out of range, is 0.
int ParseIntOrZero(std::string_view text);
inline bool IsFlagSet(std::string_view text) { return text == "1"; }
inline std::string FlagText(bool value) { return value ? "1" : "0"; }

}  // namespace lumeko
