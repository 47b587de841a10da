#include "platform/crypto/DesCbc.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace lumeko {

namespace {

void CheckSizes(std::string_view key, std::string_view iv) {
    if (key.size() != DES_KEY_SIZE) throw std::invalid_argument("DES-CBC: the key must be 8 bytes");
    if (iv.size() != DES_BLOCK_SIZE) throw std::invalid_argument("DES-CBC: the IV must be 8 bytes");
}

des_ctx MakeKey(std::string_view key) {
    des_ctx ctx{};
    // Returns 0 for weak keys but sets them up all the same; the format uses whatever PBKDF2 gives, so the
    // answer is of no use and parity is not fixed either.
    static_cast<void>(des_set_key(&ctx, reinterpret_cast<const std::uint8_t*>(key.data())));
    return ctx;
}

const std::uint8_t* Bytes(std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// Adapters with the exact type nettle's CBC expects, instead of casting des_encrypt's own type to it:
// calling through a cast function type is undefined behaviour that sanitizers report.
void EncryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DecryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

}  // namespace

std::string DesCbcPkcs7Encrypt(std::string_view key, std::string_view iv, std::string_view plain) {
    CheckSizes(key, iv);
    const std::size_t pad = kDesBlockSize - plain.size() % kDesBlockSize;
    std::string buffer(plain);
    buffer.append(pad, static_cast<char>(pad));

    des_ctx ctx = MakeKey(key);
    std::uint8_t chain[DES_BLOCK_SIZE];  // cbc_encrypt advances the IV in place
    std::memcpy(chain, iv.data(), sizeof chain);
    std::string out(buffer.size(), '\0');
    cbc_encrypt(&ctx, EncryptBlocks, DES_BLOCK_SIZE, chain, buffer.size(), reinterpret_cast<std::uint8_t*>(out.data()),
                Bytes(buffer));
    return out;
}

std::optional<std::string> DesCbcPkcs7Decrypt(std::string_view key, std::string_view iv, std::string_view cipher) {
    CheckSizes(key, iv);
    if (cipher.empty() || cipher.size() % kDesBlockSize != 0) return std::nullopt;

    des_ctx ctx = MakeKey(key);
    std::uint8_t chain[DES_BLOCK_SIZE];
    std::memcpy(chain, iv.data(), sizeof chain);
    std::string out(cipher.size(), '\0');
    cbc_decrypt(&ctx, DecryptBlocks, DES_BLOCK_SIZE, chain, cipher.size(), reinterpret_cast<std::uint8_t*>(out.data()),
                Bytes(cipher));

    const auto pad = static_cast<unsigned char>(out.back());
    if (pad < 1 || pad > kDesBlockSize) return std::nullopt;
    for (std::size_t i = out.size() - pad; i < out.size(); ++i) {
        if (static_cast<unsigned char>(out[i]) != pad) return std::nullopt;
    }
    out.resize(out.size() - pad);
    return out;
}

}  // namespace lumeko
