// lumeko-store: lists, reads and writes the saved entries of a data folder, secure ones included. For
// support and for tests; it never creates a data folder, so a mistyped path cannot leave an empty store.
#include <CLI/CLI.hpp>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/config/ProgramFolders.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

using lumeko::SettingsStore;

constexpr const char* kPassSetting = "securePrefsPass";

// The logical keys of every secure entry the game writes, by stored name, so that a listing can say what
// each entry is. Spot indexes are single digits, so "HintSpotUnlocked" + level + spot is never ambiguous.
std::map<std::string, std::string> KnownSecureNames(const std::vector<std::string>& extraKeys) {
    std::vector<std::string> keys = {"placedItems", "GemNumbers"};
    for (int level = 1; level <= 150; ++level) {
        const std::string n = std::to_string(level);
        keys.push_back("IsUserWinLevel" + n);
        keys.push_back("LevelKeysNumber" + n);
        keys.push_back("LevelReceivedKeysNumber" + n);
        for (int spot = 0; spot <= 9; ++spot) keys.push_back("HintSpotUnlocked" + n + std::to_string(spot));
    }
    for (int chapter = 1; chapter <= 10; ++chapter) keys.push_back("IsChapterUnlooked" + std::to_string(chapter));
    keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());

    std::map<std::string, std::string> names;
    for (const std::string& key : keys) names.emplace(lumeko::Md5HexUpper(key), key);
    return names;
}

bool LooksLikeSecureName(const std::string& key) {
    if (key.size() != 32) return false;
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// What a secure entry the game writes may hold, by logical key; nothing for keys of no known form. The game
// reads a flag other than "1" as false and a text that is no number as 0, so a value outside these would
// not be what support meant to write.
std::optional<std::string> SecureValueProblem(const std::string& key, const std::string& value) {
    const auto startsWithNumbered = [&key](const std::string& prefix) {
        return key.size() > prefix.size() && key.starts_with(prefix) &&
               key.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
    };
    if (key == "GemNumbers" || startsWithNumbered("LevelKeysNumber") || startsWithNumbered("LevelReceivedKeysNumber")) {
        int number = -1;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, number);
        if (error != std::errc() || stop != end || number < 0)
            return "\"" + value + "\" is not a whole number from 0 to 2147483647";
        return std::nullopt;
    }
    if (startsWithNumbered("IsUserWinLevel") || startsWithNumbered("IsChapterUnlooked") ||
        startsWithNumbered("HintSpotUnlocked")) {
        if (value != "0" && value != "1") return "\"" + value + "\" is not a flag (0 or 1)";
    }
    return std::nullopt;
}

// One line an entry: a tab, a line break or a backslash inside a key or a value is written as an escape, so
// that an odd entry cannot split its line or pass for another.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

int Fail(const std::string& message) {
    std::cerr << "lumeko-store: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lists, reads and writes the saved entries of a Lumeko data folder."};
    app.require_subcommand(1);

    std::string dataDir;
    std::string configDir = lumeko::FindProgramFolder("config", LUMEKO_CONFIG_FROM_BUILD).string();
    app.add_option("--data-dir", dataDir, "Data folder holding settings.sqlite3 (must exist)")->required();
    app.add_option("--config", configDir,
                   "Folder of settings.json, which gives the pass phrase of secure entries; "
                   "LUMEKO_SETTING_securePrefsPass overrides it")
        ->capture_default_str();

    std::vector<std::string> extraKeys;
    CLI::App* list = app.add_subcommand("list", "Print every entry: stored key, kind, value (tab-separated)");
    list->add_option("--key", extraKeys, "Another logical key to recognise among secure entries (repeatable)");

    std::string key, value;
    bool asInt = false;
    CLI::App* get = app.add_subcommand("get", "Print a plain entry");
    get->add_option("KEY", key, "Stored key")->required();
    CLI::App* set = app.add_subcommand("set", "Write a plain entry (a string unless --int)");
    set->add_option("KEY", key, "Stored key")->required();
    set->add_option("VALUE", value, "Value")->required();
    set->add_flag("--int", asInt, "Store VALUE as an integer");
    CLI::App* secureGet = app.add_subcommand("secure-get", "Print the decrypted value of a secure entry");
    secureGet->add_option("KEY", key, "Logical key")->required();
    CLI::App* secureSet = app.add_subcommand("secure-set", "Encrypt and write a secure entry");
    secureSet->add_option("KEY", key, "Logical key")->required();
    secureSet->add_option("VALUE", value, "Value")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Bad arguments exit with 2, as the game does, not with the parser's own numbers. An unknown command
        // word would otherwise only be reported as a missing subcommand.
        const std::vector<std::string> rest = app.remaining();
        if (app.get_subcommands().empty() && !rest.empty() && !rest.front().starts_with("-")) {
            std::cerr << "lumeko-store: unknown command \"" << rest.front()
                      << "\" (commands: list, get, set, secure-get, secure-set)\n";
            return 2;
        }
        return app.exit(e) == 0 ? 0 : 2;
    }

    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        return Fail("data folder " + dataDir + " does not exist (it is not created here; check the path)");
    }

    // The pass phrase is needed only for secure entries; a plain get or set must work without settings.
    const bool needsPass = secureGet->parsed() || secureSet->parsed();
    std::optional<std::string> pass;
    {
        const std::filesystem::path file = std::filesystem::path(configDir) / "settings.json";
        lumeko::BuildSettings::LoadResult loaded = lumeko::BuildSettings::Load(file);
        if (loaded) pass = loaded.settings->Get(kPassSetting);
        if (needsPass && !loaded) return Fail(loaded.error);
        if (needsPass && (!pass || pass->empty())) {
            return Fail(file.string() + ": no \"" + kPassSetting + "\" setting (nor LUMEKO_SETTING_" + kPassSetting +
                        ")");
        }
        if (list->parsed() && (!loaded || !pass)) {
            std::cerr << "lumeko-store: no pass phrase (" << (loaded ? "no securePrefsPass setting" : loaded.error)
                      << "); secure entries are listed undecrypted\n";
        }
    }

    const std::string storeFile = (std::filesystem::path(dataDir) / SettingsStore::kFileName).string();
    // Reading a folder that holds no store (a wrong folder, a fresh install) shows that nothing is saved
    // there; opening the store would create one.
    const bool reading = list->parsed() || get->parsed() || secureGet->parsed();
    const bool noStore = !std::filesystem::exists(storeFile, ec);
    if (reading && noStore)
        std::cerr << "lumeko-store: " << dataDir << " holds no " << SettingsStore::kFileName
                  << ": nothing is saved there (nothing was created)\n";
    if (secureSet->parsed())
        if (const auto problem = SecureValueProblem(key, value)) return Fail("secure-set " + key + ": " + *problem);
    SettingsStore::SetMain(reading && noStore ? SettingsStore::OpenInMemory() : SettingsStore::Open(dataDir));
    SettingsStore& store = SettingsStore::Main();
    // A store that lives in memory holds nothing of the file: reading it would show nothing as if that were
    // the truth. A missing file is different: there is nothing to show.
    const bool unreadable = store.File().empty() && !noStore;
    const auto cannotRead = [&] { return Fail(storeFile + " cannot be read: " + store.SaveProblem()); };
    // A write that only reached memory is lost when the tool ends.
    const auto written = [&](bool ok) {
        return ok ? 0 : Fail("cannot write \"" + key + "\" to " + storeFile + ": " + store.SaveProblem());
    };

    if (list->parsed()) {
        const std::map<std::string, std::string> known = KnownSecureNames(extraKeys);
        const lumeko::SecureCipher cipher;
        // A string entry that happens to look like a secure one would log a failed decryption; that line is
        // noise here, the listing shows the entry as a plain string.
        if (unreadable) return cannotRead();
        bool complete = true;
        const std::vector<SettingsStore::Entry> entries = store.Entries(&complete);
        if (!complete) return Fail(storeFile + ": cannot list every entry (see the log line above)");
        lumeko::Log::SetEcho(false);
        for (const SettingsStore::Entry& entry : entries) {
            const std::string shownKey = Escaped(entry.key);
            if (entry.kind == SettingsStore::Kind::Int) {
                std::cout << shownKey << "\tint\t" << entry.intValue << "\n";
                continue;
            }
            const auto name = known.find(entry.key);
            std::string plain;
            if (LooksLikeSecureName(entry.key) && pass && cipher.TryDecrypt(entry.textValue, *pass, plain)) {
                std::cout << shownKey << "\tsecure " << (name != known.end() ? name->second : "?") << "\t"
                          << Escaped(plain) << "\n";
            } else if (name != known.end()) {
                std::cout << shownKey << "\tsecure " << name->second << "\t(not readable) " << Escaped(entry.textValue)
                          << "\n";
            } else {
                std::cout << shownKey << "\tstring\t" << Escaped(entry.textValue) << "\n";
            }
        }
        lumeko::Log::SetEcho(true);
        return 0;
    }

    if ((get->parsed() || secureGet->parsed()) && unreadable) return cannotRead();
    if (get->parsed()) {
        const std::optional<SettingsStore::Entry> entry = store.GetEntry(key);
        if (!entry) return Fail("no entry \"" + key + "\"");
        if (entry->kind == SettingsStore::Kind::Int) {
            std::cout << entry->intValue << "\n";
        } else {
            std::cout << entry->textValue << "\n";
        }
        return 0;
    }

    if (set->parsed()) {
        bool ok;
        if (asInt) {
            int number = 0;
            const char* end = value.data() + value.size();
            const auto [stop, error] = std::from_chars(value.data(), end, number);
            if (error != std::errc() || stop != end) return Fail("--int: \"" + value + "\" is not a 32-bit integer");
            ok = store.SetInt(key, number);
        } else {
            ok = store.SetString(key, value);
        }
        return written(ok);
    }

    if (secureGet->parsed()) {
        if (!store.HasKey(lumeko::SecurePrefs::GenerateMD5(key))) return Fail("no secure entry \"" + key + "\"");
        const lumeko::SecureCipher cipher;
        std::string plain;
        if (!cipher.TryDecrypt(store.GetString(lumeko::SecurePrefs::GenerateMD5(key)), *pass, plain)) {
            return Fail("secure entry \"" + key + "\" cannot be decrypted with this pass phrase");
        }
        std::cout << plain << "\n";
        return 0;
    }

    // secure-set: exactly as the game writes.
    return written(lumeko::SecurePrefs::SetString(key, value, *pass));
}
