// A purchase is one save: another reader of the store's file sees the gems spent only together with what they
// bought, and a commit that fails leaves both as they were.
#include "core/SecurePrefs.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/store/StoreFault.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "progress/PaidOffer.h"
#include "services/AnalyticsEvents.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace lumeko::test {
namespace {

class PaidOfferTest : public GameFixture {
protected:
    PaidOfferTest() {
        SettingsStore::SetMain(SettingsStore::Open(dir.path()));
        other = SettingsStore::Open(dir.path());  // as the support tool or the next start would read the file
        SecurePrefs::SetString("GemNumbers", "10", kTestPass);
    }
    ~PaidOfferTest() override {
        other.reset();
        engine.reset();
        SettingsStore::SetMain(nullptr);
    }
    // What the other reader finds: the gems and whether chapter 2 is unlocked.
    std::string Outside() const {
        std::string gems;
        static_cast<void>(
            SecureCipher().TryDecrypt(other->GetString(SecurePrefs::GenerateMD5("GemNumbers")), kTestPass, gems));
        return gems + (other->HasKey(SecurePrefs::GenerateMD5("IsChapterUnlooked2")) ? " unlocked" : " locked");
    }
    static AnalyticsEvent Purchase(int gems) { return AnalyticsEvents::TryToUnlockChapter(2, PayBy::Gem, gems); }

    lumeko::testing::TempDir dir;
    std::unique_ptr<SettingsStore> other;
};

TEST_F(PaidOfferTest, TheGemsSpentAndWhatTheyBoughtReachOtherReadersTogether) {
    std::string duringTheAction;
    PaidOffer offer([&] {
        LevelChapterController::Instance().SetIsChapterUnlocked(2, true);
        duringTheAction = Outside();
    });
    EXPECT_TRUE(offer.PayWithGems(10, Purchase));
    EXPECT_EQ(duringTheAction, "10 locked") << "the spend reached the file before what it bought";
    EXPECT_EQ(Outside(), "0 unlocked");
}

TEST_F(PaidOfferTest, AFailedCommitKeepsTheGemsAndWhatTheyWouldHaveBought) {
    lumeko::testing::LogCapture log;
    PaidOffer offer([] {
        LevelChapterController::Instance().SetIsChapterUnlocked(2, true);
        StoreFault::Set(StoreFault::Mode::Fail, 1);  // the commit's first write to the log
    });
    offer.PayWithGems(10, Purchase);
    StoreFault::Set(StoreFault::Mode::None, 0);
    EXPECT_EQ(Outside(), "10 locked");
    EXPECT_EQ(GemController::Instance().GetGemNumbers(), 10);
    EXPECT_FALSE(store().SaveProblem().empty()) << "the store says that the purchase was not saved";
}

}  // namespace
}  // namespace lumeko::test
