/*
 * Tests of the gem wallet, whose balance is an encrypted entry while the running total of gems
 * earned is a plain integer in the store. A table of spends and credits checks the result, the
 * balance afterwards and the exact order of events. A separate probe reads the store from inside
 * the handlers, because that order is something handlers depend on.
 */
#include "progress/GemController.h"

#include "core/SecurePrefs.h"
#include "tests/support/GameFixture.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

class GemControllerTest : public GameFixture {
protected:
    GemController& gems() { return GemController::Instance(); }
    // Writes the saved entry directly, past the controller, so no event is raised and the running
    // total stays as it was.
    void SetBalance(int n) { SecurePrefs::SetString("GemNumbers", std::to_string(n), kTestPass); }
    void WatchAll(EventLog& log) {
        log.Watch(gems().GemNumbersChanged, "changed");
        log.Watch(gems().GemsUsed, "used");
        log.Watch(gems().GemsEarned, "earned");
        log.Watch(gems().CumulativeNumberOfGemsIsChanged, "cumulative");
    }
};

TEST_F(GemControllerTest, FreshInstallHasNoGemsAndReadingWritesNothing) {
    EXPECT_EQ(gems().GetGemNumbers(), 0);
    EXPECT_TRUE(store().Entries().empty());
}

struct WalletCase {
    const char* name;
    int balance;
    bool spend;  // else earn
    int amount;
    bool ok;
    int after;
    Lines events;
};

// GoogleTest finds this by argument type and prints the row's name on a failure instead of its
// bytes.
void PrintTo(const WalletCase& c, std::ostream* os) { *os << c.name; }

class WalletTable : public GemControllerTest, public ::testing::WithParamInterface<WalletCase> {};

TEST_P(WalletTable, SpendsAndCreditsInTheDocumentedOrder) {
    const WalletCase& c = GetParam();
    SetBalance(c.balance);
    EventLog log;
    WatchAll(log);
    bool ok = c.spend ? gems().UseGems(c.amount) : gems().EarnGems(c.amount);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(gems().GetGemNumbers(), c.after);
    EXPECT_EQ(log.lines, c.events);
}

// An amount of 0 succeeds and still raises its events, with the cumulative total at 0 for a
// credit. A negative amount or too large a spend returns false, raises none and leaves the balance
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletTable,
    ::testing::Values(WalletCase{"earn5", 0, false, 5, true, 5, {"changed 5", "cumulative 5", "earned 5"}},
                      WalletCase{"spendTooMuch", 9, true, 10, false, 9, {}},
                      WalletCase{"spend10of12", 12, true, 10, true, 2, {"changed 2", "used 2"}},
                      WalletCase{"spendZero", 4, true, 0, true, 4, {"changed 4", "used 4"}},
                      WalletCase{"earnZero", 4, false, 0, true, 4, {"changed 4", "cumulative 0", "earned 4"}},
                      WalletCase{"earnNegative", 4, false, -1, false, 4, {}},
                      WalletCase{"spendNegative", 4, true, -1, false, 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GemControllerTest, CumulativeTotalIsStoredAfterItsEventAndBalanceBefore) {
    struct Probe : Object {
        Lines seen;
        void Cumulative(Object*, int) {
            seen.push_back("cumulative stored " +
                           std::to_string(SettingsStore::Main().GetInt("CumulativeNumberOfGems")));
        }
        void Earned(Object*, int) {
            seen.push_back("balance " + std::to_string(GemController::Instance().GetGemNumbers()));
        }
    } probe;
    store().SetInt("CumulativeNumberOfGems", 7);
    gems().CumulativeNumberOfGemsIsChanged.Add(&probe, &Probe::Cumulative);
    gems().GemsEarned.Add(&probe, &Probe::Earned);
    // The total goes from 7 to 10, but its handler still reads 7, because the write follows the
    // event. By the time of GemsEarned the new balance, 3, can already be read.
    gems().EarnGems(3);
    EXPECT_EQ(probe.seen, (Lines{"cumulative stored 7", "balance 3"}));
    EXPECT_EQ(store().GetInt("CumulativeNumberOfGems"), 10);
}

TEST_F(GemControllerTest, UnreadableBalanceCountsAsZeroAndTheNextWriteReplacesIt) {
    store().SetString(SecurePrefs::GenerateMD5("GemNumbers"), "garbage!");
    EXPECT_EQ(gems().GetGemNumbers(), 0);
    EXPECT_TRUE(gems().EarnGems(2));
    EXPECT_EQ(gems().GetGemNumbers(), 2);
}

TEST_F(GemControllerTest, CreditNeverWrapsTheBalance) {
    // 2147483000 + 1000 would pass the largest 32-bit int by 353. The balance stops at that limit
    // and the credit still counts as a success.
    SetBalance(2147483000);
    EXPECT_TRUE(gems().EarnGems(1000));
    EXPECT_EQ(gems().GetGemNumbers(), 2147483647);
}

}  // namespace
}  // namespace lumeko::test
