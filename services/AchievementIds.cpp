/*
 * Joins each achievement constant to a fixed row of key, title and description, and to an
 * identifier read from the build settings at every call. The constant's number is the index into
 * the table, so the enumeration, the table and kCount must change together. Value reaches the
 * settings through SettingKey, and Definitions walks All to combine both sources into one list.
 */
#include "services/AchievementIds.h"

#include "platform/config/BuildSettings.h"

namespace lumeko {

namespace {

// The table has kCount rows whatever is written in it: a row too many does not compile, but a row
// too few leaves null pointers at the end. Two swapped rows would give each achievement the
// other's identifier and title.
struct Row {
    const char* key;
    const char* title;
    const char* description;
};

// In the order of the enumeration.
constexpr std::array<Row, AchievementIds::kCount> kRows{{
    {"achievement_hitter_l5", "Hitter I", "Win 5 levels in one day"},
    {"achievement_hitter_l20", "Hitter II", "Win 20 levels in one day"},
    {"achievement_hitter_l50", "Hitter III", "Win 50 levels in one day"},
    {"achievement_hitter_l100", "Hitter IV", "Win 100 levels in one day"},
    {"achievement_striker_l5", "Striker I", "Win 5 levels in a row"},
    {"achievement_striker_l10", "Striker II", "Win 10 levels in a row"},
    {"achievement_striker_l20", "Striker III", "Win 20 levels in a row"},
    {"achievement_striker_l50", "Striker IV", "Win 50 levels in a row"},
    {"achievement_collector_l5", "Collector I", "Collect 5 stars"},
    {"achievement_collector_l20", "Collector II", "Collect 20 stars"},
    {"achievement_collector_l50", "Collector III", "Collect 50 stars"},
    {"achievement_collector_l100", "Collector IV", "Collect 100 stars"},
    {"achievement_miner_l5", "Miner I", "Earn 5 gems"},
    {"achievement_miner_l20", "Miner II", "Earn 20 gems"},
    {"achievement_miner_l50", "Miner III", "Earn 50 gems"},
    {"achievement_miner_l100", "Miner IV", "Earn 100 gems"},
    {"achievement_lazy_lord_l5", "Lazy Lord I", "Skip 5 levels"},
    {"achievement_lazy_lord_l20", "Lazy Lord II", "Skip 20 levels"},
    {"achievement_lazy_lord_l50", "Lazy Lord III", "Skip 50 levels"},
    {"achievement_lazy_lord_l100", "Lazy Lord IV", "Skip 100 levels"},
    {"achievement_challenger_l5", "Challenger I", "Try one level 5 times in a row"},
    {"achievement_challenger_l20", "Challenger II", "Try one level 20 times in a row"},
    {"achievement_challenger_l50", "Challenger III", "Try one level 50 times in a row"},
    {"achievement_challenger_l100", "Challenger IV", "Try one level 100 times in a row"},
    {"achievement_fighter_l5", "Fighter I", "Start 5 levels"},
    {"achievement_fighter_l20", "Fighter II", "Start 20 levels"},
    {"achievement_fighter_l50", "Fighter III", "Start 50 levels"},
    {"achievement_fighter_l100", "Fighter IV", "Start 100 levels"},
    {"achievement_thinker_l5", "Thinker I", "Place 5 items"},
    {"achievement_thinker_l20", "Thinker II", "Place 20 items"},
    {"achievement_thinker_l50", "Thinker III", "Place 50 items"},
    {"achievement_thinker_l100", "Thinker IV", "Place 100 items"},
    {"achievement_king_of_chapter_1", "King of Chapter 1", "Collect every star of chapter 1"},
    {"achievement_king_of_chapter_2", "King of Chapter 2", "Collect every star of chapter 2"},
    {"achievement_king_of_chapter_3", "King of Chapter 3", "Collect every star of chapter 3"},
    {"achievement_king_of_chapter_4", "King of Chapter 4", "Collect every star of chapter 4"},
}};

}  // namespace

// The checked access throws std::out_of_range for a number outside the table, which a cast from
// int can produce.
const char* AchievementIds::SettingKey(Name achievement) { return kRows.at(static_cast<size_t>(achievement)).key; }

// Missing main settings and a missing key give the same empty result, on which ReportAchievement
// logs an error and sends nothing.
std::string AchievementIds::Value(Name achievement) {
    if (!BuildSettings::HasMain()) return {};
    return BuildSettings::Main().Get(SettingKey(achievement)).value_or("");
}

// A missing identifier does not drop its achievement: the list has all 36 entries in enumeration
// order, and that entry's identifier is empty.
std::vector<AchievementDefinition> AchievementIds::Definitions() {
    std::vector<AchievementDefinition> out;
    for (Name a : All()) {
        const Row& row = kRows[static_cast<size_t>(a)];
        out.push_back({Value(a), row.title, row.description});
    }
    return out;
}

// Relies on the enumerators running from 0 to kCount - 1 without gaps; giving one an explicit
// value would break this cast and the table index alike.
std::array<AchievementIds::Name, AchievementIds::kCount> AchievementIds::All() {
    std::array<Name, kCount> all{};
    for (int i = 0; i < kCount; ++i) all[static_cast<size_t>(i)] = static_cast<Name>(i);
    return all;
}

}  // namespace lumeko
