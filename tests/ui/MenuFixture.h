// The home screen's world for menu tests: the real content and build settings, a headless screen with input,
// UI, animation and (silent) audio, and the local service stand-ins, so that a test can load "Home" as the
// player sees it or a small scene of its own, and read the analytics journal.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/services/ServicesFixture.h"
#include "ui/AlertDialog.h"

namespace lumeko::test {

class MenuFixture : public ServicesFixture {
protected:
    explicit MenuFixture(int width = 540, int height = 960) {
        RegisterAllTypes();
        Restart(width, height);
    }

    /// A new run on a fresh store: a new engine with its screen and services.
    void Restart(int width = 540, int height = 960) {
        engine.reset();
        ServiceLocator::Reset();
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        engine = std::make_unique<Engine>(Engine::Options{LUMEKO_CONTENT_DIR});
        std::string error;
        auto display = HeadlessDisplay::Create(width, height, error);
        EXPECT_TRUE(display) << error;
        input = &engine->AddSubsystem(std::make_unique<InputSystem>());
        render = &engine->AddSubsystem(std::make_unique<RenderSystem>(std::move(display)));
        engine->AddSubsystem(std::make_unique<UiSystem>(render));
        AnimationSystem::Of(*engine);
        AudioSystem::Install(*engine, true);
        Install();
    }

    void LoadHome() {
        auto err = engine->LoadSceneNow("Home");
        ASSERT_FALSE(err) << err->ToString();
    }
    /// Loads a scene from JSON text (fails the test on a content error).
    void Load(const std::string& json) {
        auto file = std::filesystem::temp_directory_path() /
                    ("lumeko-menu-" + std::to_string(::getpid()) + "-" + std::to_string(++scenes_) + ".json");
        std::ofstream(file) << json;
        engine->content().AddScene("Test", file);
        auto err = engine->LoadSceneNow("Test");
        std::filesystem::remove(file);
        ASSERT_FALSE(err) << err->ToString();
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    GameObject& At(const std::string& path) {
        GameObject* g = engine->FindPath(path);
        EXPECT_TRUE(g) << "no object at " << path;
        return *g;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = At(path).GetComponent<T>();
        EXPECT_TRUE(c) << path << " lacks the component";
        return *c;
    }
    std::string TextAt(const std::string& path) { return Get<Text>(path).text; }

    /// The messages of the alerts open under "Canvas", oldest first.
    std::vector<std::string> Alerts() {
        std::vector<std::string> out;
        GameObject* canvas = GameObject::Find("Canvas");
        if (!canvas) return out;
        for (int i = 0; i < canvas->childCount(); ++i)
            if (auto* a = canvas->GetChild(i).GetComponent<AlertDialog>(); a && !canvas->GetChild(i).destroyRequested())
                out.push_back(a->text ? a->text->text : "");
        return out;
    }
    /// The journal's attribution entries (every event reaches that service), as "name k=v ...".
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const std::string& line : Journal())
            if (line.rfind("attribution ", 0) == 0) out.push_back(line.substr(12));
        return out;
    }
    /// Presses the back key in one frame and lets it go in the next.
    void Back() {
        input->PushKey(KeyCode::Escape, true);
        Frames();
        input->PushKey(KeyCode::Escape, false);
        Frames();
    }

    InputSystem* input = nullptr;
    RenderSystem* render = nullptr;

private:
    int scenes_ = 0;
};

}  // namespace lumeko::test
