// The catalogue's records: one playable level, and one chapter of 15 levels.
//
// Plain values, freely copied. The catalogue owns one record per level and chapter for the whole run and
// hands out shared references to these very records; the level controller works on a copy of its own
// (LevelChapterController::CloneLevel), whose changes reach the catalogue only through UpdateLevelData.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lumeko {

struct Level {
    bool isUnlocked = false;       // may be played: its predecessor has been won (level 1 always may)
    int chapterNumber = 0;         // from 1
    int indexInChapterLevels = 0;  // position in the chapter's levelsArray, from 0
    int levelNumber = 0;           // across all chapters, from 1: 15 * (chapter - 1) + index + 1
    std::string LevelName;         // "Level " + levelNumber; also the name of the level's scene
    bool isUserWin = false;        // won, or skipped
    int keysNumber = 0;            // keys the level's scene holds; 0 until the level has been started once
    int receivedKeysNumber = 0;    // most keys collected in one won attempt
};

using LevelRef = std::shared_ptr<Level>;

struct Chapter {
    int stars = 0;              // sum of receivedKeysNumber over the chapter's levels
    int availableStars = 0;     // sum of keysNumber over the chapter's levels
    bool isComingSoon = false;  // announced, not released
    int chapterNumber = 0;      // from 1
    std::string chapterName;    // "Chapter " + chapterNumber
    std::vector<LevelRef> levelsArray;
    bool isUnlocked = false;  // chapter 1 always is
};

using ChapterRef = std::shared_ptr<Chapter>;

}  // namespace lumeko
