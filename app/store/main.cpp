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

// What the command line gave.
struct Args {
    std::string dataDir;
    std::string configDir = lumeko::FindProgramFolder("config", LUMEKO_CONFIG_FROM_BUILD).string();
    std::vector<std::string> extraKeys;
    std::string key, value;
    bool asInt = false;
};

// What a command works on once the folder, the pass phrase and the store are settled.
struct Session {
    const Args& args;
    const std::optional<std::string>& pass;
    const std::string& storeFile;
    SettingsStore& store;
    // A store that lives in memory holds nothing of the file: reading it would show nothing as if that were
    // the truth. A missing file is different: there is nothing to show.
    bool unreadable;

    int CannotRead() const { return Fail(storeFile + " cannot be read: " + store.SaveProblem()); }
    // A write that only reached memory is lost when the tool ends.
    int Written(bool ok) const {
        return ok ? 0 : Fail("cannot write \"" + args.key + "\" to " + storeFile + ": " + store.SaveProblem());
    }
};

void ListArgs(CLI::App& c, Args& a) {
    c.add_option("--key", a.extraKeys, "Another logical key to recognise among secure entries (repeatable)");
}

void KeyArg(CLI::App& c, Args& a, const char* what) { c.add_option("KEY", a.key, what)->required(); }

void GetArgs(CLI::App& c, Args& a) { KeyArg(c, a, "Stored key"); }

void SetArgs(CLI::App& c, Args& a) {
    KeyArg(c, a, "Stored key");
    c.add_option("VALUE", a.value, "Value")->required();
    c.add_flag("--int", a.asInt, "Store VALUE as an integer");
}

void SecureGetArgs(CLI::App& c, Args& a) { KeyArg(c, a, "Logical key"); }

void SecureSetArgs(CLI::App& c, Args& a) {
    KeyArg(c, a, "Logical key");
    c.add_option("VALUE", a.value, "Value")->required();
}

int List(const Session& s) {
    const std::map<std::string, std::string> known = KnownSecureNames(s.args.extraKeys);
    const lumeko::SecureCipher cipher;
    if (s.unreadable) return s.CannotRead();
    bool complete = true;
    const std::vector<SettingsStore::Entry> entries = s.store.Entries(&complete);
    if (!complete) return Fail(s.storeFile + ": cannot list every entry (see the log line above)");
    // A string entry that happens to look like a secure one would log a failed decryption; that line is
    // noise here, the listing shows the entry as a plain string.
    lumeko::Log::SetEcho(false);
    for (const SettingsStore::Entry& entry : entries) {
        const std::string shownKey = Escaped(entry.key);
        if (entry.kind == SettingsStore::Kind::Int) {
            std::cout << shownKey << "\tint\t" << entry.intValue << "\n";
            continue;
        }
        const auto name = known.find(entry.key);
        std::string plain;
        if (LooksLikeSecureName(entry.key) && s.pass && cipher.TryDecrypt(entry.textValue, *s.pass, plain)) {
            std::cout << shownKey << "\tsecure " << (name != known.end() ? name->second : "?") << "\t" << Escaped(plain)
                      << "\n";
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

int Get(const Session& s) {
    if (s.unreadable) return s.CannotRead();
    const std::optional<SettingsStore::Entry> entry = s.store.GetEntry(s.args.key);
    if (!entry) return Fail("no entry \"" + s.args.key + "\"");
    if (entry->kind == SettingsStore::Kind::Int) {
        std::cout << entry->intValue << "\n";
    } else {
        std::cout << entry->textValue << "\n";
    }
    return 0;
}

int Set(const Session& s) {
    const std::string& value = s.args.value;
    if (!s.args.asInt) return s.Written(s.store.SetString(s.args.key, value));
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || stop != end) return Fail("--int: \"" + value + "\" is not a 32-bit integer");
    return s.Written(s.store.SetInt(s.args.key, number));
}

int SecureGet(const Session& s) {
    if (s.unreadable) return s.CannotRead();
    const std::string& key = s.args.key;
    if (!s.store.HasKey(lumeko::SecurePrefs::GenerateMD5(key))) return Fail("no secure entry \"" + key + "\"");
    const lumeko::SecureCipher cipher;
    std::string plain;
    if (!cipher.TryDecrypt(s.store.GetString(lumeko::SecurePrefs::GenerateMD5(key)), *s.pass, plain)) {
        return Fail("secure entry \"" + key + "\" cannot be decrypted with this pass phrase");
    }
    std::cout << plain << "\n";
    return 0;
}

// Checked before the store is opened, so that a refused value leaves no new store behind.
std::optional<std::string> SecureSetRefusal(const Args& a) {
    if (const auto problem = SecureValueProblem(a.key, a.value)) return "secure-set " + a.key + ": " + *problem;
    return std::nullopt;
}

// Exactly as the game writes.
int SecureSet(const Session& s) { return s.Written(lumeko::SecurePrefs::SetString(s.args.key, s.args.value, *s.pass)); }

// One row a command: its word, its help line, whether it reads the store (a folder without one is then
// reported and left without one), whether it needs the pass phrase (a plain get or set must work without
// settings), its arguments, the check of its arguments made before the store opens (nullptr: none) and
// its run.
struct Row {
    const char* name;
    const char* help;
    bool reads;
    bool needsPass;
    void (*addArgs)(CLI::App&, Args&);
    std::optional<std::string> (*refusal)(const Args&);
    int (*run)(const Session&);
};
constexpr Row kRows[] = {
    {"list", "Print every entry: stored key, kind, value (tab-separated)", true, false, ListArgs, nullptr, List},
    {"get", "Print a plain entry", true, false, GetArgs, nullptr, Get},
    {"set", "Write a plain entry (a string unless --int)", false, false, SetArgs, nullptr, Set},
    {"secure-get", "Print the decrypted value of a secure entry", true, true, SecureGetArgs, nullptr, SecureGet},
    {"secure-set", "Encrypt and write a secure entry", false, true, SecureSetArgs, SecureSetRefusal, SecureSet},
};

std::string CommandWords() {
    std::string words;
    for (const Row& row : kRows) words += (words.empty() ? "" : ", ") + std::string(row.name);
    return words;
}

// Bad arguments exit with 2, as the game does, not with the parser's own numbers. An unknown command word
// would otherwise only be reported as a missing subcommand.
int ParseFailure(CLI::App& app, const CLI::ParseError& e) {
    const std::vector<std::string> rest = app.remaining();
    if (app.get_subcommands().empty() && !rest.empty() && !rest.front().starts_with("-")) {
        std::cerr << "lumeko-store: unknown command \"" << rest.front() << "\" (commands: " << CommandWords() << ")\n";
        return 2;
    }
    return app.exit(e) == 0 ? 0 : 2;
}

// The pass phrase of secure entries from the settings; an error message when the command needs it and
// cannot have it. A listing without one goes on, undecrypted.
std::optional<std::string> LoadPass(const Args& a, const Row& row, std::optional<std::string>& pass) {
    const std::filesystem::path file = std::filesystem::path(a.configDir) / "settings.json";
    lumeko::BuildSettings::LoadResult loaded = lumeko::BuildSettings::Load(file);
    if (loaded) pass = loaded.settings->Get(kPassSetting);
    if (row.needsPass && !loaded) return loaded.error;
    if (row.needsPass && (!pass || pass->empty()))
        return file.string() + ": no \"" + kPassSetting + "\" setting (nor LUMEKO_SETTING_" + kPassSetting + ")";
    if (row.run == List && (!loaded || !pass)) {
        std::cerr << "lumeko-store: no pass phrase (" << (loaded ? "no securePrefsPass setting" : loaded.error)
                  << "); secure entries are listed undecrypted\n";
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lists, reads and writes the saved entries of a Lumeko data folder."};
    app.require_subcommand(1);

    Args args;
    app.add_option("--data-dir", args.dataDir, "Data folder holding settings.sqlite3 (must exist)")->required();
    app.add_option("--config", args.configDir,
                   "Folder of settings.json, which gives the pass phrase of secure entries; "
                   "LUMEKO_SETTING_securePrefsPass overrides it")
        ->capture_default_str();
    std::vector<std::pair<CLI::App*, const Row*>> commands;
    for (const Row& row : kRows) {
        CLI::App* command = app.add_subcommand(row.name, row.help);
        row.addArgs(*command, args);
        commands.emplace_back(command, &row);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return ParseFailure(app, e);
    }
    const Row* row = nullptr;
    for (const auto& [command, r] : commands)
        if (command->parsed()) row = r;

    std::error_code ec;
    if (!std::filesystem::is_directory(args.dataDir, ec)) {
        return Fail("data folder " + args.dataDir + " does not exist (it is not created here; check the path)");
    }

    std::optional<std::string> pass;
    if (const auto problem = LoadPass(args, *row, pass)) return Fail(*problem);

    const std::string storeFile = (std::filesystem::path(args.dataDir) / SettingsStore::kFileName).string();
    // Reading a folder that holds no store (a wrong folder, a fresh install) shows that nothing is saved
    // there; opening the store would create one.
    const bool noStore = !std::filesystem::exists(storeFile, ec);
    if (row->reads && noStore)
        std::cerr << "lumeko-store: " << args.dataDir << " holds no " << SettingsStore::kFileName
                  << ": nothing is saved there (nothing was created)\n";
    if (row->refusal)
        if (const auto refusal = row->refusal(args)) return Fail(*refusal);
    SettingsStore::SetMain(row->reads && noStore ? SettingsStore::OpenInMemory() : SettingsStore::Open(args.dataDir));
    SettingsStore& store = SettingsStore::Main();
    return row->run({args, pass, storeFile, store, store.File().empty() && !noStore});
}
