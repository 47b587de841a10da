#include "core/SecurePrefs.h"

#include <optional>

#include "platform/crypto/Md5.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/store/SettingsStore.h"

namespace lumeko {

bool SecurePrefs::SetString(std::string_view key, std::string_view value, std::string_view password) {
    const std::string name = GenerateMD5(key);
    const SecureCipher cipher;  // afresh on every call, keys included: nothing is kept between calls
    return SettingsStore::Main().SetString(name, cipher.Encrypt(value, password));
}

namespace {

// One store query per read: the catalogue build reads 460 entries.
std::optional<std::string> ReadDecrypted(std::string_view key, std::string_view password) {
    std::optional<SettingsStore::Entry> entry = SettingsStore::Main().GetEntry(SecurePrefs::GenerateMD5(key));
    if (!entry) return std::nullopt;
    const std::string stored = entry->kind == SettingsStore::Kind::String ? entry->textValue : std::string();
    std::string plain;
    // On failure plain is "" and the cipher has logged why; "" is what the game expects to read then.
    static_cast<void>(SecureCipher().TryDecrypt(stored, password, plain));
    return plain;
}

}  // namespace

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue, std::string_view password) {
    return ReadDecrypted(key, password).value_or(std::string(defaultValue));
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view password) {
    return ReadDecrypted(key, password).value_or(std::string());
}

std::string SecurePrefs::GenerateMD5(std::string_view text) { return Md5HexUpper(text); }

}  // namespace lumeko
