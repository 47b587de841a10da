// Share, rate, other games and the version label of the home scene.
#include "platform/application/Application.h"
#include "platform/ui/Button.h"
#include "tests/ui/MenuFixture.h"
#include "ui/ShareAndRate.h"

namespace lumeko::test {
namespace {

class ShareTest : public MenuFixture {
protected:
    // The test framework builds a new fixture for each test, so the home scene is loaded afresh
    // for each one.
    ShareTest() { LoadHome(); }
};

// The shared text joins the invitation and the page address with a line break, while the analytics
// event carries the invitation alone and is logged exactly once.
TEST_F(ShareTest, SharingSendsTheInvitationAndTheStorePageOnTwoLines) {
    Get<Button>("Canvas/Footer/Share").Press();
    ASSERT_TRUE(Application::lastShare());
    EXPECT_EQ(Application::lastShare()->title, "Challenge your mind");
    EXPECT_EQ(Application::lastShare()->text,
              "Install Lumeko and challenge your mind.\n" + *BuildSettings::Main().Get("storePageUrl"));
    auto events = Events();
    EXPECT_EQ(
        std::count(events.begin(), events.end(), "af_share af_description=Install Lumeko and challenge your mind."), 1);
}

TEST_F(ShareTest, RateAndOtherGamesLogThenOpenTheirStorePages) {
    // The list may already hold entries, so positions count from its present size: Rate adds the
    // entry at `opened` and OtherGames the one after it.
    size_t opened = Application::openedUrls().size();
    Get<Button>("Canvas/Footer/Rate").Press();
    Get<Button>("Canvas/Footer/OtherGames").Press();
    const auto& urls = Application::openedUrls();
    ASSERT_EQ(urls.size(), opened + 2);
    EXPECT_EQ(urls[opened], *BuildSettings::Main().Get("storePageUrl"));
    EXPECT_EQ(urls[opened + 1], *BuildSettings::Main().Get("developerPageUrl"));
    EXPECT_TRUE(Application::IsOpenableUrl(urls[opened]) && Application::IsOpenableUrl(urls[opened + 1]));
    auto events = Events();
    EXPECT_TRUE(Has(events, "af_rate"));
    EXPECT_TRUE(Has(events, "openOtherGames"));
}

TEST_F(ShareTest, TheVersionLabelShowsTheBuildsVersion) {
    // The label is read only after some frames have run, to give the scene time to fill it in.
    Frames();
    EXPECT_EQ(TextAt("Canvas/Footer/Version"), Application::version());
    // Without this, an empty label would match an empty version and the test would pass.
    EXPECT_FALSE(Application::version().empty());
}

}  // namespace
}  // namespace lumeko::test
