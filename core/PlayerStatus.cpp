/*
 * Keeps the player's settings and counters in the main settings store, apart from the placed
 * items, which go through the encrypted store. A setting's getter fills its cached member on the
 * first read, and its setter updates the member and the store together. Counters have no cached
 * copy: a call reads the saved value, clamps it to a valid count, adds to it, raises the event and
 * then saves. The day's wins also depend on a replaceable clock.
 */
#include "core/PlayerStatus.h"

#include <ctime>

#include "core/SavedText.h"
#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"

namespace lumeko {

namespace {

std::time_t SystemNow() { return std::time(nullptr); }

// A static inside the function is built on first use, so the clock is ready whenever SetClock or a
// win first asks for it.
std::function<std::time_t()>& Clock() {
    static std::function<std::time_t()> clock = SystemNow;
    return clock;
}

SettingsStore& Store() { return SettingsStore::Main(); }

// A stored counter plus one: an edited one below 0 counts from 0, one at the largest int stays there.
int Incremented(const char* key) { return AddCounts(SavedCount(Store().GetInt(key), key), 1); }

}  // namespace

int PlayerStatus::DayOfYear(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    // tm_yday counts from 0: 1 January gives 0 + 1 = 1, and 31 December of a leap year 365 + 1 =
    // 366.
    return local.tm_yday + 1;
}

void PlayerStatus::SetClock(std::function<std::time_t()> clock) {
    // Calling an empty std::function throws, so an empty clock is replaced by the system's here.
    Clock() = clock ? std::move(clock) : std::function<std::time_t()>(SystemNow);
}

bool PlayerStatus::music() {
    // -1 means not read yet. A missing entry caches 0, so music starts off, whereas sfx below
    // starts on.
    if (_music == -1) _music = Store().HasKey("music") ? Store().GetInt("music") : 0;
    return _music == 1;
}

void PlayerStatus::SetMusic(bool on) {
    _music = on ? 1 : 0;
    Store().SetInt("music", _music);
    musicMuteChanged.Raise(this, on);
}

bool PlayerStatus::sfx() {
    if (_sfx == -1) _sfx = Store().HasKey("sfx") ? Store().GetInt("sfx") : 1;
    return _sfx == 1;
}

void PlayerStatus::SetSfx(bool on) {
    _sfx = on ? 1 : 0;
    Store().SetInt("sfx", _sfx);
}

int PlayerStatus::lastPlayChapter() {
    if (_lastPlayChapter == -1)
        _lastPlayChapter = Store().HasKey("lastPlayChapter") ? Store().GetInt("lastPlayChapter") : 1;
    return _lastPlayChapter;
}

void PlayerStatus::SetLastPlayChapter(int chapter) {
    _lastPlayChapter = chapter;
    Store().SetInt("lastPlayChapter", chapter);
}

std::string PlayerStatus::GetSecurePrefsPass() const {
    if (!BuildSettings::HasMain()) return {};
    return BuildSettings::Main().Get("securePrefsPass").value_or("");
}

void PlayerStatus::AddPlacedItemsNumbers(int placedItems) {
    // AddCounts needs an addend of at least 0, since INT_MAX - b would overflow for a negative
    // one.
    if (placedItems < 0) return;
    std::string pass = GetSecurePrefsPass();
    // A saved "-5" is clamped to 0, so placing 3 items gives 3.
    int total = AddCounts(SavedCount(ParseIntOrZero(SecurePrefs::GetString("placedItems", "0", pass)), "placedItems"),
                          placedItems);
    placedItemsNumbersIsChanged.Raise(this, total);
    SecurePrefs::SetString("placedItems", std::to_string(total), pass);
}

void PlayerStatus::AddSkipsNumbers() {
    int total = Store().HasKey("SkipsNumbers") ? Incremented("SkipsNumbers") : 1;
    skipsNumbersIsChanged.Raise(this, total);
    Store().SetInt("SkipsNumbers", total);
}

void PlayerStatus::WinHappend(const LevelRef&) {
    int streak = Store().HasKey("winWithoutLoos") ? Incremented("winWithoutLoos") : 1;
    winWithoutLoosIsChanged.Raise(this, streak);
    Store().SetInt("winWithoutLoos", streak);

    // -1 equals no day of the year, so a win without a saved date takes the else branch.
    int day = Store().HasKey("todayDate") ? Store().GetInt("todayDate") : -1;
    int today = DayOfYear(Clock()());
    if (day == today) {
        int n = Store().HasKey("todayWin") ? Incremented("todayWin") : 1;
        todayWinIsChanged.Raise(this, n);
        Store().SetInt("todayWin", n);
    } else {
        Store().SetInt("todayDate", today);
        todayWinIsChanged.Raise(this, 0);
        Store().SetInt("todayWin", 0);
    }
}

// The streak restarts without raising winWithoutLoosIsChanged; the next win raises it with 0 + 1 =
// 1.
void PlayerStatus::LoseHappend(const LevelRef&) { Store().SetInt("winWithoutLoos", 0); }

}  // namespace lumeko
