/*
 * Writes prefabs, materials, pictures and other content as text or bytes into a temporary package
 * and loads them through the built-in store. Two components made for these tests describe their
 * fields to a visitor, which lets the JSON fill them by name. The tests follow values, references,
 * nested templates and shared materials into the spawned instances, and end with a table of broken
 * files and the message each must log.
 */
#include <gmock/gmock.h>

#include "platform/assets/stores/folder_store.h"
#include "platform/render/displays.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "support/game_folders.h"
#include "support/log_capture.h"
#include "support/test_content.h"

namespace ContentTests {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

class Gate : public SceneComponent {
public:
    enum class Side { Left, Right };
    struct Hinge {
        Ref<Transform> pin;
        float stiffness = 1;

        // The first field described also takes a value given without braces: "Door/Pin" as a hinge
        // sets the pin and leaves the stiffness at 1. Changing the order changes what such short
        // forms mean.
        void DescribeFields(FieldVisitor& fields) {
            fields.Field("pin", pin);
            fields.Field("stiffness", stiffness);
        }
    };

    void DescribeFields(FieldVisitor& fields) override {
        // Being first, this field receives the bare 0 of "ContentTests.Gate": 0.
        fields.Field("width", width);
        // The names must stand in the order of the enum's values, since "right" has to give
        // Side::Right.
        fields.Field("side", side, {"left", "right"});
        fields.Field("hinges", hinges);
        fields.Field("debris", debris);
        fields.Field("sprites", sprites);
        fields.Field("creak", creak);
    }

    int width = 1;
    Side side = Side::Left;
    std::vector<Hinge> hinges;
    Ref<SceneObject> debris;
    std::vector<Ref<Sprite>> sprites;
    Ref<SoundClip> creak;
};

class Panel : public Transform {
public:
    void DescribeFields(FieldVisitor& fields) override {
        fields.Field("size", size);
        // Without the call to the base, a panel in JSON would lose the transform's own fields,
        // such as its position.
        Transform::DescribeFields(fields);
    }

    Vector2 size;
};

// Registering makes a component known to JSON under its namespace and name joined by a dot,
// "ContentTests.Gate"; moving the class to another namespace would change that key.
const ComponentRegistration<Gate> gateRegistration;
const ComponentRegistration<Panel> panelRegistration;

struct ContentTest : testing::Test {
    void Write(const std::string& path, std::string_view text) { folders.package.Write("builtin/" + path, text); }

    // Writes the text as a prefab, loads it as a template and returns an instance. A failed load
    // gives null and a log entry, which is thrown here so that the test reports the reason instead
    // of reading through null.
    Ref<SceneObject> Spawn(std::string_view json) {
        Write("@prefab/Thing.prefab", json);
        const Ref<SceneObject> original = BuiltInStore()->Load<SceneObject>("@prefab/thing");
        if (!original) throw std::runtime_error(log.Failures().at(0));
        return original->Instantiate();
    }

    // Looks a part up by its path below the root and throws when there is none. The result is a
    // plain reference, so the caller must keep the object alive while using it.
    static SceneObject& Part(const Ref<SceneObject>& root, std::string_view path) {
        const Ref<Transform> part = root->GetTransform().FindChild(path);
        if (!part) throw std::runtime_error("there is no " + std::string(path));
        return part->Owner();
    }

    GameFolders folders;
    LogCapture log;
};

TEST_F(ContentTest, TemplateGivesItsInstancesObjectsFieldsAndReferences) {
    Write("@prefab/Debris.prefab", "{}");
    // 4000 samples at 8000 a second make the length of 0.5 s checked below.
    Write("@sound/creak.wav", TestWav(4000));
    Write("@ui/icons.png", TestPng());
    Write("@ui/icons.sprites", R"({"top": [0, 0, 8, 2], "bottom": {"rect": [0, 2, 8, 2], "border": 1}})");
    // Asset paths start from the prefab's folder, as "Debris.prefab" and "../@sound/creak.wav" do,
    // or from the store's root, as "@ui/icons.png#bottom" does. Object paths differ too: "../Door"
    // starts from the object that holds the component, while "Door/Pin" is found from the
    // template's root, since "Post" has no such child. Children given as a list may share a name.
    const Ref<SceneObject> thing = Spawn(R"({
        // Comments are allowed.
        "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2, "layer": 8,
        "ContentTests.Gate": 0,
        "children": {
            "Door": {"active": false, "children": [{"name": "Pin"}, {"name": "Pin"}]},
            "Post": {"ContentTests.Gate": {
                "side": "right", "enabled": false, "debris": "Debris.prefab", "creak": "../@sound/creak.wav",
                "hinges": ["Door/Pin", {"pin": "../Door", "stiffness": 3}],
                "sprites": ["@ui/icons.png#bottom", "circle", null]}}
        }})");

    // The name comes from the file as it is written, although the prefab was loaded as "thing".
    EXPECT_EQ(thing->Name(), "Thing");
    EXPECT_EQ(thing->Layer(), 8);
    EXPECT_EQ(thing->GetTransform().Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(thing->GetTransform().LocalScale(), Vector3::ONE * 2);
    // A turn of 90 degrees about y points forward to the right.
    EXPECT_TRUE(NearlyEqual(thing->GetTransform().Forward(), Vector3::RIGHT));
    // The 0 has to replace the default width of 1.
    EXPECT_EQ(thing->FindComponent<Gate>()->width, 0);
    EXPECT_FALSE(Part(thing, "Door").IsActive());
    EXPECT_EQ(Part(thing, "Door").GetTransform().ChildCount(), 2);

    const Ref<Gate> gate = Part(thing, "Post").FindComponent<Gate>();
    EXPECT_EQ(std::tuple(gate->width, gate->side, gate->IsEnabled()), std::tuple(1, Gate::Side::Right, false));
    ASSERT_EQ(gate->hinges.size(), 2u);
    EXPECT_EQ(&gate->hinges[0].pin->Owner(), &Part(thing, "Door/Pin"));
    EXPECT_EQ(&gate->hinges[1].pin->Owner(), &Part(thing, "Door"));
    EXPECT_EQ(std::tuple(gate->hinges[0].stiffness, gate->hinges[1].stiffness), std::tuple(1, 3));
    // A reference to a prefab gives the loaded template itself, not an instance of it.
    EXPECT_EQ(gate->debris, BuiltInStore()->Load<SceneObject>("@prefab/Debris"));
    EXPECT_EQ(gate->creak->Length(), 0.5f);
    ASSERT_EQ(gate->sprites.size(), 3u);
    EXPECT_EQ(gate->sprites[0]->Cut().rect, (Rect{0, 2, 8, 2}));
    EXPECT_EQ(gate->sprites[1]->GetTexture()->GetPixels().rgba[3], 0) << "a circle's corner is clear";
    // A null in a list keeps its place, so the indices of the other elements do not move.
    EXPECT_EQ(gate->sprites[2], nullptr);
}

TEST_F(ContentTest, NestedTemplateIsChangedOnlyWhereItIsUsed) {
    Write("@prefab/Lamp.prefab", R"({"scale": 2, "children": {"Pole": {"children": {
        "Bulb": {"MeshDisplay": {"mesh": "sphere", "material": "#ffff00"}}}}}})");
    // A use of a template may override its parts: "Pole/Bulb" reaches a child that the template
    // already has, whereas "Sign" matches none and is added. "Plain" is the short form that
    // changes nothing.
    const Ref<SceneObject> street = Spawn(R"({"children": {
        "Red": {"template": "Lamp.prefab", "position": [5, 0, 0],
                "children": {"Pole/Bulb": {"MeshDisplay": {"material": "#ff0000"}}, "Sign": {"TextDisplay": "Stop"}}},
        "Plain": "Lamp.prefab"}})");

    const auto red = Part(street, "Red/Pole/Bulb").FindComponents<MeshDisplay>();
    const auto plain = Part(street, "Plain/Pole/Bulb").FindComponent<MeshDisplay>();
    // The override must change the lamp's existing display; a second component here would mean it
    // was added beside it.
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0]->GetMesh(), plain->GetMesh());
    EXPECT_EQ(red[0]->SharedMaterial()->MainColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(plain->SharedMaterial()->MainColor(), (Color{1, 1, 0, 1}));
    // Only the position was overridden, so the scale of 2 from the template stays.
    EXPECT_EQ(Part(street, "Red").GetTransform().LocalScale(), Vector3::ONE * 2);
    EXPECT_EQ(Part(street, "Red/Sign").FindComponent<TextDisplay>()->Text(), "Stop");
    // One child, "Pole", shows that the sign added to "Red" did not get into the template.
    EXPECT_EQ(Part(street, "Plain").GetTransform().ChildCount(), 1);
}

TEST_F(ContentTest, ChildrenHaveTheirParentsKindOfTransformUnlessTheyNameAnother) {
    // "Title" names no transform, yet its "size" is understood because it takes the panel kind of
    // its parent; "Model" asks for a plain one.
    const Ref<SceneObject> window = Spawn(R"({"ContentTests.Panel": {"size": [4, 3]},
        "children": {"Title": {"size": [2, 1]}, "Model": {"Transform": {}}}})");

    EXPECT_EQ(window->FindComponent<Panel>()->size, (Vector2{4, 3}));
    EXPECT_EQ(Part(window, "Title").FindComponent<Panel>()->size, (Vector2{2, 1}));
    EXPECT_EQ(Part(window, "Model").FindComponent<Panel>(), nullptr);
}

TEST_F(ContentTest, MaterialIsSharedUntilAnInstanceAsksForItsOwn) {
    Write("@look/wall.png", TestPng());
    Write("@look/Glass.mat", R"({"color": "#0000ff80", "texture": "wall.png", "properties": {"_StencilID": 3}})");
    const Ref<SceneObject> pane = Spawn(R"({"MeshDisplay": {"material": "@look/Glass.mat"}})");
    const Ref<MeshDisplay> display = pane->FindComponent<MeshDisplay>();
    const Ref<Material> shared = BuiltInStore()->Load<Material>("@look/Glass");
    ASSERT_EQ(display->SharedMaterial(), shared);
    // The colour's last pair, 80, is an alpha of about a half, which calls for blending and, as
    // checked further down, the transparent queue.
    EXPECT_EQ(shared->GetShader()->Settings().blending, Blending::Alpha);

    // The first call makes a copy for this display, and later calls return that same copy. Its
    // changes must not reach the shared material, which keeps property 3 and its queue.
    const Ref<Material> own = display->OwnMaterial();
    own->Properties().SetNumber("_StencilID", 4);
    own->SetQueue(own->Queue() - 1);
    EXPECT_EQ(display->OwnMaterial(), own);
    EXPECT_EQ(own->MainTexture()->Width(), 8);
    EXPECT_EQ(std::tuple(own->Queue(), shared->Queue()), std::tuple(TRANSPARENT_QUEUE - 1, TRANSPARENT_QUEUE));
    EXPECT_EQ(shared->Properties().Number("_StencilID"), 3);

    // Setting a shared material ends the use of the copy, so the next request has to make a new
    // one and not hand out the shared one.
    display->SetSharedMaterial(shared);
    EXPECT_NE(display->OwnMaterial(), shared);
}

TEST_F(ContentTest, MistakeIsLoggedWithItsFileAndPlace) {
    // Each row has a file, its broken content and a part of the message expected. Most messages
    // name the place inside the JSON, such as children.A.scale. The number 1e300 is valid JSON but
    // too large for a float, and the 100,000 open brackets check that depth is limited before the
    // stack runs out.
    const struct {
        std::string file, text, message;
    } mistakes[] = {
        {"cut.prefab", R"({"children": {)", "line 1"},
        {"twice.prefab", R"({"children": {"A": {}, "A": {}}})", "\"A\" is given twice"},
        {"deep.prefab", std::string(100'000, '['), "nested too deeply"},
        {"vector.prefab", R"({"children": {"A": {"scale": [1, 2]}}})", "children.A.scale: expected a list of 3"},
        {"huge.prefab", R"({"position": [1e300, 0, 0]})", "position[0]: expected a smaller number"},
        {"key.prefab", R"({"postion": [0, 0, 0]})", "postion: unknown field"},
        {"layer.prefab", R"({"layer": 32})", "no layer 32"},
        {"type.prefab", R"({"Teapot": {}})", "Teapot: there is no such component"},
        {"field.prefab", R"({"ContentTests.Gate": {"hinges": [{"pun": 1}]}})", "hinges[0].pun: unknown field"},
        {"enum.prefab", R"({"ContentTests.Gate": {"side": 2}})", "expected one of left, right"},
        {"path.prefab", R"({"ContentTests.Gate": {"debris": "../Up"}})", "there is no object \"../Up\""},
        {"kind.prefab", R"({"MeshDisplay": "good.png"})", "\"good.png\" is no Mesh"},
        {"stock.prefab", R"({"MeshDisplay": "teapot"})", "nor a stock Mesh"},
        {"loop.prefab", R"({"children": {"Again": "loop.prefab"}})", "refers to itself"},
        {"escape.prefab", R"({"template": "../outside.prefab"})", "there is no file"},
        {"color.mat", R"({"color": "#12345"})", "color: expected a colour"},
        {"sheet.png", TestPng(), "wide: the sprite lies outside its picture"},
        {"font.ttf", "<html>", "no TrueType"},
        {"order.anim", R"({"tracks": {".": {"scale": [[1, 1], [0, 2]]}}})", "times must rise"},
        {"state.controller", R"({"states": {"A": {"next": "B"}}})", "states.A.next: there is no such state"},
        {"when.controller", R"({"states": {"A": null}, "transitions": [{"to": "A", "when": "Go"}]})", "bool \"Go\""},
    };
    // This file does exist one level above the store's root, so "../outside.prefab" must fail
    // because of where it points and not because nothing is there.
    folders.package.Write("outside.prefab", "{}");
    // A valid picture, so that using it as a mesh fails for its type alone.
    Write("good.png", TestPng());
    // The sprite starts at x = 1 and is 8 wide, so it ends at 9 in a picture of 8.
    Write("sheet.sprites", R"({"wide": [1, 0, 8, 4]})");
    for (const auto& mistake : mistakes) {
        Write(mistake.file, mistake.text);
    }

    for (const auto& [file, text, message] : mistakes) {
        // The check below wants exactly one failure, so entries from the row before have to go
        // first.
        log.Clear();
        // The name is given without its extension and the type is the common base, so one call
        // serves prefabs, pictures, fonts and controllers alike.
        EXPECT_EQ(BuiltInStore()->Load<PlatformObject>(file.substr(0, file.find('.'))), nullptr) << file;
        EXPECT_THAT(log.Failures(), ElementsAre(AllOf(HasSubstr(file), HasSubstr(message))));
    }
}

}  // namespace ContentTests
