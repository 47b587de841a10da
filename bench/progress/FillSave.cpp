// Writes the saved data of a player who has won every released level: the catalogue's 460 secure entries
// (150 levels x won, keys, keys collected, and 10 chapters), through the game's own setters, into the store
// of a data folder. scripts/startup.py --full-save measures the start-up of such a player.
//   lumeko_fill_save DATA_DIR CONFIG_DIR [LEVELS_WON]      (45 by default: chapters 1 to 3)
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "platform/config/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "progress/LevelChapterController.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: " << argv[0] << " DATA_DIR CONFIG_DIR [LEVELS_WON]\n";
        return 2;
    }
    const int won = argc == 4 ? std::atoi(argv[3]) : 45;
    auto settings = lumeko::BuildSettings::Load(std::string(argv[2]) + "/settings.json");
    if (!settings) {
        std::cerr << settings.error << "\n";
        return 1;
    }
    lumeko::BuildSettings::SetMain(std::move(settings.settings));
    lumeko::SettingsStore::SetMain(lumeko::SettingsStore::Open(argv[1]));
    {
        lumeko::Engine engine;
        lumeko::LevelChapterController& catalogue = lumeko::LevelChapterController::Instance();
        for (int level = 1; level <= 150; ++level) {
            bool isWon = level <= won;
            catalogue.SetIsUserWinLevel(level, isWon);
            catalogue.SetLevelKeysNumber(level, isWon ? 3 : 0);
            catalogue.SetLevelReceivedKeysNumber(level, isWon ? 2 + level % 2 : 0);
        }
        for (int chapter = 1; chapter <= 10; ++chapter)
            catalogue.SetIsChapterUnlocked(chapter, chapter <= (won + 14) / 15);
        lumeko::SettingsStore::Main().SetInt("TutorSection_0", 1);
    }
    lumeko::SettingsStore::SetMain(nullptr);
    return 0;
}
