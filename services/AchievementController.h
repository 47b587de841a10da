// AchievementController: listens to nine counters of the game and, once the player has signed in to the
// games service, reports every achievement whose threshold a counter has reached (lowest tier first).
//
// A reported achievement is flagged in the SettingsStore under its identifier (1) when the games service
// confirms the report, and is never reported again, on any run. A report the service refuses is not
// flagged: it is sent again at the next event of its counter. Until sign-in, events are only logged.
//
// Four counters are the player status's; the other five live with level launching, the wallet and the
// catalogue, which this library does not know: the program names their events through SetCounterEvents.
// Main thread only; the games service's completions are handled on the main thread.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "platform/engine/Event.h"
#include "services/AchievementIds.h"

namespace lumeko {

class AchievementController : public Singleton<AchievementController> {
public:
    /// Set by the games-service sign-in; never goes back to false in a run.
    bool localUserIsAuthenticated = false;

    /// The counters kept outside this library. Each may be null (that counter is then not watched).
    struct CounterEvents {
        Event<int>* tryNumbersIsChanged = nullptr;              // all launches of a level
        Event<int>* tryInLevelIsChanged = nullptr;              // launches of the same level in a row
        Event<int>* CumulativeNumberOfGemsIsChanged = nullptr;  // all gems ever earned
        Event<int>* allChapterStarsIsGotten = nullptr;          // a chapter number
        Event<int>* starsChanged = nullptr;                     // all stars collected
    };
    /// How the controller finds those events on its first frame; the function may create the services
    /// that own them. Set once by the program (tests set their own).
    static void SetCounterEvents(std::function<CounterEvents()> source);

    /// One family of four tiers: its log line and thresholds, lowest first.
    struct Family {
        const char* logPrefix;
        std::array<int, 4> thresholds;
        std::array<AchievementIds::Name, 4> tiers;
    };
    static const Family kHitter, kStriker, kCollector, kMiner, kLazyLord, kChallenger, kFighter, kThinker;

protected:
    void Start() override;

private:
    void Instance_placedItemsNumbersIsChanged(Object* sender, int e);
    void Instance_skipsNumbersIsChanged(Object* sender, int e);
    void Instance_winWithoutLoosIsChanged(Object* sender, int e);
    void Instance_todayWinIsChanged(Object* sender, int e);
    void Instance_tryNumbersIsChanged(Object* sender, int e);
    void Instance_tryInLevelIsChanged(Object* sender, int e);
    void Instance_CumulativeNumberOfGemsIsChanged(Object* sender, int e);
    void Instance_allChapterStarsIsGotten(Object* sender, int e);
    void Instance_starsChanged(Object* sender, int e);

    void ReachThresholds(const Family& family, int e);
    void ReportAchievement(AchievementIds::Name achievement);
    static int getPlayerIntPrfs(const std::string& key);
};

}  // namespace lumeko
