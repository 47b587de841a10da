// Several writes saved as one: all of them or none, for readers of the file and after a failed commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreFault.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

using testing::LogCapture;
using testing::TempDir;

// What a purchase leaves: gems as a string, the unlock as an int, and a deleted entry.
std::string State(SettingsStore& s) {
    // The fallbacks differ from any value the tests store, so a missing entry shows. Seed gives
    // "10 0 offer" and Purchase turns it into "0 1 -".
    return s.GetString("gems", "-") + " " + std::to_string(s.GetInt("unlocked", -1)) + " " +
           (s.HasKey("offer") ? "offer" : "-");
}

void Seed(SettingsStore& s) {
    // A failed ASSERT returns from Seed only; the calling test goes on.
    ASSERT_TRUE(s.SetString("gems", "10"));
    ASSERT_TRUE(s.SetInt("unlocked", 0));
    ASSERT_TRUE(s.SetInt("offer", 1));
}

void Purchase(SettingsStore& s) {
    // True here means that the write was accepted, not that it is saved. Inside a transaction only
    // Commit tells that.
    EXPECT_TRUE(s.SetString("gems", "0"));
    EXPECT_TRUE(s.SetInt("unlocked", 1));
    EXPECT_TRUE(s.DeleteKey("offer"));
}

TEST(StoreTransaction, OtherReadersSeeNothingUntilTheCommitThenEverything) {
    TempDir dir;
    auto store = SettingsStore::Open(dir.path());
    auto other = SettingsStore::Open(dir.path());  // a second connection, as the support tool has
    Seed(*store);
    {
        SettingsStore::Transaction t(*store);
        EXPECT_TRUE(store->InTransaction());
        Purchase(*store);
        EXPECT_EQ(State(*store), "0 1 -") << "the purchase's own code reads what it wrote";
        EXPECT_EQ(State(*other), "10 0 offer");
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_FALSE(store->InTransaction());
    EXPECT_EQ(State(*other), "0 1 -");
}

TEST(StoreTransaction, InnerOnesJoinTheOutermostAndAnInnerOneGivenUpUndoesAll) {
    TempDir dir;
    auto store = SettingsStore::Open(dir.path());
    auto other = SettingsStore::Open(dir.path());
    Seed(*store);
    {
        SettingsStore::Transaction outer(*store);
        {
            SettingsStore::Transaction spend(*store);
            EXPECT_TRUE(store->SetString("gems", "0"));
            EXPECT_TRUE(spend.Commit());
        }
        EXPECT_EQ(State(*other), "10 0 offer") << "an inner commit saves nothing yet";
        EXPECT_TRUE(store->SetInt("unlocked", 1));
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(State(*other), "0 1 offer");

    {
        SettingsStore::Transaction outer(*store);
        { SettingsStore::Transaction inner(*store); }  // ended without a commit: the purchase is off
        // The abandoned inner transaction has already doomed the outer one, so this write is
        // refused and the outer commit below fails as well.
        EXPECT_FALSE(store->SetString("gems", "99")) << "the rest of a failed transaction does not run";
        EXPECT_FALSE(outer.Commit());
    }
    // "0" was saved by the first block; "99" would mean that the refused write got through.
    EXPECT_EQ(store->GetString("gems"), "0");
    {
        // No inner transaction was given up this time, so the write is accepted and it is the end
        // of the scope that undoes it.
        SettingsStore::Transaction abandoned(*store);
        EXPECT_TRUE(store->SetString("gems", "98"));
    }
    EXPECT_EQ(store->GetString("gems"), "0") << "a transaction ended without a commit leaves nothing";
}

// Every write and sync that a commit makes, failed in turn: each failure leaves every entry as it was, in the
// store, in another reader and in the file after a restart, and says so once.
TEST(StoreTransaction, AFailedCommitLeavesEveryEntryAsItWasAndSaysSo) {
    int failures = 0;
    // n picks the write or sync that fails. The loop ends at the first n beyond the last one,
    // where the commit succeeds: with three such steps, n = 1 to 3 fail and n = 4 commits, leaving
    // failures at 3.
    for (long n = 1;; ++n) {
        SCOPED_TRACE("write or sync " + std::to_string(n) + " of the commit fails");
        // Stops the test if the commit keeps failing whatever n is.
        ASSERT_LT(n, 50);
        TempDir dir;
        auto store = SettingsStore::Open(dir.path());
        Seed(*store);
        std::vector<std::string> told;
        store->OnCannotSave([&](const std::string& reason) { told.push_back(reason); });
        LogCapture log;
        bool committed;
        {
            SettingsStore::Transaction t(*store);
            Purchase(*store);
            // Armed after Purchase, so that counting starts with the commit's own writes, and
            // cleared right after it, so that the rollback and the reads below work normally.
            StoreFault::Set(StoreFault::Mode::Fail, n);
            committed = t.Commit();
            StoreFault::Set(StoreFault::Mode::None, 0);
        }
        if (committed) {
            EXPECT_EQ(State(*store), "0 1 -");
            EXPECT_TRUE(told.empty());
            break;
        }
        ++failures;
        EXPECT_EQ(State(*store), "10 0 offer");
        // A newly opened store has nothing in memory from the failed commit, so this shows what
        // the file holds.
        EXPECT_EQ(State(*SettingsStore::Open(dir.path())), "10 0 offer");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("cannot commit a transaction"), std::string::npos) << log.Lines()[0];
        EXPECT_EQ(told.size(), 1u);
        EXPECT_FALSE(store->SaveProblem().empty());
        // The disk works again: the next purchase is saved whole.
        {
            SettingsStore::Transaction t(*store);
            Purchase(*store);
            EXPECT_TRUE(t.Commit());
        }
        // The successful commit clears the problem that the failed one recorded.
        EXPECT_TRUE(store->SaveProblem().empty());
        // Closed before reopening, so the state read next comes from disk as after a restart.
        store.reset();
        EXPECT_EQ(State(*SettingsStore::Open(dir.path())), "0 1 -");
    }
    EXPECT_GE(failures, 2) << "a commit writes the log and syncs it: at least two places to fail";
}

TEST(StoreTransaction, AStoreThatCannotBeWrittenKeepsTheTransactionForThisRunAndSavesItLater) {
    TempDir dir;
    const std::filesystem::path wal = dir.path() / "settings.sqlite3-wal";
    // The unnamed store closes at the end of this statement, before the link takes the -wal name;
    // create_symlink throws if that name is in use.
    Seed(*SettingsStore::Open(dir.path()));
    // The link's target lies in a folder that does not exist, so the log file can be neither
    // opened nor created.
    std::filesystem::create_symlink("/nonexistent/x", wal);
    LogCapture log;
    auto store = SettingsStore::Open(dir.path());
    ASSERT_TRUE(store->ReadOnly());
    {
        SettingsStore::Transaction t(*store);
        Purchase(*store);
        EXPECT_FALSE(t.Commit()) << "not saved: the commit says so";
    }
    EXPECT_EQ(State(*store), "0 1 -") << "this run sees its purchase";
    std::filesystem::remove(wal);
    // An ordinary write once the link is gone also carries the kept purchase to disk: the reopened
    // store shows "0 1 -" although only "later" was set here.
    EXPECT_TRUE(store->SetInt("later", 1));
    store.reset();
    EXPECT_EQ(State(*SettingsStore::Open(dir.path())), "0 1 -");
}

TEST(StoreFault, ReadsItsSettingFromText) {
    struct Row {
        const char* text;
        bool ok;
    };
    // Accepted is "kill" or "fail" followed by one number from 1 up. A missing, zero or negative
    // number, another word or anything after the number is refused.
    for (const Row& row : {Row{"kill 3", true}, Row{"fail 1", true}, Row{"kill 0", false}, Row{"kill", false},
                           Row{"stop 3", false}, Row{"kill 3 4", false}, Row{"fail -2", false}}) {
        EXPECT_EQ(StoreFault::SetFromText(row.text), row.ok) << row.text;
        // An accepted row leaves a fault armed for the whole process, and "kill 3" would strike a
        // later store write.
        StoreFault::Set(StoreFault::Mode::None, 0);
    }
}

}  // namespace
}  // namespace lumeko
