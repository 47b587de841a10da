/*
 * Checks how component types are found by name, by C++ type and by base class, and how animation
 * writes their fields. The registry is one global object, so what a test registers outlives it,
 * and the fixture registers its type again before each test. The field test sends one sample down
 * two paths, the field's direct animate write and a read, edit and set of its JSON, and compares
 * the two components afterwards. The cast test asks the same questions twice, because a remembered
 * answer must equal the first one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Content.h"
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

// Every value type an animation curve can write, once as a plain field and once behind accessors.
class Channels : public Component {
public:
    bool flag = false;
    int count = 3;
    float level = 0.25f;
    Vec2 offset{1, 2};
    Vec3 spot{1, 2, 3};
    Color tint{0.1f, 0.2f, 0.3f, 0.4f};
    Color shadeValue{0.5f, 0.6f, 0.7f, 0.8f};
    int writes = 0;  // the setter runs on every write, as for content
    Color shade() const { return shadeValue; }
    void SetShade(Color c) {
        shadeValue = c;
        ++writes;
    }
};

class TypeRegistryTest : public ::testing::Test {
protected:
    // Runs before each test, so the same type is added under the same name many times in one
    // process; repeating it has to be harmless.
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
    // Looking up by C++ type does give an entry for a type nobody registered, with its registered
    // flag false; looking up by name must not.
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
    // The member's default is 3, so a 5 here can only have come from the scene text.
    EXPECT_EQ(spring->GetComponent<registrytest_a::Coil>()->turns, 5);
}

TEST_F(TypeRegistryTest, RegisteringAgainExtendsAndRenamesTheSameType) {
    auto& r = TypeRegistry::Global();
    // No field is listed this time: the entry must keep "turns" from the earlier Add while its
    // name changes.
    r.Add<registrytest_a::Coil>("Winding");
    EXPECT_FALSE(r.Find("Coil")) << "the old name is free again";
    ASSERT_TRUE(r.Find("Winding"));
    EXPECT_TRUE(r.Find("Winding")->FindField("turns"));
    // Puts the name back, since the registry lasts longer than this test.
    r.Add<registrytest_a::Coil>("Coil");
}

using TypeRegistryDeathTest = TypeRegistryTest;

TEST_F(TypeRegistryDeathTest, ATakenContentNameIsAProgrammingErrorNamingBothTypes) {
    // In this style the child process starts the test binary again and runs this test from the
    // top, so SetUp has taken the name "Coil" there too before the fatal call.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The fatal Add runs in the child only, so the parent lives on to check its own registry
    // below.
    EXPECT_DEATH(TypeRegistry::Global().Add<registrytest_b::Coil>("Coil"),
                 "content name \"Coil\" is taken by registrytest_a::Coil; registrytest_b::Coil cannot have it too");
    // The first registration stands.
    EXPECT_EQ(TypeRegistry::Global().Find("Coil")->id, std::type_index(typeid(registrytest_a::Coil)));
}

// Animation writes numbers, flags, vectors and colours straight into the component: each write must leave
// the value that the same sample written through the field's JSON would leave (channel by channel,
// rounding and the 0.5 threshold included), whether the field is a member or behind accessors.
TEST(FieldChannelsTest, AnimatingAFieldGivesWhatItsJsonRoundTripGives) {
    TypeRegistry::Global()
        .Add<Channels>("Channels")
        .Field("flag", &Channels::flag)
        .Field("count", &Channels::count)
        .Field("level", &Channels::level)
        .Field("offset", &Channels::offset)
        .Field("spot", &Channels::spot)
        .Field("tint", &Channels::tint)
        .Property("shade", &Channels::shade, &Channels::SetShade);
    struct Case {
        const char* field;
        // -1 writes the channels from 0 up to width; 0 or more writes v[0] into that one channel.
        int channel;
        int width;
        float v[4];
    };
    const Case cases[] = {
        {"flag", -1, 1, {0.5f}},
        {"flag", -1, 1, {0.49f}},
        {"count", -1, 1, {2.5f}},
        {"count", -1, 1, {-1.4f}},
        {"level", -1, 1, {0.75f}},
        {"level", 2, 1, {0.1f}},
        {"offset", -1, 2, {5, 6}},
        {"offset", 1, 1, {9}},
        {"offset", 2, 1, {9}},
        {"offset", -1, 4, {1, 2, 3, 4}},
        {"spot", -1, 2, {7, 8}},
        {"spot", 2, 1, {9}},
        {"tint", 3, 1, {0.9f}},
        {"tint", -1, 3, {0.3f, 0.2f, 0.1f}},
        {"tint", -1, 4, {1, 0, 1, 0}},
        {"shade", 0, 1, {0.05f}},
        {"shade", -1, 4, {0.4f, 0.3f, 0.2f, 0.1f}},
    };
    // Setting a field from JSON needs a load context. No field of Channels refers to another
    // object, so stubs that resolve nothing are enough.
    class NoContext final : public LoadContext {
        void RequestReference(std::string, Binder) override {}
        GameObject* LoadTemplate(std::string_view, std::string&) override { return nullptr; }
        const Content& content() const override { return content_; }
        Content content_;
    } context;
    const TypeInfo& type = TypeRegistry::Global().Of<Channels>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " channel " + std::to_string(c.channel));
        const FieldInfo* field = type.FindField(c.field);
        ASSERT_TRUE(field && field->animate);
        // Both start from the same defaults, so any difference at the end comes from the two ways
        // of writing.
        Channels typed, viaJson;
        field->animate(typed, c.v, c.channel, c.width);

        Json value = field->get(viaJson);
        if (value.is_array()) {
            if (c.channel >= 0) {
                // A channel past the end changes nothing: offset has two numbers, so channel 2
                // leaves {1, 2} as it was.
                if (static_cast<size_t>(c.channel) < value.size()) value[static_cast<size_t>(c.channel)] = c.v[0];
            } else {
                // Stops at the shorter of the two lengths: offset with width 4 takes 5 values'
                // worth of nothing extra, just 1 and 2, and tint with width 3 keeps its alpha of
                // 0.4.
                for (size_t i = 0; i < value.size() && i < static_cast<size_t>(c.width); ++i) value[i] = c.v[i];
            }
        } else if (value.is_boolean()) {
            value = c.v[0] >= 0.5f;
        } else if (value.is_number_integer()) {
            // lround takes halves away from zero: 2.5 becomes 3, and -1.4 becomes -1.
            value = static_cast<int>(std::lround(c.v[0]));
        } else {
            // A plain number has no channels, so the case of level with channel 2 still writes
            // 0.1.
            value = c.v[0];
        }
        // A result that tests true is an error, so false means the value was accepted.
        ASSERT_FALSE(field->set(viaJson, value, context));

        // Compares every registered field, not just the animated one, so a write that spills into
        // a neighbour shows up.
        for (const FieldInfo& f : type.fields) EXPECT_EQ(f.get(typed), f.get(viaJson)) << f.name;
        // The animated write must call SetShade as often as the JSON write does; for the other
        // fields both counts stay 0.
        EXPECT_EQ(typed.writes, viaJson.writes);
    }
}

}  // namespace
}  // namespace lumeko::test

namespace lumeko::test {
namespace {

// An interface beside Component: its part of a component does not start where the Component does.
class Side {
public:
    virtual ~Side() = default;
    int side = 7;
};
class Both : public Component, public Side {};
class MoreOfBoth : public Both {};
class Other : public Component {};

TEST(ComponentCastTest, FindsBasesAndSideInterfacesAsACastWouldEveryTime) {
    Engine engine;
    GameObject& g = GameObject::Create("G");
    Other& other = g.AddComponent<Other>();
    MoreOfBoth& more = g.AddComponent<MoreOfBoth>();
    Both& both = GameObject::Create("H").AddComponent<Both>();
    for (int round = 0; round < 2; ++round) {  // the first asks the cast, the second the table
        SCOPED_TRACE(round == 0 ? "first" : "again");
        // The static_cast shifts the pointer to the Side part of the object, so a lookup that
        // handed back the Component's address unchanged would fail here.
        EXPECT_EQ(g.GetComponent<Side>(), static_cast<Side*>(&more));
        EXPECT_EQ(g.GetComponent<Side>()->side, 7);
        EXPECT_EQ(g.GetComponent<Both>(), &more);
        EXPECT_EQ(g.GetComponent<Other>(), &other);
        EXPECT_EQ(g.GetComponents<Side>().size(), 1u);
        // The object is exactly a Both, so asking for the class derived from it finds nothing.
        EXPECT_EQ(both.gameObject().GetComponent<MoreOfBoth>(), nullptr);
        EXPECT_EQ(both.gameObject().GetComponent<Side>(), static_cast<Side*>(&both));
        // A failed cast has to stay null in the second round as well, when the answer is a
        // remembered one.
        EXPECT_EQ(ComponentCast<Other>(static_cast<Component*>(&more)), nullptr);
        EXPECT_EQ(ComponentCast<Both>(static_cast<Component*>(nullptr)), nullptr);
    }
}

}  // namespace
}  // namespace lumeko::test
