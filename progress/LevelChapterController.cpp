/*
 * Builds the catalogue of chapters and levels from saved text entries on first use, then keeps
 * records and entries in step as results come in. GetChaptersArray fetches the entries in one
 * batch, and PopulateChapters and PopulateLevels turn them into records, sharing the running sums
 * stars_, chapterStars and availableChapterStars. UpdateLevelData later applies only the
 * differences between a caller's level and the catalogue's record. Callers must therefore edit a
 * clone: the catalogue's own record, passed back after a change in place, shows no difference and
 * nothing is saved.
 */
#include "progress/LevelChapterController.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "core/PlayerStatus.h"
#include "core/SavedText.h"
#include "core/SecurePrefs.h"

namespace lumeko {

namespace {
std::string Pass() { return PlayerStatus::Instance().GetSecurePrefsPass(); }

// While the catalogue is built, its entries have been read in one batch (their keys derived on several
// cores); reads take them from here. A write in the meantime drops its entry, so a read never goes stale.
std::unordered_map<std::string, std::string>* prefetched = nullptr;

std::string Read(const std::string& key) {
    if (prefetched)
        if (auto it = prefetched->find(key); it != prefetched->end()) return it->second;
    // Entries outside the batch, and those a write has dropped from it, come from the store. A
    // missing entry reads as "0": not won, locked, or no keys.
    return SecurePrefs::GetString(key, "0", Pass());
}
void Write(const std::string& key, const std::string& value) {
    if (prefetched) prefetched->erase(key);
    SecurePrefs::SetString(key, value, Pass());
}

// Every entry the build reads: per level won, keys and keys collected, and the chapters' flags.
class CatalogueEntries {
public:
    // For 10 chapters of 15 levels this asks for 459 entries: three for each of 150 levels and
    // nine chapter flags, as chapter 1 needs none.
    CatalogueEntries(int chapters, int levelsPerChapter) {
        std::vector<std::string> keys;
        for (int n = 1; n <= chapters * levelsPerChapter; ++n)
            for (const char* prefix : {"IsUserWinLevel", "LevelKeysNumber", "LevelReceivedKeysNumber"})
                keys.push_back(prefix + std::to_string(n));
        for (int c = 2; c <= chapters; ++c) keys.push_back("IsChapterUnlooked" + std::to_string(c));
        std::vector<std::string> values = SecurePrefs::GetStrings(keys, "0", Pass());
        // Keys and values are paired by position, so GetStrings has to answer in the order of the
        // keys.
        for (size_t i = 0; i < keys.size(); ++i) entries_.emplace(std::move(keys[i]), std::move(values[i]));
        prefetched = &entries_;
    }
    // The destructor's body runs before entries_ is destroyed, so Read and Write never see a
    // pointer to a dead map.
    ~CatalogueEntries() { prefetched = nullptr; }
    // A copy's destructor would clear the shared pointer while the first object was still serving
    // reads.
    CatalogueEntries(const CatalogueEntries&) = delete;
    CatalogueEntries& operator=(const CatalogueEntries&) = delete;

private:
    std::unordered_map<std::string, std::string> entries_;
};
}  // namespace

bool LevelChapterController::IsUserWinLevel(int n) const {
    if (n == 0) return true;  // there is no level 0: this is what unlocks level 1
    return IsFlagSet(Read("IsUserWinLevel" + std::to_string(n)));
}

bool LevelChapterController::IsChapterUnlocked(int c) const {
    if (c < 2) return true;
    return IsFlagSet(Read("IsChapterUnlooked" + std::to_string(c)));
}

int LevelChapterController::LevelKeysNumber(int n) const {
    if (n <= 0) return 0;
    const std::string key = "LevelKeysNumber" + std::to_string(n);
    // The bounds are applied on reading: a saved "5000" gives 1000 and "-3" gives 0. The setters
    // store the count as given.
    return InSavedRange(ParseIntOrZero(Read(key)), 0, kMostKeysInALevel, key);
}

int LevelChapterController::LevelReceivedKeysNumber(int n) const {
    if (n <= 0) return 0;
    const std::string key = "LevelReceivedKeysNumber" + std::to_string(n);
    return InSavedRange(ParseIntOrZero(Read(key)), 0, kMostKeysInALevel, key);
}

// Writes the saved flag alone. A catalogue already built does not notice, so a change to one of
// its records goes through UpdateLevelData, which calls this.
bool LevelChapterController::SetIsUserWinLevel(int n, bool v) {
    if (n <= 0) return false;
    Write("IsUserWinLevel" + std::to_string(n), FlagText(v));
    return true;
}

bool LevelChapterController::SetIsChapterUnlocked(int c, bool v) {
    Write("IsChapterUnlooked" + std::to_string(c), FlagText(v));
    return true;
}

bool LevelChapterController::SetLevelKeysNumber(int n, int k) {
    if (n <= 0) return false;
    Write("LevelKeysNumber" + std::to_string(n), std::to_string(k));
    return true;
}

bool LevelChapterController::SetLevelReceivedKeysNumber(int n, int k) {
    if (n <= 0) return false;
    Write("LevelReceivedKeysNumber" + std::to_string(n), std::to_string(k));
    return true;
}

// Asks the saved win of the level before and not the catalogue, so it gives an answer without
// building anything.
bool LevelChapterController::LevelCanPlay(int levelNumber) const {
    return levelNumber == 1 || IsUserWinLevel(levelNumber - 1);
}

const std::vector<ChapterRef>& LevelChapterController::GetChaptersArray() {
    if (_chapterArray.empty()) {
        // Has to live until PopulateChapters returns, since the reads below take their values from
        // it. Its shape should match the one populated: a level outside the batch still loads, but
        // through a separate store read.
        CatalogueEntries entries(10, chaptersLevelsNumbers_);
        _chapterArray = PopulateChapters(10, 3);
    }
    return _chapterArray;
}

// Chapters from the 0-based commingSoonIndex on are marked as coming soon: with 3, chapters 4 to
// 10.
std::vector<ChapterRef> LevelChapterController::PopulateChapters(int maxChapter, int commingSoonIndex) {
    stars_ = 0;
    std::vector<ChapterRef> list;
    for (int i = 0; i < maxChapter; ++i) {
        // PopulateLevels adds to these two sums, so they start from zero for each chapter and are
        // copied into its record afterwards.
        chapterStars = 0;
        availableChapterStars = 0;
        auto chapter = std::make_shared<Chapter>();
        chapter->chapterNumber = i + 1;
        chapter->chapterName = "Chapter " + std::to_string(i + 1);
        chapter->isUnlocked = IsChapterUnlocked(i + 1);
        chapter->levelsArray = PopulateLevels(i + 1, -1, 15);
        chapter->stars = chapterStars;
        chapter->availableStars = availableChapterStars;
        if (i >= commingSoonIndex) chapter->isComingSoon = true;
        list.push_back(chapter);
        // Needs the levels and both sums in place. It reports a chapter already complete in the
        // saved data again at the build, so handlers must accept a chapter they have heard of in
        // an earlier run.
        CallIfChapterStarsGotten(*chapter);
    }
    starsChanged.Raise(this, stars_);
    return list;
}

std::vector<LevelRef> LevelChapterController::PopulateLevels(int chapterNumber, int levelOffset, int maxLevel) {
    // With -1 the offset follows from the chapter: chapter 3 of 15 levels starts after 30, so it
    // holds levels 31 to 45.
    if (levelOffset == -1) levelOffset = maxLevel * (chapterNumber - 1);
    if (levelOffset < 0) levelOffset = 0;
    // Carries the unlocking across the chapter border: level 16 is open when level 15 is won. For
    // chapter 1 the offset is 0, which counts as won and opens level 1.
    bool prevWon = IsUserWinLevel(levelOffset);
    std::vector<LevelRef> levels;
    for (int i = 0; i < maxLevel; ++i) {
        int n = levelOffset + 1 + i;
        auto level = std::make_shared<Level>();
        level->levelNumber = n;
        level->LevelName = "Level " + std::to_string(n);
        level->isUserWin = IsUserWinLevel(n);
        level->keysNumber = LevelKeysNumber(n);
        level->receivedKeysNumber = LevelReceivedKeysNumber(n);
        stars_ += level->receivedKeysNumber;
        chapterStars += level->receivedKeysNumber;
        availableChapterStars += level->keysNumber;
        level->isUnlocked = prevWon;
        level->chapterNumber = chapterNumber;
        level->indexInChapterLevels = i;
        // Levels are visited in rising order, so the last assignment leaves the highest open
        // level.
        if (prevWon) lastOpenedLevelNumber_ = n;
        levels.push_back(level);
        prevWon = level->isUserWin;
    }
    return levels;
}

void LevelChapterController::CallIfChapterStarsGotten(const Chapter& c) {
    if (c.stars == 0 || c.levelsArray.empty()) return;
    const Level& last = *c.levelsArray.back();
    // Equal sums are not enough, because a level without a saved key count adds 0 to both. With
    // three levels at 3 of 3 and the rest unrecorded, the sums are 9 and 9, yet the last level's
    // count of 0 holds the event back.
    if (!last.isUnlocked || last.keysNumber < 1 || c.stars != c.availableStars) return;
    allChapterStarsIsGotten.Raise(this, c.chapterNumber);
}

LevelRef LevelChapterController::CloneLevel(const LevelRef& level) const {
    if (!level) return nullptr;
    return std::make_shared<Level>(*level);
}

// Turns a 1-based chapter number into its record, or null when out of range. The catalogue keeps
// ownership of what the pointer refers to.
Chapter* LevelChapterController::ChapterAt(int chapterNumber) {
    const auto& chapters = GetChaptersArray();
    if (chapterNumber < 1 || chapterNumber > static_cast<int>(chapters.size())) return nullptr;
    return chapters[static_cast<size_t>(chapterNumber - 1)].get();
}

LevelRef LevelChapterController::UpdateLevelData(const LevelRef& level) {
    if (!level) return nullptr;
    Chapter* c = ChapterAt(level->chapterNumber);
    // A record from outside the catalogue's shape is refused rather than written under a wrong key.
    if (!c || level->indexInChapterLevels < 0 || level->indexInChapterLevels >= static_cast<int>(c->levelsArray.size()))
        return nullptr;
    LevelRef r = c->levelsArray[static_cast<size_t>(level->indexInChapterLevels)];

    if (level->isUserWin != r->isUserWin) {
        r->isUserWin = level->isUserWin;
        SetIsUserWinLevel(level->levelNumber, level->isUserWin);
        if (level->isUserWin) {
            UnlockNextLevel(level->chapterNumber, level->indexInChapterLevels);
            MaybeChangeLastOpenedLevelNumber(level->levelNumber + 1);
        }
    }
    // The totals move by the difference, so nothing is summed again: going from 2 keys to 3 adds 1
    // to both. They are moved first because the check reads the chapter's sum and the event
    // carries the overall one.
    int d = level->receivedKeysNumber - r->receivedKeysNumber;
    if (d != 0) {
        stars_ += d;
        c->stars += d;
        CallIfChapterStarsGotten(*c);
        starsChanged.Raise(this, stars_);
        r->receivedKeysNumber = level->receivedKeysNumber;
        SetLevelReceivedKeysNumber(level->levelNumber, level->receivedKeysNumber);
    }
    int e = level->keysNumber - r->keysNumber;
    if (e != 0) {
        c->availableStars += e;
        r->keysNumber = level->keysNumber;
        SetLevelKeysNumber(level->levelNumber, level->keysNumber);
    }
    return r;
}

ChapterRef LevelChapterController::UpdateChapterData(int chapterNumber, bool isUnlocked) {
    const auto& chapters = GetChaptersArray();
    if (chapterNumber < 1 || chapterNumber > static_cast<int>(chapters.size())) return nullptr;
    ChapterRef c = chapters[static_cast<size_t>(chapterNumber - 1)];
    // An unchanged flag costs no write to the store.
    if (c->isUnlocked != isUnlocked) {
        c->isUnlocked = isUnlocked;
        SetIsChapterUnlocked(chapterNumber, isUnlocked);
    }
    return c;
}

// Only the number and the flag are taken from the argument. As with levels, it must not be the
// catalogue's own record changed in place, or no difference is found.
ChapterRef LevelChapterController::UpdateChapterData(const ChapterRef& chapter) {
    if (!chapter) return nullptr;
    return UpdateChapterData(chapter->chapterNumber, chapter->isUnlocked);
}

LevelRef LevelChapterController::GetNextLevel(int chapterNumber, int indexInChapterLevels) {
    const auto& chapters = GetChaptersArray();
    if (chapterNumber < 1 || chapterNumber > static_cast<int>(chapters.size())) return nullptr;
    const auto& levels = chapters[static_cast<size_t>(chapterNumber - 1)]->levelsArray;
    int j = indexInChapterLevels + 1;
    if (j >= 0 && j < static_cast<int>(levels.size())) return levels[static_cast<size_t>(j)];
    // One past the end leads to the next chapter: chapter 1 with index 14 gives j = 15, the size,
    // and so level 16. The 1-based chapterNumber serves directly as the 0-based position of the
    // following chapter.
    if (!levels.empty() && j == static_cast<int>(levels.size()) && chapterNumber < static_cast<int>(chapters.size())) {
        const auto& next = chapters[static_cast<size_t>(chapterNumber)]->levelsArray;
        return next.empty() ? nullptr : next.front();
    }
    return nullptr;
}

void LevelChapterController::UnlockNextLevel(int chapterNumber, int indexInChapterLevels) {
    // Changes memory only. The next build derives the same flag from the saved win of the level
    // before, so there is no entry to write.
    if (LevelRef next = GetNextLevel(chapterNumber, indexInChapterLevels)) next->isUnlocked = true;
}

void LevelChapterController::MaybeChangeLastOpenedLevelNumber(int levelNumber) {
    // Moves up only: with 20 stored, a call with 5 leaves 20.
    if (lastOpenedLevelNumber_ < levelNumber) lastOpenedLevelNumber_ = levelNumber;
}

}  // namespace lumeko
