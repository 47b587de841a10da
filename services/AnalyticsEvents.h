// The catalogue of every analytics event the game sends: names, parameter names and their order, literal
// values. This is the wire format towards the analytics and attribution projects: dashboards and funnels
// are built on these exact texts (typos included, "levelSkiped", "UnlookCapter"), so they never change.
//
// Numbers are decimal texts; "chapter" and "level" are the level's chapterNumber and levelNumber, except in
// "tryToDoubleEarnedGems", whose "level" is the level's name. "userGems" is the wallet before anything is
// spent. Each builder takes plain values: the callers know the level and the wallet.
#pragma once

#include <optional>
#include <string>

#include "core/Level.h"
#include "services/EventHandler.h"

namespace lumeko {

/// How the player chose to pay.
enum class PayBy { Gem, Video };
enum class LevelResult { Win, PerfectWin, Lose };
/// Why the game went home from a level, or instead of opening one.
enum class GoHomeCause { HomeButtonInTheScene, LevelIsLocked, ChapterIsLocked, DoubleBackTrigger, LevelNotDeveloped };

namespace AnalyticsEvents {

/// "by": "gem" or "video".
const char* ByText(PayBy by);
/// "result": "win", "perfectWin" or "lose".
const char* ResultText(LevelResult result);
/// "cause": "homeButtonInTheScene", "levelIsLocked", "chapterIsLocked", "doubleBackTriger", "levelNotDevelpoed".
const char* CauseText(GoHomeCause cause);

/// The attribution-only event of a successful games-service sign-in; it travels with no value map at all.
inline constexpr const char* kAfLogin = "af_login";
inline constexpr const char* kShareDescription = "Install Lumeko and challenge your mind.";

AnalyticsEvent LevelOpened(int chapter, int level);
AnalyticsEvent LevelEnded(int chapter, int level, LevelResult result);
AnalyticsEvent EarnExtraCoins(int chapter, int level, int levelCoin, int levelEarnCoinAmount);
AnalyticsEvent LevelSkipped(int chapter, int level);
/// "chapter" and "level" of `level`; both absent (null) when there is no level.
AnalyticsEvent PlayLevelCauseGoHome(const Level* level, GoHomeCause cause);
AnalyticsEvent TryGetExtraCoins(int chapter, int level, PayBy by, int userGems);
AnalyticsEvent TryLevelSkip(int chapter, int level, PayBy by, int userGems);
AnalyticsEvent OpenHintPanel(int level, int userGems);
/// "gemNeeded" travels on the gem way only, between "by" and "userGems".
AnalyticsEvent TryToUnlockHintSpot(int indexInHintArray, int level, PayBy by, int gemNeeded, int userGems);
AnalyticsEvent UnlockHintSpot(int indexInHintArray, int level);
AnalyticsEvent TryToUnlockChapter(int chapter, PayBy by, int userGems);
/// "UnlookCapter" + the chapter number, without parameters.
AnalyticsEvent ChapterUnlocked(int chapter);
/// `levelName` is the level's LevelName ("Level 12"); always the video way.
AnalyticsEvent TryToDoubleEarnedGems(const std::string& levelName, int gameGems, int userGems);
AnalyticsEvent WatchARewardedAd();
AnalyticsEvent OpenAchievements();
AnalyticsEvent AfShare();
AnalyticsEvent AfRate();
AnalyticsEvent OpenOtherGames();
AnalyticsEvent OpenSettings();
/// "gameObjetName": the object's name with every space removed.
AnalyticsEvent OpenGameObject(const std::string& objectName);

}  // namespace AnalyticsEvents

}  // namespace lumeko
