// Small components and helpers for animation tests: a picture-like component with a "color" field, and a
// receiver of animation events that writes what it gets into a journal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace lumeko::test {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

/// Stands for a sprite or an image: clips key its colour through the registered field.
class Tint : public Component {
public:
    Color color = Color::White();
    float glow = 0;
};

class Receiver : public Component {
public:
    std::string label = "r";
    void Note(std::string text) { Events().push_back(label + " Note " + text); }
    void Count(int n) { Events().push_back(label + " Count " + std::to_string(n)); }
    void Weigh(float f) { Events().push_back(label + " Weigh " + std::to_string(f)); }
    void Show(GameObject* o) { Events().push_back(label + " Show " + (o ? o->name() : std::string("none"))); }
    void Ping() { Events().push_back(label + " Ping"); }
    void DestroySelf() {
        Events().push_back(label + " DestroySelf");
        GameObject::Destroy(gameObject());
    }
    void HideSelf() {
        Events().push_back(label + " HideSelf");
        gameObject().SetActive(false);
    }
    void Restart() {
        Events().push_back(label + " Restart");
        if (auto* a = GetComponent<Animation>()) a->Play();
    }
};

inline void RegisterAnimTestTypes() {
    RegisterAnimTypes();
    TypeRegistry::Global().Add<Tint>("Tint").Field("color", &Tint::color).Field("glow", &Tint::glow);
    TypeRegistry::Global()
        .Add<Receiver>("Receiver")
        .Field("label", &Receiver::label)
        .Method("Note", &Receiver::Note)
        .Method("Count", &Receiver::Count)
        .Method("Weigh", &Receiver::Weigh)
        .Method("Show", &Receiver::Show)
        .Method("Ping", &Receiver::Ping)
        .Method("DestroySelf", &Receiver::DestroySelf)
        .Method("HideSelf", &Receiver::HideSelf)
        .Method("Restart", &Receiver::Restart);
}

/// A clip from JSON text; fails the test on a parse error.
inline ClipAsset Clip(const std::string& json, const std::string& name = "test") {
    auto r = AnimationClip::Parse(Json::parse(json), "test.json", name);
    EXPECT_FALSE(r.error) << r.error->ToString();
    return {name, r.clip};
}

/// A controller from JSON text, its states' clips written inline.
inline std::shared_ptr<const AnimatorController> Controller(const std::string& json) {
    auto r = AnimatorController::Parse(Json::parse(json), "test.json", "test", [](const std::string& name) {
        return AnimationClip::ParseResult{nullptr, ContentError{"test.json", "", "", "no clip " + name}};
    });
    EXPECT_FALSE(r.error) << r.error->ToString();
    return r.controller;
}

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimTestTypes();
        Events().clear();
    }
    /// `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

}  // namespace lumeko::test
