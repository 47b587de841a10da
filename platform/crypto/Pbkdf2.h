// Key derivation from a pass phrase.
//
// Threads: any. Cost grows linearly with the iterations: 2 SHA-1 compressions each, plus 2 for the key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumeko {

/// PBKDF2 (RFC 2898) with HMAC-SHA1: `length` bytes derived from the password and salt bytes.
/// iterations must be at least 1 and length at least 1 (std::invalid_argument otherwise).
std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, unsigned iterations, std::size_t length);

/// How many derivations this process has run (all threads): lets tests prove that a path derives no key.
std::uint64_t Pbkdf2Derivations();

}  // namespace lumeko
