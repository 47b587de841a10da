// PlayerStatus: the player's two settings (music, sound effects), the level being played, and four lifetime
// counters (items placed, levels skipped, the winning streak, the wins of the day), each with an event.
//
// Settings are cached after their first read; the counters read and write the store at every call. Events
// are raised synchronously, before the new count is stored (a handler reading the store sees the old one),
// except musicMuteChanged, raised after "music" is stored. Main thread only.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "core/Level.h"
#include "core/Singleton.h"
#include "platform/engine/Event.h"

namespace lumeko {

class PlayerStatus : public Singleton<PlayerStatus> {
public:
    Event<bool> musicMuteChanged;
    Event<int> placedItemsNumbersIsChanged;
    Event<int> skipsNumbersIsChanged;
    Event<int> winWithoutLoosIsChanged;
    Event<int> todayWinIsChanged;

    bool music();
    /// Stores the setting and raises musicMuteChanged, also when the value does not change.
    void SetMusic(bool on);
    bool sfx();
    void SetSfx(bool on);
    int lastPlayChapter();
    void SetLastPlayChapter(int chapter);
    /// The catalogue's record of the level last launched (or the level controller's copy on a retry).
    const LevelRef& currentLevel() const { return currentLevel_; }
    void SetCurrentLevel(LevelRef level) { currentLevel_ = std::move(level); }

    /// The secure store's pass phrase, from the build settings ("securePrefsPass").
    std::string GetSecurePrefsPass() const;

    void AddPlacedItemsNumbers(int placedItems);
    void AddSkipsNumbers();
    void WinHappend(const LevelRef& level);
    void LoseHappend(const LevelRef& level);

    /// The day of the year (1 to 366) of `when` in local time: what "today" means for the day's wins.
    static int DayOfYear(std::time_t when);
    /// Where "now" comes from: the system clock, unless a test sets its own (nullptr puts the system's back).
    static void SetClock(std::function<std::time_t()> clock);

private:
    int _music = -1;
    int _sfx = -1;
    int _lastPlayChapter = -1;
    LevelRef currentLevel_;
};

}  // namespace lumeko
