// Presses on the UI: hit-testing in drawing order, the selection, clicks and drags, and click bindings
// written in content with their arguments.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/platform/render/ScreenFixture.h"

namespace lumeko::test {
namespace {

/// Records the calls that content binds to it.
class Recorder : public Component {
public:
    // Calls are kept in the order they arrive, and tests compare the whole vector, so a missing,
    // extra or reordered call fails just as a wrong argument does.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Int(int v) { calls.push_back("Int " + std::to_string(v)); }
    // std::to_string prints a float with six decimals, so 2.5 is logged as "Float 2.500000" and
    // the expected strings must spell that out.
    void Float(float v) { calls.push_back("Float " + std::to_string(v)); }
    void Str(std::string v) { calls.push_back("Str " + v); }
    // A null object is logged as "none" instead of being dereferenced. The parentheses make the
    // choice of name happen before it is joined to "Obj ".
    void Obj(GameObject* g) { calls.push_back("Obj " + (g ? g->name() : std::string("none"))); }
};

class EventsTest : public ScreenFixture {
protected:
    EventsTest() {
        // The names given here are the ones that "type" and "method" use in the scenes below, so
        // this has to run before a scene is loaded. gtest builds a new fixture for each test, so
        // the registration is repeated when several tests run in one process.
        TypeRegistry::Global()
            .Add<Recorder>("Recorder")
            .Method("Ping", &Recorder::Ping)
            .Method("Int", &Recorder::Int)
            .Method("Float", &Recorder::Float)
            .Method("Str", &Recorder::Str)
            .Method("Obj", &Recorder::Obj);
    }

    // Two overlapping buttons (B drawn over A) and a label over B that lets presses through, on a
    // backdrop that takes presses; screen 540 x 960.
    void LoadButtons() {
        // Neither button sets anchors, so both are placed from the screen's centre at x 270. A is
        // centred at 220 and covers 120..320, B is centred at 320 and covers 220..420, and they
        // share 220..320. B comes later among the siblings, which puts it on top. The two onClick
        // entries also use both ways to name a target: the object alone, and object:component.
        Load(R"({"objects": [
          {"name": "Log", "components": [{"type": "Recorder"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Backdrop", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "Image", "color": "#00000080"}]},
            {"name": "A", "components": [
              {"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [-50, 0]},
              {"type": "Image"},
              {"type": "Button", "onClick": [{"target": "Log", "method": "Str", "argument": "A"}]}]},
            {"name": "B", "components": [
              {"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [50, 0]},
              {"type": "Image"},
              {"type": "Button", "onClick": [{"target": "Log:Recorder", "method": "Str", "argument": "B"}]}],
             "children": [{"name": "Label", "components": [
               {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               {"type": "Text", "text": "B", "raycastTarget": false}]}]}
          ]}
        ]})");
        Frames();
    }
    // The reference points into the Recorder of the loaded scene, so the scene must have a "Log"
    // object with that component, and the reference is good only while that object lives.
    std::vector<std::string>& Calls() { return At("Log").GetComponent<Recorder>()->calls; }
    // An empty selection becomes "(none)", so tests can compare plain strings without checking for
    // null first.
    std::string SelectedName() {
        GameObject* g = EventSystem::currentSelectedGameObject();
        return g ? g->name() : "(none)";
    }
};

TEST_F(EventsTest, TheTopmostElementTakesThePress) {
    LoadButtons();
    // A spans x 120..320, B 220..420 (top-left y 430..530 for both).
    struct Case {
        // Measured from the top-left corner, as touches are; HitTest counts y from the bottom,
        // hence the conversion in the loop.
        float x, y;
        const char* hit;
    };
    // 270 lies in both buttons, so it shows that drawing order decides, and that the Label
    // covering B does not take the press. 319, 431 is the same check one pixel inside A's right
    // edge and the buttons' top edge. 30, 100 is outside both and falls through to the backdrop.
    const Case cases[] = {{150, 480, "A"}, {270, 480, "B"}, {400, 480, "B"}, {30, 100, "Backdrop"}, {319, 431, "B"}};
    for (const Case& c : cases) {
        Graphic* g = ui->HitTest(InputSystem::FromTopLeft({c.x, c.y}, 960));
        ASSERT_TRUE(g) << c.x << "," << c.y;
        EXPECT_EQ(g->name(), c.hit) << c.x << "," << c.y;
    }
    At("Canvas/Backdrop").GetComponent<Image>()->raycastTarget = false;
    // This is the backdrop point 30, 100 again, counted from the bottom: 960 - 100 = 860. With the
    // backdrop's flag off, nothing there takes presses and the result is null, not the canvas.
    EXPECT_EQ(ui->HitTest({30, 860}), nullptr);
}

TEST_F(EventsTest, PressSelectsAndClicksAndAPressElsewhereClearsTheSelection) {
    LoadButtons();
    // The press is in the overlap, so the single "Str B" further down also shows that A, lying
    // underneath, gets no click. A frame runs after each touch so that the press and the release
    // are handled separately.
    Touch(TouchPhase::Began, 270, 480);
    Frames();
    EXPECT_EQ(SelectedName(), "B");
    EXPECT_TRUE(At("Canvas/B").GetComponent<Button>()->isPressed());
    EXPECT_TRUE(Calls().empty()) << "a click waits for the release";
    Touch(TouchPhase::Ended, 270, 480);
    Frames();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Str B"}));
    EXPECT_EQ(SelectedName(), "B") << "the selection stays after the click";

    Tap(30, 100);  // the backdrop is no selectable
    EXPECT_EQ(SelectedName(), "(none)");
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(EventsTest, ReleasingElsewhereOrCancellingDoesNotClick) {
    LoadButtons();
    // 150 is in A but left of B. The first press is released over the backdrop; the second ends on
    // the very point where it began, so there the Canceled phase alone is what prevents the click.
    Touch(TouchPhase::Began, 150, 480);
    Frames();
    Touch(TouchPhase::Ended, 30, 100);
    Frames();
    Touch(TouchPhase::Began, 150, 480);
    Frames();
    Touch(TouchPhase::Canceled, 150, 480);
    Frames();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(At("Canvas/A").GetComponent<Button>()->isPressed());
}

TEST_F(EventsTest, ANonInteractableButtonNeitherClicksNorSelects) {
    LoadButtons();
    // Selecting A first gives the next tap something to clear, and leaves one logged call against
    // which an unwanted click would show.
    Tap(150, 480);
    ASSERT_EQ(SelectedName(), "A");
    At("Canvas/B").GetComponent<Button>()->interactable = false;
    Tap(270, 480);  // B is on top: the press goes to it, not through it to A
    EXPECT_EQ(SelectedName(), "(none)");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Str A"}));
    At("Canvas/B").GetComponent<Button>()->interactable = true;
    // B's own flag is back on at this point, so it is the group on its ancestor that blocks the
    // click: the count stays at the one call from A.
    At("Canvas").AddComponent<CanvasGroup>().interactable = false;
    Tap(270, 480);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(EventsTest, ContentBindsMethodsWithEveryKindOfArgument) {
    // Float is bound with 2.5 and with the whole number 3, since both must be accepted for a float
    // parameter. The last call passes the button's own object by path, which the copy at the end
    // of the test relies on.
    Load(R"({"objects": [
      {"name": "Log", "components": [{"type": "Recorder"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [
          {"target": "Log", "method": "Ping"},
          {"target": "Log", "method": "Int", "argument": 7},
          {"target": "Log", "method": "Float", "argument": 2.5},
          {"target": "Log", "method": "Float", "argument": 3},
          {"target": "Log", "method": "Str", "argument": "hello world"},
          {"target": "Log", "method": "Obj", "argument": {"object": "Canvas/Go"}}]}]}]}]})");
    auto* button = At("Canvas/Go").GetComponent<Button>();
    int codeCalls = 0;
    button->onClick.AddListener([&] { ++codeCalls; });
    {
        // The inner block limits the reference to the owner, which would dangle once the object is
        // freed. Its listener adds 100, so a call that should have been dropped would give 101
        // instead of 1.
        GameObject& owner = GameObject::Create("Owner");
        button->onClick.AddListener(&owner, [&] { codeCalls += 100; });
        GameObject::Destroy(owner);
    }
    Frames();  // the owner is freed at the end of this frame
    // Press triggers the click without a touch. The calls are expected in the order in which
    // content lists them, which is why the whole log is compared.
    button->Press();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Ping", "Int 7", "Float 2.500000", "Float 3.000000", "Str hello world",
                                                 "Obj Go"}));
    EXPECT_EQ(codeCalls, 1) << "the callback of a destroyed owner is dropped";

    // A copy of the button calls into the copy of what it referred to inside it, and keeps outside targets.
    GameObject& copy = GameObject::Instantiate(At("Canvas/Go"), &At("Canvas"));
    // Emptying the log makes sure that the entry read below comes from the copy and not from the
    // earlier press.
    Calls().clear();
    copy.GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(Calls().back(), "Obj Go");
    // The copy is also called "Go", so the logged name cannot tell it from the original. Comparing
    // pointers shows that the argument now refers to the copy itself, while the logged call shows
    // that the outside target "Log" is still reached.
    EXPECT_EQ(copy.GetComponent<Button>()->onClick.persistentCalls.back().argument.object.Get(), &copy);
}

TEST_F(EventsTest, BadBindingsAreContentErrors) {
    struct Case {
        const char* call;
        // A part of the expected message; the check searches for it, so other text may surround
        // it.
        const char* message;
    };
    const Case cases[] = {
        {R"({"target": "Log", "method": "Nope"})", "no component of \"Log\" has a method \"Nope\""},
        {R"({"target": "Log:Recorder", "method": "Nope"})", "Recorder has no method \"Nope\""},
        {R"({"target": "Log", "method": "Int", "argument": "seven"})", "Int: the method takes a whole number"},
        {R"({"target": "Log", "method": "Int"})", "Int: the method takes a whole number"},
        {R"({"target": "Log", "method": "Ping", "argument": 1})", "Ping: the method takes no argument"},
        {R"({"target": "Log", "method": "Str", "argument": {"object": "Log"}})", "Str takes no object argument"},
        {R"({"target": "Missing", "method": "Ping"})", "no object at \"Missing\""},
        {R"({"target": "Log", "method": "Ping", "when": 1})", "unknown key \"when\""},
    };
    for (const Case& c : cases) {
        // The case's call becomes the one entry of the onClick array, and the closing string ends,
        // in turn, that array, the button, its component list, object B, the object list and the
        // scene.
        std::string scene = std::string(R"({"objects": [{"name": "Log", "components": [{"type": "Recorder"}]},
          {"name": "B", "components": [{"type": "Button", "onClick": [)") +
                            c.call + "]}]}]}";
        // The error comes back as a value here, so the test can look at its field and message
        // separately.
        auto result = SceneBuilder::BuildSceneText(*engine, scene, "bad.json");
        ASSERT_TRUE(result.error) << c.call;
        EXPECT_EQ(result.error->field, "Button.onClick") << c.call;
        EXPECT_NE(result.error->message.find(c.message), std::string::npos) << result.error->ToString();
    }
}

TEST_F(EventsTest, DraggingAScrollViewCancelsThePressAndMovesTheContent) {
    // The content is 900 high in a view of 300, so it can scroll by at most 900 - 300 = 600.
    // Inertia is off so that the offset stays where the drag left it and can be compared exactly.
    Load(R"({"objects": [
      {"name": "Log", "components": [{"type": "Recorder"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [
          {"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image"}, {"type": "RectMask2D"},
          {"type": "ScrollRect", "content": "Canvas/View/Content", "inertia": false}],
         "children": [{"name": "Content", "components": [
           {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 900]}],
           "children": [{"name": "Item", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
             {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Log", "method": "Ping"}]}]}]}]}]}]})");
    Frames();
    auto* content = At("Canvas/View/Content").GetComponent<RectTransform>();
    // The view spans top-left y 330..630; the item its top 100 pixels.
    Touch(TouchPhase::Began, 270, 380);
    Frames();
    EXPECT_TRUE(At("Canvas/View/Content/Item").GetComponent<Button>()->isPressed());
    // The finger moves up by 80 pixels and the content follows by the full 80, with no distance
    // lost before the drag is recognised. The new point lies above the view's top edge at 330, and
    // the drag still counts.
    Touch(TouchPhase::Moved, 270, 300);
    Frames();
    EXPECT_FALSE(At("Canvas/View/Content/Item").GetComponent<Button>()->isPressed());
    EXPECT_EQ(content->anchoredPosition().y, 80);
    Touch(TouchPhase::Ended, 270, 300);
    Frames();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(content->anchoredPosition().y, 80) << "no inertia";

    // Dragged far past its end, the content stops at its last row; a small move stays a press.
    Touch(TouchPhase::Began, 270, 600);
    Frames();
    // From an offset of 80 a move of 600 would give 680, which is past the limit of 600 expected
    // below.
    Touch(TouchPhase::Moved, 270, 0);
    Frames(2);
    Touch(TouchPhase::Ended, 270, 0);
    Frames();
    EXPECT_EQ(content->anchoredPosition().y, 600);
    content->SetAnchoredPosition({0, 0});
    Frames();
    Touch(TouchPhase::Began, 270, 380);
    Frames();
    // Three pixels are too few to turn the press into a drag, so the release still clicks. The
    // single "Ping" in the log also shows that neither earlier drag clicked.
    Touch(TouchPhase::Moved, 270, 383);
    Frames();
    Touch(TouchPhase::Ended, 270, 383);
    Frames();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Ping"}));

    // Outside the viewport's clip the item cannot be pressed even where its rectangle reaches.
    content->SetAnchoredPosition({0, 250});  // the item's rectangle now lies above the view
    Frames();
    EXPECT_NE(ui->HitTest(InputSystem::FromTopLeft({270, 300}, 960)),
              At("Canvas/View/Content/Item").GetComponent<Image>());
}

TEST_F(EventsTest, ColourIsAPropertyOfEveryGraphicAndSprite) {
    // Colour is written in three forms: eight hex digits with alpha, where 80 is 128 of 255, an
    // array of four numbers, and six hex digits, for which alpha is 1.
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "I", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#FF000080"}]},
      {"name": "T", "components": [{"type": "RectTransform"}, {"type": "Text", "color": [0, 1, 0, 1]}]}]},
      {"name": "S", "components": [{"type": "SpriteRenderer", "color": "#0000FF"}]}]})");
    struct Case {
        const char* path;
        const char* type;
        Color want;
    };
    const Case cases[] = {{"Canvas/I", "Image", {1, 0, 0, 128 / 255.f}},
                          {"Canvas/T", "Text", {0, 1, 0, 1}},
                          {"S", "SpriteRenderer", {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        // The component is found by its type name and handled through its base class, so the
        // colour is read and written through the field table just as for any type in the list.
        Component* comp = At(c.path).GetComponent(c.type);
        ASSERT_TRUE(comp) << c.path;
        const FieldInfo* f = comp->type().FindField("color");
        ASSERT_TRUE(f) << c.type;
        Json j = f->get(*comp);
        EXPECT_NEAR(j[0].get<float>(), c.want.r, 1e-6) << c.type;
        EXPECT_NEAR(j[3].get<float>(), c.want.a, 1e-6) << c.type;
        // Setting a field requires a load context. A colour refers to no object or template, so
        // these overrides can do nothing; the content is a member because content() returns a
        // reference that must stay valid.
        struct NoLoad : LoadContext {
            void RequestReference(std::string, Binder) override {}
            GameObject* LoadTemplate(std::string_view, std::string&) override { return nullptr; }
            const Content& content() const override { return content_; }
            Content content_;
        } ctx;
        // A false result means that no error came back, which the read that follows confirms. 0.25
        // is exact in binary, so it can be compared without a tolerance.
        EXPECT_FALSE(f->set(*comp, Json::array({0.5, 0.5, 0.5, 0.25}), ctx));
        EXPECT_EQ(f->get(*comp)[3].get<float>(), 0.25f) << c.type;
    }
}

}  // namespace
}  // namespace lumeko::test
