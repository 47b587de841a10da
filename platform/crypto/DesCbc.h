// Single DES in CBC mode with PKCS#7 padding: the cipher of secure entries.
//
// DES is weak by today's measure; it is kept because saved entries already exist in this format.
// Threads: any.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumeko {

inline constexpr std::size_t kDesBlockSize = 8;

/// The cipher text of the plain bytes under an 8-byte key and an 8-byte IV, padded with PKCS#7 (1 to 8
/// bytes, so an empty plain text gives one block). Weak and semi-weak keys are used as they are.
/// A key or IV of another size is a programmer error: std::invalid_argument.
std::string DesCbcPkcs7Encrypt(std::string_view key, std::string_view iv, std::string_view plain);

/// The plain bytes, or nothing when the cipher text is empty or not a whole number of blocks, or when the
/// padding after decryption is not PKCS#7 (last byte 1 to 8, every pad byte equal to it). A wrong key gets
/// past that check about once in 250 tries: the result is then bytes, not a proof of the right key.
/// A key or IV of another size is a programmer error: std::invalid_argument.
std::optional<std::string> DesCbcPkcs7Decrypt(std::string_view key, std::string_view iv, std::string_view cipher);

}  // namespace lumeko
