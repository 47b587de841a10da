/*
 * Hashes the whole input in one pass with nettle, then spells the digest out through a digit
 * table.
 */
#include "platform/crypto/Md5.h"

#include <nettle/md5.h>

#include <cstdint>

namespace lumeko {

std::string Md5HexUpper(std::string_view bytes) {
    md5_ctx ctx{};
    md5_init(&ctx);
    md5_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, sizeof digest, digest);

    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(2 * MD5_DIGEST_SIZE);
    for (std::uint8_t b : digest) {
        // High half first, so 0x0A becomes "0A": small bytes keep their leading zero.
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 0x0F]);
    }
    return hex;
}

}  // namespace lumeko
