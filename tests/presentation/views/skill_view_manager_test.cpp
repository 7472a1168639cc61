/*
 * Checks the effects shown around a skill cast: at the aimed spot before it, on each monster
 * target as it lands, and on the pet that casts. The first fixture starts a monster view manager
 * and a skill view manager together, because effects on targets hang below the monsters' roots.
 * The tests call the cast steps directly and then move the battle clock to see effects removed.
 * The second fixture uses the sample battle, where the managers are taken from the running game
 * and real frames pass.
 */
#include <gmock/gmock.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/sample_battle.h"
#include "combat/monsters/monster_world.h"
#include "combat/towers/pet_behavior.h"
#include "config/indexer_static.h"
#include "config/records/skill_data.h"
#include "config/rows/skill_rows.h"
#include "framework/timers/timer_manager.h"
#include "platform/animation/animator.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_pool.h"
#include "platform/scene/scenes.h"
#include "presentation/views/monster_view_manager.h"
#include "presentation/views/skill_view_manager.h"
#include "presentation/views/tower_view_manager.h"
#include "support/frames.h"

namespace OrvixLogic::test {
namespace {

/// A monster shown with a hit point a unit above it, an instant and a durative skill that show "Aim" where they are
/// aimed, and one that also shows "Zap" on each target.
class SkillViewManagerTest : public testing::Test {
protected:
    // Skill 1 is the instant one and skill 2 the durative one, both with an aim effect; skill 3
    // has just the effect for targets. All content must be packed before the login starts the
    // managers.
    SkillViewManagerTest() : world(false) {
        BigValueCacheManager::s_monsterHealthCoefCache = Value(1.0);
        world.battle.tables.Put<MonsterDataItem>(
            R"([{"id": 1, "type": 1, "health": 100, "move_speed": 20000, "coin": 3, "prefab": "Slime"}])");
        world.battle.tables.Set<SkillDataItem>(R"([{"id": 1, "skill_type": 0, "heroEffect_name": "Aim"},
            {"id": 2, "skill_type": 1, "heroEffect_name": "Aim"},
            {"id": 3, "skill_type": 0, "onSetEntity_effect": "Zap"}])");
        world.battle.tables.FillLookupMaps();
        TestContent& content = world.battle.content;
        content.Write("builtin/@prefab/MonsterRoot.prefab", "{}");
        content.Write("builtin/@monstermodel/Slime.prefab", R"({"OrvixLogic.MonsterRootPack": {"hitPoint": "Hit"},
            "children": {"Hit": {"position": [0, 1, 0]}}})");
        content.Write("builtin/@effect/Aim.prefab", "{}");
        content.Write("builtin/@effect/Zap.prefab", "{}");
        content.Pack();
        const Action previous = GameManager::OnBeforeInitManager;
        GameManager::OnBeforeInitManager = [this, previous] {
            previous();
            GameManager::Instance().AddManager(monsterViews);
            GameManager::Instance().AddManager(skillViews);
        };
        world.battle.Login();
        // Aim effects are placed below this root, so it is set before any test casts.
        skillViews->SetRoot(mapRoot->GetTransform());
    }

    // The id must be in the table, as the result is dereferenced unchecked.
    static SkillData& Skill(int id) { return *IndexerStatic::GetSkill(id); }
    // Moves the battle clock, not the frame clock. The second update of no time gives timers that
    // have just come due another chance to fire.
    static void PassBattleTime(int milliseconds) {
        InnerTimerHelper::Update(GameTimerManager::Instance(), milliseconds / 1000.0f);
        InnerTimerHelper::Update(GameTimerManager::Instance(), 0);
    }
    // Gives null when the skill shows nothing, so tests can use it both to fetch an effect and to
    // check that it is gone.
    Ref<SceneObject> Effect(int id) const {
        const auto* shown = skillViews->ShownFor(Skill(id));
        return shown ? shown->m_obj : nullptr;
    }

    MonsterWorld world;
    const Ref<MonsterViewManager> monsterViews = Make<MonsterViewManager>();
    const Ref<SkillViewManager> skillViews = Make<SkillViewManager>();
    const Ref<SceneObject> mapRoot = SceneObject::Create("MapRoot");
};

// Five seconds on the frame clock leave the effect alone. On the battle clock it survives 2999 ms
// and goes at 3000, so it would stay up for as long as the battle's time stood still.
TEST_F(SkillViewManagerTest, AnInstantSkillsEffectShowsWhereItIsAimedForThreeSecondsOfBattleTime) {
    skillViews->OnBeforeSpell(Skill(1), {4, 0, 2}, nullptr);
    const Ref<SceneObject> effect = Effect(1);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->GetTransform().Parent(), &mapRoot->GetTransform());
    EXPECT_EQ(effect->GetTransform().Position(), (Vector3{4, 0, 2}));
    InnerTimerHelper::Update(TimerManager::Instance(), 5);
    PassBattleTime(2999);
    EXPECT_TRUE(effect->IsActive());
    PassBattleTime(1);
    EXPECT_FALSE(effect->IsActive());
    EXPECT_EQ(skillViews->ShownFor(Skill(1)), nullptr);
}

// Each aim at a skill already shown moves its effect and switches the timed removal over. A
// durative skill starts without one, so it outlasts 5000 ms, and its second aim arms one of 3000
// ms. An instant skill starts with one and its second aim drops it, so it is still there after
// 10000 ms.
TEST_F(SkillViewManagerTest, AReaimFlipsTheRemovalOfDurativeAndInstantSkills) {
    skillViews->OnBeforeSpell(Skill(2), {1, 0, 0}, nullptr);
    PassBattleTime(5000);
    ASSERT_TRUE(Effect(2));
    skillViews->OnBeforeSpell(Skill(2), {2, 0, 0}, nullptr);
    EXPECT_EQ(Effect(2)->GetTransform().Position(), (Vector3{2, 0, 0}));
    PassBattleTime(3000);
    EXPECT_EQ(Effect(2), nullptr) << "the second aim arms a removal";

    skillViews->OnBeforeSpell(Skill(2), {1, 0, 0}, nullptr);
    skillViews->OnBeforeSpell(Skill(2), {2, 0, 0}, nullptr);
    const Ref<SceneObject> durative = Effect(2);
    // The end of the cast removes a durative skill's effect at once, without waiting for the armed
    // timer. The same call further down leaves the instant skill's effect in place.
    skillViews->OnAfterSpell(Skill(2));
    EXPECT_FALSE(durative->IsActive());
    EXPECT_EQ(skillViews->ShownFor(Skill(2)), nullptr);

    skillViews->OnBeforeSpell(Skill(1), {1, 0, 0}, nullptr);
    skillViews->OnBeforeSpell(Skill(1), {3, 0, 0}, nullptr);
    PassBattleTime(10000);
    ASSERT_TRUE(Effect(1)) << "an instant skill aimed again keeps its effect";
    EXPECT_EQ(Effect(1)->GetTransform().Position(), (Vector3{3, 0, 0}));
    skillViews->OnAfterSpell(Skill(1));
    EXPECT_TRUE(Effect(1));
}

TEST_F(SkillViewManagerTest, TheEffectsShownAtALogoutGoBackToTheirPool) {
    skillViews->OnBeforeSpell(Skill(1), {1, 0, 0}, nullptr);
    skillViews->OnBeforeSpell(Skill(2), {2, 0, 0}, nullptr);
    // Both are fetched before the logout, since afterwards the manager is not there to ask.
    const Ref<SceneObject> instant = Effect(1), durative = Effect(2);
    ASSERT_TRUE(instant && durative);
    world.battle.Logout();
    for (const Ref<SceneObject>& effect : {instant, durative}) {
        // A copy that is back in stock is no longer listed as out of a pool, and has been taken
        // off the map root so that it does not share the map's fate.
        EXPECT_EQ(TemplatePool::PoolOf(*effect), nullptr);
        EXPECT_EQ(effect->GetTransform().Parent(), nullptr) << "no longer below the map root";
    }
}

// The effect becomes a child of the monster's root, so it travels with the monster. The count
// taken first allows for the model and whatever else the root already has.
TEST_F(SkillViewManagerTest, EachMonsterTargetShowsThePerTargetEffectAtItsHitPointForTwoSeconds) {
    world.StartWave("1,0");
    world.monsters->Update(0.1f, 1);
    world.monsters->Update(0, 1);
    const Ref<MonsterBehavior> monster = world.Live().at(0);
    const Transform& root = *monsterViews->Item(*monster);
    const int before = root.ChildCount();
    // Skill 1 names no effect for targets, so nothing may be added.
    skillViews->OnSpell(Skill(1), {monster});
    EXPECT_EQ(root.ChildCount(), before);

    // The plain unit is no monster and has no root to hang an effect on; it must be passed over
    // without upsetting the monster's.
    skillViews->OnSpell(Skill(3), {monster, Make<UnitEntity>()});
    ASSERT_EQ(root.ChildCount(), before + 1);
    // New children go to the end, so the old count is the index of the new one.
    const Ref<Transform> zap = root.Child(before);
    EXPECT_EQ(zap->Name(), "Zap");
    EXPECT_TRUE(NearlyEqual(zap->Position(), monsterViews->GetHitPointPosition(*monster)));
    PassBattleTime(1999);
    EXPECT_TRUE(zap->Owner().IsActive());
    PassBattleTime(1);
    EXPECT_FALSE(zap->Owner().IsActive());
}

/// The sample's battle with its pet shown by a model that can attack.
class PetSkillViewTest : public SampleBattleTest {
protected:
    // Written here and not in the test, because the content has to be packed before the test logs
    // in. The controller lists no transition, so a trigger that was set can still be read
    // afterwards.
    PetSkillViewTest() {
        battle.content.Write("builtin/@prefab/PetRoot.prefab", "{}");
        for (const char* model : {"Fox", "Owl"}) {
            battle.content.Write(fmt::format("builtin/@Pet/{}.prefab", model), R"({"Animator": {"controller": {
                "parameters": {"Attack": "trigger"}, "states": {"Idle": {"clip": {"length": 1, "loop": true}}}}}})");
        }
        battle.content.Write("builtin/@effect/PetSkillEffect.prefab", "{}");
        battle.content.Pack();
    }
};

// The first cast happens without a pet and must simply show nothing. With one, the flash appears
// where the pet stands.
TEST_F(PetSkillViewTest, ACastMakesThePetAttackAndFlashForASecond) {
    LogIn();
    SkillViewManager& views = *Game().Get<SkillViewManager>();
    views.OnBeginSpell(*IndexerStatic::GetSkill(1));
    EXPECT_TRUE(Scenes::FindObject("PetSkillEffect") == nullptr) << "no pet, no flash";

    const Ref<PetBehavior> pet = Towers().SpawnPet(IndexerStatic::GetPet(1));
    ASSERT_TRUE(pet);
    pet->position = {2, 0, 3};
    views.OnBeginSpell(*IndexerStatic::GetSkill(1));
    const Ref<SceneObject> model = Game().Get<TowerViewManager>()->GetModel(*pet);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->FindComponent<Animator>()->IsTriggerSet("Attack"));
    const Ref<SceneObject> flash = Scenes::FindObject("PetSkillEffect");
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->GetTransform().Position(), (Vector3{2, 0, 3}));
    // Whole frames are run here, so the one-second life is bracketed, shown at 0.9 and gone by
    // 1.1, instead of being hit to the millisecond.
    RunSeconds(0.9f);
    EXPECT_TRUE(flash->IsActive());
    RunSeconds(0.2f);
    EXPECT_FALSE(flash->IsActive());
}

}  // namespace
}  // namespace OrvixLogic::test
