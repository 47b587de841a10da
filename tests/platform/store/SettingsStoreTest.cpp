// The store as the game relies on it: the shared key space of ints and strings, values that survive a
// reopen, a damaged file set aside rather than lost, and a failed write that says so.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

using testing::LogCapture;
using testing::TempDir;

// Reads raw bytes: istreambuf_iterator skips no whitespace, unlike istream_iterator. A file that
// cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are written before the next Open reads them.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Changes the database through its own SQLite connection, bypassing SettingsStore, and creates the
// file if it is absent. A failed ASSERT returns from this helper alone; the calling test carries
// on.
void Sql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The files set aside, without their -wal and -shm companions.
std::vector<std::filesystem::path> SetAside(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    // The order is whatever the directory iteration gives, so callers must not tie an index to a
    // time.
    for (const auto& item : std::filesystem::directory_iterator(dir)) {
        const std::string name = item.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.rfind("settings.sqlite3.corrupt-", 0) == 0 && !companion) found.push_back(item.path());
    }
    return found;
}

// Writing a key with the other type replaces the entry rather than adding a second one, which is
// why one entry is left after three writes. A read of the wrong type gives the caller's default.
TEST(SettingsStore, IntsAndStringsShareOneKeySpace) {
    auto store = SettingsStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", 7), 7);
    EXPECT_EQ(store->GetString("k", "d"), "d");

    ASSERT_TRUE(store->SetInt("k", -42));
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", 7), -42);
    EXPECT_EQ(store->GetString("k", "d"), "d");  // an int is not read as its text

    ASSERT_TRUE(store->SetString("k", "12"));
    EXPECT_EQ(store->GetString("k"), "12");
    EXPECT_EQ(store->GetInt("k", 7), 7);  // nor a string as its number

    ASSERT_TRUE(store->SetInt("k", 3));
    EXPECT_EQ(store->GetString("k", "d"), "d");
    EXPECT_EQ(store->Entries().size(), 1u);

    ASSERT_TRUE(store->DeleteKey("k"));
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_TRUE(store->DeleteKey("k"));  // absent already: not a failure
}

TEST(SettingsStore, KeysAndValuesAreKeptByteForByte) {
    auto store = SettingsStore::OpenInMemory();
    // The NUL case needs its explicit length of 10; built from the literal alone it would stop at
    // "nul".
    const std::string cases[] = {
        "",
        "'; DROP TABLE entries; --",
        "quote \" and backslash \\",
        std::string("nul\0inside", 10),
        "Café ★ naïve",
        std::string(1 << 20, 'x'),
    };
    for (const std::string& text : cases) {
        ASSERT_TRUE(store->SetString(text, text + "!"));
        EXPECT_EQ(store->GetString(text), text + "!") << text.substr(0, 40);
    }
    EXPECT_EQ(store->Entries().size(), std::size(cases));
    const int ints[] = {0, INT_MIN, INT_MAX};
    for (int value : ints) {
        ASSERT_TRUE(store->SetInt("int", value));
        // The default of 1 is not among the tested numbers, so a failed read cannot pass for a
        // good one.
        EXPECT_EQ(store->GetInt("int", 1), value);
    }
}

TEST(SettingsStore, EntriesListsEveryEntryInKeyOrder) {
    auto store = SettingsStore::OpenInMemory();
    // Inserted out of order, so that the sorted result cannot come from insertion order.
    store->SetString("b", "two");
    store->SetInt("a", 1);
    store->SetInt("c", 3);
    const std::vector<SettingsStore::Entry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].kind, SettingsStore::Kind::Int);
    EXPECT_EQ(entries[0].intValue, 1);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].kind, SettingsStore::Kind::String);
    EXPECT_EQ(entries[1].textValue, "two");
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->Entries().empty());
}

TEST(SettingsStore, WritesSurviveReopeningTheFile) {
    TempDir dir;
    const std::filesystem::path data = dir.path() / "nested" / "data";  // created on demand
    {
        // No Flush here: closing the store at the end of the block must be enough for the next
        // Open to see the writes.
        auto store = SettingsStore::Open(data);
        EXPECT_EQ(store->File(), data / "settings.sqlite3");
        store->SetInt("music", 1);
        store->SetString("GemNumbers", "abc");
        store->SetInt("gone", 5);
        store->DeleteKey("gone");
    }
    {
        auto store = SettingsStore::Open(data);
        EXPECT_EQ(store->GetInt("music"), 1);
        EXPECT_EQ(store->GetString("GemNumbers"), "abc");
        EXPECT_FALSE(store->HasKey("gone"));
        store->DeleteAll();
    }
    EXPECT_TRUE(SettingsStore::Open(data)->Entries().empty());
}

TEST(SettingsStore, FlushEmptiesTheWriteAheadLog) {
    TempDir dir;
    auto store = SettingsStore::Open(dir.path());
    for (int i = 0; i < 20; ++i) store->SetInt("k" + std::to_string(i), i);
    const std::filesystem::path wal = dir.path() / "settings.sqlite3-wal";
    // Shows that the writes really sit in the log, so the size of 0 after Flush means something.
    ASSERT_GT(std::filesystem::file_size(wal), 0u);
    EXPECT_TRUE(store->Flush());
    // This file_size throws when the file is missing, so the log must remain as an empty file.
    EXPECT_EQ(std::filesystem::file_size(wal), 0u);
    EXPECT_EQ(store->GetInt("k19"), 19);
}

TEST(SettingsStore, NumberTooLargeForAnIntReadsAsTheDefault) {
    TempDir dir;
    // The temporary store closes at the end of the statement, before Sql opens the file on its
    // own.
    SettingsStore::Open(dir.path())->SetInt("big", 1);
    // 1099511627776 is 2^40. Cut down to 32 bits it would read as 0, so the -1 below shows that
    // the default was returned, not a truncated number. Entries still gives the full value.
    Sql(dir.path() / "settings.sqlite3", "UPDATE entries SET int_value = 1099511627776 WHERE key = 'big'");
    auto store = SettingsStore::Open(dir.path());
    EXPECT_EQ(store->GetInt("big", -1), -1);
    EXPECT_EQ(store->Entries().at(0).intValue, 1099511627776);
}

// Each case prepares settings.sqlite3 in its own way; Open must set that file aside with the reason in the
// log and go on with a fresh, working store.
TEST(SettingsStore, UnusableFileIsMovedAsideAndReplaced) {
    const struct {
        const char* what;
        void (*prepare)(const std::filesystem::path& file);
        const char* reason;  // part of the logged line
    } cases[] = {
        {"garbage", [](const std::filesystem::path& f) { WriteFile(f, std::string(5000, '\x5a')); }, "not a database"},
        {"another program's database",
         [](const std::filesystem::path& f) { Sql(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
         "not a settings store"},
        {"schema of a later version",
         [](const std::filesystem::path& f) {
             // Makes a real store first, so that its version number is the one thing wrong with
             // it.
             SettingsStore::Open(f.parent_path());
             Sql(f, "PRAGMA user_version = 7");
         },
         "schema version 7"},
        {"entries table without our columns",
         [](const std::filesystem::path& f) { Sql(f, "CREATE TABLE entries(key TEXT); PRAGMA user_version = 1"); },
         "wrong schema"},
        {"damaged pages",
         [](const std::filesystem::path& f) {
             {
                 auto store = SettingsStore::Open(f.parent_path());
                 for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
                 // Moves the pages into the main file; the damage below is done to that file
                 // alone.
                 store->Flush();
             }
             // An invalid page type at the start of every page after the first: the tree no longer holds.
             std::string bytes = ReadFile(f);
             // 300 values of 200 bytes take about 60 kB, many pages of 4096 bytes. The first page
             // stays whole because it holds the header: with that broken, the file would be
             // refused as no database instead of a malformed one.
             for (std::size_t i = 4096; i < bytes.size(); i += 4096) bytes[i] = '\xee';
             WriteFile(f, bytes);
         },
         "malformed"},
        {"a folder in its place", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         "unable to open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::filesystem::path file = dir.path() / "settings.sqlite3";
        c.prepare(file);
        // A folder has no bytes to compare, so that case skips the check of its content below.
        const bool wasFile = std::filesystem::is_regular_file(file);
        const std::string before = wasFile ? ReadFile(file) : "";

        // Started after prepare, which opens stores itself in some cases, so the one line counted
        // comes from the Open under test.
        LogCapture log;
        auto store = SettingsStore::Open(dir.path());

        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("error: "), std::string::npos);
        EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        const std::vector<std::filesystem::path> aside = SetAside(dir.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(lines[0].find(aside[0].filename().string()), std::string::npos) << lines[0];
        if (wasFile) {
            EXPECT_TRUE(ReadFile(aside[0]) == before) << "the evidence must be kept as it was";
        }

        EXPECT_EQ(store->File(), file);
        EXPECT_TRUE(store->Entries().empty());
        ASSERT_TRUE(store->SetInt("fresh", 1));
        store.reset();
        EXPECT_EQ(SettingsStore::Open(dir.path())->GetInt("fresh"), 1);
        EXPECT_EQ(SetAside(dir.path()).size(), 1u);
    }
}

TEST(SettingsStore, EmptyFileIsAFreshStoreNotADamagedOne) {
    // What a crash between creating the file and the first write leaves behind.
    TempDir dir;
    // SQLite takes a file of zero bytes as a new, empty database.
    WriteFile(dir.path() / "settings.sqlite3", "");
    LogCapture log;
    auto store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(SetAside(dir.path()).empty());
    EXPECT_TRUE(store->SetInt("k", 1));
}

TEST(SettingsStore, SecondDamageInTheSameSecondKeepsTheFirstEvidence) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "settings.sqlite3";
    LogCapture log;
    // Different contents in the two files, so the comparison at the end shows that neither
    // overwrote the other, in whatever order they are listed.
    WriteFile(file, std::string(600, '1'));
    SettingsStore::Open(dir.path()).reset();
    WriteFile(file, std::string(600, '2'));
    SettingsStore::Open(dir.path()).reset();
    const std::vector<std::filesystem::path> aside = SetAside(dir.path());
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(ReadFile(aside[0]) != ReadFile(aside[1]));
}

TEST(SettingsStore, FailedWriteReturnsFalseLogsAndKeepsTheOldValue) {
    // A file size limit stands in for a full disk: the kernel refuses the write the same way (EFBIG
    // instead of ENOSPC) and the store cannot tell them apart.
    TempDir dir;
    // Opened and filled before the limit is set, so the failure can come only from the write under
    // test.
    auto store = SettingsStore::Open(dir.path());
    ASSERT_TRUE(store->SetString("save", "old"));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, the oversized write returns an error that the
    // store can report.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Lowers the soft limit alone, since a process may raise that back up to its hard limit
    // without privileges. The 1 MiB value written below exceeds these 256 KiB.
    limited.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    int told = 0;
    store->OnCannotSave([&](const std::string&) { ++told; });
    EXPECT_EQ(told, 0) << "nothing to tell while saving works";
    LogCapture log;
    // The result is kept and checked later, because the limit and the signal handler must be
    // restored before an ASSERT can leave the test.
    const bool written = store->SetString("save", std::string(1 << 20, 's'));

    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("error: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\"save\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("sss"), std::string::npos) << "the value must not be logged";

    EXPECT_EQ(told, 1) << "a save failing during play tells the player";
    EXPECT_FALSE(store->SaveProblem().empty());
    EXPECT_EQ(store->GetString("save"), "old");
    EXPECT_TRUE(store->SetString("save", "new"));
    EXPECT_TRUE(store->SaveProblem().empty());
    store.reset();
    EXPECT_EQ(SettingsStore::Open(dir.path())->GetString("save"), "new");
}

TEST(SettingsStore, AStoreThatCannotBeWrittenKeepsTryingAndTellsOnce) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "settings.sqlite3";
    const std::filesystem::path wal = file.string() + "-wal";
    // Closing the store removes its log file, which frees the name for the link.
    ASSERT_TRUE(SettingsStore::Open(dir.path())->SetInt("saved", 1));
    // The link's target folder does not exist, so SQLite cannot create its log through it.
    std::filesystem::create_symlink("/nonexistent/x", wal);

    LogCapture log;
    auto store = SettingsStore::Open(dir.path());
    EXPECT_TRUE(store->ReadOnly());
    EXPECT_EQ(store->GetInt("saved"), 1) << "the progress must be read";
    EXPECT_NE(store->SaveProblem().find("link to nothing"), std::string::npos) << store->SaveProblem();
    std::vector<std::string> told;
    // Registered after the fault is known, and three failed writes follow; the listener must still
    // be called once in total.
    store->OnCannotSave([&](const std::string& reason) { told.push_back(reason); });
    // A false result means not saved, not forgotten: the change is held for this run and goes to
    // the file with the first write that succeeds.
    EXPECT_FALSE(store->SetInt("level", 2));
    EXPECT_FALSE(store->SetString("name", "Ada"));
    EXPECT_FALSE(store->DeleteKey("saved"));
    EXPECT_EQ(told.size(), 1u) << "the player is told once";
    EXPECT_EQ(store->GetInt("level"), 2) << "this run still sees its own changes";
    EXPECT_FALSE(store->Flush());
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("moved aside"), std::string::npos) << line;

    // The fault goes away: the next write reaches the file with everything this run changed.
    std::filesystem::remove(wal);
    // This one write carries level, name and the deletion of "saved" with it, as the reopened
    // store shows.
    EXPECT_TRUE(store->SetInt("later", 3));
    EXPECT_TRUE(store->SaveProblem().empty());
    EXPECT_FALSE(store->ReadOnly());
    store.reset();
    auto reopened = SettingsStore::Open(dir.path());
    EXPECT_EQ(reopened->GetInt("level"), 2);
    EXPECT_EQ(reopened->GetString("name"), "Ada");
    EXPECT_FALSE(reopened->HasKey("saved"));
    EXPECT_EQ(reopened->GetInt("later"), 3);
    EXPECT_TRUE(SetAside(dir.path()).empty());
}

// The layer under the file (a browser's storage) is told of every committed write, and what it reports
// back counts as the store's own saving: refused storage tells the player once, as a failed write does.
TEST(SettingsStore, CommittedWritesAreAnnouncedAndALowerLayersRefusalCountsAsUnsaved) {
    TempDir dir;
    auto store = SettingsStore::Open(dir.path());
    int committed = 0;
    store->OnCommitted([&] { ++committed; });
    std::vector<std::string> told;
    store->OnCannotSave([&](const std::string& reason) { told.push_back(reason); });
    EXPECT_TRUE(store->SetInt("a", 1));
    EXPECT_TRUE(store->SetString("b", "x"));
    EXPECT_TRUE(store->DeleteKey("a"));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_EQ(committed, 4);
    {
        SettingsStore::Transaction t(*store);
        EXPECT_TRUE(store->SetInt("x", 1));
        EXPECT_TRUE(store->SetInt("y", 2));
        EXPECT_EQ(committed, 4) << "nothing is kept before the commit";
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_EQ(committed, 5) << "a transaction is announced once, at its commit";
    {
        // The transaction goes out of scope without Commit, so its write is rolled back and not
        // announced.
        SettingsStore::Transaction undone(*store);
        EXPECT_TRUE(store->SetInt("z", 3));
    }
    EXPECT_EQ(committed, 5) << "an undone transaction has nothing to keep";

    LogCapture log;
    store->ReportKept(false, "storage full");
    store->ReportKept(false, "storage full");
    EXPECT_EQ(told, std::vector<std::string>{"storage full"}) << "the player is told once";
    EXPECT_EQ(store->SaveProblem(), "storage full");
    EXPECT_TRUE(store->SetInt("c", 3)) << "the file itself still takes writes";
    store->ReportKept(true, "");
    EXPECT_TRUE(store->SaveProblem().empty());
    // The write of "c" was announced although the lower layer had refused; ReportKept itself adds
    // nothing to the count.
    EXPECT_EQ(committed, 6);

    // A store that only lives in memory has nothing for a lower layer to keep.
    auto memory = SettingsStore::OpenInMemory();
    memory->OnCommitted([&] { ++committed; });
    EXPECT_TRUE(memory->SetInt("a", 1));
    EXPECT_EQ(committed, 6);
}

TEST(SettingsStore, AFileThatCannotBeWrittenIsNotAnnouncedNorClearedByTheLowerLayer) {
    TempDir dir;
    const std::filesystem::path wal = dir.path() / "settings.sqlite3-wal";
    ASSERT_TRUE(SettingsStore::Open(dir.path())->SetInt("saved", 1));
    std::filesystem::create_symlink("/nonexistent/x", wal);
    LogCapture log;
    auto store = SettingsStore::Open(dir.path());
    int committed = 0;
    store->OnCommitted([&] { ++committed; });
    EXPECT_FALSE(store->SetInt("level", 2));
    EXPECT_EQ(committed, 0) << "nothing reached the file";
    // A good report from the lower layer clears that layer's refusals, not a fault in the file,
    // where the write did not arrive.
    store->ReportKept(true, "");
    EXPECT_FALSE(store->SaveProblem().empty()) << "the file's own fault stands";
}

TEST(SettingsStore, NothingToReadIsNotReportedAsMovedAside) {
    // A link in place of the log and no store yet: nothing is set aside and nothing is claimed to be.
    TempDir dir;
    // There is no settings.sqlite3 yet, so there is nothing to set aside; the store must say that
    // it cannot save without claiming that a file was moved.
    std::filesystem::create_symlink("/nonexistent/x", dir.path() / "settings.sqlite3-wal");
    LogCapture log;
    auto store = SettingsStore::Open(dir.path());
    ASSERT_FALSE(log.Lines().empty());
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("moved aside"), std::string::npos) << line;
    EXPECT_TRUE(SetAside(dir.path()).empty());
    EXPECT_FALSE(store->SetInt("k", 1));
    EXPECT_NE(store->SaveProblem().find("settings.sqlite3-wal is a link to nothing"), std::string::npos)
        << store->SaveProblem();
}

TEST(SettingsStore, TheWriteAheadLogStaysSmallOverManyWrites) {
    // SQLite's defaults let the log grow to about 4 MB and keep that size: more free space than a nearly
    // full disk has, for a store of kilobytes.
    TempDir dir;
    auto store = SettingsStore::Open(dir.path());
    const std::filesystem::path wal = dir.path() / "settings.sqlite3-wal";
    std::uintmax_t peak = 0;
    std::error_code ec;
    // The 3000 values average about 250 bytes, some 750 kB in total, so the log can stay within
    // 128 KiB only if its space is reused along the way.
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(store->SetString("key" + std::to_string(i % 40), std::string(100 + i % 300, 'v')));
        // On an error file_size returns the largest uintmax_t, so a missing log would break the
        // upper limit instead of passing unnoticed.
        peak = std::max(peak, std::filesystem::file_size(wal, ec));
    }
    RecordProperty("peak_wal_bytes", std::to_string(peak));
    EXPECT_GT(peak, 0u);
    EXPECT_LE(peak, 128u * 1024) << "peak size of the write-ahead log";
}

TEST(SettingsStoreDeathTest, MainWithoutAStoreSaysHowToFixIt) {
    SettingsStore::SetMain(nullptr);
    // The statement runs in a child process, so its death does not end this one; the pattern is
    // matched against what the child wrote to stderr.
    EXPECT_DEATH(SettingsStore::Main(), "SettingsStore::SetMain");
    SettingsStore::SetMain(SettingsStore::OpenInMemory());
    SettingsStore::Main().SetInt("k", 1);
    EXPECT_EQ(SettingsStore::Main().GetInt("k"), 1);
    // The main store is shared by the whole process, so it is cleared for the tests that run after
    // this one.
    SettingsStore::SetMain(nullptr);
    EXPECT_FALSE(SettingsStore::HasMain());
}

}  // namespace
}  // namespace lumeko
