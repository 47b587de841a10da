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
    std::string buffer(iv);
    buffer += DesCbcPkcs7Encrypt(key, iv, plainText);
    return Base64Encode(buffer);
}

bool SecureCipher::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const {
    if (cipherText.empty()) return Fail("empty text", plainText);
    if (password.empty()) return Fail("empty pass phrase", plainText);
    const std::optional<std::string> bytes = Base64Decode(cipherText);
    if (!bytes) return Fail("not Base64", plainText);
    if (bytes->size() < kIvSize + kDesBlockSize || (bytes->size() - kIvSize) % kDesBlockSize != 0) {
        return Fail("wrong length", plainText);
    }
    const std::string_view all(*bytes);
    const std::string_view iv = all.substr(0, kIvSize);
    const std::string key = Pbkdf2HmacSha1(password, iv, kIterations, kKeySize);
    std::optional<std::string> plain = DesCbcPkcs7Decrypt(key, iv, all.substr(kIvSize));
    if (!plain) return Fail("bad padding (wrong pass phrase or altered entry)", plainText);
    // About one wrong pass phrase in 250 passes the padding check; its bytes must not reach the game as text.
    if (!IsValidUtf8(*plain)) return Fail("not UTF-8 text (wrong pass phrase or altered entry)", plainText);
    plainText = std::move(*plain);
    return true;
}

}  // namespace lumeko
