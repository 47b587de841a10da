// Secure entries as stored text: the cipher and SecurePrefs read any stored string, altered or truncated,
// without crashing; what they accept is UTF-8 text that encrypts back to itself.
#include <cstdlib>
#include <string>

#include "core/SecurePrefs.h"
#include "fuzz/FuzzSupport.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/crypto/Utf8.h"
#include "platform/store/SettingsStore.h"

namespace {
// The corpus is encrypted under this pass phrase, so mutations start from entries that decrypt.
constexpr const char* kPass = "fuzzpassphrase";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumeko::fuzz::Quiet();
    const std::string stored = lumeko::fuzz::Text(data, size);
    const lumeko::SecureCipher cipher;
    std::string plain;
    if (cipher.TryDecrypt(stored, kPass, plain)) {
        if (!lumeko::IsValidUtf8(plain)) std::abort();
        std::string again;
        if (!cipher.TryDecrypt(cipher.Encrypt(plain, kPass), kPass, again) || again != plain) std::abort();
    } else if (!plain.empty()) {
        std::abort();
    }

    // The same text as the game reads it: from the store, under the MD5 name of a logical key.
    static const bool storeSet = [] {
        lumeko::SettingsStore::SetMain(lumeko::SettingsStore::OpenInMemory());
        return true;
    }();
    static_cast<void>(storeSet);
    lumeko::SettingsStore::Main().SetString(lumeko::SecurePrefs::GenerateMD5("GemNumbers"), stored);
    if (lumeko::SecurePrefs::GetString("GemNumbers", "default", kPass) != plain) std::abort();
    return 0;
}
