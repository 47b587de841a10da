// The cipher of secure entries: text ⇄ Base64(IV ‖ DES-CBC-PKCS#7(UTF-8 text)), the key being the first
// 8 bytes of PBKDF2-HMAC-SHA1(pass phrase, salt = IV, 1000 iterations).
//
// The format has no integrity check: the only signs of a wrong pass phrase or an altered entry are bad
// padding and, past that, bytes that are not UTF-8. Both read as "".
// Each call derives its key afresh (about 0.1 ms); nothing is cached. Threads: any; the object has no state
// (the failure log lines come from the calling thread).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumeko {

class SecureCipher {
public:
    static constexpr std::size_t kIvSize = 8;
    static constexpr unsigned kIterations = 1000;

    /// The stored text of plainText (UTF-8) under the pass phrase, with a fresh random IV, so two calls with
    /// the same arguments give different texts. An empty pass phrase throws std::invalid_argument; an empty
    /// plain text is allowed.
    std::string Encrypt(std::string_view plainText, std::string_view password) const;

    /// As Encrypt, with the given 8-byte IV instead of a random one: for reproducible test vectors only. Game
    /// code must not call it, since a repeated IV makes equal values visible as equal texts.
    /// An IV of another size throws std::invalid_argument.
    std::string EncryptWithIv(std::string_view plainText, std::string_view password, std::string_view iv) const;

    /// Reads a stored text. On success plainText is the value and the answer true. On any failure (empty
    /// text or pass phrase, not Base64, shorter than IV and one block, bad padding, not UTF-8 text: a wrong
    /// pass phrase or an altered entry) plainText is "", one line naming the reason goes to the log (never
    /// the pass phrase or any decrypted byte) and the answer is false.
    bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) const;

    /// The key that TryDecrypt derives for a stored text (most of its cost), or nothing when the text is not
    /// one (TryDecrypt then says why). Pure: callers may derive many keys on several threads at once.
    static std::optional<std::string> DeriveKey(std::string_view cipherText, std::string_view password);
    /// TryDecrypt with the key DeriveKey gave for this very text and pass phrase: the same answer, the same
    /// log line on failure.
    bool TryDecryptWithKey(std::string_view cipherText, std::string_view password, const std::string& key,
                           std::string& plainText) const;
};

}  // namespace lumeko
