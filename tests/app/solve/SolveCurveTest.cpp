// The chapters' curve rules over made-up solver records: each rule breaks on the figure it is about and
// on nothing else, and the teaching levels are left out of the chapter rules.
#include "app/solve/SolveCurve.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace lumeko::solve {
namespace {

using nlohmann::json;

// Chapter 1 levels 6..15 and chapter 2 levels 16..30 that keep every rule: guesses well inside the limits,
// the median win share falling from 40% to 20%, two levels a chapter whose perfect placement costs it all.
json Build() {
    json levels = json::array();
    for (int n = 1; n <= 30; ++n) {
        const bool first = n <= 15;
        levels.push_back({{"level", n},
                          {"winShare", first ? 0.4 : 0.2},
                          {"guess", first ? 1.0 / 8 : 1.0 / 20},
                          {"perfectCostsBudget", n == 7 || n == 8 || n == 17 || n == 18},
                          {"nudge", json::array()}});
    }
    return levels;
}

TEST(SolveCurve, EachRuleBreaksOnItsOwnFigure) {
    const struct {
        const char* what;
        void (*change)(json&);
        bool broken;
    } rows[] = {
        {"a build that keeps every rule", [](json&) {}, false},
        {"a teaching level may be a sure guess", [](json& l) { l[0]["guess"] = 1.0; }, false},
        {"a level of chapter 2 guessed 1 in 10", [](json& l) { l[20]["guess"] = 0.1; }, true},
        {"a level of chapter 1 guessed exactly 1 in 6 still holds", [](json& l) { l[9]["guess"] = 1.0 / 6; }, false},
        {"chapter 2's median win share as high as chapter 1's",
         [](json& l) {
             for (int i = 15; i < 30; ++i) l[i]["winShare"] = 0.4;
         },
         true},
        {"six levels of a chapter give the perfect answer away by its cost",
         [](json& l) {
             for (int i = 20; i < 24; ++i) l[i]["perfectCostsBudget"] = true;
         },
         true},
        {"five of them are a third of the chapter: allowed",
         [](json& l) {
             for (int i = 20; i < 23; ++i) l[i]["perfectCostsBudget"] = true;
         },
         false},
        {"a win lost to a nudged slot, even in a teaching level",
         [](json& l) { l[2]["nudge"].push_back("placement ... loses when the slot S is moved"); }, true},
    };
    for (const auto& row : rows) {
        json levels = Build();
        row.change(levels);
        bool broken = false;
        const json chapters = CheckCurve(levels, broken);
        EXPECT_EQ(broken, row.broken) << row.what << "\n" << chapters.dump(1);
        ASSERT_EQ(chapters.size(), 2u) << row.what;
        EXPECT_EQ(chapters[0]["levels"], 10) << "levels 1 to 5 are not ruled";
    }
}

TEST(SolveCurve, TheLevelsIdeasComeFromTheirTableRows) {
    const std::string file = ::testing::TempDir() + "ideas.md";
    std::ofstream(file) << "# Levels\n\n| level | idea | pieces | why |\n|---|---|---|---|\n"
                        << "| 2 | The spring throws the ball up | spring | first |\n"
                        << "| 16 |  Ride the belt  | conveyor | new piece |\n"
                        << "text | 3 | not a row |\n";
    const auto ideas = ReadIdeas(file);
    std::remove(file.c_str());
    ASSERT_EQ(ideas.size(), 2u);
    EXPECT_EQ(ideas.at(2), "The spring throws the ball up");
    EXPECT_EQ(ideas.at(16), "Ride the belt");
    EXPECT_TRUE(ReadIdeas("/nonexistent/levels.md").empty());
}

}  // namespace
}  // namespace lumeko::solve
