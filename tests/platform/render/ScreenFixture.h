// A world with a screen for render and UI tests: an engine, input, a headless display, the renderer and
// the UI system, in the order the program installs them. Scenes are built in code or from JSON text.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Builtins.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace lumeko::test {

class ScreenFixture : public ::testing::Test {
protected:
    explicit ScreenFixture(int width = 540, int height = 960) {
        RegisterEngineTypes();
        RegisterUiTypes();
        std::string error;
        auto display = HeadlessDisplay::Create(width, height, error);
        EXPECT_TRUE(display) << error;
        input = &engine->AddSubsystem(std::make_unique<InputSystem>());
        render = &engine->AddSubsystem(std::make_unique<RenderSystem>(std::move(display)));
        ui = &engine->AddSubsystem(std::make_unique<UiSystem>(render));
    }
    ~ScreenFixture() override { engine.reset(); }

    /// Loads a scene from JSON text as the engine loads any scene (fails the test on a content error).
    void Load(const std::string& json) {
        auto file = std::filesystem::temp_directory_path() /
                    ("lumeko-screen-" + std::to_string(::getpid()) + "-" + std::to_string(++scenes_) + ".json");
        std::ofstream(file) << json;
        engine->content().AddScene("Test", file);
        auto err = engine->LoadSceneNow("Test");
        std::filesystem::remove(file);
        ASSERT_FALSE(err) << err->ToString();
    }
    GameObject& At(const std::string& path) {
        GameObject* g = engine->FindPath(path);
        EXPECT_TRUE(g) << "no object at " << path;
        return *g;
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
    }
    /// A touch at a top-left point; its phases are seen from the next frame on.
    void Touch(TouchPhase phase, float x, float y, int finger = 0) {
        input->PushTouch(finger, phase, InputSystem::FromTopLeft({x, y}, Screen::height()));
    }
    /// A tap: down, a frame, up, a frame.
    void Tap(float x, float y) {
        Touch(TouchPhase::Began, x, y);
        Frames();
        Touch(TouchPhase::Ended, x, y);
        Frames();
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    InputSystem* input = nullptr;
    RenderSystem* render = nullptr;
    UiSystem* ui = nullptr;

private:
    int scenes_ = 0;
};

}  // namespace lumeko::test
