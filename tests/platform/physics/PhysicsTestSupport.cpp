/*
 * Builds the physics scenes, records the contacts their objects report and condenses a whole run
 * into one state hash. SetUpPhysicsTypes comes first, because it registers the component types and
 * empties the journal that the ContactLog instances share. The Make helpers then assemble objects,
 * PileScene combines them into one large scene, and Steps advances the engine. PileHash runs that
 * whole path in a new engine, so its result depends on the body count, the step count and the
 * scripted events keyed to the step counter.
 */
#include "tests/platform/physics/PhysicsTestSupport.h"

#include "platform/engine/TypeRegistry.h"

namespace lumeko::test {

std::vector<Report>& ContactLog::Journal() {
    static std::vector<Report> journal;
    return journal;
}

void ContactLog::OnCollisionEnter2D(const Collision2D& c) {
    // Only the first contact's point and normal are kept; contactCount still records how many
    // there were.
    const ContactPoint2D& p = c.GetContact(0);
    Journal().push_back({"collision", name(), c.gameObject->name(), c.rigidbody != nullptr, p.point, p.normal,
                         c.relativeVelocity, c.contactCount});
    // The reaction runs after the entry is written, so a reaction that changes the body cannot
    // alter what was recorded about it.
    if (onCollision) onCollision(*this, c);
}

void ContactLog::OnTriggerEnter2D(Collider2D& other) {
    Rigidbody2D* rb = other.attachedRigidbody();
    Journal().push_back({"trigger", name(), other.gameObject().name(), rb != nullptr, {}, {}, {}, 0});
    if (onTrigger) onTrigger(*this, other);
}

void SetUpPhysicsTypes() {
    RegisterPhysicsTypes();
    TypeRegistry::Global().Add<ContactLog>("ContactLog");
    ContactLog::Journal().clear();
}

void Steps(Engine& engine, int steps) {
    for (int i = 0; i < steps; ++i) engine.Frame(engine.fixedDeltaTime());
}

GameObject& MakeObject(const std::string& name, Vec2 position, float degrees, GameObject* parent) {
    GameObject& g = GameObject::Create(name, parent);
    g.transform().SetLocalPosition(Vec3(position));
    g.transform().SetLocalEulerAngles({0, 0, degrees});
    return g;
}

GameObject& MakeBall(const std::string& name, Vec2 position, float radius) {
    GameObject& g = MakeObject(name, position);
    g.AddComponent<Rigidbody2D>();
    g.AddComponent<CircleCollider2D>().SetRadius(radius);
    return g;
}

GameObject& MakeWall(const std::string& name, Vec2 position, Vec2 size) {
    GameObject& g = MakeObject(name, position);
    g.AddComponent<BoxCollider2D>().SetSize(size);
    return g;
}

PileScene::PileScene(int bodies) {
    // The pit: 24 wide, open at the top, from edges and boxes.
    GameObject& pit = MakeObject("Pit", {0, 0});
    // One open line of four points: down the left side, along the floor, up the right side.
    // Nothing closes the top, so bodies can drop in.
    pit.AddComponent<EdgeCollider2D>().SetPoints({{-12, 40}, {-12, 0}, {12, 0}, {12, 40}});
    MakeWall("Shelf", {-6, 14}, {8, 0.5f}).transform().SetLocalEulerAngles({0, 0, -20});
    GameObject& bouncy = MakeObject("Bouncer", {7, 9}, 15);
    auto& edge = bouncy.AddComponent<EdgeCollider2D>();
    edge.SetPoints({{-3, 0}, {0, -0.5f}, {3, 0}});
    edge.SetBounciness(0.8f);

    GameObject& paddle = MakeObject("Paddle", {0, 5});
    auto& prb = paddle.AddComponent<Rigidbody2D>();
    prb.SetBodyType(BodyType2D::Kinematic);
    prb.SetAngularVelocity(45);
    paddle.AddComponent<BoxCollider2D>().SetSize({6, 0.4f});

    GameObject& kicker = MakeObject("Kicker", {-8, 4});
    auto& kz = kicker.AddComponent<BoxCollider2D>();
    kz.SetSize({4, 3});
    kz.SetIsTrigger(true);
    kicker.AddComponent<ContactLog>().onTrigger = [](ContactLog&, Collider2D& other) {
        // Scenery colliders have no body, so the result is tested before the push.
        if (Rigidbody2D* rb = other.attachedRigidbody()) rb->AddForce({12, 30}, ForceMode2D::Impulse);
    };

    GameObject& sticky = MakeWall("Sticky", {9, 1}, {4, 1});
    sticky.AddComponent<ContactLog>().onCollision = [](ContactLog&, const Collision2D& c) {
        // A body that lands here is stopped and turned static inside the callback; scenery gives a
        // null rigidbody and is ignored.
        if (c.rigidbody) {
            c.rigidbody->SetVelocity({});
            c.rigidbody->SetFreezeRotation(true);
            c.rigidbody->SetBodyType(BodyType2D::Static);
        }
    };

    GameObject& bombObject = MakeObject("Bomb", {0, 12});
    auto& area = bombObject.AddComponent<CircleCollider2D>();
    area.SetRadius(6);
    area.SetIsTrigger(true);
    bomb = &bombObject.AddComponent<RadialForceField2D>();
    bomb->falloff = ForceFalloff2D::InverseLinear;
    bomb->drag = 0.5f;

    for (int i = 0; i < bodies; ++i) {
        // Ten columns 2.2 apart, then a new row 2.4 higher. Body 23 is in column 3, row 2: x = -10
        // + 6.6 = -3.4, y = 18 + 4.8 = 22.8, turned 23 * 17 % 90 = 31 degrees.
        Vec2 at{-10.f + static_cast<float>(i % 10) * 2.2f, 18.f + static_cast<float>(i / 10) * 2.4f};
        GameObject& g = MakeObject("Body" + std::to_string(i), at, static_cast<float>(i * 17 % 90));
        auto& rb = g.AddComponent<Rigidbody2D>();
        rb.SetMass(1.f + static_cast<float>(i % 3));
        switch (i % 3) {
            case 0:
                g.AddComponent<CircleCollider2D>().SetRadius(0.6f + 0.1f * static_cast<float>(i % 4));
                break;
            case 1:
                g.AddComponent<BoxCollider2D>().SetSize({1.2f, 0.8f});
                break;
            default:
                // The fourth point, (0, 0), pulls the middle of the top edge down to the centre,
                // which makes the outline concave.
                g.AddComponent<PolygonCollider2D>().SetPoints(
                    {{-0.7f, -0.6f}, {0.7f, -0.6f}, {0.7f, 0.6f}, {0, 0}, {-0.7f, 0.6f}});
                rb.SetUseAutoMass(true);
                break;
        }
    }
}

void PileScene::Step(Engine& engine) {
    // The counter holds the steps already done, so each event acts before the step with that
    // index. The bomb therefore pushes during steps 400 to 414, and gravity is off during steps
    // 900 to 999.
    if (step == 10) Physics2D::SetGravity({0, -50});
    if (step == 400) bomb->magnitude = 300;
    if (step == 415) bomb->magnitude = 0;
    if (step == 900) Physics2D::SetGravity({0, 0});
    if (step == 1000) Physics2D::SetGravity({0, -50});
    Steps(engine, 1);
    ++step;
}

std::uint64_t PileHash(int bodies, int steps) {
    SetUpPhysicsTypes();
    Engine engine;
    PileScene scene(bodies);
    for (int i = 0; i < steps; ++i) scene.Step(engine);
    return Physics2D::Of(engine).StateHash();
}

}  // namespace lumeko::test
