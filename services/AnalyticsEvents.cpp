/*
 * Builds the catalogue's events as plain values: a name plus a list of key and text pairs. Numbers
 * pass through N and enum choices through the three text functions, so each wire spelling of a
 * choice sits in one place. The builders keep no state and send nothing; an event leaves the game
 * only when a caller hands it to EventHandler::logEvent. The order inside the braces is the order
 * sent, so moving a pair changes the wire format.
 */
#include "services/AnalyticsEvents.h"

#include <algorithm>

namespace lumeko::AnalyticsEvents {

namespace {

std::string N(long long v) { return EventHandler::Number(v); }

}  // namespace

// Two-way choice: whatever is not Gem is written as "video", so a third way to pay would need its
// own branch here.
const char* ByText(PayBy by) { return by == PayBy::Gem ? "gem" : "video"; }

const char* ResultText(LevelResult result) {
    switch (result) {
        case LevelResult::Win:
            return "win";
        case LevelResult::PerfectWin:
            return "perfectWin";
        case LevelResult::Lose:
            return "lose";
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets
    // compilers that check for it warn when a new result is left out.
    return "lose";
}

const char* CauseText(GoHomeCause cause) {
    switch (cause) {
        case GoHomeCause::HomeButtonInTheScene:
            return "homeButtonInTheScene";
        case GoHomeCause::LevelIsLocked:
            return "levelIsLocked";
        case GoHomeCause::ChapterIsLocked:
            return "chapterIsLocked";
        case GoHomeCause::DoubleBackTrigger:
            return "doubleBackTriger";
        case GoHomeCause::LevelNotDeveloped:
            return "levelNotDevelpoed";
    }
    // The same fallback as in ResultText: an unlisted value is reported as the home button.
    return "homeButtonInTheScene";
}

AnalyticsEvent LevelOpened(int chapter, int level) {
    return {"levelOpened", {{"chapter", N(chapter)}, {"level", N(level)}}};
}

AnalyticsEvent LevelEnded(int chapter, int level, LevelResult result) {
    return {"levelEnded", {{"chapter", N(chapter)}, {"level", N(level)}, {"result", ResultText(result)}}};
}

// Four ints in a row: the compiler cannot notice swapped arguments, so callers must keep to this
// order.
AnalyticsEvent EarnExtraCoins(int chapter, int level, int levelCoin, int levelEarnCoinAmount) {
    return {"earnExtraCoins",
            {{"chapter", N(chapter)},
             {"level", N(level)},
             {"levelCoin", N(levelCoin)},
             {"levelEarnCoinAmount", N(levelEarnCoinAmount)}}};
}

AnalyticsEvent LevelSkipped(int chapter, int level) {
    return {"levelSkiped", {{"chapter", N(chapter)}, {"level", N(level)}}};
}

AnalyticsEvent PlayLevelCauseGoHome(const Level* level, GoHomeCause cause) {
    // Both start absent and are filled together. The keys are sent either way: chapter 3, level 12
    // gives "3" and "12", while a null level gives two null values rather than "0" or empty texts.
    std::optional<std::string> chapter, number;
    if (level) {
        chapter = N(level->chapterNumber);
        number = N(level->levelNumber);
    }
    return {"playLevelCauseGoHome", {{"chapter", chapter}, {"level", number}, {"cause", CauseText(cause)}}};
}

AnalyticsEvent TryGetExtraCoins(int chapter, int level, PayBy by, int userGems) {
    return {"tryGetExtraCoins",
            {{"chapter", N(chapter)}, {"level", N(level)}, {"by", ByText(by)}, {"userGems", N(userGems)}}};
}

AnalyticsEvent TryLevelSkip(int chapter, int level, PayBy by, int userGems) {
    return {"tryLevelSkip",
            {{"chapter", N(chapter)}, {"level", N(level)}, {"by", ByText(by)}, {"userGems", N(userGems)}}};
}

AnalyticsEvent OpenHintPanel(int level, int userGems) {
    return {"openHintPanel", {{"level", N(level)}, {"userGems", N(userGems)}}};
}

AnalyticsEvent TryToUnlockHintSpot(int indexInHintArray, int level, PayBy by, int gemNeeded, int userGems) {
    AnalyticsEvent e{"tryToUnlookHintSpot",
                     {{"indexInHintArray", N(indexInHintArray)}, {"level", N(level)}, {"by", ByText(by)}}};
    // Appended in steps because the list differs by payment: the gem way has five parameters, the
    // video way four. On the video way the gemNeeded argument is ignored.
    if (by == PayBy::Gem) e.parameters.emplace_back("gemNeeded", N(gemNeeded));
    e.parameters.emplace_back("userGems", N(userGems));
    return e;
}

AnalyticsEvent UnlockHintSpot(int indexInHintArray, int level) {
    return {"unlookHintSpot", {{"indexInHintArray", N(indexInHintArray)}, {"level", N(level)}}};
}

AnalyticsEvent TryToUnlockChapter(int chapter, PayBy by, int userGems) {
    return {"tryToUnlookChapter", {{"chapter", N(chapter)}, {"by", ByText(by)}, {"userGems", N(userGems)}}};
}

// The number is part of the name, so chapter 3 gives "UnlookCapter3" and each chapter counts as a
// separate event.
AnalyticsEvent ChapterUnlocked(int chapter) { return {"UnlookCapter" + N(chapter), {}}; }

AnalyticsEvent TryToDoubleEarnedGems(const std::string& levelName, int gameGems, int userGems) {
    return {"tryToDoubleEarnedGems",
            {{"level", levelName}, {"by", ByText(PayBy::Video)}, {"gameGems", N(gameGems)}, {"userGems", N(userGems)}}};
}

AnalyticsEvent WatchARewardedAd() { return {"watchARewardedAd", {}}; }
AnalyticsEvent OpenAchievements() { return {"openAchivements", {}}; }
AnalyticsEvent AfShare() { return {"af_share", {{"af_description", kShareDescription}}}; }
AnalyticsEvent AfRate() { return {"af_rate", {}}; }
AnalyticsEvent OpenOtherGames() { return {"openOtherGames", {}}; }
AnalyticsEvent OpenSettings() { return {"openSettings", {}}; }

AnalyticsEvent OpenGameObject(const std::string& objectName) {
    std::string name = objectName;
    // Works on a copy, leaving the caller's text alone. "Red Box 2" becomes "RedBox2"; only the
    // space character goes, so tabs and other whitespace stay.
    std::erase(name, ' ');
    return {"openGameObject", {{"gameObjetName", name}}};
}

}  // namespace lumeko::AnalyticsEvents
