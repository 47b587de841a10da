#include "core/SecurePrefs.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "platform/crypto/Md5.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/engine/Threads.h"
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

std::vector<std::string> SecurePrefs::GetStrings(const std::vector<std::string>& keys, std::string_view defaultValue,
                                                 std::string_view password) {
    const size_t n = keys.size();
    std::vector<std::optional<std::string>> stored(n);
    for (size_t i = 0; i < n; ++i) {
        std::optional<SettingsStore::Entry> entry = SettingsStore::Main().GetEntry(GenerateMD5(keys[i]));
        if (entry) stored[i] = entry->kind == SettingsStore::Kind::String ? entry->textValue : std::string();
    }
    // The derivations are pure and independent; everything that touches the store or the log stays here.
    std::vector<std::optional<std::string>> derived(n);
    std::atomic<size_t> next{0};
    auto derive = [&] {
        for (size_t i; (i = next.fetch_add(1)) < n;)
            if (stored[i]) derived[i] = SecureCipher::DeriveKey(*stored[i], password);
    };
    const size_t kPerThread = 32;  // below this a thread costs more than it saves
    const size_t helpers = std::min<size_t>({HelperThreads(), 7, n / kPerThread});
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) threads.emplace_back(derive);
    derive();
    for (std::thread& t : threads) t.join();

    std::vector<std::string> values(n);
    const SecureCipher cipher;
    for (size_t i = 0; i < n; ++i) {
        if (!stored[i]) {
            values[i] = std::string(defaultValue);
            continue;
        }
        // On failure the value is "" and the cipher has logged why, as for one read.
        static_cast<void>(
            cipher.TryDecryptWithKey(*stored[i], password, derived[i].value_or(std::string()), values[i]));
    }
    return values;
}

std::string SecurePrefs::GenerateMD5(std::string_view text) { return Md5HexUpper(text); }

}  // namespace lumeko
