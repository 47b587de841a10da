// The curve of a chapter, from what the solver measured of its levels: the rules that keep a player
// thinking more each chapter. Levels 1 to 5 teach the items one by one, with nearly forced answers, and are
// left out of the chapter rules.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace lumeko::solve {

constexpr int kTeachingLevels = 5;
constexpr int kChapterLevels = 15;
inline int ChapterOf(int level) { return (level - 1) / kChapterLevels + 1; }
/// N in "at most 1 in N": the largest chance a chapter allows that a random affordable placement is perfect.
inline int GuessLimit(int chapter) { return chapter == 1 ? 6 : chapter == 2 ? 12 : 25; }

/// The ideas table of the levels' notes (rows "| N | idea | pieces | why it is not a repeat |"): level ->
/// idea. A missing file gives none.
std::map<int, std::string> ReadIdeas(const std::string& file);

/// Checks the chapters' rules over a whole build's results (the solver's level records: "level",
/// "winShare", "guess", "perfectCostsBudget", "nudge"): each ruled level's guess (its breaks written into
/// its "curve" list), each chapter's median win share (falling from chapter to chapter), how many of its
/// perfect placements cost exactly the budget (at most a third of the chapter), and that no level's win is
/// lost to a nudged slot. Returns one summary a chapter; `broken` becomes true when a rule fails.
nlohmann::json CheckCurve(nlohmann::json& levels, bool& broken);

}  // namespace lumeko::solve
