// Build settings: the file, its environment overrides, and errors that name the problem but never a value.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/config/BuildSettings.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

// Sets an environment variable for the life of one test.
class ScopedEnv {
public:
    // Replaces a value that is already set. The destructor removes the variable and does not
    // restore the old value, so use names the process does not otherwise need.
    ScopedEnv(std::string name, const char* value) : name_(std::move(name)) { setenv(name_.c_str(), value, 1); }
    ~ScopedEnv() { unsetenv(name_.c_str()); }

private:
    std::string name_;
};

// The stream is a temporary that closes at the end of its statement, so the text is on file before
// a test loads it.
std::filesystem::path WriteSettings(const testing::TempDir& dir, const std::string& text) {
    const std::filesystem::path file = dir.path() / "settings.json";
    std::ofstream(file) << text;
    return file;
}

// Checks only the length and the alphabet, which keeps the value itself out of the test and its
// failure messages. Load applies environment overrides here as well, so a variable set for this
// key would be what is checked.
TEST(BuildSettings, ShippedFileGivesThePassPhrase) {
    BuildSettings::LoadResult loaded = BuildSettings::Load(LUMEKO_CONFIG_DIR "/settings.json");
    ASSERT_TRUE(loaded) << loaded.error;
    const std::optional<std::string> pass = loaded.settings->Get("securePrefsPass");
    ASSERT_TRUE(pass.has_value());
    // The shipped value's shape: existing saved data depend on the value, so it must not drift.
    EXPECT_EQ(pass->size(), 22u);
    EXPECT_EQ(pass->find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
}

// A variable's name is the prefix LUMEKO_SETTING_ followed by the key. A variable set to nothing
// still counts as a value: "blank" gives an empty text, while a key found nowhere gives nullopt.
TEST(BuildSettings, EnvironmentOverridesAndAddsValues) {
    testing::TempDir dir;
    const auto file = WriteSettings(dir, R"({"securePrefsPass": "fromfile", "other": "kept"})");
    ScopedEnv pass("LUMEKO_SETTING_securePrefsPass", "fromenv");
    ScopedEnv extra("LUMEKO_SETTING_adsAppKey", "envonly");
    ScopedEnv wrongCase("LUMEKO_SETTING_OTHER", "not this");  // keys are matched as written
    ScopedEnv empty("LUMEKO_SETTING_blank", "");

    BuildSettings::LoadResult loaded = BuildSettings::Load(file);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.settings->Get("securePrefsPass"), "fromenv");
    EXPECT_EQ(loaded.settings->Get("adsAppKey"), "envonly");
    EXPECT_EQ(loaded.settings->Get("other"), "kept");
    EXPECT_EQ(loaded.settings->Get("blank"), "");
    EXPECT_EQ(loaded.settings->Get("missing"), std::nullopt);
}

// Each text holds "topsecret" so that a leak can be searched for. Broken JSON is the likeliest
// place for one, as a parser's own message often quotes what it last read. Naming a key such as
// "count" is allowed.
TEST(BuildSettings, BadFilesAreReportedWithFileAndProblemButNoValue) {
    const struct {
        const char* what;
        std::string text;
        const char* problem;
    } cases[] = {
        {"unterminated text", R"({"securePrefsPass": "topsecretvalue)", "not valid JSON"},
        {"trailing comma", R"({"securePrefsPass": "topsecretvalue",})", "not valid JSON"},
        {"array", R"(["topsecretvalue"])", "must be a JSON object"},
        {"number value", R"({"securePrefsPass": "topsecretvalue", "count": 3})", "\"count\" must be a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        const auto file = WriteSettings(dir, c.text);
        const BuildSettings::LoadResult loaded = BuildSettings::Load(file);
        ASSERT_FALSE(loaded);
        EXPECT_NE(loaded.error.find(file.string()), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find(c.problem), std::string::npos) << loaded.error;
        EXPECT_EQ(loaded.error.find("topsecret"), std::string::npos) << loaded.error;
    }
    const BuildSettings::LoadResult missing = BuildSettings::Load("/nonexistent/settings.json");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error.find("/nonexistent/settings.json"), std::string::npos);
}

// EXPECT_DEATH runs the call in a child process and matches its error output, so this process
// lives on to test the working case. Settings are cleared first because another test may have set
// them, and again at the end so that none carry over.
TEST(BuildSettingsDeathTest, MainWithoutSettingsSaysHowToFixIt) {
    BuildSettings::SetMain(nullptr);
    EXPECT_DEATH(BuildSettings::Main(), "BuildSettings::SetMain");
    BuildSettings::SetMain(BuildSettings::FromValues({{"k", "v"}}));
    EXPECT_EQ(BuildSettings::Main().Get("k"), "v");
    BuildSettings::SetMain(nullptr);
}

}  // namespace
}  // namespace lumeko
