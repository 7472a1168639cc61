/*
 * Tests summons from their spawn to their end. `SummonWorld` supplies the manager, an owning
 * tower, monsters and `Step`, and the journals turn callbacks into strings that are compared
 * whole, order included. At intervals a summon's controller looks for monsters in trigger range; a
 * find makes the summon gather effects and targets, raise "pre" and then "blast", and deal its
 * hits through the owner's attacker. It ends when its lifetime is over or, for a trap, with its
 * blast. The last test covers the slots that summons take on a path.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/summons/summon_path_controller.h"
#include "config/indexer_static.h"
#include "config/records/summon_data.h"
#include "effects/buffs/unit_buff_controller.h"
#include "presentation/animation/summon_animator.h"
#include "summon_world.h"
#include "support/log_capture.h"

namespace OrvixLogic::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(SummonManagerTest, SpawnWakesListsAndAnnouncesTheSummon) {
    SummonWorld world;
    const auto journal = Make<SummonJournal>();
    world.summons->Regist(journal.get());

    const Ref<SummonBehavior> placed =
        world.summons->Spawn<SummonBehavior>(9001, world.tower, {1, 0, 2}, Rotation::FromEuler({0, 90, 0}));
    EXPECT_THAT(journal->calls, ElementsAre("spawn 9001"));
    EXPECT_EQ(placed->position, Vector3(1, 0, 2));
    EXPECT_TRUE(NearlyEqual(placed->eulerAngles(), {0, 90, 0}));
    EXPECT_EQ(placed->Owner(), world.tower);
    EXPECT_EQ(placed->Data(), IndexerStatic::GetSummon(9001));
    EXPECT_FLOAT_EQ(placed->m_overTime, 10);
    EXPECT_FLOAT_EQ(placed->Controller()->TriggerRange(), 2);
    // The indices below pin the order of the components, not just their presence: controller,
    // effector, animator.
    ASSERT_EQ(placed->ComponentCount(), 3);
    EXPECT_EQ(placed->ComponentAt(0), placed->Controller());
    EXPECT_EQ(placed->ComponentAt(1), placed->Effector());
    EXPECT_EQ(placed->ComponentAt(2), placed->Animator());
    EXPECT_EQ(placed->GetComponent<UnitBuffController>(), nullptr) << "summons have no buffs";

    // Position and rotation may be left out and the owner may be null; such a summon stands at the
    // origin and belongs to nobody.
    const Ref<SummonBehavior> bare = world.summons->Spawn<SummonBehavior>(9002, nullptr);
    EXPECT_EQ(bare->position, Vector3::ZERO);
    EXPECT_EQ(bare->Owner(), nullptr);
    EXPECT_THAT(world.summons->AllSummon(), ElementsAre(placed, bare));

    // By the time the unknown row throws, nothing may have been listed or announced: two summons
    // and two journal entries remain, as before the call.
    EXPECT_THROW(world.summons->Spawn<SummonBehavior>(4242, nullptr), std::invalid_argument);
    EXPECT_EQ(world.summons->AllSummon().size(), 2u) << "an unknown row lists nothing";
    EXPECT_EQ(journal->calls.size(), 2u);

    // A destroyed summon leaves the list by itself, without a call to the manager.
    placed->Destroy();
    EXPECT_THAT(world.summons->AllSummon(), ElementsAre(bare));
    world.summons->Deregist(journal.get());
}

TEST(SummonManagerTest, TheListenersHearOfASpawnLastRegisteredFirst) {
    SummonWorld world;
    struct Named : SummonJournal {
        using SummonJournal::SummonJournal;
        // Writes the bare name to a list that both listeners share; separate lists could not show
        // which of them was told first.
        void OnSpawnSummon(SummonBehavior& /*summon*/) override { order->push_back(name); }
        std::vector<std::string>* order = nullptr;
    };
    std::vector<std::string> order;
    const auto a = Make<Named>("a");
    const auto b = Make<Named>("b");
    a->order = b->order = &order;
    world.summons->Regist(a.get());
    world.summons->Regist(b.get());
    world.Summon(9001, nullptr);
    EXPECT_THAT(order, ElementsAre("b", "a"));
    world.summons->Deregist(a.get());
    world.summons->Deregist(b.get());
}

TEST(SummonManagerTest, EffectsSpawnThroughTheSpawnerAndAMapLoadEmptiesTheList) {
    SummonWorld world;
    // The lookup by interface has to return the manager itself, so that what is spawned through it
    // lands in the same list.
    const Ref<ISummonSpawner> spawner = world.world.battle.Game().FindManager<ISummonSpawner>();
    ASSERT_EQ(spawner, world.summons);
    const Ref<UnitEntity> spawned = spawner->SpawnSummon(9001, world.tower, {3, 0, 0}, Rotation::IDENTITY);
    ASSERT_TRUE(As<SummonBehavior>(spawned));
    EXPECT_EQ(spawned->position, Vector3(3, 0, 0));

    // A summoning effect on a tower places the summon at the tower, owned by it.
    world.world.battle.tables.Put<EffectDataItem>(R"({"id": 90003, "effect_type": 4, "effect_params1": 9003})");
    // Moved before the effect is attached: the effect summons at once, without a step, at the
    // tower's position of that moment.
    world.tower->position = {4, 0, 1};
    world.tower->GetComponent<UnitEffector>()->TryAttachEffect(IndexerStatic::GetEffect(90003), world.tower,
                                                               EEffectSourceType::Init);
    ASSERT_EQ(world.summons->AllSummon().size(), 2u);
    // Index 1, because the summon made through the spawner was listed first.
    const Ref<SummonBehavior> called = world.summons->AllSummon()[1];
    EXPECT_EQ(called->m_id, 9003);
    EXPECT_EQ(called->position, Vector3(4, 0, 1));
    EXPECT_EQ(called->Owner(), world.tower);

    // Raised as a map event rather than called on the summon manager, so the entity manager hears
    // it too. That is why the summon ends up destroyed and not merely unlisted.
    world.world.map->onPreLoadMap.Raise(EMapChangedType::Reborn, 2);
    EXPECT_THAT(world.summons->AllSummon(), IsEmpty());
    EXPECT_FALSE(called->IsValid()) << "the entity manager destroys every unit before a map loads";
}

TEST(SummonBehaviorTest, SentryBlastsEveryHalfSecondPlusAStepAndEndsOnceAfterItsLifetime) {
    SummonWorld world;
    const Ref<MonsterBehavior> monster = world.Monster(1);
    const Ref<SummonBehavior> sentry = world.Summon(9001, world.tower);
    const auto journal = Make<SummonJournal>();
    int step = 0;
    // The journal reads the step through this pointer and puts it in front of its entries, so the
    // loops below have to count in this same variable.
    journal->step = &step;
    sentry->Regist(journal.get());

    // Steps of 1/16 s at speed 2 are 0.125 s of game time. The first check comes in the first step; each check
    // adds 0.5 s, which four steps count down to 0, so the next check is in the fifth step after it: steps 1, 6,
    // …, 76. The lifetime of 10 s is over at step 80.
    for (step = 1; step <= 85; ++step)
        world.Step();
    std::vector<std::string> expected;
    // Steps 1, 6, …, 76 make (76 − 1) / 5 + 1 = 16 blasts, each with one hit on the single
    // monster. The next check would fall in step 81, after the end.
    for (int blast = 1; blast <= 76; blast += 5) {
        expected.push_back(fmt::format("{} pre 1", blast));
        expected.push_back(fmt::format("{} blast 1", blast));
    }
    // Expected once although five more steps follow, since the summon is destroyed along with this
    // event.
    expected.push_back("80 over");
    EXPECT_EQ(journal->calls, expected);
    EXPECT_EQ(world.tower->Hits().size(), 16u);
    EXPECT_FALSE(sentry->IsValid());
    EXPECT_THAT(world.summons->AllSummon(), IsEmpty());

    // A lifetime of 0.75 s ends in step 6, where a check would be due: the destroyed summon no longer blasts.
    const Ref<SummonBehavior> brief = world.Summon(9004, world.tower);
    brief->Regist(journal.get());
    journal->calls.clear();
    for (step = 1; step <= 7; ++step)
        world.Step();
    EXPECT_THAT(journal->calls, ElementsAre("1 pre 1", "1 blast 1", "6 over"));
}

TEST(SummonBehaviorTest, TrapInRangeBlastsAndGoesInTheBattlesFirstStep) {
    SummonWorld world;
    const Ref<MonsterBehavior> monster = world.Monster(2.5f);  // Within 2 + 1.
    const Ref<SummonBehavior> trap = world.Summon(9002, world.tower, {0, 0, 0.5f});
    const auto journal = Make<SummonJournal>();
    trap->Regist(journal.get());

    // Three frames of the battle itself instead of `world.Step`. The trap is used up by its first
    // blast, so the remaining frames add no entry.
    world.world.battle.Seconds(0.05f, 1.0f / 60);
    EXPECT_THAT(journal->calls, ElementsAre("pre 1", "blast 1")) << "and no end of its lifetime";
    EXPECT_FALSE(trap->IsValid());
    EXPECT_THAT(world.summons->AllSummon(), IsEmpty());
    // Read after the destruction on purpose: the targets of the last blast and the place where it
    // happened stay on the object.
    EXPECT_THAT(trap->m_validTargetList, ElementsAre(monster));
    EXPECT_EQ(trap->m_endPosition, Vector3(0, 0, 0.5f));
    ASSERT_EQ(world.tower->Hits().size(), 1u);
    EXPECT_EQ(world.tower->Hits()[0].monster, monster.get());
    // The tower's attacker deals the hit, yet the trap is named as its source.
    EXPECT_EQ(world.tower->Hits()[0].source, trap.get());
    EXPECT_EQ(world.tower->Hits()[0].by, EDamageBy::TowerProjectile);
    EXPECT_DOUBLE_EQ(world.tower->Hits()[0].damage, 10);
}

TEST(SummonBehaviorTest, OnlyMonstersItMaySeeSetItOff) {
    struct Case {
        const char* name;
        bool owned;       ///< By the tower, else by nobody.
        int ignoreCount;  ///< The tower's.
        bool visible;
        bool blasts;
    };
    // A summon without an owner sees visible monsters only. An owned one follows its tower, where
    // an `ignoreCount` above 0 lifts that limit.
    const Case cases[] = {
        {"visible, no owner", false, 0, true, true},
        {"invisible, no owner", false, 0, false, false},
        {"invisible, tower that sees only the visible", true, 0, false, false},
        {"invisible, tower that ignores invisibility", true, 1, false, true},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so that no cooldown, monster or summon carries over.
        SummonWorld world;
        const Ref<MonsterBehavior> monster = world.Monster(1);
        if (!c.visible) monster->SetVisible(false, 1);
        world.tower->Controller().ignoreCount = c.ignoreCount;
        const Ref<SummonBehavior> sentry = world.Summon(9001, c.owned ? world.tower : nullptr);
        const auto journal = Make<SummonJournal>();
        sentry->Regist(journal.get());
        world.Step();
        EXPECT_EQ(!journal->calls.empty(), c.blasts) << c.name;
        EXPECT_EQ(sentry->Controller()->IgnoreInvisible(), c.owned && c.ignoreCount > 0) << c.name;
        // The full 0.5 s is still there after the step, so the step that starts a wait does not
        // shorten it.
        EXPECT_FLOAT_EQ(sentry->Controller()->CooldownTimer(), 0.5f) << c.name << ": the wait starts either way";
    }
}

TEST(SummonBehaviorTest, ABlastReportsEachUnitReachedOnceAndListenersMayChangeItsEffects) {
    SummonWorld world;
    const Ref<MonsterBehavior> near = world.Monster(1);
    const Ref<MonsterBehavior> far = world.Monster(5);  // Only within 6 + 1.
    const Ref<SummonBehavior> sentry = world.Summon(9003, world.tower);
    const auto journal = Make<SummonJournal>();
    sentry->Regist(journal.get());

    world.Step();
    EXPECT_THAT(journal->calls, ElementsAre("pre 2", "blast 2"));
    EXPECT_THAT(sentry->m_validTargetList, ElementsAre(near, far));
    std::vector<std::pair<UnitEntity*, double>> hits;
    for (const auto& hit : world.tower->Hits())
        hits.emplace_back(hit.monster, hit.damage);
    // Three hits on two units: the near one takes the 10 of the first effect and the 5 of the
    // wider second, the far one only the 5. The target list above still names each unit once.
    EXPECT_THAT(
        hits, ElementsAre(std::pair<UnitEntity*, double>(near.get(), 10), std::pair<UnitEntity*, double>(near.get(), 5),
                          std::pair<UnitEntity*, double>(far.get(), 5)));

    // Listeners get the effect list by reference and may change it. Without the second effect, the
    // wide one, this blast no longer reaches the far monster.
    journal->onPreAttach = [](std::vector<Ref<EffectData>>& effects) { effects.erase(effects.begin() + 1); };
    world.tower->Hits().clear();
    // Moved so that the end position checked below can only come from this second blast.
    sentry->position = {0.5f, 0, 0};
    // Called directly on the summon, without waiting for the controller's next check.
    sentry->OnBlast();
    EXPECT_THAT(sentry->m_validEffectDataList, ElementsAre(IndexerStatic::GetEffect(90001)));
    EXPECT_THAT(sentry->m_validTargetList, ElementsAre(near));
    EXPECT_EQ(world.tower->Hits().size(), 1u);
    EXPECT_EQ(sentry->m_endPosition, Vector3(0.5f, 0, 0));
}

/// Stands for a listener of the module whose code fails: it throws from the one callback named.
class FailingListener : public Object, public ISummonBehaviorCallback, public ISummonControllerCallback {
public:
    explicit FailingListener(std::string failIn) : failIn(std::move(failIn)) {}

    void OnOverTime(SummonBehavior& /*source*/) override { Fail("over"); }
    void OnPreAttachEffect(SummonBehavior& /*source*/, std::vector<Ref<EffectData>>& /*effectDataList*/) override {
        Fail("pre");
    }
    void OnBlast(SummonBehavior& /*source*/, const std::vector<Ref<UnitEntity>>& /*targetList*/) override {
        Fail("blast");
    }
    // The controller's callback, without arguments; the overload above is the summon's own. They
    // get different words so that a case can fail in exactly one of them.
    void OnBlast() override { Fail("trigger"); }

    void Fail(const std::string& call) const {
        if (call == failIn) throw std::runtime_error("listener fails in " + call);
    }

    // One of "over", "pre", "blast" or "trigger"; with another word the listener would never
    // throw.
    std::string failIn;
};

// The failing listener registers last, so it is called first. Checks come in steps 1 and 6, as in the sentry's test,
// and the lifetime of 0.75 s of 9004 ends in step 6.
TEST(SummonBehaviorTest, AListenerThatThrowsIsLoggedOnceAndTheSummonGoesOnAsWithout) {
    struct Case {
        const char* failIn;
        int summon;
        std::vector<std::string> heard;  ///< By a listener that does not fail.
        // Log entries expected for the whole run, one for each call that throws.
        int failures;
    };
    const std::vector<std::string> twoBlasts = {"1 pre 1", "1 blast 1", "6 pre 1", "6 blast 1"};
    // Each blast calls "pre", "blast" and "trigger" once, so two blasts give two failures
    // whichever of them throws. The lifetime ends once and gives one.
    const Case cases[] = {
        {"pre", 9001, twoBlasts, 2},
        {"blast", 9001, twoBlasts, 2},
        {"trigger", 9001, twoBlasts, 2},
        {"over", 9004, {"1 pre 1", "1 blast 1", "6 over"}, 1},
    };
    for (const Case& c : cases) {
        SummonWorld world;
        const Ref<MonsterBehavior> monster = world.Monster(1);
        const Ref<SummonBehavior> sentry = world.Summon(c.summon, world.tower);
        const auto journal = Make<SummonJournal>();
        int step = 0;
        journal->step = &step;
        sentry->Regist(journal.get());
        const auto failing = Make<FailingListener>(c.failIn);
        // Registered after the journal and so called before it: the journal's entries show that a
        // throw does not keep the remaining listeners from being told.
        sentry->Regist(failing.get());
        sentry->Controller()->Regist(failing.get());
        // Made only now, so that its counts cover the steps and not the setup.
        const LogCapture log;
        // Eight steps take in the checks in steps 1 and 6 but not the next one in step 11, which
        // holds 9001 to two blasts.
        for (step = 1; step <= 8; ++step)
            world.Step();
        EXPECT_EQ(journal->calls, c.heard) << c.failIn;
        EXPECT_EQ(log.Count("listener fails in " + std::string(c.failIn)), c.failures) << c.failIn;
        // The hits arrive even when "pre" or "blast" throws, so a failing listener costs the
        // summon none of its damage.
        EXPECT_EQ(world.tower->Hits().size(), c.summon == 9001 ? 2u : 1u) << c.failIn;
        EXPECT_EQ(sentry->IsValid(), c.summon == 9001) << c.failIn;
    }
}

TEST(SummonBehaviorTest, SummonOutlivesItsTowerAndStaysReadableOnceDestroyed) {
    SummonWorld world;
    const Ref<MonsterBehavior> monster = world.Monster(1);
    const Ref<SummonBehavior> sentry = world.Summon(9001, world.tower);
    // The first check, with the tower still there. Five steps without it follow, the last of them
    // being step 6 with the second check.
    world.Step();
    world.tower->Destroy();
    for (int step = 0; step < 5; ++step)
        world.Step();
    EXPECT_EQ(world.tower->Hits().size(), 2u) << "the sold tower's attacker still deals its summon's hits";
    EXPECT_EQ(sentry->Owner(), world.tower);

    // Brings the count to 86 steps, past the end of the 10 s lifetime in step 80.
    for (int step = 0; step < 80; ++step)
        world.Step();
    EXPECT_FALSE(sentry->IsValid());
    // Owner, data and last targets outlast the destruction, so code that still holds the summon
    // can go on reading them; the controller's callback list is what gets emptied.
    EXPECT_EQ(sentry->Owner(), world.tower);
    EXPECT_EQ(sentry->Data()->m_id, 9001u);
    EXPECT_THAT(sentry->m_validTargetList, ElementsAre(monster));
    EXPECT_THAT(sentry->Controller()->m_allRegistedCB, IsEmpty()) << "the trigger lets go of its summon";
}

TEST(SummonPathControllerTest, ASlotIsFreeOnceItsSummonIsDestroyedOrTheCacheCleared) {
    SummonWorld world;
    // Three points give slots 0 to 2, so index 3 below lies outside the path and counts as not
    // valid.
    const Ref<SummonPathController> made = Make<SummonPathController>(*StraightPath({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}));
    SummonPathController& path = *made;
    const Ref<SummonBehavior> first = world.Summon(9001, nullptr);
    const Ref<SummonBehavior> second = world.Summon(9001, nullptr);
    path.Taken(1, first);
    path.Taken(1, second);
    EXPECT_EQ(path.PathDataList()[1].m_entity, first) << "a slot with a live summon stays as it is";
    EXPECT_FALSE(path.IsValid(1));
    EXPECT_TRUE(path.IsValid(0));
    EXPECT_FALSE(path.IsValid(3));

    // A slot whose summon is destroyed is free before the destroy callbacks reach the path.
    bool freeInCallback = false;
    // A local struct cannot use the test's local variables, so the path and the result flag are
    // handed in as pointers.
    struct Probe : Object {
        SummonPathController* path;
        bool* free;
        void Check(UnitEntity& /*entity*/) { *free = path->IsValid(1); }
    };
    const auto probe = Make<Probe>();
    probe->path = &path;
    probe->free = &freeInCallback;
    first->RegisterBeforeDestroyCallback({probe.get(), &Probe::Check});
    first->Destroy();
    EXPECT_TRUE(freeInCallback);
    EXPECT_EQ(path.PathDataList()[1].m_entity, nullptr);

    // After `ClearCache` the second summon still lives but no longer holds the slot. When it is
    // destroyed later, that must not clear the slot the third has taken since.
    path.Taken(1, second);
    path.ClearCache();
    EXPECT_TRUE(path.IsValid(1));
    const Ref<SummonBehavior> third = world.Summon(9001, nullptr);
    path.Taken(1, third);
    second->Destroy();
    EXPECT_EQ(path.PathDataList()[1].m_entity, third) << "a summon placed before the clearing frees nothing";
}

}  // namespace
}  // namespace OrvixLogic::test
