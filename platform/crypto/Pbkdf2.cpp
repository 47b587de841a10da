#include "platform/crypto/Pbkdf2.h"

#include <nettle/pbkdf2.h>

#include <cstdint>
#include <stdexcept>

namespace lumeko {

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, unsigned iterations,
                           std::size_t length) {
    // nettle asserts on both; a thrown error is kinder to a caller with a bad constant.
    if (iterations == 0) throw std::invalid_argument("Pbkdf2HmacSha1: iterations must be at least 1");
    if (length == 0) throw std::invalid_argument("Pbkdf2HmacSha1: length must be at least 1");
    std::string key(length, '\0');
    pbkdf2_hmac_sha1(password.size(), reinterpret_cast<const std::uint8_t*>(password.data()), iterations,
                     salt.size(), reinterpret_cast<const std::uint8_t*>(salt.data()), length,
                     reinterpret_cast<std::uint8_t*>(key.data()));
    return key;
}

}  // namespace lumeko
