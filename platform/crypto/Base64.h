// Base64 text of byte strings: standard alphabet (RFC 4648 §4), "=" padding, no line breaks.
//
// Threads: any.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeko {

/// The Base64 text of the bytes; "" for no bytes.
std::string Base64Encode(std::string_view bytes);

/// The bytes of a Base64 text, or nothing when the text is not exactly what Base64Encode writes: a length
/// that is not a multiple of 4, a character outside the alphabet (whitespace and line breaks included),
/// misplaced or missing padding, or non-zero bits in the unused tail of the last group. "" decodes to "".
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace lumeko
