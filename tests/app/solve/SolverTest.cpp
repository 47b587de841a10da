/*
 * Checks the level solver in two layers: the listing of placements on a small survey written by
 * hand, and whole attempts played on a fixture level. A survey gives the slots, their items and
 * the budget; placements are drawn from it, and each attempt plays one of them and reports win,
 * keys, frames and a hash. The attempts need a session opened first and then a survey made from
 * that session. A placement is a list of item numbers, one for each slot in survey order, with 0
 * for an empty slot.
 */
#include <gtest/gtest.h>

#include "app/solve/LevelSolver.h"

namespace lumeko::solve {
namespace {

// Slot A offers a spring for 100 and a bomb for 250, slot B a block for 150. Item numbers belong
// to their slot: 1 is the spring in A but the block in B.
Survey TwoSlots(int budget, bool firstNecessary) {
    Survey s;
    s.scene = "Level X";
    s.budget = budget;
    s.slots = {{"World/A", firstNecessary, {{1, "Spring", 100}, {3, "Bomb", 250}}},
               {"World/B", false, {{1, "Block", 150}}}};
    return s;
}

TEST(SolverPlacements, EverySlotEmptyOrOneOfItsItemsWithinTheBudget) {
    struct Case {
        const char* what;
        int budget;
        bool necessary;
        std::vector<Placement> expected;
    };
    // With 350, bomb and block together cost 400 and drop out. With 250, spring and block cost
    // exactly 250 and stay, as does the bomb alone. With 50 and a necessary first slot, even the
    // spring is too dear, so nothing is left. The order counts as well: the last slot changes
    // fastest.
    const Case cases[] = {
        {"all fit", 1000, false, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {3, 0}, {3, 1}}},
        {"the budget leaves out the dear pair", 350, false, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {3, 0}}},
        {"exactly the budget is allowed", 250, false, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {3, 0}}},
        {"a necessary slot is never empty", 1000, true, {{1, 0}, {1, 1}, {3, 0}, {3, 1}}},
        {"nothing affordable in a necessary slot", 50, true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Placements(TwoSlots(c.budget, c.necessary)), c.expected) << c.what;
}

// The two name lists run in parallel, the first item going into the first named slot, and the
// result is in the level's slot order. A hint that does not fit gives the all-empty placement, the
// same as a hint that names nothing, so the error text is what tells them apart.
TEST(SolverPlacements, AHintIsThePlacementItNamesWithTheOtherSlotsEmpty) {
    struct Case {
        const char* what;
        std::vector<std::string> slots, items;
        Placement expected;
        const char* error;
    };
    const Case cases[] = {
        {"one slot named", {"World/A"}, {"Bomb"}, {3, 0}, ""},
        {"both, in any order", {"World/B", "World/A"}, {"Block", "Spring"}, {1, 1}, ""},
        {"nothing named", {}, {}, {0, 0}, ""},
        {"a slot the level lacks", {"World/C"}, {"Bomb"}, {0, 0}, "the hint names no slot of the level: \"World/C\""},
        {"an item the slot does not offer",
         {"World/B"},
         {"Bomb"},
         {0, 0},
         "the hint puts \"Bomb\" in \"World/B\", which does not offer it"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Only the slots are handed over, so the budget plays no part in reading a hint.
        EXPECT_EQ(HintPlacement(TwoSlots(1000, false).slots, c.slots, c.items, error), c.expected) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST(SolverPlacements, DescribedBySlotNameAndItem) {
    // The name is cut to its last part, "World/A" to "A", and an empty slot is written as a dash.
    EXPECT_EQ(Describe(TwoSlots(1000, false), {3, 0}), "A=Bomb, B=-");
}

class SolverOnAFixtureLevel : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        session = OpenSession(LUMEKO_CONTENT_DIR, LUMEKO_DEVCONTENT_DIR, LUMEKO_CONFIG_DIR, false, 540, 960, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // session and the survey without checking them.
        ASSERT_TRUE(session) << error;
        auto s = SurveyLevel(*session, "SolverFixture", error);
        ASSERT_TRUE(s) << error;
        survey = *s;
    }
    SessionPtr session;
    Survey survey;
};

TEST_F(SolverOnAFixtureLevel, WorkersAgreeBitForBitWhateverTheirNumber) {
    std::vector<Placement> placements = Placements(survey);
    ASSERT_FALSE(placements.empty());
    // Each placement twice, so that one worker plays it after another placement's attempt.
    std::vector<Placement> twice = placements;
    // Appends from `placements` and not from `twice` itself, because a vector's insert must not be
    // given a range of its own elements.
    twice.insert(twice.end(), placements.begin(), placements.end());
    // The two calls differ only in the number of workers, so a difference in the results can come
    // only from how the work was shared out.
    auto one = AttemptAll(*session, survey, twice, 1, 2);
    auto four = AttemptAll(*session, survey, twice, 4, 2);
    ASSERT_EQ(one.size(), four.size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_TRUE(one[i].playable) << Describe(survey, twice[i]) << ": " << one[i].stop;
        EXPECT_EQ(one[i].hash, four[i].hash) << Describe(survey, twice[i]);
        // Compares the second round with the first: with three placements, attempt 4 is held
        // against attempt 1. State left over from another attempt would change the hash.
        EXPECT_EQ(one[i].hash, one[i % placements.size()].hash) << Describe(survey, twice[i]);
        EXPECT_EQ(one[i].win, four[i].win);
        EXPECT_EQ(one[i].keys, four[i].keys);
    }
}

// Plays each placement twice, once stopping as soon as the outcome is certain and once through to
// the results, and expects the same win and keys from fewer frames.
TEST_F(SolverOnAFixtureLevel, AnAttemptStopsOnceItsOutcomeIsCertainAndAgreesWithTheResults) {
    // The fixture is Level 1 with 450 coins and a slot that may stay empty: a ramp wins, the rest lose.
    bool sawWin = false, sawLoss = false;
    for (const Placement& p : Placements(survey)) {
        AttemptOptions fast;
        Outcome quick = Attempt(*session, survey, p, fast);
        AttemptOptions full;
        full.runToResults = true;
        Outcome slow = Attempt(*session, survey, p, full);
        EXPECT_EQ(quick.win, slow.win) << Describe(survey, p);
        EXPECT_EQ(quick.keys, slow.keys) << Describe(survey, p);
        EXPECT_LT(quick.frames, slow.frames) << Describe(survey, p) << " stopped by " << quick.stop;
        // Long before the timer: the win ends the level, the loss comes to rest.
        EXPECT_LT(quick.frames * (1.0 / 60), survey.time / 2) << Describe(survey, p) << " stopped by " << quick.stop;
        (quick.win ? sawWin : sawLoss) = true;
    }
    // Without these two, a solver that gave one answer for everything would agree with itself and
    // pass, and so would an empty list of placements.
    EXPECT_TRUE(sawWin);
    EXPECT_TRUE(sawLoss);
}

}  // namespace
}  // namespace lumeko::solve
