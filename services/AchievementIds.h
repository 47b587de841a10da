// AchievementIds: the games service's identifiers of the 36 achievements. Each constant names one
// achievement; its value, an 18-character identifier issued by the games service, is a build setting of
// the same name (config/settings.json: "achievement_hitter_l5": "..."), so a new games-service project
// needs no code change. Identifiers are never written to the log.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/services/LocalGamesService.h"

namespace lumeko {

struct AchievementIds {
    enum Name {
        achievement_hitter_l5,
        achievement_hitter_l20,
        achievement_hitter_l50,
        achievement_hitter_l100,
        achievement_striker_l5,
        achievement_striker_l10,
        achievement_striker_l20,
        achievement_striker_l50,
        achievement_collector_l5,
        achievement_collector_l20,
        achievement_collector_l50,
        achievement_collector_l100,
        achievement_miner_l5,
        achievement_miner_l20,
        achievement_miner_l50,
        achievement_miner_l100,
        achievement_lazy_lord_l5,
        achievement_lazy_lord_l20,
        achievement_lazy_lord_l50,
        achievement_lazy_lord_l100,
        achievement_challenger_l5,
        achievement_challenger_l20,
        achievement_challenger_l50,
        achievement_challenger_l100,
        achievement_fighter_l5,
        achievement_fighter_l20,
        achievement_fighter_l50,
        achievement_fighter_l100,
        achievement_thinker_l5,
        achievement_thinker_l20,
        achievement_thinker_l50,
        achievement_thinker_l100,
        achievement_king_of_chapter_1,
        achievement_king_of_chapter_2,
        achievement_king_of_chapter_3,
        achievement_king_of_chapter_4,
    };
    static constexpr int kCount = 36;

    /// The constant's own name, which is also its build setting's key: "achievement_hitter_l5".
    static const char* SettingKey(Name achievement);
    /// The identifier from the build settings; empty when the build lacks it.
    static std::string Value(Name achievement);
    /// Every achievement with its identifier, title and description, as the games service lists them.
    static std::vector<AchievementDefinition> Definitions();
    static std::array<Name, kCount> All();
};

}  // namespace lumeko
