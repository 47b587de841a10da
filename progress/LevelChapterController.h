// LevelChapterController: the catalogue of 10 chapters of 15 levels with the player's progress (unlocked and
// won levels, keys per level, unlocked chapters), built from the saved data once per run and written back at
// every change. It totals the collected keys (stars) and reports when a chapter's keys are all collected.
//
// Invariants after the build and after every operation: stars is the sum of receivedKeysNumber over all
// levels; each chapter's stars and availableStars are its levels' sums; level 1 is unlocked and level n > 1
// exactly when level n - 1 is won (across chapter borders too); chapter 1 is unlocked and chapter c >= 2 only
// when its saved flag is "1" (winning never unlocks a chapter).
// Operations that need the catalogue build it first when it has not been built yet. Main thread only.
#pragma once

#include <vector>

#include "core/Level.h"
#include "core/Singleton.h"
#include "platform/engine/Event.h"

namespace lumeko {

class LevelChapterController : public Singleton<LevelChapterController> {
public:
    LevelChapterController() : chaptersLevelsNumbers_(15) {}

    Event<int> starsChanged;             // the new total of stars
    Event<int> allChapterStarsIsGotten;  // a chapter number

    /// The most keys a level's saved counts may hold. No scene comes near it; an edited or damaged count
    /// beyond it (or below 0) reads as the nearest bound, so that no forged best pays a win in millions of
    /// gems and the totals of 150 levels never overflow.
    static constexpr int kMostKeysInALevel = 1000;

    int chaptersLevelsNumbers() const { return chaptersLevelsNumbers_; }
    int stars() const { return stars_; }
    int LastOpenedLevelNumber() const { return lastOpenedLevelNumber_; }

    /// The catalogue, built on the first call.
    const std::vector<ChapterRef>& GetChaptersArray();
    /// An independent copy, or none for none.
    LevelRef CloneLevel(const LevelRef& level) const;
    /// Merges a level's new state into the catalogue and the saved data; returns the catalogue's record
    /// (none when the level's chapter and index name no record).
    LevelRef UpdateLevelData(const LevelRef& level);
    ChapterRef UpdateChapterData(const ChapterRef& chapter);
    ChapterRef UpdateChapterData(int chapterNumber, bool isUnlocked);
    /// The level after (chapter, index), across chapter borders; none after the last level.
    LevelRef GetNextLevel(int chapterNumber, int indexInChapterLevels);

    // The saved data, read and written directly.
    bool IsUserWinLevel(int levelNumber) const;
    bool IsChapterUnlocked(int chapterNumber) const;
    int LevelReceivedKeysNumber(int levelNumber) const;
    bool SetIsUserWinLevel(int levelNumber, bool isUserWinLevel);
    bool SetIsChapterUnlocked(int chapterNumber, bool isChapterUnlocked);
    bool SetLevelKeysNumber(int levelNumber, int levelKeysNumber);
    bool SetLevelReceivedKeysNumber(int levelNumber, int levelReceivedKeysNumbers);
    bool LevelCanPlay(int levelNumber) const;

private:
    std::vector<ChapterRef> PopulateChapters(int maxChapter, int commingSoonIndex);
    std::vector<LevelRef> PopulateLevels(int chapterNumber, int levelOffset, int maxLevel);
    void CallIfChapterStarsGotten(const Chapter& c);
    void UnlockNextLevel(int chapterNumber, int indexInChapterLevels);
    void MaybeChangeLastOpenedLevelNumber(int levelNumber);
    int LevelKeysNumber(int levelNumber) const;
    Chapter* ChapterAt(int chapterNumber);

    std::vector<ChapterRef> _chapterArray;
    int chapterStars = 0;
    int availableChapterStars = 0;
    int chaptersLevelsNumbers_;
    int stars_ = 0;
    int lastOpenedLevelNumber_ = 0;
};

}  // namespace lumeko
