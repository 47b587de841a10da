// A level scene of the shipped content ("Level 1", built on the level template) in a world with the local
// service stand-ins, for tests of level play. The attempt can be given any catalogue level as the current
// one, so one scene serves the rules of every level number.
#pragma once

#include <string>

#include "app/GameTypes.h"
#include "core/PlayerStatus.h"
#include "level/GameControl.h"
#include "level/Key.h"
#include "level/LastAttempt.h"
#include "level/TreasureBox.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"
#include "progress/GemController.h"
#include "progress/LevelChapterController.h"
#include "tests/services/ServicesFixture.h"
#include "ui/AlertDialog.h"

namespace lumeko::test {

class LevelFixture : public ServicesFixture {
protected:
    LevelFixture() {
        LastAttempt::Take({});  // a retry an earlier test left for its next load
        ProvideGameAlerts();
        NewWorld();
    }
    ~LevelFixture() override { SetGameAlertHooks({}); }

    /// A fresh engine on the shipped content, keeping the store (a restart of the program).
    void NewWorld() {
        engine.reset();
        RegisterAllTypes();
        engine = std::make_unique<Engine>(Engine::Options{LUMEKO_CONTENT_DIR});
        AnimationSystem::Of(*engine);
        InstallPhysics(*engine);
        Install();
    }

    static LevelRef CatalogueLevel(int number) {
        const auto& chapters = LevelChapterController::Instance().GetChaptersArray();
        return chapters[static_cast<size_t>((number - 1) / 15)]->levelsArray[static_cast<size_t>((number - 1) % 15)];
    }

    /// Loads "Level 1" as the attempt at catalogue level `number` (0: no current level). The controller's
    /// first frame has not run yet: the scene may still be changed.
    void Load(int number = 1) {
        PlayerStatus::Instance().SetCurrentLevel(number ? CatalogueLevel(number) : nullptr);
        ASSERT_FALSE(engine->LoadSceneNow("Level 1").has_value());
    }
    /// Loads and runs the first frame.
    void Start(int number = 1) {
        Load(number);
        engine->Frame(1.0 / 60);
    }

    GameControl& Control() { return *GameObject::Find("GameControl")->GetComponent<GameControl>(); }
    std::vector<Key*> Keys() { return Components<Key>("key"); }
    std::vector<TreasureBox*> Boxes() { return Components<TreasureBox>("treasureBox"); }

    template <class T>
    static std::vector<T*> Components(const char* tag) {
        std::vector<T*> out;
        for (GameObject* g : GameObject::FindGameObjectsWithTag(tag))
            if (T* c = g->GetComponent<T>()) out.push_back(c);
        return out;
    }

    /// Completes `count` keys and every treasure box as contacts would, through the controller.
    void Complete(int keys, bool boxes = true) {
        auto k = Keys();
        for (int i = 0; i < keys && i < static_cast<int>(k.size()); ++i) {
            k[static_cast<size_t>(i)]->SetIsCompleted(true);
            Control().userGetNewKey();
        }
        if (boxes)
            for (TreasureBox* b : Boxes()) b->SetIsCompleted(true);
    }

    /// The journal lines of the attribution service (every event reaches it) that start with `name`.
    std::vector<std::string> Events(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& line : Journal())
            if (line.rfind("attribution " + name + " ", 0) == 0 || line == "attribution " + name)
                out.push_back(line.substr(12));
        return out;
    }

    int Gems() { return GemController::Instance().GetGemNumbers(); }
    void SetGems(int gems) {
        GemController& g = GemController::Instance();
        g.UseGems(g.GetGemNumbers());
        g.EarnGems(gems);
    }
};

}  // namespace lumeko::test
