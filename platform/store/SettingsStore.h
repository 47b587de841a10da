// The persistent key-value store of the game's saved data: integers and strings by key, in one SQLite file.
//
// Durability: every Set and Delete is one committed transaction (WAL, synchronous=FULL) before it returns, so
// neither a killed process nor a power cut loses a write that has returned. Flush only folds the log into the
// main file; it adds no durability. Writes that belong together (a purchase: the gems spent and what they
// bought) go in one Transaction: committed together, or not at all.
// An int entry and a string entry share the key space: setting either replaces whatever the key held.
// Failure: reading never fails (a missing key or an entry of the other kind gives the default); a write
// that cannot be committed (disk full, I/O error) logs an error and returns false, leaving the old value.
// A store that cannot be written (read-only folder, full disk, a companion file that cannot be opened) is
// read if it can be and never moved or changed; every later write tries the file again.
// Threads: one thread at a time per store (the game uses it from its main thread). Several processes may
// open the same file; SQLite's locking keeps them consistent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace lumeko {

class SettingsStore {
public:
    /// What an entry holds. The numbers are the `kind` column of the file: never renumber.
    enum class Kind : int { Int = 0, String = 1 };

    /// Several writes saved as one. While one is open on a store, every Set and Delete made through that store
    /// joins it, and Commit() saves them all in one SQLite transaction (one sync): a killed process or a
    /// power cut leaves all of them or none. Reads through the same store see the open transaction's writes;
    /// any other reader of the file (another store on it, the support tool) sees none of them until the
    /// commit, then all of them.
    /// Transactions nest: an inner one joins the outermost, and only the outermost commits. A write that
    /// fails inside it, or an inner transaction ended without Commit, fails the whole of it.
    /// Failure: Commit() returns false and logs an error, and every entry is as it was before the outermost
    /// began (the store's OnCannotSave handler is told, as for a failed single write). Ending the outermost
    /// without Commit undoes its writes silently.
    /// Threads: the store's thread; the transaction must end before the store does. Not copyable.
    class Transaction {
    public:
        explicit Transaction(SettingsStore& store);
        /// On the main store.
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        /// Saves the writes (the outermost) or hands them to the outermost (an inner one). True when they
        /// are saved, or for an inner one, still on their way; false when the transaction has failed.
        bool Commit();

    private:
        SettingsStore* store_;
        bool ended_ = false;
    };
    /// Whether a transaction is open on this store.
    bool InTransaction() const { return depth_ > 0; }

    /// One entry as stored, for tools.
    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        std::int64_t intValue = 0;  ///< when kind is Int
        std::string textValue;      ///< when kind is String
    };

    /// The store of `<dataDir>/settings.sqlite3`, creating the folder and the file if needed. Never fails.
    /// A file that the database reports as damaged or not a database, that fails its integrity check or
    /// has a schema of another version is logged with its reason, moved aside with its -wal and -shm files
    /// to `settings.sqlite3.corrupt-<UTC time>` (never deleted), and a fresh store takes its place. A file
    /// that cannot be opened for writing for any other reason (read-only folder, full disk, a -wal or -shm
    /// that cannot be opened, locked by another process) is left exactly as it is: it is opened read-only
    /// when it can be, else the store lives in memory, and SaveProblem() says why.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& dataDir);
    /// An empty store that lives in memory only. For tests.
    static std::unique_ptr<SettingsStore> OpenInMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The file behind the store; empty when it lives in memory (nothing could be read).
    const std::filesystem::path& File() const { return file_; }
    /// True when the file could only be read: the store is a copy in memory of what it held.
    bool ReadOnly() const { return readOnly_; }
    /// Why progress cannot be saved at the moment ("" when it can): the file could not be opened for
    /// writing, or the last write failed. Cleared by the next write that succeeds.
    const std::string& SaveProblem() const { return problem_; }
    /// Calls handler once in the life of the store, the first time progress cannot be saved (at once when
    /// it already cannot), with the reason. The game tells the player from there.
    void OnCannotSave(std::function<void(const std::string& reason)> handler);
    /// Calls handler after each write that the file committed, and once for a whole transaction at its
    /// commit (none while the store lives in memory only).
    /// Where the file system needs telling to keep a file (a browser's storage), the program does it there.
    void OnCommitted(std::function<void()> handler);
    /// What the layer under the file says of the writes it was asked to keep: when it could not (a
    /// browser's storage full or refused), progress cannot be saved as after a failed write (SaveProblem,
    /// OnCannotSave); once it could again, the problem is cleared unless the file itself still cannot be
    /// written.
    void ReportKept(bool kept, const std::string& reason);

    bool HasKey(std::string_view key);
    /// The int under key; defaultValue when absent, when a string is stored there, or when the stored number
    /// does not fit an int (only a hand-edited file can hold one).
    int GetInt(std::string_view key, int defaultValue = 0);
    /// The string under key; defaultValue when absent or when an int is stored there.
    std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// The entry under key, whatever its kind. For tools.
    std::optional<Entry> GetEntry(std::string_view key);
    /// Every entry, in key order (bytewise). For tools. `ok`, when given, says whether they could all be read.
    std::vector<Entry> Entries(bool* ok = nullptr);

    /// Committed before they return; false (and an error in the log) when the write failed.
    bool SetInt(std::string_view key, int value);
    bool SetString(std::string_view key, std::string_view value);
    /// Removing an absent key succeeds.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    /// Copies the write-ahead log into the main file and empties it. Costs a few milliseconds: call it at
    /// quiet moments, not after each write. False (and an error in the log) on failure, for instance while
    /// another process reads the file. Inside a transaction it does nothing and returns true: the log
    /// cannot be folded while a commit is pending, and SQLite folds it on its own later.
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
    static std::unique_ptr<SettingsStore> OpenFallback(const std::filesystem::path& file, const std::string& reason);

    // Before a write when the file could not be written: tries it again and, when it opens, moves this run's
    // entries from memory into it.
    void Retry();
    bool Unsaved() const { return !target_.empty(); }
    bool Write(const char* what, std::string_view key, int rc);
    void Problem(std::string reason);
    // The start of a write: false when it must not run (its transaction has already failed).
    bool BeforeWrite();
    void Begin();
    bool End(bool commit);

    sqlite3* db_;
    std::filesystem::path file_;
    std::unique_ptr<Statements> statements_;
    std::filesystem::path target_;                // while the file cannot be written: the file the store belongs in
    std::set<std::string, std::less<>> changed_;  // keys changed while the file could not be written
    bool clearedAll_ = false;
    bool readOnly_ = false;
    std::string problem_;
    std::function<void(const std::string&)> onCannotSave_;
    std::function<void()> onCommitted_;
    bool told_ = false;
    // The open transaction: how deep, whether it has failed, and while the file cannot be written, what it
    // changed in memory (merged into changed_ when it commits).
    int depth_ = 0;
    bool failed_ = false;
    std::set<std::string, std::less<>> pending_;
    bool pendingClearAll_ = false;
};

}  // namespace lumeko
