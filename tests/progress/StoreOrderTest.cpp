// Whether a counter's event comes before or after its stored write: the achievements read the store inside
// these handlers, so each row says what a handler finds there (or in the catalogue's record) while it runs.
#include <functional>

#include "core/PlayerStatus.h"
#include "core/SecurePrefs.h"
#include "progress/LevelChapterController.h"
#include "progress/PlayController.h"
#include "tests/support/GameFixture.h"

namespace lumeko::test {
namespace {

constexpr std::time_t kNow = 1775822400;  // 10 April 2026, noon UTC

// The fallbacks, -1 here and "absent" in Secure(), make a missing entry differ from a stored 0 or
// an empty text.
std::string Plain(const std::string& key) { return std::to_string(SettingsStore::Main().GetInt(key, -1)); }
std::string Secure(const std::string& key) { return SecurePrefs::GetString(key, "absent", kTestPass); }
void SetSecure(const std::string& key, const std::string& value) { SecurePrefs::SetString(key, value, kTestPass); }

// Level numbers start at 1: level 5 is chapter index 0, place 4. The first call in a run also
// builds the catalogue.
LevelRef At(int levelNumber) {
    const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
    return chapters[static_cast<size_t>((levelNumber - 1) / 15)]
        ->levelsArray[static_cast<size_t>((levelNumber - 1) % 15)];
}

// What the results screen sends back for a win with `keys` keys.
void Win(int levelNumber, int keys) {
    // The key count is set as given, with no regard to an earlier result, so the caller passes the
    // new best itself.
    LevelChapterController& cat = LevelChapterController::Instance();
    LevelRef copy = cat.CloneLevel(At(levelNumber));
    copy->isUserWin = true;
    copy->receivedKeysNumber = keys;
    cat.UpdateLevelData(copy);
}

// The handler calls `read` at the moment the event is raised and keeps the answer. Reading after
// the action would show the finished state in either order.
struct Probe : Object {
    std::function<std::string()> read;
    std::vector<std::string> seen;
    void On(Object*, int) { seen.push_back(read()); }
};

// One row of the table. The event is held as a function, not a reference, because each row runs on
// a new engine and the service that owns the event doesn't exist yet when the table is built.
struct Case {
    const char* name;
    std::function<void()> before;  // the saved state, and whatever must exist before the handler is added
    std::function<Event<int>&()> event;
    std::function<void()> action;
    const char* key;  // what the handler reads, for the message
    std::function<std::string()> read;
    const char* expected;
};

class StoreOrderTest : public GameFixture {
protected:
    // With the clock fixed, the day of the year is the same on any date the tests run. The clock
    // is set for the whole class and outlives the fixture, so the destructor takes it out again
    // for later tests.
    StoreOrderTest() {
        PlayerStatus::SetClock([] { return kNow; });
    }
    ~StoreOrderTest() override { PlayerStatus::SetClock(nullptr); }
    /// A new run on a fresh install: new services, an empty store, the home scene.
    void FreshRun() {
        // The order matters: the old engine goes while its store is still there, then the empty
        // store goes in, and the new engine starts on that.
        engine.reset();
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        engine = std::make_unique<Engine>(Engine::Options{LUMEKO_TEST_DIR "/progress/fixtures/content"});
        engine->LoadSceneNow("Home");
    }
};

TEST_F(StoreOrderTest, WhatAHandlerFindsInTheStoreWhileItsEventIsRaised) {
    const int today = PlayerStatus::DayOfYear(kNow);
    // These look the service up when they are called. A pointer taken here would belong to an
    // engine that FreshRun() destroys.
    auto status = [] { return &PlayerStatus::Instance(); };
    auto play = [] { return &PlayController::Instance(); };
    auto cat = [] { return &LevelChapterController::Instance(); };
    // Returns a step to be run later. The key and value are copied into it, since the parameters
    // are gone by then.
    auto plain = [](const char* key, int value) { return [=] { SettingsStore::Main().SetInt(key, value); }; };
    // Level 5 is open because level 4 is won, and it has 1 of its 3 keys. The catalogue is built
    // here, before the handler is added, so the stars event of the build isn't recorded.
    auto starsBefore = [&] {
        SetSecure("IsUserWinLevel4", "1");
        SetSecure("LevelKeysNumber5", "3");
        SetSecure("LevelReceivedKeysNumber5", "1");
        cat()->GetChaptersArray();
    };
    // With (3, 2, 7) the last launch was level 3, for the second time in a row and the seventh in
    // all. Launching 3 is then a retry, and launching 4 begins a new row.
    auto tries = [&](int last, int inARow, int total) {
        return [=] {
            SettingsStore::Main().SetInt("lastTryLevelNumber", last);
            SettingsStore::Main().SetInt("tryInLevel", inARow);
            SettingsStore::Main().SetInt("tryNumbers", total);
        };
    };
    // Yesterday's date with three wins. In the handler the old count, 3, is still stored although
    // the date is already today's, so the two entries must not be read as a pair there.
    auto newDay = [=] {
        SettingsStore::Main().SetInt("todayDate", today - 1);
        SettingsStore::Main().SetInt("todayWin", 3);
    };
    auto sameDay = [=] {
        SettingsStore::Main().SetInt("todayDate", today);
        SettingsStore::Main().SetInt("todayWin", 3);
    };

    // Some actions appear in more than one row, with a different place read each time. For a win
    // with more keys the entry and the record still show 1, while the catalogue's total is already
    // 3.
    const Case cases[] = {
        // Stored after the event: the handler sees the old count.
        {"placed items", [] { SetSecure("placedItems", "3"); },
         [&]() -> Event<int>& { return status()->placedItemsNumbersIsChanged; },
         [&] { status()->AddPlacedItemsNumbers(2); }, "secure placedItems", [] { return Secure("placedItems"); }, "3"},
        {"win streak", plain("winWithoutLoos", 2), [&]() -> Event<int>& { return status()->winWithoutLoosIsChanged; },
         [&] { status()->WinHappend(nullptr); }, "winWithoutLoos", [] { return Plain("winWithoutLoos"); }, "2"},
        {"a further win of the day", sameDay, [&]() -> Event<int>& { return status()->todayWinIsChanged; },
         [&] { status()->WinHappend(nullptr); }, "todayWin", [] { return Plain("todayWin"); }, "3"},
        {"the first win of a day", newDay, [&]() -> Event<int>& { return status()->todayWinIsChanged; },
         [&] { status()->WinHappend(nullptr); }, "todayWin", [] { return Plain("todayWin"); }, "3"},
        {"a retry", tries(3, 2, 7), [&]() -> Event<int>& { return play()->tryInLevelIsChanged; },
         [&] { play()->PlayLevel(At(3)); }, "tryInLevel", [] { return Plain("tryInLevel"); }, "2"},
        {"another level", tries(3, 2, 7), [&]() -> Event<int>& { return play()->tryInLevelIsChanged; },
         [&] { play()->PlayLevel(At(4)); }, "tryInLevel", [] { return Plain("tryInLevel"); }, "2"},
        {"a launch", tries(3, 2, 7), [&]() -> Event<int>& { return play()->tryNumbersIsChanged; },
         [&] { play()->PlayLevel(At(3)); }, "tryNumbers", [] { return Plain("tryNumbers"); }, "7"},
        {"more keys", starsBefore, [&]() -> Event<int>& { return cat()->starsChanged; }, [] { Win(5, 3); },
         "secure LevelReceivedKeysNumber5", [] { return Secure("LevelReceivedKeysNumber5"); }, "1"},
        {"more keys", starsBefore, [&]() -> Event<int>& { return cat()->starsChanged; }, [] { Win(5, 3); },
         "the record of level 5", [] { return std::to_string(At(5)->receivedKeysNumber); }, "1"},
        // Written before the event.
        {"the first win of a day", newDay, [&]() -> Event<int>& { return status()->todayWinIsChanged; },
         [&] { status()->WinHappend(nullptr); }, "todayDate", [] { return Plain("todayDate"); }, "100"},
        {"another level", tries(3, 2, 7), [&]() -> Event<int>& { return play()->tryInLevelIsChanged; },
         [&] { play()->PlayLevel(At(4)); }, "lastTryLevelNumber", [] { return Plain("lastTryLevelNumber"); }, "4"},
        {"more keys", starsBefore, [&]() -> Event<int>& { return cat()->starsChanged; }, [] { Win(5, 3); },
         "the catalogue's total", [] { return std::to_string(LevelChapterController::Instance().stars()); }, "3"},
    };
    // The 10th of April is day 31 + 28 + 31 + 10 = 100. The "todayDate" row expects that number as
    // text, so a different day count stops the test here with a clear reason.
    ASSERT_EQ(today, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", reading " + c.key);
        FreshRun();
        c.before();
        Probe probe;
        probe.read = c.read;
        // Added after the preparation, so what the preparation raises isn't seen.
        c.event().Add(&probe, &Probe::On);
        c.action();
        // The event outlives the probe, which ends with this turn of the loop, so the handler is
        // taken off first.
        c.event().Remove(&probe, &Probe::On);
        // The list must have exactly one entry: an event that is never raised, or is raised twice,
        // fails as well.
        EXPECT_EQ(probe.seen, (std::vector<std::string>{c.expected}));
    }
}

}  // namespace
}  // namespace lumeko::test
