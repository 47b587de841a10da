/*
 * Checks how a chain of game objects turns local placement into world placement and back, and what
 * reparenting does to placement, active state and sibling order. Each test builds its own small
 * hierarchy under a fresh Engine from the fixture and reads it back through the transform
 * accessors. Vectors are compared with a tolerance, because the results pass through
 * floating-point rotations.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace lumeko::test {
namespace {

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(TransformTest, WorldPlacementComposesDownTheChain) {
    GameObject& parent = GameObject::Create("P");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = GameObject::Create("C", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90
    // degrees to (0,2,0) and shifts to (10,2,0).
    ExpectNear(child.transform().position(), {10, 2, 0});
    EXPECT_NEAR(child.transform().eulerAngles().z, 90, 1e-3f);
    ExpectNear(child.transform().lossyScale(), {2, 2, 1});
    // The same steps undone: (10,4,0) less the parent's position is (0,4,0), turned back it is
    // (4,0,0), halved it is (2,0,0).
    child.transform().SetPosition({10, 4, 0});
    ExpectNear(child.transform().localPosition(), {2, 0, 0});
    ExpectNear(parent.transform().InverseTransformPoint(parent.transform().TransformPoint({3, -1, 0})), {3, -1, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocal) {
    GameObject& a = GameObject::Create("A");
    a.transform().SetLocalPosition({5, 5, 0});
    a.transform().SetLocalEulerAngles({0, 0, 30});
    GameObject& b = GameObject::Create("B");
    b.transform().SetLocalPosition({1, 2, 0});

    b.SetParent(&a, true);
    ExpectNear(b.transform().position(), {1, 2, 0});
    EXPECT_NEAR(b.transform().eulerAngles().z, 0, 1e-3f);
    b.SetParent(nullptr, false);
    ExpectNear(b.transform().position(), b.transform().localPosition());
    b.SetParent(&a, false);
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_EQ(b.transform().parent(), &a.transform());
}

TEST_F(TransformTest, ReparentingUnderAnInactiveObjectDisablesAndBack) {
    struct Probe : Component {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    GameObject& off = GameObject::Create("Off");
    off.SetActive(false);
    GameObject& g = GameObject::Create("G");
    Probe& p = g.AddComponent<Probe>();
    g.SetParent(&off);
    EXPECT_FALSE(g.activeInHierarchy());
    g.SetParent(nullptr);
    EXPECT_TRUE(g.activeInHierarchy());
    // Adding the probe enables it once, moving under Off disables it, and returning to the root
    // enables it again.
    EXPECT_EQ(p.enables, 2);
    EXPECT_EQ(p.disables, 1);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 45}, Vec3{0, 0, 270}, Vec3{10, 20, 30}}) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        // Compares a rotated vector and not the angles, since different Euler triples can describe
        // one rotation.
        ExpectNear(Quat::Euler(back).Rotate({1, 2, 3}), Quat::Euler(e).Rotate({1, 2, 3}));
    }
}

TEST_F(TransformTest, SiblingOrder) {
    GameObject& p = GameObject::Create("P");
    GameObject& a = GameObject::Create("A", &p);
    GameObject& b = GameObject::Create("B", &p);
    a.transform().SetAsLastSibling();
    EXPECT_EQ(&p.GetChild(0), &b);
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace lumeko::test
