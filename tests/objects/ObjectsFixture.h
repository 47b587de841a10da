// A world for the level objects' tests: every type they use registered, an in-memory store (the
// sound-effects setting), and helpers for small physics scenes and for contacts made by hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/PlayerStatus.h"
#include "objects/ObjectsTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/engine/Builtins.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/RenderSystem.h"
#include "tests/platform/physics/PhysicsTestSupport.h"
#include "tests/support/GameFixture.h"

namespace lumeko::test {

class ObjectsTest : public GameFixture {
protected:
    ObjectsTest() {
        RegisterEngineTypes();
        SetUpPhysicsTypes();
        RegisterRenderTypes();
        RegisterAnimTypes();
        RegisterAudioTypes();
        TypeRegistry::Global().Add<PlayerStatus>("PlayerStatus");
        RegisterObjectsTypes();
    }

    /// Runs whole physics steps for about `seconds` of game time.
    void Run(float seconds) { Steps(*engine, static_cast<int>(std::lround(seconds / engine->fixedDeltaTime()))); }

    /// A contact as the physics would report it to a component of `self`'s side, from `other`.
    static Collision2D Hit(GameObject& other, Vec2 relativeVelocity, Vec2 point = {}, Vec2 normal = {0, 1}) {
        Collision2D c;
        c.gameObject = &other;
        c.rigidbody = other.GetComponent<Rigidbody2D>();
        c.collider = other.GetComponent<Collider2D>();
        c.relativeVelocity = relativeVelocity;
        c.contactCount = 1;
        c.contacts[0] = {point, normal};
        return c;
    }
    /// Delivers a contact to every component of `self`, as the physics does.
    static void Touch(GameObject& self, const Collision2D& c) {
        for (const auto& component : self.components()) ComponentHooks::CollisionEnter2D(*component, c);
    }

    /// A tagged dynamic ball.
    static GameObject& Body(const std::string& name, const std::string& tag, Vec2 position, float radius = 0.5f) {
        GameObject& g = MakeBall(name, position, radius);
        g.SetTag(tag);
        return g;
    }

    /// A short sound for the sources of a test.
    static SoundAsset Beep() {
        static const auto clip = AudioClip::Synthesize(
            Json::parse(R"({"voices": [{"notes": [{"at": 0, "length": 0.2, "pitch": "A4"}]}]})"), "beep", "Beep");
        return {"Beep", clip.clip};
    }
    static AudioSource& Source(GameObject& on) {
        auto& s = on.AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = Beep();
        return s;
    }
};

}  // namespace lumeko::test
