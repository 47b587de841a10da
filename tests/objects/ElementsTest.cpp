// The physics elements in small scenes: whom each acts on, what it does to the body, and the edge cases of
// their lifetimes (a ball or a hooked body that is already gone).
#include <functional>
#include <memory>

#include "objects/Accelerator.h"
#include "objects/Bomb.h"
#include "objects/BorderEffect.h"
#include "objects/CanDestroy.h"
#include "objects/Cannon.h"
#include "objects/Portal.h"
#include "objects/Spring.h"
#include "platform/render/ParticleSystem.h"
#include "tests/objects/ObjectsFixture.h"

namespace lumeko::test {
namespace {

// Drives the elements in two ways. Some tests let bodies fly or fall into an element and step the
// physics with Run or Steps; others run one step so the components start, then pass a contact
// straight to the hooks with Hit and Touch, which keeps the velocities exactly known. Objects
// belong to the engine held by the fixture, so tests that loop over table rows call FreshWorld for
// each row and build everything again. Where an object may be destroyed during a test, a Ref to it
// is kept and tested before use.
class ElementsTest : public ObjectsTest {
protected:
    // Call this before building a scene: references taken from the previous engine's objects must
    // not be used afterwards.
    void FreshWorld() {
        // The old engine is destroyed before the next is constructed. A plain assignment would
        // construct the new one while the old was still alive.
        engine.reset();
        engine = std::make_unique<Engine>();
        // The journal is reached through a static call and does not go away with the engine, so
        // contacts from the last scene would otherwise still be in it.
        ContactLog::Journal().clear();
    }
    // The tolerance is absolute and applies to x and y separately. The body must have a
    // Rigidbody2D, because the pointer is used without a check.
    static void ExpectVelocity(GameObject& body, Vec2 expected, float tolerance = 1e-4f) {
        const Vec2 v = body.GetComponent<Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, expected.x, tolerance) << body.name();
        EXPECT_NEAR(v.y, expected.y, tolerance) << body.name();
    }
};

// Each element in a small gravity-free scene, with a ball of the given tag sent into it at 10 units/s.
// The answer is whether the element did its thing.
using Probe = std::function<bool()>;
// Places the element at the origin, under a ball coming down from above, and returns a question to
// ask after the run. The probes hold pointers or references into the current world, so they must
// be called before the next FreshWorld.
Probe BuildElement(const std::string& element, GameObject& ball) {
    Rigidbody2D* ballBody = ball.GetComponent<Rigidbody2D>();
    if (element == "Spring") {
        Ref<Spring> spring = &MakeWall("Spring", {0, 0}, {2, 0.5f}).AddComponent<Spring>();
        // A spring disarms itself when it throws, so "not armed" means it acted. This relies on a
        // new spring being armed, which the rows that expect false confirm.
        return [spring] { return !spring->JumpActive(); };
    }
    if (element == "Bomb") {
        GameObject& g = MakeWall("Bomb", {0, 0}, {1, 1});
        auto& area = g.AddComponent<CircleCollider2D>();
        // The ball starts at y = 3 with radius 0.5, so it overlaps this trigger area from the
        // start. A bomb that went off on entering the area, and not on touching the box, would
        // still pass here.
        area.SetRadius(3);
        area.SetIsTrigger(true);
        g.AddComponent<RadialForceField2D>();
        Ref<Bomb> bomb = &g.AddComponent<Bomb>();
        // The ball meets the box about 0.2 s in and the bomb lasts 0.4 s more, so after 0.5 s it
        // is normally still there and exploding. The null test comes first so that a vanished bomb
        // is not read.
        return [bomb] { return !bomb || bomb->exploding(); };  // gone: it went off
    }
    // The string is a key that must be spelled as in the test's table; any other spelling falls
    // through to the failure at the end.
    if (element == "CannonTriger") {
        auto& trigger = MakeWall("Trigger", {0, 0}, {2, 0.5f}).AddComponent<CannonTrigger>();
        // The held ball waits at (8, 8), away from the falling ball's path, so its change from
        // Kinematic to Dynamic comes from the cannon firing and not from a collision.
        GameObject& held = MakeBall("CannonBall", {8, 8});
        held.GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Kinematic);
        auto& cannon = MakeObject("Cannon", {8, 8}).AddComponent<Cannon>();
        cannon.cannonBall = held.GetComponent<Rigidbody2D>();
        cannon.cannonTrigger = &trigger;
        Rigidbody2D* heldBody = held.GetComponent<Rigidbody2D>();
        return [heldBody] { return heldBody->bodyType() == BodyType2D::Dynamic; };
    }
    if (element == "BorderEffect") {
        MakeWall("Border", {0, 0}, {2, 0.5f}).AddComponent<BorderEffect>();
        return [ballBody] { return ballBody->bodyType() == BodyType2D::Static; };
    }
    if (element == "Accelerator") {
        GameObject& g = MakeObject("Accelerator", {0, 0});
        g.AddComponent<BoxCollider2D>().SetSize({2, 2});
        g.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        g.AddComponent<Accelerator>().force = 50;
        // The ball comes straight down with x = 0, so a speed above 1 along x has to come from the
        // accelerator's push.
        return [ballBody] { return ballBody->velocity().x > 1; };
    }
    if (element == "CanDestroy") {
        GameObject& g = MakeWall("Breakable", {0, 0}, {2, 0.5f});
        g.AddComponent<CanDestroy>().destroyBys = {"movable"};
        Ref<GameObject> piece = &g;
        // Destruction may be requested but not yet carried out, so both states count as broken.
        return [piece] { return !piece || piece->destroyRequested(); };
    }
    if (element == "Portal") {
        auto mouth = [](const char* name, Vec2 at) -> Portal& {
            GameObject& g = MakeObject(name, at);
            g.AddComponent<BoxCollider2D>().SetSize({2, 0.5f});
            g.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
            return g.AddComponent<Portal>();
        };
        // The exit mouth gets no exit of its own, so the passage is one way. It lies at x = 20
        // while the ball falls along x = 0, so finding the ball beyond x = 10 means it went
        // through.
        mouth("Mouth", {0, 0}).exit = &mouth("Exit", {20, 20});
        return [&ball] { return ball.transform().position().x > 10; };
    }
    ADD_FAILURE() << "no such element " << element;
    // The failure above does not stop the test, so the caller still needs a probe it can call.
    return [] { return false; };
}

// Seven elements times seven tags give 49 separate worlds. "Movable" and the tag with a trailing
// space show that the comparison respects case and trims nothing.
TEST_F(ElementsTest, OnlyABodyTaggedExactlyMovableSetsAnElementOff) {
    const char* elements[] = {"Spring", "Bomb", "CannonTriger", "BorderEffect", "Accelerator", "CanDestroy", "Portal"};
    const struct {
        const char* tag;
        bool acts;
    } tags[] = {{"movable", true}, {"Movable", false}, {"movable ", false}, {"destroyable", false},
                {"cannon", false}, {"key", false},     {"Untagged", false}};
    for (const char* element : elements) {
        for (const auto& row : tags) {
            FreshWorld();
            GameObject& ball = Body("Ball", row.tag, {0, 3});
            ball.GetComponent<Rigidbody2D>()->SetVelocity({0, -10});
            Probe acted = BuildElement(element, ball);
            // At 10 units/s the ball could cover 5 units in this time, more than the 3 that
            // separate it from the element's centre.
            Run(0.5f);
            EXPECT_EQ(acted(), row.acts) << element << " touched by a body tagged \"" << row.tag << "\"";
        }
    }
}

TEST_F(ElementsTest, ASpringDampsTheBodyThenThrowsItAlongItsUpOncePerArming) {
    GameObject& ball = Body("Ball", "movable", {0, 3});
    GameObject& g = MakeWall("Spring", {0, 0}, {2, 0.5f});
    auto& spring = g.AddComponent<Spring>();
    AudioSource& sound = Source(g);
    spring.audioSource = &sound;
    Run(0.02f);

    auto* body = ball.GetComponent<Rigidbody2D>();
    // The step above may have changed the velocity, so it is set again just before the contact.
    // Touch runs no physics, so what is read next is the spring's work alone.
    body->SetVelocity({5, -10});
    Touch(g, Hit(ball, {5, -10}));
    // (5 x 0.08 x 2, -10 x 0.08) first, then + up x 40.
    ExpectVelocity(ball, {0.8f, 39.2f});
    EXPECT_FALSE(spring.JumpActive());
    EXPECT_TRUE(sound.isScheduled());
    EXPECT_FALSE(sound.isPlaying()) << "the bounce sound starts 500 samples (11.3 ms) later";
    // One step lasts 20 ms, longer than the 11.3 ms delay, so the sound has begun by the end of
    // it.
    Run(0.02f);
    EXPECT_TRUE(sound.isPlaying());

    // With the first sound stopped, a scheduled one could come only from the second contact.
    sound.Stop();
    body->SetVelocity({5, -10});
    Touch(g, Hit(ball, {5, -10}));
    // A disarmed spring leaves out the damping as well as the throw.
    ExpectVelocity(ball, {5, -10});
    EXPECT_FALSE(sound.isScheduled()) << "a disarmed spring plays nothing";

    spring.SetJumpActive();
    g.transform().SetLocalEulerAngles({0, 0, 90});  // up is now -x
    Touch(g, Hit(ball, {5, -10}));
    // The damping stays in world axes when the spring turns: x is still 5 x 0.08 x 2 = 0.8 and y
    // is -10 x 0.08 = -0.8. Only the throw of 40 follows the new up.
    ExpectVelocity(ball, {0.8f - 40, -0.8f});
}

TEST_F(ElementsTest, WithSoundEffectsOffTheSpringAndTheAcceleratorActTheSameButPlayNothing) {
    for (bool sfx : {true, false}) {
        FreshWorld();
        PlayerStatus::Instance().SetSfx(sfx);
        GameObject& ball = Body("Ball", "movable", {0, 3});
        GameObject& s = MakeWall("Spring", {0, 0}, {2, 0.5f});
        auto& spring = s.AddComponent<Spring>();
        spring.audioSource = &Source(s);
        // The accelerator stands 10 units from the ball, so the one entry it sees is the one
        // delivered by hand below.
        GameObject& a = MakeObject("Accelerator", {10, 0});
        a.AddComponent<BoxCollider2D>().SetIsTrigger(true);
        auto& accelerator = a.AddComponent<Accelerator>();
        accelerator.force = 1;
        accelerator.audioSource = &Source(a);
        Run(0.02f);
        Touch(s, Hit(ball, {}));
        ComponentHooks::TriggerEnter2D(accelerator, *ball.GetComponent<Collider2D>());
        EXPECT_FALSE(spring.JumpActive());
        EXPECT_EQ(spring.audioSource->isScheduled(), sfx);
        EXPECT_EQ(accelerator.audioSource->isScheduled(), sfx);
    }
}

TEST_F(ElementsTest, AnAcceleratorStopsAndPushesABodyEveryTimeItEnters) {
    GameObject& a = MakeObject("Accelerator", {0, 0});
    a.AddComponent<BoxCollider2D>().SetSize({1, 4});
    a.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto& accelerator = a.AddComponent<Accelerator>();
    accelerator.force = 50;
    GameObject& sparks = MakeObject("Sparks", {0, 0}, 0, &a);
    auto& particles = sparks.AddComponent<ParticleSystem>();
    // Without this the particles could be playing before the ball enters, and the check on them
    // would prove nothing.
    particles.playOnAwake = false;
    GameObject& ball = Body("Ball", "movable", {-3, 0}, 0.4f);
    auto* body = ball.GetComponent<Rigidbody2D>();

    // Two passes show that an accelerator, unlike a spring, needs no arming. Moving the ball back
    // outside the trigger makes the next crossing a new entry.
    for (int pass = 0; pass < 2; ++pass) {
        ball.transform().SetPosition({-3, 0, 0});
        // The upward 3 has to vanish: the expected velocity has y = 0, which shows that the old
        // motion is removed and not merely added to.
        body->SetVelocity({8, 3});
        particles.Stop();
        Run(1.f);
        // Stopped, then 50 x 1000 x 0.02 of force for one step: 20 units/s along right, for mass 1.
        ExpectVelocity(ball, {20, 0}, 1e-3f);
        EXPECT_TRUE(particles.isPlaying()) << "pass " << pass;
    }

    // Right now points along +y, so the same push sends the ball up. The trigger turns too and
    // lies across the ball's path along x.
    a.transform().SetLocalEulerAngles({0, 0, 90});
    ball.transform().SetPosition({-3, 0, 0});
    body->SetVelocity({8, 0});
    Run(0.6f);
    ExpectVelocity(ball, {0, 20}, 1e-3f);
}

TEST_F(ElementsTest, ABombGoesOffOnceATenthAfterItsFirstMovableContactAndPushesForThreeTenths) {
    GameObject& g = MakeWall("Bomb", {0, 0}, {1, 1});
    auto& area = g.AddComponent<CircleCollider2D>();
    area.SetRadius(4);
    area.SetIsTrigger(true);
    auto& field = g.AddComponent<RadialForceField2D>();
    auto& bomb = g.AddComponent<Bomb>();
    GameObject& left = Body("Left", "movable", {-3, 0});
    GameObject& right = Body("Right", "movable", {3, 0});
    // Equal distances and speeds bring both balls to the bomb together, so two contacts in one
    // step must still light one fuse.
    left.GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    right.GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
    Ref<GameObject> alive = &g;

    int contactStep = -1;
    for (int step = 0; step < 60 && alive; ++step) {
        Steps(*engine, 1);
        // The test on contactStep also guards the plain reference: once the contact has been seen,
        // bomb is no longer read, and it may be destroyed later in the loop.
        if (contactStep < 0 && bomb.exploding()) contactStep = step;
        if (contactStep < 0) continue;
        // Steps last 0.02 s, so 4 is 0.08 s, just before the fuse ends at 0.1 s, and 6 is 0.12 s,
        // just after. Step 19 is 0.38 s, just before the bomb goes at 0.4 s.
        const int since = step - contactStep;
        if (since == 4) {
            EXPECT_EQ(field.magnitude, 0) << "the fuse burns 0.1 s";
        } else if (since == 6) {
            EXPECT_EQ(field.magnitude, 1000);
            // A later qualifying contact lights no second fuse.
            field.magnitude = 7;
            Touch(g, Hit(left, {}));
        } else if (since == 12) {
            // A second fuse lit at step 6 would burn for 5 steps and set the magnitude back to
            // 1000 by now. The marker value 7 shows that none was lit.
            EXPECT_EQ(field.magnitude, 7);
        } else if (since == 19) {
            EXPECT_TRUE(alive) << "the push lasts 0.3 s";
        }
    }
    ASSERT_GE(contactStep, 0) << "both balls reach the bomb in the same step";
    EXPECT_FALSE(alive) << "gone 0.4 s after the contact";
    EXPECT_LT(left.GetComponent<Rigidbody2D>()->velocity().x, 0) << "pushed away";
    EXPECT_GT(right.GetComponent<Rigidbody2D>()->velocity().x, 0);
}

TEST_F(ElementsTest, ACannonReleasesItsBallWithOrWithoutGravityAndALauncherSendsItOnItsWay) {
    for (bool gun : {false, true}) {
        FreshWorld();
        Physics2D::SetGravity({0, -50});
        GameObject& c = MakeObject("Cannon", {0, 10}, 30);
        GameObject& ballObject = MakeBall("CannonBall", {0, 10});
        ballObject.AddComponent<CannonBall>();
        auto* ball = ballObject.GetComponent<Rigidbody2D>();
        ball->SetBodyType(BodyType2D::Kinematic);
        auto& trigger = MakeWall("Trigger", {0, 0}, {2, 0.5f}).AddComponent<CannonTrigger>();
        auto& cannon = c.AddComponent<Cannon>();
        cannon.cannonBall = ball;
        cannon.cannonTrigger = &trigger;
        cannon.hasGunBehaviour = gun;
        c.AddComponent<CannonLauncher>().speed = 20;
        Run(0.1f);
        EXPECT_EQ(trigger._cannon.Get(), &cannon) << "the cannon tells its trigger on its first frame";
        EXPECT_EQ(ball->bodyType(), BodyType2D::Kinematic) << "held until fired";

        // Under gravity 50 the pusher needs a little over 0.2 s to reach the trigger, which leaves
        // the fired ball more than 0.2 s of flight before the checks.
        Body("Pusher", "movable", {0, 2});  // falls onto the trigger
        Run(0.5f);
        EXPECT_EQ(ball->bodyType(), BodyType2D::Dynamic);
        EXPECT_EQ(ball->gravityScale(), gun ? 0.f : 1.f);
        if (gun) {
            // Along the barrel (30 degrees) at 20 units/s, in a straight line.
            ExpectVelocity(ballObject, {20 * std::cos(0.5235988f), 20 * std::sin(0.5235988f)}, 1e-3f);
        } else {
            // The launch gives a vertical speed of 20 x sin 30 = 10, so the limit is 5. Gravity
            // takes away 50 units/s each second, well beyond that margin in the flight time left.
            EXPECT_LT(ball->velocity().y, 20 * std::sin(0.5235988f) - 5) << "it falls off its line";
        }
    }
}

TEST_F(ElementsTest, ACannonBallGoesATenthAfterAMovableOrDestroyableAndFiveSecondsAfterAnythingButACannon) {
    const struct {
        const char* tag;
        float lifetime;  // 0: stays
    } rows[] = {{"movable", 0.1f}, {"destroyable", 0.1f}, {"cannon", 0}, {"Untagged", 5}, {"Movable", 5}};
    for (const auto& row : rows) {
        FreshWorld();
        GameObject& ballObject = MakeBall("CannonBall", {0, 0});
        ballObject.AddComponent<CannonBall>();
        // The other body rests clear of the ball, so the contact made by hand is the one that
        // starts the timer.
        GameObject& other = Body("Other", row.tag, {3, 0});
        Ref<GameObject> ball = &ballObject;
        Run(0.02f);
        Touch(ballObject, Hit(other, {}));
        // Looks 0.04 s before the deadline, then 0.04 s after it: for 0.1 s that is at 0.06 and
        // 0.14. A ball that should stay is watched for 6 s, past the longest lifetime of 5.
        const float checkBefore = row.lifetime > 0 ? row.lifetime - 0.04f : 6.f;
        Run(checkBefore);
        EXPECT_TRUE(ball) << row.tag << " at " << checkBefore << " s";
        if (row.lifetime > 0) {
            Run(0.08f);
            EXPECT_FALSE(ball) << row.tag;
        }
    }

    // A later contact that asks for sooner wins: touched by scenery, then by a movable body a second later.
    FreshWorld();
    GameObject& ballObject = MakeBall("CannonBall", {0, 0});
    ballObject.AddComponent<CannonBall>();
    GameObject& floor = MakeWall("Floor", {0, -3}, {4, 1});
    GameObject& pusher = Body("Pusher", "movable", {3, 0});
    Ref<GameObject> ball = &ballObject;
    Run(0.02f);
    Touch(ballObject, Hit(floor, {}));
    Run(1);
    Touch(ballObject, Hit(pusher, {}));
    // This is 1.12 s after the first contact, so the five-second timer cannot be what removed the
    // ball.
    Run(0.12f);
    EXPECT_FALSE(ball);
}

TEST_F(ElementsTest, ATriggerTouchedAgainAfterItsBallOrCannonIsGoneDoesNothing) {
    GameObject& ballObject = MakeBall("CannonBall", {5, 5});
    ballObject.GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Static);
    GameObject& triggerObject = MakeWall("Trigger", {0, 0}, {2, 0.5f});
    auto& trigger = triggerObject.AddComponent<CannonTrigger>();
    GameObject& c = MakeObject("Cannon", {5, 5});
    auto& cannon = c.AddComponent<Cannon>();
    cannon.cannonBall = ballObject.GetComponent<Rigidbody2D>();
    cannon.cannonTrigger = &trigger;
    GameObject& pusher = Body("Pusher", "movable", {0, 3});
    // The cannon makes itself known to its trigger on its first frame. Without this step the
    // contacts below would find no cannon and would not test the missing ball.
    Run(0.02f);

    GameObject::Destroy(ballObject);
    Run(0.02f);
    // If the reference were still set, the next contact would exercise the ordinary firing path,
    // so the test stops here.
    ASSERT_FALSE(cannon.cannonBall);
    Touch(triggerObject, Hit(pusher, {}));  // must not reach for the freed body
    GameObject::Destroy(c);
    Run(0.02f);
    // The trigger was left with a cannon that had no ball; now the cannon itself is gone, which is
    // the second link that can break.
    Touch(triggerObject, Hit(pusher, {}));
    EXPECT_FALSE(trigger._cannon);
}

// The rows cover an empty list, a match in last place, a difference in case and a tag not in the
// list. The hooked body must be released exactly when the piece breaks.
TEST_F(ElementsTest, ABreakablePieceGoesOnTheFirstMatchingTagAndReleasesItsHookedBodiesInOrder) {
    const struct {
        std::vector<std::string> destroyBys;
        const char* tag;
        bool breaks;
    } rows[] = {{{}, "movable", false},
                {{"movable"}, "movable", true},
                {{"cannon", "key", "movable"}, "movable", true},
                {{"Movable"}, "movable", false},
                {{"destroyable"}, "Untagged", false}};
    for (const auto& row : rows) {
        FreshWorld();
        GameObject& piece = MakeWall("Piece", {0, 0}, {4, 0.5f});
        auto& breakable = piece.AddComponent<CanDestroy>();
        breakable.destroyBys = row.destroyBys;
        GameObject& hook = MakeBall("Hooked", {0, -2});
        hook.GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Static);
        breakable.hookeds = {hook.GetComponent<Rigidbody2D>()};
        GameObject& other = Body("Other", row.tag, {0, 3});
        Run(0.02f);
        Touch(piece, Hit(other, {}));
        // No step runs after Touch, so the piece is only marked for destruction and can still be
        // read through its reference.
        EXPECT_EQ(piece.destroyRequested(), row.breaks) << row.tag;
        EXPECT_EQ(hook.GetComponent<Rigidbody2D>()->bodyType() == BodyType2D::Dynamic, row.breaks);
    }
}

TEST_F(ElementsTest, AHookedBodyDestroyedFirstIsSkippedAndTheOthersStillFall) {
    Physics2D::SetGravity({0, -50});
    GameObject& piece = MakeWall("Piece", {0, 0}, {6, 0.5f});
    auto& breakable = piece.AddComponent<CanDestroy>();
    breakable.destroyBys = {"movable"};
    std::vector<GameObject*> hooks;
    for (float x : {-2.f, 0.f, 2.f}) {
        GameObject& h = MakeBall("Hooked", {x, -1});
        h.GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Static);
        breakable.hookeds.push_back(h.GetComponent<Rigidbody2D>());
        hooks.push_back(&h);
    }
    // The middle body is chosen so that a loop which stopped at the missing entry would leave the
    // last one hanging.
    GameObject::Destroy(*hooks[1]);
    Run(0.1f);
    // The list keeps its slot and the reference in it turns null. The raw pointer hooks[1] does
    // not, so it must not be used from here on.
    ASSERT_FALSE(breakable.hookeds[1]);

    Ref<GameObject> pieceRef = &piece;
    Body("Ball", "movable", {0, 2});  // falls onto the piece
    Run(0.5f);
    EXPECT_FALSE(pieceRef) << "broken";
    // The ball takes a little over 0.2 s to land, and the released bodies then fall well over a
    // unit from y = -1 in the time left, so -1.5 is passed with room to spare.
    EXPECT_LT(hooks[0]->transform().position().y, -1.5f) << "released, it falls";
    EXPECT_LT(hooks[2]->transform().position().y, -1.5f);
}

TEST_F(ElementsTest, ABodyStuckToABorderStaysThereWhateverPushesItLater) {
    MakeWall("Border", {0, 0}, {4, 0.5f}).AddComponent<BorderEffect>();
    GameObject& ball = Body("Ball", "movable", {0, 3});
    auto* body = ball.GetComponent<Rigidbody2D>();
    // Sideways motion and spin are added so that sticking has to cancel more than the fall.
    body->SetVelocity({2, -10});
    body->SetAngularVelocity(90);
    Run(0.5f);
    ASSERT_EQ(body->bodyType(), BodyType2D::Static);
    EXPECT_TRUE(body->freezeRotation());
    ExpectVelocity(ball, {0, 0});
    const Vec3 stuck = ball.transform().position();

    // A spring's impulse and a bomb's push reach it.
    body->AddForce({0, 40}, ForceMode2D::Impulse);
    GameObject& blast = MakeObject("Blast", {0, 5});
    auto& area = blast.AddComponent<CircleCollider2D>();
    // Centred at y = 5, the radius of 6 reaches down to y = -1, so the stuck ball lies inside the
    // blast.
    area.SetRadius(6);
    area.SetIsTrigger(true);
    blast.AddComponent<RadialForceField2D>().magnitude = 1000;
    Physics2D::SetGravity({0, -50});
    Run(0.5f);
    // The comparison is exact, with no tolerance: the impulse, the blast and gravity together must
    // not move the body at all.
    EXPECT_EQ(ball.transform().position(), stuck);
}

}  // namespace
}  // namespace lumeko::test
