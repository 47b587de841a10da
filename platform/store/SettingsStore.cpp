#include "platform/store/SettingsStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/store/StoreFault.h"

namespace lumeko {

namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE entries("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

// A prepared statement kept for the life of the store.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    bool Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds for one use and resets on every way out, so a failed step never leaves a read transaction open.
class Use {
public:
    explicit Use(const Statement& s) : stmt_(s.get()) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // The bound text lives in the caller's buffer until the statement is reset, so no copy is needed.
    Use& Text(int index, std::string_view text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Use& Int(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Why a file could not be used, and whether moving it aside can help.
struct OpenFailure {
    std::string reason;
    bool moveAside = false;
};

// Only the database's own verdict on the file says that a fresh file helps. Anything else (a -wal or -shm
// that cannot be opened, permissions, a full disk, a lock held by another process, I/O errors) says nothing
// about the file, which must then be left exactly as it is.
bool IsFileProblem(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return true;
        default:
            return false;
    }
}

OpenFailure SqliteFailure(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return {std::move(reason), IsFileProblem(rc)};
}

// Runs a statement that returns text rows (pragmas) and collects its first column.
int Rows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) rows.push_back(ColumnText(stmt, 0));
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int IntPragma(sqlite3* db, const char* sql, int& value) {
    std::vector<std::string> rows;
    const int rc = Rows(db, sql, rows);
    value = rc == SQLITE_OK && !rows.empty() ? std::atoi(rows.front().c_str()) : 0;
    return rc;
}

// A table named entries is not enough: the statements of the store must compile against it, the upsert
// needing the primary key.
std::optional<OpenFailure> CheckColumns(sqlite3* db) {
    for (const char* sql : {"SELECT key, kind, int_value, text_value FROM entries",
                            "INSERT INTO entries(key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL)"
                            " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind"}) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) return OpenFailure{std::string("wrong schema: ") + sqlite3_errmsg(db), true};
    }
    return std::nullopt;
}

// Creates the schema in an empty file, or checks that a used file has ours. Another process may be
// creating it at the same moment, hence the check again inside the write transaction.
std::optional<OpenFailure> PrepareSchema(sqlite3* db) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        int version = 0, objects = 0;
        int rc = IntPragma(db, "PRAGMA user_version", version);
        if (rc == SQLITE_OK) rc = IntPragma(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (rc != SQLITE_OK) return SqliteFailure(db, rc);
        if (version == SettingsStore::kSchemaVersion) return CheckColumns(db);
        if (version != 0) {
            return OpenFailure{"schema version " + std::to_string(version) + ", expected " +
                                   std::to_string(SettingsStore::kSchemaVersion),
                               true};
        }
        if (objects != 0) return OpenFailure{"not a settings store (tables without a schema version)", true};
        if (attempt == 1) break;

        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return SqliteFailure(db, rc);
        version = objects = 0;
        rc = IntPragma(db, "PRAGMA user_version", version);
        if (rc == SQLITE_OK) rc = IntPragma(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (rc == SQLITE_OK && version == 0 && objects == 0) {
            rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            OpenFailure failure = SqliteFailure(db, rc);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failure;
        }
    }
    return std::nullopt;
}

// How far a file may be used. ReadOnly still needs the -shm of a WAL file; Immutable reads the main file
// alone, without locks or companions (what a read-only folder or a broken companion leaves).
enum class Access { ReadWrite, ReadOnly, Immutable };

// A URI for SQLite, every byte outside the unreserved set escaped, so no path can add parameters.
std::string FileUri(const std::filesystem::path& file, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri.append("?").append(query);
}

// Checks a file that must not be changed: it must already have our schema.
std::optional<OpenFailure> CheckSchemaReadOnly(sqlite3* db) {
    int version = 0;
    if (const int rc = IntPragma(db, "PRAGMA user_version", version); rc != SQLITE_OK) return SqliteFailure(db, rc);
    if (version != SettingsStore::kSchemaVersion) {
        return OpenFailure{"schema version " + std::to_string(version) + " cannot be read without writing", false};
    }
    if (auto failure = CheckColumns(db)) return OpenFailure{failure->reason, false};
    return std::nullopt;
}

// Opens and checks one file. On failure db is closed and null.
std::optional<OpenFailure> OpenFile(const std::filesystem::path& file, sqlite3*& db, Access access) {
    db = nullptr;
    const char* vfs = StoreFault::VfsName();
    int rc = access == Access::ReadWrite
                 ? sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs)
                 : sqlite3_open_v2(FileUri(file, access == Access::Immutable ? "immutable=1" : "mode=ro").c_str(), &db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, vfs);
    auto fail = [&](OpenFailure failure) {
        sqlite3_close_v2(db);
        db = nullptr;
        return failure;
    };
    if (rc != SQLITE_OK) return fail(SqliteFailure(db, rc));
    sqlite3_extended_result_codes(db, 1);
    // Closing checkpoints the WAL into the main file; a file about to be set aside must not be written.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The game and the support tool may hold the file at once; a short wait beats a failed write.
    sqlite3_busy_timeout(db, 3000);

    // The first read is where a file that is not a database shows itself.
    std::vector<std::string> rows;
    rc = Rows(db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return fail(SqliteFailure(db, rc));
    if (rows.size() != 1 || rows.front() != "ok") {
        return fail({"integrity check failed: " + (rows.empty() ? std::string("no answer") : rows.front()),
                     access == Access::ReadWrite});
    }
    if (access != Access::ReadWrite) {
        if (auto failure = CheckSchemaReadOnly(db)) return fail(*failure);
        return std::nullopt;
    }
    // SQLite opens a file it may not write read-only without saying so.
    if (sqlite3_db_readonly(db, "main") == 1) return fail({"the file is read-only", false});

    rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(SqliteFailure(db, rc));

    // Checks before changes: switching to WAL rewrites the header, and a file we set aside must stay as
    // found.
    if (auto failure = PrepareSchema(db)) return fail(*failure);

    rows.clear();
    rc = Rows(db, "PRAGMA journal_mode = WAL", rows);
    if (rc != SQLITE_OK) return fail(SqliteFailure(db, rc));
    if (rows.empty() || rows.front() != "wal") {
        // Some file systems cannot share memory between processes. Durability does not depend on WAL, so
        // the rollback journal will do; only concurrent readers suffer.
        Log::Error("settings store " + file.string() + ": WAL mode refused, using a rollback journal");
    }
    // Every write is its own commit, a few pages each: checkpoint every 16 pages and cut the log back to
    // 64 KB, so that saving needs kilobytes of free space, not the megabytes of SQLite's defaults.
    rc = sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 16; PRAGMA journal_size_limit = 65536", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) return fail(SqliteFailure(db, rc));
    // Taking the write lock writes nothing, but fails where a -shm of another owner or a read-only
    // companion would make every later write fail.
    rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(SqliteFailure(db, rc));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves the file and SQLite's companions next to it under one new name; returns that name, or "" (and
// logs) when the main file could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    std::string aside = base;
    std::error_code ec;
    // Two failures within one second must not overwrite the first one's evidence.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);

    if (!fs::exists(fs::symlink_status(file, ec))) return {};  // nothing to move: say so, claim no move
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Error("settings store " + file.string() + ": cannot move it aside: " + ec.message());
        return {};
    }
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        const fs::path from = file.string() + companion;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside + companion, ec);
        if (ec) Log::Error("settings store " + from.string() + ": cannot move it aside: " + ec.message());
    }
    return aside;
}

std::string Inaccessible(const std::filesystem::path& path) {
    if (access(path.c_str(), R_OK) != 0) return std::string(" cannot be read (") + std::strerror(errno) + ")";
    if (access(path.c_str(), W_OK) != 0) return std::string(" cannot be written (") + std::strerror(errno) + ")";
    return {};
}

// SQLite's reasons name no file ("unable to open database file", "disk I/O error"): say which file or
// condition, so that the log line points support at what to fix.
std::string Explained(const std::filesystem::path& file, std::string reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> found;
    for (const char* companion : {"-wal", "-shm"}) {
        const fs::path path = file.string() + companion;
        const fs::file_status link = fs::symlink_status(path, ec);
        if (!fs::exists(link)) continue;
        const std::string name = path.filename().string();
        if (fs::is_symlink(link) && !fs::exists(path, ec))
            found.push_back(name + " is a link to nothing");
        else if (fs::is_directory(path, ec))
            found.push_back(name + " is a folder");
        else if (std::string why = Inaccessible(path); !why.empty())
            found.push_back(name + why);
    }
    if (found.empty() && fs::exists(file, ec))
        if (std::string why = Inaccessible(file); !why.empty()) found.push_back(file.filename().string() + why);
    if (access(file.parent_path().c_str(), W_OK) != 0)
        found.push_back("the folder cannot be written (" + std::string(std::strerror(errno)) + ")");
    // A pseudo file system (/proc, /sys) has no blocks at all, so none free: it is not a disk, let alone a
    // full one.
    struct statvfs disk {};
    if (found.empty() && statvfs(file.parent_path().c_str(), &disk) == 0) {
        if (disk.f_blocks == 0)
            found.push_back("the folder is not on a disk (a system folder such as /proc)");
        else if (disk.f_bavail == 0)
            found.push_back("the disk is full");
    }
    for (const std::string& f : found) reason.append(": ").append(f);
    return reason;
}

std::unique_ptr<SettingsStore>& MainSlot() {
    static std::unique_ptr<SettingsStore> main;
    return main;
}

}  // namespace

struct SettingsStore::Statements {
    Statement hasKey, get, setInt, setString, deleteKey, deleteAll, entries;

    bool Prepare(sqlite3* db) {
        return hasKey.Prepare(db, "SELECT 1 FROM entries WHERE key = ?1") &&
               get.Prepare(db, "SELECT kind, int_value, text_value FROM entries WHERE key = ?1") &&
               setInt.Prepare(db,
                              "INSERT INTO entries(key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL)"
                              " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind,"
                              " int_value = excluded.int_value, text_value = excluded.text_value") &&
               setString.Prepare(db,
                                 "INSERT INTO entries(key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2)"
                                 " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind,"
                                 " int_value = excluded.int_value, text_value = excluded.text_value") &&
               deleteKey.Prepare(db, "DELETE FROM entries WHERE key = ?1") &&
               deleteAll.Prepare(db, "DELETE FROM entries") &&
               entries.Prepare(db, "SELECT key, kind, int_value, text_value FROM entries ORDER BY key");
    }
};

SettingsStore::SettingsStore(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)), statements_(std::make_unique<Statements>()) {}

SettingsStore::~SettingsStore() {
    statements_.reset();  // statements first: closing a connection with live statements fails
    sqlite3_close_v2(db_);
}

std::unique_ptr<SettingsStore> SettingsStore::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "SettingsStore::OpenInMemory: %s\n", sqlite3_errmsg(db));
        std::abort();  // only when out of memory
    }
    sqlite3_extended_result_codes(db, 1);
    std::unique_ptr<SettingsStore> store(new SettingsStore(db, {}));
    if (!store->statements_->Prepare(db)) {
        std::fprintf(stderr, "SettingsStore::OpenInMemory: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return OpenFallback(file, "cannot create the folder: " + ec.message());

    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3* db = nullptr;
        std::optional<OpenFailure> failure = OpenFile(file, db, Access::ReadWrite);
        if (!failure) {
            std::unique_ptr<SettingsStore> store(new SettingsStore(db, file));
            // Only a table lacking our columns or key constraint gets here.
            if (store->statements_->Prepare(db)) return store;
            failure = OpenFailure{std::string("wrong schema: ") + sqlite3_errmsg(db), true};
            store.reset();
        }
        // A folder where the file belongs holds no data of ours: it goes aside like a file that is not one.
        const bool folder = (failure->moveAside || attempt == 0) && std::filesystem::is_directory(file, ec);
        if (!failure->moveAside && !folder) return OpenFallback(file, Explained(file, failure->reason));
        if (attempt == 1) {
            Log::Error("settings store " + file.string() + ": cannot be used (" + failure->reason +
                       "); saved data will not outlive this run");
            return OpenInMemory();
        }
        const std::filesystem::path aside = MoveAside(file);
        if (aside.empty()) {
            Log::Error("settings store " + file.string() + ": unusable (" + failure->reason +
                       "); saved data will not outlive this run");
            return OpenInMemory();
        }
        Log::Error("settings store " + file.string() + ": unusable (" + failure->reason + "); moved aside to " +
                   aside.filename().string() + ", starting a fresh store");
    }
    return OpenInMemory();  // not reached: the second attempt returns above
}

// The store of a file that cannot be written: a copy in memory of what could be read from it, so that the
// game sees its progress and this run's changes, while the file itself is left as it is.
std::unique_ptr<SettingsStore> SettingsStore::OpenFallback(const std::filesystem::path& file,
                                                           const std::string& reason) {
    std::unique_ptr<SettingsStore> store = OpenInMemory();
    std::error_code ec;
    std::string readReason;
    bool read = false;
    if (std::filesystem::is_regular_file(file, ec)) {
        for (Access access : {Access::ReadOnly, Access::Immutable}) {
            sqlite3* db = nullptr;
            std::optional<OpenFailure> failure = OpenFile(file, db, access);
            if (!failure) {
                SettingsStore source(db, file);
                bool ok = source.statements_->Prepare(db);
                const std::vector<Entry> entries = ok ? source.Entries(&ok) : std::vector<Entry>();
                if (ok) {
                    for (const Entry& entry : entries) {
                        Use use(entry.kind == Kind::Int ? store->statements_->setInt : store->statements_->setString);
                        use.Text(1, entry.key);
                        if (entry.kind == Kind::Int)
                            use.Int(2, entry.intValue);
                        else
                            use.Text(2, entry.textValue);
                        use.Step();
                    }
                    read = true;
                    break;
                }
                failure = OpenFailure{std::string("cannot read the entries: ") + sqlite3_errmsg(db), false};
            }
            if (readReason.empty()) readReason = failure->reason;
        }
    }
    const std::string where = "settings store " + file.string() + ": ";
    if (read) {
        store->file_ = file;
        store->readOnly_ = true;
        Log::Error(where + "cannot be written (" + reason +
                   "); the saved progress is read from it, the file is left as it is and every save tries it "
                   "again");
    } else {
        Log::Error(where + "cannot be opened (" + reason +
                   (readReason.empty() ? std::string() : "; reading: " + readReason) +
                   "); it is left as it is, this run's progress is kept in memory and every save tries the file "
                   "again");
    }
    store->target_ = file;
    store->problem_ = reason;
    return store;
}

void SettingsStore::Retry() {
    if (!Unsaved()) return;
    std::error_code ec;
    std::filesystem::create_directories(target_.parent_path(), ec);
    sqlite3* db = nullptr;
    if (ec) return;
    if (auto failure = OpenFile(target_, db, Access::ReadWrite)) {
        problem_ = Explained(target_, failure->reason);
        return;
    }
    auto statements = std::make_unique<Statements>();
    if (!statements->Prepare(db)) {
        statements.reset();
        sqlite3_close_v2(db);
        return;
    }
    // Only what this run changed goes into the file: the rest may have been changed there since.
    std::vector<std::pair<std::string, std::optional<Entry>>> changed;
    for (const std::string& key : changed_) changed.emplace_back(key, GetEntry(key));
    statements_ = std::move(statements);
    sqlite3_close_v2(db_);
    db_ = db;
    file_ = target_;
    target_.clear();
    readOnly_ = false;
    changed_.clear();
    if (clearedAll_) DeleteAll();
    clearedAll_ = false;
    for (const auto& [key, entry] : changed) {
        if (!entry)
            DeleteKey(key);
        else if (entry->kind == Kind::Int)
            SetInt(key, static_cast<int>(entry->intValue));
        else
            SetString(key, entry->textValue);
    }
    Log::Info("settings store " + file_.string() + ": can be written again");
}

void SettingsStore::OnCannotSave(std::function<void(const std::string& reason)> handler) {
    onCannotSave_ = std::move(handler);
    if (!problem_.empty()) Problem(problem_);
}

void SettingsStore::OnCommitted(std::function<void()> handler) { onCommitted_ = std::move(handler); }

void SettingsStore::ReportKept(bool kept, const std::string& reason) {
    if (kept) {
        if (!Unsaved()) problem_.clear();
        return;
    }
    Log::Error("settings store " + file_.string() + ": " + reason);
    Problem(reason);
}

void SettingsStore::Problem(std::string reason) {
    problem_ = std::move(reason);
    if (told_ || !onCannotSave_) return;
    told_ = true;
    onCannotSave_(problem_);
}

bool SettingsStore::HasKey(std::string_view key) {
    Use use(statements_->hasKey);
    return use.Text(1, key).Step() == SQLITE_ROW;
}

std::optional<SettingsStore::Entry> SettingsStore::GetEntry(std::string_view key) {
    Use use(statements_->get);
    if (use.Text(1, key).Step() != SQLITE_ROW) return std::nullopt;
    Entry entry;
    entry.key = std::string(key);
    entry.kind = sqlite3_column_int(use.get(), 0) == 0 ? Kind::Int : Kind::String;
    if (entry.kind == Kind::Int) {
        entry.intValue = sqlite3_column_int64(use.get(), 1);
    } else {
        entry.textValue = ColumnText(use.get(), 2);
    }
    return entry;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) {
    const std::optional<Entry> entry = GetEntry(key);
    if (!entry || entry->kind != Kind::Int || entry->intValue < INT_MIN || entry->intValue > INT_MAX) {
        return defaultValue;
    }
    return static_cast<int>(entry->intValue);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) {
    std::optional<Entry> entry = GetEntry(key);
    if (!entry || entry->kind != Kind::String) return std::string(defaultValue);
    return std::move(entry->textValue);
}

std::vector<SettingsStore::Entry> SettingsStore::Entries(bool* ok) {
    std::vector<Entry> entries;
    Use use(statements_->entries);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) {
        Entry& entry = entries.emplace_back();
        entry.key = ColumnText(use.get(), 0);
        entry.kind = sqlite3_column_int(use.get(), 1) == 0 ? Kind::Int : Kind::String;
        entry.intValue = sqlite3_column_int64(use.get(), 2);
        entry.textValue = ColumnText(use.get(), 3);
    }
    if (rc != SQLITE_DONE) {
        Log::Error("settings store " + file_.string() + ": cannot list the entries: " + sqlite3_errmsg(db_));
    }
    if (ok) *ok = rc == SQLITE_DONE;
    return entries;
}

bool SettingsStore::Write(const char* what, std::string_view key, int rc) {
    const bool unsaved = Unsaved();
    if (depth_ > 0) {
        // Inside a transaction the outcome is the commit's: a success here is only on its way.
        if (rc == SQLITE_DONE) {
            if (unsaved && key.empty()) {
                pendingClearAll_ = true;
                pending_.clear();
            } else if (unsaved) {
                pending_.emplace(key);
            }
            return true;
        }
        failed_ = true;
    }
    if (unsaved && rc == SQLITE_DONE) {
        if (key.empty()) {  // DeleteAll
            clearedAll_ = true;
            changed_.clear();
        } else {
            changed_.emplace(key);
        }
    }
    if (rc == SQLITE_DONE && !unsaved) {
        problem_.clear();
        if (onCommitted_ && !file_.empty()) onCommitted_();
        return true;
    }
    // The key names the entry for support; values never go to the log.
    const std::filesystem::path& where = unsaved ? target_ : file_;
    std::string line =
        "settings store " + (where.empty() ? std::string("(in memory)") : where.string()) + ": cannot " + what;
    if (!key.empty()) line.append(" \"").append(key).append("\"");
    if (rc == SQLITE_DONE) {
        line.append(": the file still cannot be written (").append(problem_).append("); kept for this run only");
    } else if (depth_ > 0) {
        line.append(": ").append(file_.empty() ? sqlite3_errmsg(db_) : Explained(file_, sqlite3_errmsg(db_)));
        line.append("; nothing of its transaction is saved");
    } else {
        line.append(": ").append(file_.empty() ? sqlite3_errmsg(db_) : Explained(file_, sqlite3_errmsg(db_)));
    }
    Log::Error(line);
    Problem(rc == SQLITE_DONE ? problem_ : Explained(file_, sqlite3_errmsg(db_)));
    return false;
}

bool SettingsStore::SetInt(std::string_view key, int value) {
    if (!BeforeWrite()) return false;
    Use use(statements_->setInt);
    return Write("write", key, use.Text(1, key).Int(2, value).Step());
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!BeforeWrite()) return false;
    Use use(statements_->setString);
    return Write("write", key, use.Text(1, key).Text(2, value).Step());
}

bool SettingsStore::DeleteKey(std::string_view key) {
    if (!BeforeWrite()) return false;
    Use use(statements_->deleteKey);
    return Write("delete", key, use.Text(1, key).Step());
}

bool SettingsStore::DeleteAll() {
    if (!BeforeWrite()) return false;
    Use use(statements_->deleteAll);
    return Write("delete all entries", {}, use.Step());
}

bool SettingsStore::BeforeWrite() {
    if (depth_ == 0) {
        Retry();
        return true;
    }
    // After a failed write SQLite may have rolled the transaction back already: a later write would then
    // commit on its own, half a purchase.
    return !failed_;
}

void SettingsStore::Begin() {
    if (depth_ > 0) {
        ++depth_;
        return;
    }
    Retry();  // before the transaction: it may move this run's entries into the file, each on its own
    depth_ = 1;
    failed_ = false;
    pending_.clear();
    pendingClearAll_ = false;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    failed_ = true;
    const std::string reason = file_.empty() ? sqlite3_errmsg(db_) : Explained(file_, sqlite3_errmsg(db_));
    Log::Error("settings store " + (file_.empty() ? std::string("(in memory)") : file_.string()) +
               ": cannot begin a transaction: " + reason + "; nothing of it is saved");
    Problem(reason);
}

bool SettingsStore::End(bool commit) {
    if (depth_ > 1) {
        --depth_;
        if (!commit) failed_ = true;  // all or none: an inner part given up gives up the whole
        return !failed_;
    }
    depth_ = 0;
    const std::string where = "settings store " + (file_.empty() ? std::string("(in memory)") : file_.string());
    const auto rollBack = [this] {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        pending_.clear();
        pendingClearAll_ = false;
    };
    if (!commit || failed_) {
        rollBack();  // a failure has been logged and told where it happened
        return false;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string reason = file_.empty() ? sqlite3_errmsg(db_) : Explained(file_, sqlite3_errmsg(db_));
        rollBack();
        Log::Error(where + ": cannot commit a transaction: " + reason + "; none of its writes are saved");
        Problem(reason);
        return false;
    }
    if (Unsaved()) {
        if (pendingClearAll_) {
            clearedAll_ = true;
            changed_.clear();
        }
        const size_t entries = pending_.size();
        changed_.merge(pending_);
        pending_.clear();
        pendingClearAll_ = false;
        Log::Error(where + ": cannot save " + std::to_string(entries) +
                   " entries together: the file still cannot be written (" + problem_ + "); kept for this run only");
        Problem(problem_);
        return false;
    }
    problem_.clear();
    if (onCommitted_ && !file_.empty()) onCommitted_();
    return true;
}

SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(&store) { store_->Begin(); }

SettingsStore::Transaction::Transaction() : Transaction(SettingsStore::Main()) {}

SettingsStore::Transaction::~Transaction() {
    if (!ended_) store_->End(false);
}

bool SettingsStore::Transaction::Commit() {
    if (ended_) return false;
    ended_ = true;
    return store_->End(true);
}

bool SettingsStore::Flush() {
    if (depth_ > 0) return true;  // nothing can be folded while a commit is pending
    if (Unsaved()) return false;  // nothing of this run is in the file to fold
    if (file_.empty()) return true;
    int logFrames = 0, checkpointed = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &checkpointed);
    if (rc == SQLITE_OK) return true;
    Log::Error("settings store " + file_.string() + ": cannot flush: " + sqlite3_errmsg(db_));
    return false;
}

SettingsStore& SettingsStore::Main() {
    SettingsStore* store = MainSlot().get();
    if (!store) {
        std::fprintf(stderr,
                     "SettingsStore::Main(): no main store. Call SettingsStore::SetMain(SettingsStore::Open(dataDir))"
                     " at start-up, or SetMain(SettingsStore::OpenInMemory()) in a test.\n");
        std::abort();
    }
    return *store;
}

void SettingsStore::SetMain(std::unique_ptr<SettingsStore> store) { MainSlot() = std::move(store); }

bool SettingsStore::HasMain() { return MainSlot() != nullptr; }

}  // namespace lumeko
