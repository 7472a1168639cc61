/*
 * Checks a behaviour that remembers its component lookups, and a diagnostic component that logs
 * its matrix and a point transformed by it. Objects are built directly in the scene, and frames
 * are run by hand where the result needs them.
 */
#include <gmock/gmock.h>

#include "framework/scene/cached_scene_behaviour.h"
#include "framework/scene/developer_components.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

TEST(CachedSceneBehaviour, TheFirstAnswerForATypeStands) {
    const auto object = SceneObject::Create("object");
    const auto cached = object->AddComponent<CachedSceneBehaviour>();
    const auto holder = object->AddComponent<FrameworkHolder>();
    EXPECT_EQ(cached->GetCachedComponent<FrameworkHolder>(), holder);
    // A miss is remembered like a hit, so the component added later stays unseen, and the
    // destroyed holder is still returned.
    EXPECT_EQ(cached->GetCachedComponent<StripDefine>(), nullptr);

    holder->DestroyNow();
    object->AddComponent<StripDefine>();

    EXPECT_EQ(cached->GetCachedComponent<FrameworkHolder>(), holder);
    EXPECT_EQ(cached->GetCachedComponent<StripDefine>(), nullptr);
    EXPECT_EQ(&cached->CachedTransform(), &object->GetTransform());
}

TEST(CachedSceneBehaviour, OneThatCachedItselfIsStillFreed) {
    const Weak<CachedSceneBehaviour> cached = SceneObject::Create("object")->AddComponent<CachedSceneBehaviour>();
    // The behaviour now has itself in its cache. If that entry owned it, the cycle would keep it
    // alive after the object is destroyed.
    cached.lock()->GetCachedComponent<CachedSceneBehaviour>()->CachedSceneObject().DestroyNow();
    RunFrames();
    EXPECT_TRUE(cached.expired());
}

TEST(MatrixCheck, LogsTheRootsPositionThroughItsOwnMatrix) {
    const LogCapture log;
    // Inside a test body plain Test would name the base class from GoogleTest, so the global one
    // needs the leading colons.
    const auto check = SceneObject::Create("check")->AddComponent<::Test>();
    check->GetTransform().SetPosition({10, 0, 0});
    check->GetTransform().SetLocalScale({2, 2, 2});
    check->root = Share(&SceneObject::Create("root")->GetTransform());
    check->root->SetPosition({1, 0.25f, 3});
    RunFrames(2);
    // Scale 2 and offset 10 on x turn (1, 0.25, 3) into (12, 0.5, 6).
    EXPECT_THAT(log.Lines(),
                testing::ElementsAre(testing::StartsWith("2.00000\t0.00000\t0.00000\t10.00000\n"), "12, 0.5, 6"));
}

}  // namespace
