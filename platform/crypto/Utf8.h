// UTF-8 validity: decrypted bytes become text only when they are well-formed.
//
// Threads: any.
#pragma once

#include <string_view>

namespace lumeko {

/// Whether the bytes are well-formed UTF-8 (RFC 3629): no stray continuation bytes, no truncated sequences,
/// no overlong forms, no surrogates (U+D800..U+DFFF), nothing above U+10FFFF. "" is valid.
bool IsValidUtf8(std::string_view bytes);

}  // namespace lumeko
