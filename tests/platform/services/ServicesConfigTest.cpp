// services.json and remote-config.json: what a tester writes, and what a typo does.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/LocalRemoteConfig.h"
#include "platform/services/ServiceWorker.h"
#include "platform/services/ServicesConfig.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

// Feeds JSON text to the two parsers and checks the values or the exact complaint that come back.
// The parse functions return a result that is either usable or carries an error, while
// LoadServicesConfig and LocalRemoteConfig read a file, always leave the caller with something to
// use, and put the reason into a message or a list of warnings. Service settings are strict, so an
// unknown key refuses the file; remote values are loose, so entries of an unsuitable kind are left
// out.
TEST(ServicesConfigTest, EveryKeyIsRead) {
    ServicesConfigResult r = ParseServicesConfig(R"({
        "cloud": {"dependencies": "updateRequired", "checkSeconds": 0, "failToStart": true},
        "push": {"pollSeconds": 2, "tokenSeconds": 1},
        "ads": {"permissions": "refused", "load": "noFill", "loadSeconds": 1, "retrySeconds": 5, "show": "fail",
                "videoSeconds": 2.5, "rewardAmount": 0, "rewardName": ""},
        "games": {"signIn": "fail", "signInSeconds": 0, "reports": "fail", "reportSeconds": 0}
    })");
    // Stops the test here on failure, since the next line dereferences the config.
    ASSERT_TRUE(r) << r.error;
    const ServicesConfig& c = *r.config;
    EXPECT_EQ(c.cloud.dependencies, DependencyStatus::UpdateRequired);
    EXPECT_EQ(c.cloud.checkSeconds, 0);
    EXPECT_TRUE(c.cloud.failToStart);
    EXPECT_EQ(c.push.pollSeconds, 2);
    EXPECT_FALSE(c.ads.permissionsGranted);
    EXPECT_EQ(c.ads.load, ServicesConfig::Ads::Load::NoFill);
    EXPECT_TRUE(c.ads.showFails);
    EXPECT_EQ(c.ads.videoSeconds, 2.5);
    // A zero that was written counts as a value and is not replaced by the default of 10.
    EXPECT_EQ(c.ads.rewardAmount, 0);
    EXPECT_EQ(c.ads.rewardName, "");
    EXPECT_FALSE(c.games.signInSucceeds);
    EXPECT_FALSE(c.games.reportsSucceed);
}

// Pins the defaults that other tests lean on, such as the 5 s video and the reward of 10.
TEST(ServicesConfigTest, EmptyObjectGivesTheDefaults) {
    ServicesConfigResult r = ParseServicesConfig("{}");
    ASSERT_TRUE(r);
    EXPECT_EQ(r.config->cloud.dependencies, DependencyStatus::Available);
    EXPECT_TRUE(r.config->games.signInSucceeds);
    EXPECT_EQ(r.config->ads.videoSeconds, 5);
    EXPECT_EQ(r.config->ads.rewardAmount, 10);
}

// Values are not converted or guessed at: "5" is not a number of seconds, 1 is not true, and
// "nofill" differs from "noFill" by its case. Seconds must lie between 0 and 3600, so -1 is
// refused.
TEST(ServicesConfigTest, ABadFileIsRefusedWholeWithTheSectionAndKeyNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "services.json: not a JSON object"},
        {"[1, 2]", "services.json: not a JSON object"},
        {R"({"cloud": {"dependencies": "missing",})", "services.json: not a JSON object"},
        {R"({"clouds": {}})", "services.json: clouds: unknown section"},
        {R"({"ads": 3})", "services.json: ads: expected an object"},
        {R"({"ads": {"vidoeSeconds": 1}})", "services.json: ads.vidoeSeconds: unknown key"},
        {R"({"ads": {"videoSeconds": "5"}})", "services.json: ads.videoSeconds: expected seconds between 0 and 3600"},
        {R"({"ads": {"videoSeconds": -1}})", "services.json: ads.videoSeconds: expected seconds"},
        {R"({"ads": {"load": "nofill"}})", "services.json: ads.load: expected one of \"fill\", \"noFill\", \"error\""},
        {R"({"cloud": {"dependencies": "gone"}})", "services.json: cloud.dependencies: expected \"available\""},
        {R"({"cloud": {"failToStart": 1}})", "services.json: cloud.failToStart: expected true or false"},
        {R"({"games": {"signIn": true}})", "services.json: games.signIn: expected one of \"succeed\", \"fail\""},
    };
    for (const Case& c : cases) {
        ServicesConfigResult r = ParseServicesConfig(c.text);
        EXPECT_FALSE(r) << c.text;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the expected text. A case may thus give just the opening, as
        // "expected seconds" does for the -1 case.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.text << "\n  got: " << r.error;
    }
    // One bad key spoils the file: the good keys beside it do not take effect either.
    EXPECT_FALSE(ParseServicesConfig(R"({"games": {"signIn": "fail"}, "ads": {"show": "maybe"}})"));
}

// A missing file is normal and leaves the message empty. A file with a bad value also yields the
// defaults, but the message names the key and says that the defaults are used.
TEST(ServicesConfigTest, LoadFallsBackToTheDefaultsAndSaysWhy) {
    testing::TempDir dir;
    std::string message;
    ServicesConfig absent = LoadServicesConfig(dir.path() / "services.json", message);
    EXPECT_EQ(message, "");
    EXPECT_TRUE(absent.games.signInSucceeds);

    std::ofstream(dir.path() / "services.json") << R"({"games": {"signIn": "nope"}})";
    ServicesConfig bad = LoadServicesConfig(dir.path() / "services.json", message);
    EXPECT_TRUE(bad.games.signInSucceeds);
    EXPECT_NE(message.find("games.signIn"), std::string::npos) << message;
    EXPECT_NE(message.find("the defaults are used"), std::string::npos) << message;
}

// Strings, numbers and booleans are all kept as text, so 12 becomes "12" and true becomes "true".
// Objects and nulls inside the file are skipped without an error.
TEST(RemoteConfigTest, ParsesFlatValuesAndRefusesWhatIsNotAnObject) {
    RemoteConfigResult r = ParseRemoteConfig(
        R"({"promoEnable": true, "productId": "gems_50", "count": 12, "ratio": 0.5, "nested": {"a": 1}, "none": null})");
    ASSERT_TRUE(r) << r.error;
    const RemoteConfigValues& v = *r.values;
    EXPECT_EQ(v.at("promoEnable"), "true");
    EXPECT_EQ(v.at("productId"), "gems_50");
    EXPECT_EQ(v.at("count"), "12");
    EXPECT_EQ(v.at("ratio"), "0.5");
    // Uses count because at would throw for a key that is not there.
    EXPECT_EQ(v.count("nested"), 0u);
    EXPECT_EQ(v.count("none"), 0u);

    // Text that parses but is not an object gets a different message from text that does not
    // parse.
    EXPECT_EQ(ParseRemoteConfig("[true]").error, "remote-config.json: expected an object of keys to values");
    EXPECT_EQ(ParseRemoteConfig("{").error, "remote-config.json: not valid JSON");
}

TEST(RemoteConfigTest, KeysWithoutValueReadAsTheTypesDefault) {
    testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // config below reads it.
    std::ofstream(dir.path() / "remote-config.json")
        << R"({"promoEnable": "TRUE", "productName": "Starter pack", "one": 1, "two": 2})";
    std::vector<std::string> warnings;
    LocalRemoteConfig config(std::make_shared<ThreadWorker>(), dir.path() / "remote-config.json", warnings);
    EXPECT_TRUE(warnings.empty());
    // As a boolean, "TRUE" counts whatever its case, and so does 1; the number 2 reads as false,
    // as does a key that is absent.
    EXPECT_TRUE(config.GetBool("promoEnable"));
    EXPECT_EQ(config.GetString("productName"), "Starter pack");
    EXPECT_TRUE(config.GetBool("one"));
    EXPECT_FALSE(config.GetBool("two"));
    EXPECT_EQ(config.GetString("productId"), "");
    EXPECT_FALSE(config.GetBool("productId"));

    std::ofstream(dir.path() / "bad.json") << "not json";
    LocalRemoteConfig bad(std::make_shared<ThreadWorker>(), dir.path() / "bad.json", warnings);
    // The list was empty after the first config, so its single entry comes from the bad file. The
    // text says remote-config.json although the file is named bad.json, because the name in the
    // message is fixed.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "remote-config.json: not valid JSON; no remote values");
    EXPECT_EQ(bad.GetString("productName"), "");
}

}  // namespace
}  // namespace lumeko
