#include "core/SecurePrefs.h"

#include "platform/crypto/Md5.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/store/SettingsStore.h"

namespace lumeko {

void SecurePrefs::SetString(std::string_view key, std::string_view value, std::string_view password) {
    const std::string name = GenerateMD5(key);
    const SecureCipher cipher;  // afresh on every call, keys included: nothing is kept between calls
    SettingsStore::Main().SetString(name, cipher.Encrypt(value, password));
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue, std::string_view password) {
    if (!SettingsStore::Main().HasKey(GenerateMD5(key))) return std::string(defaultValue);
    return GetString(key, password);
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view password) {
    const std::string name = GenerateMD5(key);
    SettingsStore& store = SettingsStore::Main();
    if (!store.HasKey(name)) return {};
    const SecureCipher cipher;
    std::string plain;
    // On failure plain is "" and the cipher has logged why; "" is what the game expects to read then.
    static_cast<void>(cipher.TryDecrypt(store.GetString(name), password, plain));
    return plain;
}

std::string SecurePrefs::GenerateMD5(std::string_view text) { return Md5HexUpper(text); }

}  // namespace lumeko
