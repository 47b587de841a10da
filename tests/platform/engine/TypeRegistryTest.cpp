#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/engine/TypeRegistry.h"

// Two libraries with a component of the same short C++ name; only the first registers it.
namespace registrytest_a {
class Coil : public lumeko::Component {
public:
    int turns = 3;
};
}  // namespace registrytest_a
namespace registrytest_b {
class Coil : public lumeko::Component {};
class Lonely : public lumeko::Component {};
}  // namespace registrytest_b

namespace lumeko::test {
namespace {

class TypeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Global().Add<registrytest_a::Coil>("Coil").Field("turns", &registrytest_a::Coil::turns);
    }
    Engine engine;
};

TEST_F(TypeRegistryTest, AnUnregisteredTypeNeverAnswersToAContentName) {
    GameObject& g = GameObject::Create("Holder");
    g.AddComponent<registrytest_b::Coil>();  // used, never registered
    g.AddComponent<registrytest_b::Lonely>();
    auto& r = TypeRegistry::Global();
    ASSERT_TRUE(r.Find("Coil"));
    EXPECT_EQ(r.Find("Coil")->id, std::type_index(typeid(registrytest_a::Coil)));
    EXPECT_FALSE(r.Find("Lonely"));
    const TypeInfo* b = r.Find(std::type_index(typeid(registrytest_b::Coil)));
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->registered);
    EXPECT_EQ(b->name, "registrytest_b::Coil") << "its C++ name, for messages only";
    EXPECT_FALSE(g.GetComponent("Coil")) << "the b::Coil on the object is not the registered \"Coil\"";
    EXPECT_FALSE(g.GetComponent("registrytest_b::Coil")) << "nor does content reach it by its C++ name";
    for (const TypeInfo* t : r.All()) EXPECT_NE(t->id, b->id) << "the list of content types leaves it out";

    // Content naming "Coil" gets the registered type, with its fields.
    SceneBuilder::SceneResult built = SceneBuilder::BuildSceneText(
        engine, R"({"objects": [{"name": "Spring", "components": [{"type": "Coil", "turns": 5}]}]})", "coil.json");
    ASSERT_FALSE(built.error) << built.error->ToString();
    ASSERT_EQ(built.roots.size(), 1u);
    GameObject* spring = built.roots[0].get();
    ASSERT_TRUE(spring->GetComponent<registrytest_a::Coil>());
    EXPECT_EQ(spring->GetComponent<registrytest_a::Coil>()->turns, 5);
}

TEST_F(TypeRegistryTest, RegisteringAgainExtendsAndRenamesTheSameType) {
    auto& r = TypeRegistry::Global();
    r.Add<registrytest_a::Coil>("Winding");
    EXPECT_FALSE(r.Find("Coil")) << "the old name is free again";
    ASSERT_TRUE(r.Find("Winding"));
    EXPECT_TRUE(r.Find("Winding")->FindField("turns"));
    r.Add<registrytest_a::Coil>("Coil");
}

using TypeRegistryDeathTest = TypeRegistryTest;

TEST_F(TypeRegistryDeathTest, ATakenContentNameIsAProgrammingErrorNamingBothTypes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(TypeRegistry::Global().Add<registrytest_b::Coil>("Coil"),
                 "content name \"Coil\" is taken by registrytest_a::Coil; registrytest_b::Coil cannot have it too");
    // The first registration stands.
    EXPECT_EQ(TypeRegistry::Global().Find("Coil")->id, std::type_index(typeid(registrytest_a::Coil)));
}

}  // namespace
}  // namespace lumeko::test
