/*
 * Reads a table of level ideas from a text file and checks solved levels, held as JSON, against
 * the difficulty rules of their chapters. The check groups levels by chapter, writes a "curve"
 * list of complaints into each level it grades, and returns one summary per chapter. Any broken
 * rule sets the caller's flag, which is never cleared here.
 */
#include "app/solve/SolveCurve.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace lumeko::solve {

using nlohmann::json;

// The ideas table of the levels' notes: rows "| N | idea | pieces | why it is not a repeat |".
std::map<int, std::string> ReadIdeas(const std::string& file) {
    // Stays empty when the file cannot be opened, since getline then fails at once.
    std::map<int, std::string> ideas;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] != '|') continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        // The leading bar was cut off, so "| 7 | ramp |" gives "7" and "ramp" as its first two
        // cells.
        for (std::string cell; std::getline(row, cell, '|');) {
            const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
            cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
        }
        // Drops the heading and separator rows, whose first cell is not all digits, and keeps stoi
        // from meeting text.
        if (cells.size() < 2 || cells[0].empty() ||
            !std::all_of(cells[0].begin(), cells[0].end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        ideas[std::stoi(cells[0])] = cells[1];
    }
    return ideas;
}

namespace {
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
}  // namespace

json CheckCurve(json& levels, bool& broken) {
    // The map keeps chapters in rising order, which the comparison of medians relies on. The
    // pointers lead into `levels`, so that array must not be resized meanwhile.
    std::map<int, std::vector<json*>> chapters;
    for (json& l : levels) {
        if (l.value("level", 0) > kTeachingLevels && l.contains("guess")) chapters[ChapterOf(l["level"])].push_back(&l);
        if (!l.value("nudge", json::array()).empty()) broken = true;  // the teaching levels too
    }
    json out = json::array();
    std::optional<double> previousMedian;
    for (auto& [chapter, members] : chapters) {
        std::vector<double> shares;
        int exact = 0;
        json problems = json::array();
        for (json* l : members) {
            shares.push_back((*l)["winShare"].get<double>());
            if (l->value("perfectCostsBudget", false)) ++exact;
            const double guess = (*l)["guess"].get<double>();
            (*l)["curve"] = json::array();
            // With a limit of 20, a guess of 0.1 gives 2 and breaks the rule. The small margin
            // lets a guess of exactly 1/20 pass despite rounding.
            if (guess * GuessLimit(chapter) > 1 + 1e-9) {
                char text[120];
                std::snprintf(text, sizeof text, "guess 1 in %.1f: chapter %d allows 1 in %d at most", 1 / guess,
                              chapter, GuessLimit(chapter));
                (*l)["curve"].push_back(text);
                broken = true;
            }
        }
        const double median = Median(shares);
        const int exactLimit = kChapterLevels / 3;
        if (exact > exactLimit) {
            problems.push_back("the perfect placement costs exactly the budget in " + std::to_string(exact) +
                               " levels, more than " + std::to_string(exactLimit));
            broken = true;
        }
        // The first chapter has nothing to compare with. An equal median counts as a problem too,
        // as the share must strictly fall.
        if (previousMedian && !(median < *previousMedian)) {
            char text[120];
            std::snprintf(text, sizeof text,
                          "the median win share %.0f%% does not fall below the last chapter's %.0f%%", 100 * median,
                          100 * *previousMedian);
            problems.push_back(text);
            broken = true;
        }
        previousMedian = median;
        out.push_back({{"chapter", chapter},
                       {"levels", members.size()},
                       {"medianWinShare", median},
                       {"perfectCostsBudget", exact},
                       {"perfectCostsBudgetLimit", exactLimit},
                       {"guessLimit", 1.0 / GuessLimit(chapter)},
                       {"problems", problems}});
    }
    return out;
}

}  // namespace lumeko::solve
