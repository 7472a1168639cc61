/*
 * Checks the text helpers for percentages and placeholders, and the caches through which views get
 * their templates. Templates are looked up by name, loaded from the content on the first request
 * and answered from a map afterwards, misses included. The caches are static members, so what one
 * call stores is seen by later ones.
 */
#include <gmock/gmock.h>

#include "framework/common_method_static.h"
#include "framework/value/value.h"
#include "platform/animation/animator.h"
#include "platform/assets/stores/folder_store.h"
#include "platform/scene/scene_object.h"
#include "support/log_capture.h"
#include "support/test_content.h"

namespace OrvixLogic {
namespace {

// A value is multiplied by 100 and shown with two decimals, with a plus added on request for zero
// and above. 10 gives 1000 and is still written out, while 12 gives 1200 and is shortened to
// 1.20K.
TEST(DisplayTextsTest, PercentTextsSignTheirValueAndLadderTheLargeOnes) {
    const std::vector<std::tuple<float, bool, std::string>> floats = {
        {0.5f, true, "+50.00%"}, {-0.5f, true, "-50.00%"}, {0.1234f, false, "12.34%"},
        {0, true, "+0.00%"},     {12, false, "1.20K%"},    {10, true, "+1000.00%"},
    };
    for (const auto& [percent, sign, text] : floats) {
        EXPECT_EQ(CommonMethodStatic::GetPercentText(percent, sign), text) << percent;
    }
    // The overload for Value has to give the same texts as the one for float.
    EXPECT_EQ(CommonMethodStatic::GetPercentText(Value(0.5), true), "+50.00%");
    EXPECT_EQ(CommonMethodStatic::GetPercentText(Value(-0.5), true), "-50.00%");
    EXPECT_EQ(CommonMethodStatic::GetPercentText(Value(12.0), false), "1.20K%");
    EXPECT_EQ(CommonMethodStatic::GetPercentText(Value(1500.0), true), "+150.00K%");
}

// The format after the colon is kept and the index replaced by 0, so the result can be filled with
// a single argument. Text without a proper placeholder, such as braces in the wrong order or with
// nothing between them, gives a plain "{0}".
TEST(DisplayTextsTest, TheLastPlaceholderComesBackAsPlaceholderZeroWithItsFormat) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{0} and {1:0.0}", "{0:0.0}"}, {"a {1} b", "{0}"},    {"no braces", "{0}"},
        {"{12:0.00}%", "{0:0.00}"},     {"} before {", "{0}"}, {"{}", "{0}"},
    };
    for (const auto& [text, last] : cases) {
        EXPECT_EQ(CommonMethodStatic::GetLastFormat(text), last) << text;
    }
}

// Wolf exists as a pet and as a tower, with differently named children that tell which file was
// loaded. Its position is not zero, so that a reset on loading can be seen.
struct ViewCachesTest : testing::Test {
    TestContent content{{
        {"builtin/@Pet/Wolf.prefab", R"({"position": [1, 2, 3], "children": {"Pet": {}}})"},
        {"builtin/@towermodel/Wolf.prefab", R"({"children": {"Tower": {}}})"},
        {"builtin/@effect/Spark.prefab", "{}"},
        {"builtin/Gun.prefab", R"({"Animator": {"controller": {"states": {"Idle": {"clip": {"length": 3}},
            "Attack": {"clip": {"length": 0.5}}}}}})"},
    }};
};

// The cache is keyed by name alone: once Wolf was loaded as a pet, asking for the tower returns
// the pet again. Spark lies only in the effect folder, yet is found as a projectile too and is
// stored in that cache's own map.
TEST_F(ViewCachesTest, EachCacheLoadsANameOnceAndTheFirstTowerModelRequestDecidesTheFolder) {
    const Ref<SceneObject> pet = CommonMethodStatic::GetTowerModelPrefab("Wolf", true);
    ASSERT_TRUE(pet && pet->GetTransform().FindChild("Pet"));
    EXPECT_EQ(pet->GetTransform().Position(), Vector3::ZERO);
    EXPECT_EQ(CommonMethodStatic::GetTowerModelPrefab("Wolf", false), pet);

    const Ref<SceneObject> spark = CommonMethodStatic::GetEffect("Spark");
    EXPECT_EQ(CommonMethodStatic::GetEffect("Spark"), spark);
    EXPECT_TRUE(CommonMethodStatic::GetProjectilePrefab("Spark"));
    EXPECT_TRUE(CommonMethodStatic::s_projectilePrefabCacheMap.contains("Spark"));
}

// An empty entry counts as an answer, so the second request adds no further failure to the log.
TEST_F(ViewCachesTest, AMissingTemplateIsCachedAsNoneAndNotLoadedAgain) {
    const LogCapture log;
    EXPECT_FALSE(CommonMethodStatic::GetEffect("Absent"));
    const int lines = static_cast<int>(log.Failures().size());
    EXPECT_FALSE(CommonMethodStatic::GetEffect("Absent"));
    EXPECT_EQ(static_cast<int>(log.Failures().size()), lines);
    EXPECT_TRUE(CommonMethodStatic::s_effectPrefabMap.contains("Absent"));
}

// The controller lists Idle with 3 seconds before Attack, so taking the first clip would fail. An
// unknown name and a null animator both give 0.
TEST_F(ViewCachesTest, AClipLengthIsFoundByNameAndIsZeroWithoutOne) {
    const Ref<Animator> animator = BuiltInStore()->Load<SceneObject>("Gun")->FindComponent<Animator>();
    EXPECT_EQ(CommonMethodStatic::GetAnimationClipLengthByName(animator.get(), "Attack"), 0.5f);
    EXPECT_EQ(CommonMethodStatic::GetAnimationClipLengthByName(animator.get(), "Walk"), 0);
    EXPECT_EQ(CommonMethodStatic::GetAnimationClipLengthByName(nullptr, "Attack"), 0);
}

}  // namespace
}  // namespace OrvixLogic
