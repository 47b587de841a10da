// Secure entries as the game sees them through SettingsStore::Main().
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/SecurePrefs.h"
#include "platform/crypto/SecureCipher.h"
#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"

namespace lumeko {
namespace {

constexpr const char* kPass = "securetestpassphrasexy";

class SecurePrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        Log::SetEcho(false);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Log::SetEcho(true);
        SettingsStore::SetMain(nullptr);
    }
    SettingsStore& store() { return SettingsStore::Main(); }
    /// Stores `value` under `key` sealed with another pass phrase. A wrong pass phrase passes the format's
    /// padding check for about one IV in 250 and then reads as stray bytes, so a random IV would make a
    /// test of the "" answer fail now and then: this IV is one the check refuses.
    void SetUnderAnotherPass(const std::string& key, std::string_view value) {
        const std::string sealed = SecureCipher().EncryptWithIv(value, "another pass phrase", "fixed iv");
        std::string plain;
        ASSERT_FALSE(SecureCipher().TryDecrypt(sealed, kPass, plain)) << "pick another IV";
        store().SetString(SecurePrefs::GenerateMD5(key), sealed);
    }
};

TEST_F(SecurePrefsTest, StoresUnderTheMd5NameAndReadsBack) {
    SecurePrefs::SetString("GemNumbers", "250", kPass);
    const std::string name = SecurePrefs::GenerateMD5("GemNumbers");
    ASSERT_EQ(store().Entries().size(), 1u);
    EXPECT_EQ(store().Entries()[0].key, name);  // the logical key itself is stored nowhere
    EXPECT_NE(store().GetString(name), "250");
    std::string plain;
    EXPECT_TRUE(SecureCipher().TryDecrypt(store().GetString(name), kPass, plain));
    EXPECT_EQ(plain, "250");
    EXPECT_EQ(SecurePrefs::GetString("GemNumbers", "0", kPass), "250");
    EXPECT_EQ(SecurePrefs::GetString("GemNumbers", kPass), "250");
}

TEST_F(SecurePrefsTest, EntryNamesAre32UppercaseHexDigitsForAnyKey) {
    for (const std::string& key : {std::string(), std::string("a"), std::string("HintSpotUnlocked123"),
                                   std::string("clé ★"), std::string(1000, 'k')}) {
        const std::string name = SecurePrefs::GenerateMD5(key);
        EXPECT_EQ(name.size(), 32u);
        EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
    }
}

TEST_F(SecurePrefsTest, AbsentUnreadableAndWrongPassPhrase) {
    EXPECT_EQ(SecurePrefs::GetString("placedItems", "0", kPass), "0");
    EXPECT_EQ(SecurePrefs::GetString("placedItems", kPass), "");

    // An unreadable entry gives "", not the default: the reader takes it as 0 or false.
    store().SetString(SecurePrefs::GenerateMD5("placedItems"), "edited by hand");
    EXPECT_EQ(SecurePrefs::GetString("placedItems", "0", kPass), "");
    EXPECT_EQ(SecurePrefs::GetString("placedItems", kPass), "");

    SetUnderAnotherPass("IsUserWinLevel5", "1");
    EXPECT_EQ(SecurePrefs::GetString("IsUserWinLevel5", "0", kPass), "");
    // An int entry under the name is not a secure entry either.
    store().SetInt(SecurePrefs::GenerateMD5("LevelKeysNumber5"), 3);
    EXPECT_EQ(SecurePrefs::GetString("LevelKeysNumber5", "0", kPass), "");
    EXPECT_FALSE(Log::Captured().empty());
}

TEST_F(SecurePrefsTest, RewritingTheSameValueChangesTheStoredText) {
    const std::string name = SecurePrefs::GenerateMD5("GemNumbers");
    SecurePrefs::SetString("GemNumbers", "10", kPass);
    const std::string first = store().GetString(name);
    SecurePrefs::SetString("GemNumbers", "10", kPass);
    const std::string second = store().GetString(name);
    EXPECT_NE(first, second);
    std::string a, b;
    EXPECT_TRUE(SecureCipher().TryDecrypt(first, kPass, a));
    EXPECT_TRUE(SecureCipher().TryDecrypt(second, kPass, b));
    EXPECT_EQ(a, "10");
    EXPECT_EQ(b, "10");
}

TEST_F(SecurePrefsTest, EmptyPassPhraseIsAnArgumentErrorAndWritesNothing) {
    EXPECT_THROW(SecurePrefs::SetString("GemNumbers", "1", ""), std::invalid_argument);
    EXPECT_TRUE(store().Entries().empty());
    SecurePrefs::SetString("GemNumbers", "", kPass);  // an empty value is a value
    EXPECT_EQ(SecurePrefs::GetString("GemNumbers", "dflt", kPass), "");
}

TEST_F(SecurePrefsTest, ABatchReadGivesWhatOneReadAtATimeGives) {
    // Enough entries for the helper threads, with every kind of trouble among them, in a mixed order.
    std::vector<std::string> keys;
    for (int i = 0; i < 300; ++i) {
        const std::string key = "entry" + std::to_string(i);
        keys.push_back(key);
        switch (i % 6) {
            case 0:
                break;  // absent: the default
            case 1:
                SecurePrefs::SetString(key, std::to_string(i), kPass);
                break;
            case 2:
                SecurePrefs::SetString(key, "clé ★" + std::to_string(i), kPass);
                break;
            case 3:
                SetUnderAnotherPass(key, "7");
                break;  // reads as ""
            case 4:
                store().SetString(SecurePrefs::GenerateMD5(key), "not base64 !");
                break;
            case 5:
                store().SetInt(SecurePrefs::GenerateMD5(key), 12);
                break;  // not a text at all
        }
    }
    Log::StartCapture();
    std::vector<std::string> one;
    for (const std::string& key : keys) one.push_back(SecurePrefs::GetString(key, "0", kPass));
    const std::vector<std::string> oneLog = Log::Captured();
    Log::StartCapture();
    const std::vector<std::string> batch = SecurePrefs::GetStrings(keys, "0", kPass);
    EXPECT_EQ(batch, one);
    EXPECT_EQ(Log::Captured(), oneLog) << "the same lines, in the same order";
    EXPECT_EQ(batch[0], "0");
    EXPECT_EQ(batch[1], "1");
    EXPECT_EQ(batch[3], "");
    EXPECT_TRUE(SecurePrefs::GetStrings({}, "0", kPass).empty());
}

}  // namespace
}  // namespace lumeko
