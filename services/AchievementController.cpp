/*
 * Turns counter events into achievement reports. Start subscribes one handler per counter; eight
 * of them pass the new value and their family to ReachThresholds, which picks the tiers, while the
 * chapter handler maps its number straight to an achievement. Both ways end in ReportAchievement,
 * which looks up the identifier, skips one already flagged in SettingsStore and sends the others.
 * SetCounterEvents has to be called before Start runs, because the source is read there.
 */
#include "services/AchievementController.h"

#include "core/PlayerStatus.h"
#include "platform/engine/Log.h"
#include "platform/services/MainThreadRelay.h"
#include "platform/services/ServiceLocator.h"
#include "platform/store/SettingsStore.h"

namespace lumeko {

namespace {

// A local static is built at its first use, so SetCounterEvents can be called at any time, even
// during static initialisation, without depending on the order in which files are initialised.
std::function<AchievementController::CounterEvents()>& CounterSource() {
    static std::function<AchievementController::CounterEvents()> source;
    return source;
}

using A = AchievementIds;

}  // namespace

// In every family thresholds[i] belongs to tiers[i], and the thresholds must ascend:
// ReachThresholds stops at the first one not reached, so a lower one placed after it could be
// missed.
const AchievementController::Family AchievementController::kHitter{
    "achivement active: todayWinIsChanged - ",
    {5, 20, 50, 100},
    {A::achievement_hitter_l5, A::achievement_hitter_l20, A::achievement_hitter_l50, A::achievement_hitter_l100}};
const AchievementController::Family AchievementController::kStriker{
    "achivement active: winWithoutLoosIsChanged - ",
    {5, 10, 20, 50},
    {A::achievement_striker_l5, A::achievement_striker_l10, A::achievement_striker_l20, A::achievement_striker_l50}};
const AchievementController::Family AchievementController::kCollector{
    "achivement active: starsChanged - ",
    {5, 20, 50, 100},
    {A::achievement_collector_l5, A::achievement_collector_l20, A::achievement_collector_l50,
     A::achievement_collector_l100}};
const AchievementController::Family AchievementController::kMiner{
    "achivement active: CumulativeNumberOfGemsIsChanged - ",
    {5, 20, 50, 100},
    {A::achievement_miner_l5, A::achievement_miner_l20, A::achievement_miner_l50, A::achievement_miner_l100}};
const AchievementController::Family AchievementController::kLazyLord{
    "achivement active: skipsNumbersIsChanged - ",
    {5, 20, 50, 100},
    {A::achievement_lazy_lord_l5, A::achievement_lazy_lord_l20, A::achievement_lazy_lord_l50,
     A::achievement_lazy_lord_l100}};
const AchievementController::Family AchievementController::kChallenger{
    "achivement active: tryInLevelIsChanged - ",
    {5, 20, 50, 100},
    {A::achievement_challenger_l5, A::achievement_challenger_l20, A::achievement_challenger_l50,
     A::achievement_challenger_l100}};
const AchievementController::Family AchievementController::kFighter{
    "achivement active: tryNumbersIsChanged - ",
    {5, 20, 50, 100},
    {A::achievement_fighter_l5, A::achievement_fighter_l20, A::achievement_fighter_l50, A::achievement_fighter_l100}};
const AchievementController::Family AchievementController::kThinker{
    "achivement active: placedItemsNumbersIsChanged - ",
    {5, 20, 50, 100},
    {A::achievement_thinker_l5, A::achievement_thinker_l20, A::achievement_thinker_l50, A::achievement_thinker_l100}};

void AchievementController::SetCounterEvents(std::function<CounterEvents()> source) {
    CounterSource() = std::move(source);
}

void AchievementController::Start() {
    PlayerStatus& status = PlayerStatus::Instance();
    status.placedItemsNumbersIsChanged.Add(this, &AchievementController::Instance_placedItemsNumbersIsChanged);
    status.skipsNumbersIsChanged.Add(this, &AchievementController::Instance_skipsNumbersIsChanged);
    status.winWithoutLoosIsChanged.Add(this, &AchievementController::Instance_winWithoutLoosIsChanged);
    status.todayWinIsChanged.Add(this, &AchievementController::Instance_todayWinIsChanged);
    // The four status counters are subscribed before this check, so they work without a source.
    // The return is needed because calling an empty std::function throws.
    if (!CounterSource()) {
        Log::Error("achievements: the launch, wallet and catalogue counters are not wired; only four are watched");
        return;
    }
    // This struct is gone when Start returns. Its pointers must therefore name events that live on
    // in their services, not temporaries made by the source.
    CounterEvents e = CounterSource()();
    if (e.tryNumbersIsChanged) e.tryNumbersIsChanged->Add(this, &AchievementController::Instance_tryNumbersIsChanged);
    if (e.tryInLevelIsChanged) e.tryInLevelIsChanged->Add(this, &AchievementController::Instance_tryInLevelIsChanged);
    if (e.CumulativeNumberOfGemsIsChanged)
        e.CumulativeNumberOfGemsIsChanged->Add(this, &AchievementController::Instance_CumulativeNumberOfGemsIsChanged);
    if (e.allChapterStarsIsGotten)
        e.allChapterStarsIsGotten->Add(this, &AchievementController::Instance_allChapterStarsIsGotten);
    if (e.starsChanged) e.starsChanged->Add(this, &AchievementController::Instance_starsChanged);
}

void AchievementController::Instance_placedItemsNumbersIsChanged(Object*, int e) { ReachThresholds(kThinker, e); }
void AchievementController::Instance_skipsNumbersIsChanged(Object*, int e) { ReachThresholds(kLazyLord, e); }
void AchievementController::Instance_winWithoutLoosIsChanged(Object*, int e) { ReachThresholds(kStriker, e); }
void AchievementController::Instance_todayWinIsChanged(Object*, int e) { ReachThresholds(kHitter, e); }
void AchievementController::Instance_tryNumbersIsChanged(Object*, int e) { ReachThresholds(kFighter, e); }
void AchievementController::Instance_tryInLevelIsChanged(Object*, int e) { ReachThresholds(kChallenger, e); }
void AchievementController::Instance_CumulativeNumberOfGemsIsChanged(Object*, int e) { ReachThresholds(kMiner, e); }
void AchievementController::Instance_starsChanged(Object*, int e) { ReachThresholds(kCollector, e); }

void AchievementController::Instance_allChapterStarsIsGotten(Object*, int e) {
    // The four king constants follow one another in the enumeration, so chapter 3 gives
    // achievement_king_of_chapter_1 + 2, which is achievement_king_of_chapter_3. Higher chapters
    // have no achievement and are only logged; without the upper bound the sum would run past the
    // last constant.
    if (localUserIsAuthenticated && e >= 1 && e <= 4)
        ReportAchievement(static_cast<AchievementIds::Name>(AchievementIds::achievement_king_of_chapter_1 + (e - 1)));
    Log::Info("achivement active: allChapterStarsIsGotten - " + std::to_string(e));
}

// With thresholds 5, 20, 50, 100 a value of 23 goes through the first two tiers and stops at 50.
// Starting from the lowest tier each time also catches up on tiers that were reached before
// sign-in or whose report was refused.
void AchievementController::ReachThresholds(const Family& family, int e) {
    if (localUserIsAuthenticated) {
        // Every tier the value reaches, lowest first; tiers reported earlier are skipped inside.
        for (size_t i = 0; i < family.thresholds.size() && e >= family.thresholds[i]; ++i)
            ReportAchievement(family.tiers[i]);
    }
    Log::Info(family.logPrefix + std::to_string(e));
}

void AchievementController::ReportAchievement(AchievementIds::Name achievement) {
    std::string id = AchievementIds::Value(achievement);
    if (id.empty()) {
        Log::Error(std::string("achievements: the build has no identifier for ") +
                   AchievementIds::SettingKey(achievement));
        return;
    }
    // The flag is stored under the identifier, not the setting key, so a build with new
    // identifiers finds no flags and reports afresh.
    if (getPlayerIntPrfs(id) != 0) return;
    // The completion may come on another thread, so its result is posted to the main thread before
    // SettingsStore is touched. The callback captures the relay, the identifier and the key but
    // not this, so it does not need the controller to still exist. The key is a bare pointer,
    // which stays valid because it points to a literal in the constant table.
    std::shared_ptr<MainThreadRelay> relay = MainThreadRelay::Create();
    const char* key = AchievementIds::SettingKey(achievement);
    ServiceLocator::Games().ReportProgress(id, 100.0, [relay, id, key](bool success) {
        relay->Post([id, key, success] {
            // Only a confirmed report is final: a refused one would otherwise be lost for good.
            if (success)
                SettingsStore::Main().SetInt(id, 1);
            else
                Log::Info(std::string("achievements: the report of ") + key +
                          " failed; it is sent again at its next event");
        });
    });
}

int AchievementController::getPlayerIntPrfs(const std::string& key) { return SettingsStore::Main().GetInt(key, 0); }

}  // namespace lumeko
