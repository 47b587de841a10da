// Secure entries: string entries of the main SettingsStore whose name is the MD5 of the logical key and
// whose value is encrypted under a pass phrase (format in SecureCipher.h and docs/saved-data.md).
//
// The game passes PlayerStatus's pass phrase, the same for every entry; an entry written under one pass
// phrase reads as "" under another. Every call derives its key afresh: nothing is cached.
// Threads: the main thread, like SettingsStore::Main().
#pragma once

#include <string>
#include <string_view>

namespace lumeko {

class SecurePrefs {
public:
    /// Writes value (UTF-8) under key. An empty password throws std::invalid_argument. False when the store
    /// could not save it (logged by the store; the game tells the player once through the store).
    static bool SetString(std::string_view key, std::string_view value, std::string_view password);

    /// The value under key; defaultValue when there is no entry. An entry that cannot be read (altered, or
    /// written under another pass phrase) gives "", not defaultValue, and a line in the log.
    static std::string GetString(std::string_view key, std::string_view defaultValue, std::string_view password);

    /// The value under key; "" when there is no entry or it cannot be read.
    static std::string GetString(std::string_view key, std::string_view password);

    /// The stored name of a logical key: MD5 of its UTF-8 bytes, 32 uppercase hexadecimal digits.
    static std::string GenerateMD5(std::string_view text);
};

}  // namespace lumeko
