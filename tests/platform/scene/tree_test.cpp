/*
 * Checks how trees of scene objects are copied, searched, re-parented and freed. Door and Frame
 * name their fields to a FieldVisitor; instantiating a template carries those fields over and
 * turns references within the pattern to the matching copies, while references to things outside
 * it stay as they are. The remaining tests cover components found by type or name, doors that
 * refer to each other, the pose kept under a new parent, and searches by path.
 */
#include <gmock/gmock.h>

#include "platform/scene/field_visitor.h"
#include "platform/scene/scenes.h"
#include "support/frames.h"

namespace scene_test {

// Unrelated to SceneComponent, so finding a Door by this type needs a cast across from one base to
// the other.
class ISwitch {
public:
    virtual ~ISwitch() = default;
};

struct Paint : PlatformObject {};

struct Frame : Transform {
    void DescribeFields(FieldVisitor& fields) override {
        Transform::DescribeFields(fields);
        fields.Field("size", size);
    }

    Vector2 size;
};

struct Door : SceneComponent, ISwitch {
    enum class Kind { Swing, Slide };

    // A plain struct rather than a platform object. It describes its own fields, so the visitor
    // can go through a vector of hinges and reach the pivot in each.
    struct Hinge {
        void DescribeFields(FieldVisitor& fields) {
            fields.Field("name", name);
            fields.Field("pivot", pivot);
        }

        std::string name;
        Ref<Transform> pivot;
    };

    void DescribeFields(FieldVisitor& fields) override {
        // The names stand in the order of the enumerators: Slide has the value 1 and is the second
        // name.
        fields.Field("kind", kind, {"Swing", "Slide"});
        fields.Field("keys", keys);
        fields.Field("hinges", hinges);
        fields.Field("twin", twin);
        fields.Field("paint", paint);
        fields.Field("outside", outside);
    }

    // Reads a field through a reference, so a copy gets the right position only if its hinges were
    // filled and their pivots turned to the copied wing beforehand.
    void OnCreate() override { createdAt = hinges.empty() ? Vector3() : hinges[0].pivot->Position(); }

    Kind kind = Kind::Swing;
    // Longer than the list that the test assigns, so a copy that added to its defaults, or wrote
    // over just the first, would not compare equal.
    std::vector<int> keys = {9, 9, 9};
    std::vector<Hinge> hinges;
    Ref<Door> twin;
    Ref<Paint> paint;
    Weak<SceneObject> outside;
    // Not among the described fields, so a copy's value comes from its own OnCreate.
    Vector3 createdAt;
};

TEST(Instantiation, CopiesAuthoredFieldsAndPointsInnerReferencesAtTheCopies) {
    const auto outside = SceneObject::Create("outside");
    const auto pattern = SceneObject::CreateTemplate("gate");
    // Passing Frame here makes it the wing's transform from the start; adding one later with
    // AddComponent is refused.
    const auto wing = pattern->CreateChild("wing", ComponentTypes::Register<Frame>());
    wing->FindComponent<Frame>()->size = {3, 4};
    wing->GetTransform().SetLocalPosition(Vector3::UP);
    wing->SetLayer(5);
    wing->SetActive(false);
    const auto door = pattern->AddComponent<Door>();
    door->kind = Door::Kind::Slide;
    door->keys = {-1};
    door->hinges = {{"top", Share(&wing->GetTransform())}};
    door->twin = wing->AddComponent<Door>();
    door->twin->SetEnabled(false);
    door->paint = Make<Paint>();
    door->outside = outside;

    const auto copy = pattern->InstantiateAt({5, 0, 0}, {}, &outside->GetTransform())->FindComponent<Door>();

    EXPECT_EQ(copy->kind, Door::Kind::Slide);
    EXPECT_EQ(copy->keys, door->keys);
    EXPECT_EQ(copy->paint, door->paint);
    EXPECT_EQ(copy->outside.lock(), outside);
    EXPECT_EQ(copy->hinges.at(0).name, "top");
    // The copy's root at (5, 0, 0) plus the wing's local (0, 1, 0). A pivot still pointing into
    // the pattern would have given (0, 1, 0).
    EXPECT_EQ(copy->createdAt, (Vector3{5, 1, 0}));
    const SceneObject& wingCopy = copy->twin->Owner();
    EXPECT_EQ(wingCopy.GetTransform().Parent(), &copy->GetTransform());
    EXPECT_EQ(wingCopy.FindComponent<Frame>()->size, (Vector2{3, 4}));
    EXPECT_TRUE(wingCopy.IsInLayers(1 << 5));
    EXPECT_FALSE(wingCopy.IsActive() || wingCopy.IsTemplate() || copy->twin->IsEnabled());
    EXPECT_EQ(door->createdAt, Vector3::ZERO);
}

TEST(Instantiation, ComponentsThatNameEachOtherAreStillFreed) {
    const auto gate = SceneObject::Create("gate");
    const Weak<Door> left = gate->AddComponent<Door>();
    const Weak<Door> right = gate->CreateChild("wing")->AddComponent<Door>();
    // The two doors now own each other, so reference counts alone would never reach zero;
    // destroying the gate has to break the ring.
    left.lock()->twin = right.lock();
    right.lock()->twin = left.lock();
    gate->DestroyNow();
    RunFrames();
    EXPECT_TRUE(left.expired() && right.expired());
}

TEST(Components, AreMadeByNameAndFoundByBaseOrInterface) {
    ComponentTypes::Register<Door>();
    const auto root = SceneObject::Create("root");
    const auto hidden = root->CreateChild("hidden");
    hidden->SetActive(false);
    const auto door = hidden->AddComponentOfType(ComponentTypes::Find("scene_test.Door"));

    EXPECT_EQ(As<Door>(hidden->FindComponent<ISwitch>()), door);
    // The search upwards finds the door although its object is switched off, while the search
    // downwards from root needs Inactive::Include.
    EXPECT_EQ(hidden->CreateChild("knob")->FindComponentAbove<Door>(), door);
    EXPECT_EQ(root->FindComponentBelow<Door>(), nullptr);
    EXPECT_EQ(root->FindComponentBelow<Door>(Inactive::Include), door);
    // The transforms of root, hidden and knob, and the door.
    EXPECT_EQ(root->FindComponentsBelow<SceneComponent>(Inactive::Include).size(), 4u);
    EXPECT_THROW(root->AddComponentOfType(ComponentTypes::Find("Window")), std::invalid_argument);
    EXPECT_THROW(root->AddComponent<Frame>(), std::invalid_argument);

    door->DestroyNow();
    EXPECT_EQ(hidden->FindComponent<Door>(), nullptr);
}

TEST(Transform, ANewParentKeepsTheWorldOrTheLocalPose) {
    Transform& parent = SceneObject::Create("parent")->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = SceneObject::Create("child")->GetTransform();
    child.SetPosition({12, 0, 0});

    child.SetParent(&parent);
    // The child lies 2 along world x from the parent. The parent's turn of 90 degrees makes x its
    // forward direction and its scale of 2 halves the distance, which leaves (0, 0, 1).
    EXPECT_TRUE(NearlyEqual(child.LocalPosition(), Vector3::FORWARD));
    // The child's world rotation and scale were kept as well, so one step forward still adds (0,
    // 0, 1) to (12, 0, 0).
    EXPECT_TRUE(NearlyEqual(child.LocalToWorld().ApplyToPoint(Vector3::FORWARD), {12, 0, 1}));
    EXPECT_THROW(parent.SetParent(&child), std::invalid_argument);

    child.SetParent(nullptr, KeepPose::Local);
    EXPECT_TRUE(NearlyEqual(child.Position(), Vector3::FORWARD));
}

TEST(Transform, PathsFindInactiveChildrenButSceneSearchesDoNot) {
    const auto root = SceneObject::Create("root");
    // An empty namesake that comes first, so a path search has to go on to the second panel to
    // find the title.
    root->CreateChild("panel");
    const auto title = root->CreateChild("panel")->CreateChild("title");
    SceneObject::CreateTemplate("pattern");

    // Without a leading slash the path may start at any depth; with one it has to start at a root
    // object, which panel is not.
    EXPECT_EQ(Scenes::FindObject("panel/title"), title);
    EXPECT_EQ(Scenes::FindObject("/root/panel/title"), title);
    EXPECT_EQ(Scenes::FindObject("/panel"), nullptr);
    EXPECT_EQ(Scenes::FindObject("pattern"), nullptr);
    title->SetActive(false);
    EXPECT_EQ(Scenes::FindObject("panel/title"), nullptr);
    EXPECT_EQ(root->GetTransform().FindChild("panel/title").get(), &title->GetTransform());
    EXPECT_EQ(root->GetTransform().FindChild("title"), nullptr);

    title->GetTransform().Parent()->SetIndexInParent(0);
    EXPECT_EQ(root->GetTransform().Child(0)->ChildCount(), 1);
}

}  // namespace scene_test
