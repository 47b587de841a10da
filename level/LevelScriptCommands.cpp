/*
 * Gives automation scripts one command, launch, and four expectations about the player's progress:
 * gems, level, secure and stored. An entry holds its argument counts, a check of the words (or
 * nullptr) and the function that runs the line. The expectations answer in one call, with Ok or
 * with a message saying what was seen instead. launch takes several calls: it starts the level on
 * the first and then polls for the scene, keeping its place in the line's state.
 */
#include "level/LevelScriptCommands.h"

#include "core/PlayerStatus.h"
#include "core/SecurePrefs.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "progress/PlayController.h"

namespace lumeko {

namespace {

using Step = ScriptRunner::Step;

// Returns the error message, or nothing when the word is good: "12" and "0" pass, "-1" does not.
std::optional<std::string> CheckCount(const std::string& word) {
    long long n = 0;
    if (!ScriptRunner::ParseInt(word, n) || n < 0) return "expected a whole number, got \"" + word + "\"";
    return std::nullopt;
}

// Searches by the level's number across the chapters, not by its position in one, and returns the
// first match or null.
LevelRef CatalogueLevel(long long number) {
    const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
    for (const auto& chapter : chapters)
        for (const auto& level : chapter->levelsArray)
            if (level->levelNumber == number) return level;
    return nullptr;
}

}  // namespace

// The handlers capture nothing: what must last from one call to the next lives in LineState, and
// the rest is read afresh from the controllers and stores.
void AddLevelScriptCommands(ScriptRunner& runner) {
    runner.AddCommand("launch", {1, 1, [](const ScriptLine& l) { return CheckCount(l.arg(0)); },
                                 [](const ScriptLine& l, ScriptRunner::LineState& s, ScriptRunner& r) {
                                     long long number = 0;
                                     // The result is not tested, since this entry's check has put
                                     // the same word through ParseInt.
                                     ScriptRunner::ParseInt(l.arg(0), number);
                                     // Ties launch to the scenes' naming: "launch 3" waits for a
                                     // scene called "Level 3", so a scene named otherwise would
                                     // run into the time limit.
                                     const std::string scene = "Level " + std::to_string(number);
                                     if (s.first) {
                                         // Cleared before anything else, so that PlayLevel is
                                         // called once for the line and later calls only poll.
                                         s.first = false;
                                         LevelRef level = CatalogueLevel(number);
                                         if (!level)
                                             return Step::Failed("launch: the catalogue has no level " + l.arg(0));
                                         PlayController::Instance().PlayLevel(level);
                                         // Leaves the scene test to a later call, so relaunching
                                         // the level already on screen is not reported as done in
                                         // the very call that asks for it.
                                         return Step::Again();
                                     }
                                     // Success is tested before the time limit, so a scene found
                                     // running at 6 still passes although the limit is 5.
                                     if (SceneManager::ActiveSceneName() == scene) return Step::Ok();
                                     // A level the build lacks is reported and the game goes home instead.
                                     if (r.engine().unscaledTime() - s.startTime > 5)
                                         return Step::Failed("launch: the scene \"" + scene + "\" did not start");
                                     return Step::Again();
                                 }});
    runner.AddExpectation("gems", {1, 1, [](const ScriptLine& l) { return CheckCount(l.arg(1)); },
                                   [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner&) {
                                       const std::string seen =
                                           std::to_string(GemController::Instance().GetGemNumbers());
                                       // Compared as text: a balance of 12 matches "12" but not
                                       // "012".
                                       if (seen == l.arg(1)) return Step::Ok();
                                       return Step::Failed("expected " + l.arg(1) + " gems, saw " + seen);
                                   }});
    runner.AddExpectation(
        "level", {2, 2,
                  [](const ScriptLine& l) -> std::optional<std::string> {
                      // In an expectation the values start at arg(1), while launch has its number
                      // in arg(0).
                      if (auto bad = CheckCount(l.arg(1))) return bad;
                      if (l.arg(2) != "open" && l.arg(2) != "locked" && l.arg(2) != "won")
                          return "expected open, locked or won, got \"" + l.arg(2) + "\"";
                      return std::nullopt;
                  },
                  [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner&) {
                      long long number = 0;
                      ScriptRunner::ParseInt(l.arg(1), number);
                      LevelRef level = CatalogueLevel(number);
                      if (!level) return Step::Failed("the catalogue has no level " + l.arg(1));
                      // Winning is tested first, so a won level reads "won" whatever isUnlocked
                      // says. Expecting "won" of a level that is merely open fails, and so does
                      // expecting "locked" of a won one.
                      const std::string seen = level->isUserWin ? "won" : level->isUnlocked ? "open" : "locked";
                      // A won level is open too.
                      if (seen == l.arg(2) || (l.arg(2) == "open" && seen == "won")) return Step::Ok();
                      return Step::Failed("expected level " + l.arg(1) + " " + l.arg(2) + ", saw it " + seen);
                  }});
    // No check of the words here: the expected value is free text and must match exactly, so "1"
    // and "true" differ.
    runner.AddExpectation("secure", {2, 2, nullptr, [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner&) {
                                         const std::string seen = SecurePrefs::GetString(
                                             l.arg(1), PlayerStatus::Instance().GetSecurePrefsPass());
                                         if (seen == l.arg(2)) return Step::Ok();
                                         return Step::Failed("expected the secure entry " + l.arg(1) + " to be \"" +
                                                             l.arg(2) + "\", saw \"" + seen + "\"");
                                     }});
    runner.AddExpectation(
        "stored", {2, 2, nullptr, [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner&) {
                       SettingsStore& store = SettingsStore::Main();
                       // HasKey is asked first so that a missing entry reads "(none)" and cannot
                       // be mistaken for a stored 0. A script can expect the absence by giving
                       // (none) as the value.
                       const std::string seen =
                           store.HasKey(l.arg(1)) ? std::to_string(store.GetInt(l.arg(1))) : std::string("(none)");
                       if (seen == l.arg(2)) return Step::Ok();
                       return Step::Failed("expected the entry " + l.arg(1) + " to be " + l.arg(2) + ", saw " + seen);
                   }});
}

}  // namespace lumeko
