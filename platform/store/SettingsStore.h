// The persistent key-value store of the game's saved data: integers and strings by key, in one SQLite file.
//
// Durability: every Set and Delete is one committed transaction (WAL, synchronous=FULL) before it returns, so
// neither a killed process nor a power cut loses a write that has returned. Flush only folds the log into the
// main file; it adds no durability.
// An int entry and a string entry share the key space: setting either replaces whatever the key held.
// Failure: reading never fails (a missing key or an entry of the other kind gives the default); a write
// that cannot be committed (disk full, I/O error) logs an error and returns false, leaving the old value.
// Threads: one thread at a time per store (the game uses it from its main thread). Several processes may
// open the same file; SQLite's locking keeps them consistent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace lumeko {

class SettingsStore {
public:
    /// What an entry holds. The numbers are the `kind` column of the file: never renumber.
    enum class Kind : int { Int = 0, String = 1 };

    /// One entry as stored, for tools.
    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        std::int64_t intValue = 0;  ///< when kind is Int
        std::string textValue;      ///< when kind is String
    };

    /// The store of `<dataDir>/settings.sqlite3`, creating the folder and the file if needed. Never fails:
    /// a file that cannot be opened, is not a database, fails its integrity check or has a schema of another
    /// version is logged with its reason, moved aside with its -wal and -shm files to
    /// `settings.sqlite3.corrupt-<UTC time>` (never deleted), and a fresh store takes its place. If no file
    /// can be used at all (folder not writable, file locked by another process), the error is logged and the
    /// store lives in memory for this run.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dataDir);
    /// An empty store that lives in memory only. For tests.
    static std::unique_ptr<SettingsStore> OpenInMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The file behind the store; empty when it lives in memory.
    const std::filesystem::path& File() const { return file_; }

    bool HasKey(std::string_view key);
    /// The int under key; defaultValue when absent, when a string is stored there, or when the stored number
    /// does not fit an int (only a hand-edited file can hold one).
    int GetInt(std::string_view key, int defaultValue = 0);
    /// The string under key; defaultValue when absent or when an int is stored there.
    std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// The entry under key, whatever its kind. For tools.
    std::optional<Entry> GetEntry(std::string_view key);
    /// Every entry, in key order (bytewise). For tools.
    std::vector<Entry> Entries();

    /// Committed before they return; false (and an error in the log) when the write failed.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    /// Removing an absent key succeeds.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    /// Copies the write-ahead log into the main file and empties it. Costs a few milliseconds: call it at
    /// quiet moments, not after each write. False (and an error in the log) on failure, for instance while
    /// another process reads the file.
    bool Flush();

    /// The process-wide store that game code uses. Aborts with a message when none has been set.
    static SettingsStore& Main();
    /// Replaces the main store (nullptr removes it). References from an earlier Main() become invalid.
    static void SetMain(std::unique_ptr<SettingsStore> store);
    static bool HasMain();

    /// Version of the file layout, kept in `PRAGMA user_version`.
    static constexpr int kSchemaVersion = 1;
    /// File name of the store inside the data folder.
    static constexpr const char* kFileName = "settings.sqlite3";

private:
    struct Statements;
    SettingsStore(sqlite3* db, std::filesystem::path file);

    bool Write(const char* what, std::string_view key, int rc);

    sqlite3* db_;
    std::filesystem::path file_;
    std::unique_ptr<Statements> statements_;
};

}  // namespace lumeko
