/*
 * Turns text into a self-contained stored string and back. Writing derives a key with the IV as
 * salt, puts the IV in front of the cipher blocks and encodes the whole as Base64. Reading goes
 * the other way: Split checks and decodes the text, the key is derived again from the IV found in
 * it, and the plain bytes reach the caller only after the padding and UTF-8 checks.
 */
#include "platform/crypto/SecureCipher.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/crypto/Base64.h"
#include "platform/crypto/DesCbc.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/crypto/Utf8.h"
#include "platform/engine/Log.h"

namespace lumeko {

namespace {

constexpr std::size_t kKeySize = 8;

// The common exit for failed reads: it empties the caller's string, so no value from an earlier
// read stays there, and its false can be returned directly.
bool Fail(std::string_view reason, std::string& plainText) {
    plainText.clear();
    Log::Info(std::string("secure entry not readable: ").append(reason));
    return false;
}

}  // namespace

std::string SecureCipher::Encrypt(std::string_view plainText, std::string_view password) const {
    // Checked before drawing an IV so the refusal costs nothing.
    if (password.empty()) throw std::invalid_argument("SecureCipher::Encrypt: the pass phrase is empty");
    return EncryptWithIv(plainText, password, RandomBytes(kIvSize));
}

std::string SecureCipher::EncryptWithIv(std::string_view plainText, std::string_view password,
                                        std::string_view iv) const {
    if (password.empty()) throw std::invalid_argument("SecureCipher::Encrypt: the pass phrase is empty");
    if (iv.size() != kIvSize) throw std::invalid_argument("SecureCipher::EncryptWithIv: the IV must be 8 bytes");
    const std::string key = Pbkdf2HmacSha1(password, iv, kIterations, kKeySize);
    // The IV goes in front unencrypted, because reading needs it both as the salt and to start the
    // chain.
    std::string buffer(iv);
    buffer += DesCbcPkcs7Encrypt(key, iv, plainText);
    return Base64Encode(buffer);
}

namespace {

// The IV and the encrypted blocks of a stored text, or the reason it is not one.
struct Parts {
    std::string bytes;
    // Null means the split succeeded. Otherwise it points to a string literal, so nobody has to
    // free it.
    const char* failure = nullptr;
};

Parts Split(std::string_view cipherText, std::string_view password) {
    Parts p;
    if (cipherText.empty()) return p.failure = "empty text", p;
    if (password.empty()) return p.failure = "empty pass phrase", p;
    std::optional<std::string> bytes = Base64Decode(cipherText);
    if (!bytes) return p.failure = "not Base64", p;
    // The smallest entry is 8 + 8 = 16 bytes. 24 passes too, but 20 fails, since the 12 bytes
    // after the IV are not whole blocks.
    if (bytes->size() < SecureCipher::kIvSize + kDesBlockSize ||
        (bytes->size() - SecureCipher::kIvSize) % kDesBlockSize != 0)
        return p.failure = "wrong length", p;
    p.bytes = std::move(*bytes);
    return p;
}

}  // namespace

std::optional<std::string> SecureCipher::DeriveKey(std::string_view cipherText, std::string_view password) {
    const Parts p = Split(cipherText, password);
    if (p.failure) return std::nullopt;
    return Pbkdf2HmacSha1(password, std::string_view(p.bytes).substr(0, kIvSize), kIterations, kKeySize);
}

bool SecureCipher::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const {
    const std::optional<std::string> key = DeriveKey(cipherText, password);
    // When there is no key, the empty string never reaches DES, which would throw on its size: the
    // same Split fails again in TryDecryptWithKey and logs the reason.
    return TryDecryptWithKey(cipherText, password, key.value_or(std::string()), plainText);
}

bool SecureCipher::TryDecryptWithKey(std::string_view cipherText, std::string_view password, const std::string& key,
                                     std::string& plainText) const {
    const Parts p = Split(cipherText, password);
    if (p.failure) return Fail(p.failure, plainText);
    const std::string_view all(p.bytes);
    const std::string_view iv = all.substr(0, kIvSize);
    std::optional<std::string> plain = DesCbcPkcs7Decrypt(key, iv, all.substr(kIvSize));
    if (!plain) return Fail("bad padding (wrong pass phrase or altered entry)", plainText);
    // About one wrong pass phrase in 250 passes the padding check; its bytes must not reach the game as text.
    if (!IsValidUtf8(*plain)) return Fail("not UTF-8 text (wrong pass phrase or altered entry)", plainText);
    plainText = std::move(*plain);
    return true;
}

}  // namespace lumeko
