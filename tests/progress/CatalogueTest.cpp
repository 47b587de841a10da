/*
 * Exercises the catalogue of chapters and levels as play would and checks both its state in memory
 * and what reaches the settings store. Tests change progress by handing an altered copy of a level
 * to UpdateLevelData, then read the outcome from the catalogue, from watched events or from the
 * secure entries. Restart replaces the engine while the main store stays, which separates what is
 * rebuilt from saved data from what lived only in memory. The catalogue is built by the first call
 * that needs it, and that build can raise events, so whether a log is attached before or after it
 * decides what the log holds.
 */
#include "progress/LevelChapterController.h"

#include "core/SecurePrefs.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureCipher.h"
#include "tests/support/GameFixture.h"

namespace lumeko::test {
namespace {

using Lines = std::vector<std::string>;

class CatalogueTest : public GameFixture {
protected:
    LevelChapterController& cat() { return LevelChapterController::Instance(); }
    // Level numbers start at 1 and run on across chapters of 15: level 16 gives chapter slot 15 /
    // 15 = 1 and level slot 15 % 15 = 0. The slots are not checked here, so pass only 1 to 150.
    LevelRef At(int levelNumber) {
        const auto& chapters = cat().GetChaptersArray();
        return chapters[static_cast<size_t>((levelNumber - 1) / 15)]
            ->levelsArray[static_cast<size_t>((levelNumber - 1) % 15)];
    }
    std::string Secure(const std::string& key) { return SecurePrefs::GetString(key, kTestPass); }
    // Returns the entry as stored, still encrypted, where Secure decrypts it.
    std::string Raw(const std::string& key) { return store().GetString(SecurePrefs::GenerateMD5(key)); }
    /// A new run over the same saved data.
    void Restart() {
        // The old engine must be gone before the next is constructed; assigning alone would have
        // both alive for a moment.
        engine.reset();
        engine = std::make_unique<Engine>();
    }
    /// What the results screen sends back for a win with `keys` keys.
    void Win(int levelNumber, int keys) {
        // The copy carries the level's present fields, and the maximum below keeps the best
        // result: after a win with 3 keys, a win with 1 still sends 3.
        LevelRef copy = cat().CloneLevel(At(levelNumber));
        copy->isUserWin = true;
        copy->receivedKeysNumber = std::max(copy->receivedKeysNumber, keys);
        cat().UpdateLevelData(copy);
    }
    // Records how many keys the level holds, without a win; the keys received go back as they
    // were.
    void Start(int levelNumber, int keysInScene) {
        LevelRef copy = cat().CloneLevel(At(levelNumber));
        copy->keysNumber = keysInScene;
        cat().UpdateLevelData(copy);
    }
};

TEST_F(CatalogueTest, FreshInstallBuild) {
    EventLog log;
    // Watched before the build, because the single "stars 0" line expected below comes from the
    // build itself.
    log.Watch(cat().starsChanged, "stars");
    log.Watch(cat().allChapterStarsIsGotten, "chapterDone");
    const std::uint64_t derivationsBefore = Pbkdf2Derivations();
    const auto& chapters = cat().GetChaptersArray();
    EXPECT_EQ(Pbkdf2Derivations(), derivationsBefore) << "a fresh install has no secure entry to decrypt";
    ASSERT_EQ(chapters.size(), 10u);
    for (const auto& c : chapters) {
        EXPECT_EQ(c->isUnlocked, c->chapterNumber == 1);
        EXPECT_EQ(c->isComingSoon, c->chapterNumber >= 4);
        EXPECT_EQ(c->chapterName, "Chapter " + std::to_string(c->chapterNumber));
        ASSERT_EQ(c->levelsArray.size(), 15u);
        for (const auto& l : c->levelsArray) {
            EXPECT_EQ(l->isUnlocked, l->levelNumber == 1);
            // For example, chapter 2 at index 0 gives 15 * 1 + 0 + 1 = 16.
            EXPECT_EQ(l->levelNumber, 15 * (c->chapterNumber - 1) + l->indexInChapterLevels + 1);
            EXPECT_EQ(l->LevelName, "Level " + std::to_string(l->levelNumber));
            EXPECT_EQ(l->keysNumber + l->receivedKeysNumber, 0);
        }
    }
    EXPECT_EQ(cat().stars(), 0);
    EXPECT_EQ(cat().LastOpenedLevelNumber(), 1);
    EXPECT_EQ(log.lines, (Lines{"stars 0"}));
    EXPECT_EQ(&cat().GetChaptersArray(), &chapters) << "built once per run";
    EXPECT_TRUE(store().Entries().empty()) << "a fresh build writes nothing";
}

TEST_F(CatalogueTest, StartThenWinsOfALevel) {
    EventLog log;
    cat().GetChaptersArray();
    log.Watch(cat().starsChanged, "stars");
    // Keys that are merely available raise no stars event; they count only in the chapter's
    // availableStars.
    Start(5, 3);
    EXPECT_EQ(cat().GetChaptersArray()[0]->availableStars, 3);
    EXPECT_EQ(Secure("LevelKeysNumber5"), "3");
    EXPECT_TRUE(log.lines.empty());

    Win(5, 2);
    EXPECT_EQ(Secure("IsUserWinLevel5"), "1");
    EXPECT_EQ(Secure("LevelReceivedKeysNumber5"), "2");
    EXPECT_TRUE(At(6)->isUnlocked);
    EXPECT_EQ(cat().LastOpenedLevelNumber(), 6);
    // A better second win replaces the first result, so the total goes from 2 to 3 and not to 5.
    Win(5, 3);
    EXPECT_EQ(log.lines, (Lines{"stars 2", "stars 3"}));
    EXPECT_EQ(cat().GetChaptersArray()[0]->stars, 3);
}

TEST_F(CatalogueTest, SkipUnlocksTheNextLevelWithoutStars) {
    EventLog log;
    cat().GetChaptersArray();
    log.Watch(cat().starsChanged, "stars");
    // A skip is a win whose received keys stay at 0, so the star total does not move and no event
    // is due.
    LevelRef copy = cat().CloneLevel(At(1));
    copy->isUserWin = true;
    cat().UpdateLevelData(copy);
    EXPECT_TRUE(At(2)->isUnlocked);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(cat().stars(), 0);
}

TEST_F(CatalogueTest, ChapterBorderUnlocksTheLevelNotTheChapterAcrossRestarts) {
    cat().GetChaptersArray();
    // Level 15 ends chapter 1, so the next level lies in chapter 2. The level's flag and its
    // chapter's flag are separate: only the first changes, and the rebuild after the restart must
    // reach the same state.
    Win(15, 0);
    EXPECT_TRUE(At(16)->isUnlocked);
    EXPECT_FALSE(cat().GetChaptersArray()[1]->isUnlocked);
    EXPECT_EQ(cat().LastOpenedLevelNumber(), 16);
    Restart();
    EXPECT_TRUE(At(16)->isUnlocked);
    EXPECT_FALSE(At(17)->isUnlocked);
    EXPECT_FALSE(cat().GetChaptersArray()[1]->isUnlocked);
    EXPECT_EQ(cat().LastOpenedLevelNumber(), 16);
}

TEST_F(CatalogueTest, WinningLevel150UnlocksNothingAndOpensPastTheEnd) {
    cat().GetChaptersArray();
    // One win of the last level is enough to move the number to 151, although no such level
    // exists. Code that uses LastOpenedLevelNumber to find a level has to allow for that.
    Win(150, 0);
    EXPECT_EQ(cat().GetNextLevel(10, 14), nullptr);
    EXPECT_EQ(cat().LastOpenedLevelNumber(), 151);
}

TEST_F(CatalogueTest, AllChapterStarsRaisedWhenTheLastKeyIsRecordedAndAtEveryBuild) {
    cat().GetChaptersArray();
    EventLog log;
    log.Watch(cat().allChapterStarsIsGotten, "chapterDone");
    // Levels 16 to 30 are chapter 2. All are started before any is won, so 15 keys are available
    // from the outset and the wins up to level 29 make only 14 of 15.
    for (int n = 16; n <= 30; ++n) Start(n, 1);
    for (int n = 16; n <= 29; ++n) Win(n, 1);
    EXPECT_TRUE(log.lines.empty());
    Win(30, 1);
    EXPECT_EQ(log.lines, (Lines{"chapterDone 2"}));
    Restart();
    EventLog again;
    again.Watch(cat().allChapterStarsIsGotten, "chapterDone");
    cat().GetChaptersArray();
    EXPECT_EQ(again.lines, (Lines{"chapterDone 2"}));
}

TEST_F(CatalogueTest, AllChapterStarsNeedTheLastLevelUnlocked) {
    // Saved data in which chapter 1 holds one key per level, all collected but level 3's, and only the win
    // of level 14 varies: "0", or text that is not "1" (an altered entry), keeps level 15 locked however
    // well the stars add up once level 3's key is recorded, and at the next start.
    const struct {
        const char* winOf14;
        bool raised;
    } cases[] = {{"1", true}, {"0", false}, {"yes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("IsUserWinLevel14 = ") + c.winOf14);
        // The empty store goes in before the restart, so that the new engine never works on the
        // previous case's data.
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        Restart();
        for (int n = 1; n <= 15; ++n) {
            const std::string level = std::to_string(n);
            SecurePrefs::SetString("LevelKeysNumber" + level, "1", kTestPass);
            SecurePrefs::SetString("LevelReceivedKeysNumber" + level, n == 3 ? "0" : "1", kTestPass);
            SecurePrefs::SetString("IsUserWinLevel" + level, n == 14 ? c.winOf14 : "1", kTestPass);
        }
        EventLog log;
        log.Watch(cat().allChapterStarsIsGotten, "chapterDone");
        EXPECT_EQ(At(15)->isUnlocked, c.raised);
        Win(3, 1);
        // The stars add up in all three cases, so only the lock on level 15 can separate their
        // results.
        EXPECT_EQ(cat().GetChaptersArray()[0]->stars, cat().GetChaptersArray()[0]->availableStars);
        EXPECT_EQ(log.lines, c.raised ? Lines{"chapterDone 1"} : Lines{});

        Restart();
        EventLog again;
        again.Watch(cat().allChapterStarsIsGotten, "chapterDone");
        cat().GetChaptersArray();
        EXPECT_EQ(again.lines, c.raised ? Lines{"chapterDone 1"} : Lines{}) << "the next start";
    }
}

TEST_F(CatalogueTest, ChapterWithoutKeysInItsLastLevelNeverCompletes) {
    cat().GetChaptersArray();
    EventLog log;
    log.Watch(cat().allChapterStarsIsGotten, "chapterDone");
    // Each win follows its own start, so the stars equal the available ones after every step, from
    // 1 of 1 to 14 of 14. None of these may count as a finished chapter.
    for (int n = 1; n <= 14; ++n) {
        Start(n, 1);
        Win(n, 1);
    }
    Win(15, 0);  // level 15 was never started: it holds no keys
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CatalogueTest, NextLevelTable) {
    // Chapters count from 1 and indexes from 0: chapter 3, index 14 is level 45, so 46 follows.
    // Level 150 has no successor, and chapters 0 and 11 do not exist.
    struct Case {
        int chapter, index, expected;  // 0: none
    } cases[] = {{1, 0, 2}, {1, 14, 16}, {3, 14, 46}, {10, 14, 0}, {10, 13, 150}, {0, 0, 0}, {11, 0, 0}};
    for (const auto& c : cases) {
        LevelRef next = cat().GetNextLevel(c.chapter, c.index);
        EXPECT_EQ(next ? next->levelNumber : 0, c.expected) << "chapter " << c.chapter << " index " << c.index;
    }
}

TEST_F(CatalogueTest, ChapterUnlockWritesOnlyOnChange) {
    cat().GetChaptersArray();
    cat().UpdateChapterData(2, true);
    // The encrypted text is compared, since the decrypted value would be "1" after a second write
    // too.
    std::string first = Raw("IsChapterUnlooked2");
    cat().UpdateChapterData(2, true);
    EXPECT_EQ(Raw("IsChapterUnlooked2"), first);
    EXPECT_EQ(Secure("IsChapterUnlooked2"), "1");
    // Chapter 1 is unlocked from the start, so this changes nothing and must leave no entry.
    cat().UpdateChapterData(1, true);
    EXPECT_FALSE(store().HasKey(SecurePrefs::GenerateMD5("IsChapterUnlooked1")));
}

TEST_F(CatalogueTest, SavedDataReadersAndWritersGuardTheirRanges) {
    // Level 0 reads as won, in keeping with level 1 being playable when nothing is saved.
    EXPECT_TRUE(cat().IsUserWinLevel(0));
    EXPECT_TRUE(cat().IsChapterUnlocked(1));
    EXPECT_EQ(cat().LevelReceivedKeysNumber(0), 0);
    EXPECT_FALSE(cat().SetIsUserWinLevel(0, true));
    EXPECT_FALSE(cat().SetLevelKeysNumber(-3, 1));
    EXPECT_FALSE(cat().SetLevelReceivedKeysNumber(0, 1));
    EXPECT_TRUE(store().Entries().empty());
    EXPECT_TRUE(cat().LevelCanPlay(1));
    EXPECT_FALSE(cat().LevelCanPlay(2));
}

TEST_F(CatalogueTest, TamperedOrForeignEntriesReadAsZeroOrFalse) {
    // Written directly under the hashed name, past SecurePrefs, so the text is stored without
    // being encrypted.
    store().SetString(SecurePrefs::GenerateMD5("IsUserWinLevel1"), "AAAAAAAAAAAAAAAAAAAAAA==");
    // A fixed IV that the game's pass phrase refuses (a random one passes the padding check one time in 250).
    const std::string foreign = SecureCipher().EncryptWithIv("3", "anotherpassphraseentirely", "fixed iv");
    std::string plain;
    ASSERT_FALSE(SecureCipher().TryDecrypt(foreign, kTestPass, plain));
    store().SetString(SecurePrefs::GenerateMD5("LevelReceivedKeysNumber2"), foreign);
    EXPECT_FALSE(cat().IsUserWinLevel(1));
    EXPECT_EQ(cat().LevelReceivedKeysNumber(2), 0);
    // Level 2 depends on the win of level 1, whose unreadable entry counts as no win.
    EXPECT_FALSE(At(2)->isUnlocked);
}

TEST_F(CatalogueTest, CallsBeforeTheFirstBuildBuildItFirst) {
    LevelRef next = cat().GetNextLevel(1, 0);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->levelNumber, 2);
    auto stranger = std::make_shared<Level>();
    // No chapter 42 exists, so the update finds no level to change and returns null.
    stranger->chapterNumber = 42;
    EXPECT_EQ(cat().UpdateLevelData(stranger), nullptr);
}

}  // namespace
}  // namespace lumeko::test
