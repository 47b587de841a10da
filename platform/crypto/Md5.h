// MD5 digests as text: the names of secure entries are built from them.
//
// Threads: any. No failure cases.
#pragma once

#include <string>
#include <string_view>

namespace lumeko {

/// The MD5 digest (RFC 1321) of the bytes, as 32 uppercase hexadecimal digits, two per digest byte in digest
/// order. MD5 is used here for naming only; it protects nothing.
std::string Md5HexUpper(std::string_view bytes);

}  // namespace lumeko
