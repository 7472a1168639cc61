/*
 * Checks what the cycle skills do in a running challenge: higher tower stats, extra hits,
 * projectiles, and timed buffs, strikes and freezes. A test writes the skill table, enters the
 * challenge and, in most cases, raises a skill before it lets towers hit, frames pass or the map
 * level change. Recorded hits are compared by victim and origin, while stats and buffs are read
 * from the units themselves. Chances and shares stand in the table in ten-thousandths, and 10000
 * as a chance leaves nothing to luck.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "combat/projectiles/projectile_manager.h"
#include "config/records/buff_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/buffs/tower_buff_controller.h"
#include "effects/cycle_skill_world.h"
#include "effects/cycle_skills/cycle_skill_buff_effector.h"
#include "framework/game_extensions.h"
#include "support/log_capture.h"

namespace OrvixLogic::cycle_test {
namespace {

using testing::DoubleEq;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pointwise;

constexpr double HIT = 100;  ///< What a tower hit of 100 deals to the sample's common monster, which has no defence.

/// The one skill of the table: row 1 of the type, its highest level 3, and the level text.
std::string SkillRow(ECycleSkillEffectType type, const std::string& levels, int maxLevel = 3) {
    // The doubled braces come out as the braces of the JSON object. In the level text a semicolon
    // parts the levels and a comma the parameters of one level: 10000,5000;10000,6000 gives the
    // stun skill a chance of 1 at both levels, with a share of 0.5 at the first and 0.6 at the
    // second.
    return fmt::format(R"({{"id": 1, "skill_type": {}, "skill_level": {}, "skill_paramfor_level": "{}"}})",
                       static_cast<int>(type), maxLevel, levels);
}

bool HasBuff(const MonsterBehavior& monster, int buffId) {
    return monster.m_buffController->HasBuff(IndexerStatic::GetBuff(buffId));
}

float RemainingTime(const UnitBuffController& buffs, int buffId) {
    const Ref<UBuffDataStore> buff = buffs.GetBuff(IndexerStatic::GetBuff(buffId));
    // A missing buff gives -1, because 0 is a time that a held buff can have left.
    return buff ? buff->m_fRemainTime : -1;
}

// A tower-stat skill at level 1 changes its stat on every tower by the first entry over 10000, from the rebuild
// after the upgrade on: after = before × factor + addend.

struct StatCase {
    const char* name;
    ECycleSkillEffectType type;
    const char* levels;
    // A plain function pointer, so the lambdas of the case list must not capture anything.
    double (*stat)(TowerAttacker& attacker);
    // A case uses one of the two and leaves the other neutral: 1 for the factor or 0 for the
    // addend.
    double factor;
    double addend;
};

class TowerStatSkillTest : public CycleSkillTest, public testing::WithParamInterface<StatCase> {};

TEST_P(TowerStatSkillTest, FirstLevelChangesTheStatOfEveryTower) {
    const StatCase& c = GetParam();
    SkillRows(SkillRow(c.type, c.levels));
    EnterChallenge(2);
    // Starts after the challenge was entered, so that messages of the setup do not count.
    LogCapture log;
    // Read from the first tower and compared with both, which relies on the two starting with the
    // same stat.
    const double before = c.stat(*Tower(0).m_attacker);

    Raise(1);
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_NEAR(c.stat(*Tower(slot).m_attacker), before * c.factor + c.addend, 1e-5) << "tower " << slot;
    }
    EXPECT_THAT(log.Failures(), IsEmpty());
}

// An entry of 500 is 0.05. Damage, crit damage and range are multiplied by 1.05, whereas the
// chances are added to: 250 gives CritRate 0.025 more. Attack speed divides the cooldown, hence 1
// / 1.05. The lambda at the end makes the case's name part of the test's name, so the names must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EveryTowerStat, TowerStatSkillTest,
    testing::Values(StatCase{"AttackDamage", ECycleSkillEffectType::AttackDamage, "500;1000;1500",
                             [](TowerAttacker& a) { return a.SelfDamage().ToDouble(); }, 1.05, 0},
                    StatCase{"AttackSpeed", ECycleSkillEffectType::AttackSpeed, "500;1000;1500",
                             [](TowerAttacker& a) { return static_cast<double>(a.Cooldown()); }, 1 / 1.05, 0},
                    StatCase{"CritRate", ECycleSkillEffectType::CritRate, "250;500;750",
                             [](TowerAttacker& a) { return static_cast<double>(a.CritChance()); }, 1, 0.025},
                    StatCase{"CritDamage", ECycleSkillEffectType::CritDamage, "500;1000;1500",
                             [](TowerAttacker& a) { return static_cast<double>(a.CritDamage()); }, 1.05, 0},
                    StatCase{"RepeatChance", ECycleSkillEffectType::RepeatChance, "500;1000;1500",
                             [](TowerAttacker& a) { return static_cast<double>(a.RepeatChance()); }, 1, 0.05},
                    StatCase{"AttackRange", ECycleSkillEffectType::AttackRange, "500;1000;1500",
                             [](TowerAttacker& a) { return static_cast<double>(a.Range()); }, 1.05, 0},
                    StatCase{"ELiteKiller", ECycleSkillEffectType::ELiteKiller, "1000;2000;3000",
                             [](TowerAttacker& a) { return a.SelfDamage().ToDouble(); }, 1.1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CycleSkillTest, TowerStatHoldsEveryLevelReachedAndEveryBossKilledMeanwhile) {
    SkillRows(SkillRow(ECycleSkillEffectType::AttackDamage, "500;1000;1500"));
    EnterChallenge();
    const double base = Tower().m_attacker->SelfDamage().ToDouble();

    Raise(1);  // +0.05
    Raise(1);  // Three bosses at level 1, +0.15; level 2, +0.1.
    // Reaching level 1 brings 0.05, the three bosses killed at that level 3 × 0.05, and reaching
    // level 2 another 0.1, together 0.30. The entry of level 2 is added to that of level 1 and
    // does not replace it.
    EXPECT_NEAR(Tower().m_attacker->SelfDamage().ToDouble() / base, 1.30, 1e-5);
    KillBoss();  // +0.1 in the skill's record, which the towers see at the next upgrade.
    EXPECT_NEAR(Tower().m_attacker->SelfDamage().ToDouble() / base, 1.30, 1e-5);
}

// The hit skills: a tower hit of 100 on monster M, with a debuff on it, beside monster N, 3 away, and monster F, 10
// away; the extra hits of the skill's origin that each takes.

struct HitCase {
    const char* name;
    ECycleSkillEffectType type;
    const char* levels;
    int debuff;  ///< On M; 0 for none.
    EDamageBy origin;
    // Damage in the order dealt; an empty list means that the monster must take no extra hit.
    std::vector<double> onM, onN, onF;
};

class HitSkillTest : public CycleSkillTest, public testing::WithParamInterface<HitCase> {};

// The hit and the extra hits are told apart by their origin, so the origin of a case must differ
// from the one its skill deals with. Pointwise compares the lengths too, which is what makes an
// empty list a real expectation.
TEST_P(HitSkillTest, TowerHitOnADebuffedMonsterDealsTheExtraHits) {
    const HitCase& c = GetParam();
    SkillRows(SkillRow(c.type, c.levels));
    EnterChallenge();
    Raise(1);
    const Ref<MonsterBehavior> m = Spawn(NORMAL, 5);
    const Ref<MonsterBehavior> n = Spawn(NORMAL, 8);
    const Ref<MonsterBehavior> f = Spawn(NORMAL, 15);
    for (const Ref<MonsterBehavior>& monster : {m, n, f})
        Debuff(*monster, STUN_BUFF);  // They stand still.
    // M loses the stun again unless the case is about it; left on, it would make the stun skill
    // splash in the case that expects nothing.
    if (c.debuff != STUN_BUFF) m->m_buffController->DetachBuff(IndexerStatic::GetBuff(STUN_BUFF));
    if (c.debuff != 0 && c.debuff != STUN_BUFF) Debuff(*m, c.debuff);
    Step();
    // Drops whatever was recorded during the setup, so that the lists compared below begin with
    // the tower's hit.
    hits.clear();

    TowerHit(*m, HIT, c.origin);
    EXPECT_THAT(Hits(*m, c.origin), ElementsAre(HIT)) << "the hit itself";
    const EDamageBy extra = c.type == ECycleSkillEffectType::SlowChance ? EDamageBy::CycleChallengeSkill_Slow
                                                                        : EDamageBy::CycleChallengeSkill_Slut;
    EXPECT_THAT(Hits(*m, extra), Pointwise(DoubleEq(), c.onM));
    EXPECT_THAT(Hits(*n, extra), Pointwise(DoubleEq(), c.onN));
    EXPECT_THAT(Hits(*f, extra), Pointwise(DoubleEq(), c.onF));
}

// The slow skill has one parameter, the share: 5000 of a hit of 100 is 50. The stun skill has a
// chance and a share, and its chances are 10000 or 0 here, so the results do not vary. Its splash
// reaches M itself and N, 3 away, but not F, 10 away. The third case gives the hit a cycle skill's
// origin, to show that the slow skill stays out of it.
INSTANTIATE_TEST_SUITE_P(SlowAndStun, HitSkillTest,
                         testing::Values(HitCase{"SlowedMonsterTakesTheShareOnceMore",
                                                 ECycleSkillEffectType::SlowChance,
                                                 "5000;6000;7000",
                                                 SLOW_BUFF,
                                                 EDamageBy::TowerProjectile,
                                                 {50},
                                                 {},
                                                 {}},
                                         HitCase{"MonsterNotSlowedTakesNothingMore",
                                                 ECycleSkillEffectType::SlowChance,
                                                 "5000;6000;7000",
                                                 0,
                                                 EDamageBy::TowerProjectile,
                                                 {},
                                                 {},
                                                 {}},
                                         HitCase{"SlowDoesNotFollowACycleSkillHit",
                                                 ECycleSkillEffectType::SlowChance,
                                                 "5000;6000;7000",
                                                 SLOW_BUFF,
                                                 EDamageBy::CycleChallengeSkill_Slut,
                                                 {},
                                                 {},
                                                 {}},
                                         HitCase{"StunnedMonsterSplashesItselfAndItsNeighbours",
                                                 ECycleSkillEffectType::StunChance,
                                                 "10000,5000;10000,6000;10000,7000",
                                                 STUN_BUFF,
                                                 EDamageBy::TowerProjectile,
                                                 {50},
                                                 {50},
                                                 {}},
                                         HitCase{"StunSplashesEffectHitsToo",
                                                 ECycleSkillEffectType::StunChance,
                                                 "10000,2500;10000,6000;10000,7000",
                                                 STUN_BUFF,
                                                 EDamageBy::DamageEffector,
                                                 {25},
                                                 {25},
                                                 {}},
                                         HitCase{"StunSplashesNothingAtChance0",
                                                 ECycleSkillEffectType::StunChance,
                                                 "0,5000;0,6000;0,7000",
                                                 STUN_BUFF,
                                                 EDamageBy::TowerProjectile,
                                                 {},
                                                 {},
                                                 {}},
                                         HitCase{"MonsterNotStunnedSplashesNothing",
                                                 ECycleSkillEffectType::StunChance,
                                                 "10000,5000;10000,6000;10000,7000",
                                                 SLOW_BUFF,
                                                 EDamageBy::TowerProjectile,
                                                 {},
                                                 {},
                                                 {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// FreezeChance: a tower hit of 100 on frozen monster V, with frozen monster W half a unit behind it; the tower's
// projectiles land on V, each striking the first monsters within 1 of it.

struct FreezeCase {
    const char* name;
    const char* levels;
    int projectiles;
    std::vector<double> onV, onW;  ///< Every tower hit that each takes, the first included.
};

class FreezeSkillTest : public CycleSkillTest, public testing::WithParamInterface<FreezeCase> {};

// The projectiles start inside the hit itself, so they can be counted before a frame has passed.
// Two seconds then let them land. Their hits have the same origin as the tower's and strike frozen
// monsters, so they would set the skill off again if it did not tell them apart; the empty list
// rules that out.
TEST_P(FreezeSkillTest, TowerHitOnAFrozenMonsterFiresProjectilesThatStrikeAroundIt) {
    const FreezeCase& c = GetParam();
    SkillRows(SkillRow(ECycleSkillEffectType::FreezeChance, c.levels));
    EnterChallenge();
    Raise(1);
    const Ref<MonsterBehavior> v = Spawn(NORMAL, 5);
    const Ref<MonsterBehavior> w = Spawn(NORMAL, 5.5f);
    Debuff(*v, FREEZE_BUFF);
    Debuff(*w, FREEZE_BUFF);
    hits.clear();

    TowerHit(*v, HIT);
    EXPECT_EQ(static_cast<int>(Projectiles().AllProjectile().size()), c.projectiles);
    battle.Seconds(2, FRAME);
    EXPECT_THAT(Projectiles().AllProjectile(), IsEmpty()) << "the projectiles' own hits launch no more";
    EXPECT_THAT(Hits(*v, EDamageBy::TowerProjectile), Pointwise(DoubleEq(), c.onV));
    EXPECT_THAT(Hits(*w, EDamageBy::TowerProjectile), Pointwise(DoubleEq(), c.onW));
}

// The first parameter over 10000 is the number of projectiles with the fraction dropped: 20000 and
// 25000 give 2, and 9999 gives 0. In the first case V takes the tower's 100 and one hit from each
// projectile, and W the two projectile hits.
INSTANTIATE_TEST_SUITE_P(
    Freeze, FreezeSkillTest,
    testing::Values(FreezeCase{"TwoProjectilesStrikeTwoMonstersEach",
                               "20000,30000;30000,30000;40000,30000",
                               2,
                               {HIT, HIT, HIT},
                               {HIT, HIT}},
                    FreezeCase{"ProjectilesOfUnit1StrikeNobody", "25000,10000;30000,10000;40000,10000", 2, {HIT}, {}},
                    FreezeCase{"CountBelowOneLaunchesNone", "9999,30000;30000,30000;40000,30000", 0, {HIT}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The debuff-coefficient skill, which the factory does not make: each spawn while it is attached gets the
// coefficient of the cycle skills for its debuff kind set to 0, over 0.5 that an earlier spawn handler set.

constexpr float EARLIER_COEF = 0.5f;

struct DebuffCoefCase {
    const char* name;
    ECycleSkillEffectType type;
    const char* levels;
    float whileAttached;
};

class DebuffCoefSkillTest : public CycleSkillTest, public testing::WithParamInterface<DebuffCoefCase> {};

TEST_P(DebuffCoefSkillTest, SpawnsWhileAttachedGetTheCoefficientOfTheirDebuffKindSetTo0) {
    const DebuffCoefCase& c = GetParam();
    SkillRows(SkillRow(c.type, c.levels));
    EnterChallenge();
    const auto coef = [](const MonsterBehavior& monster, EMonsterDebuffType debuff) {
        return monster.m_health->GetDamageCoef(EMonsterDamageCoefOfDebuff::CycleChallengeSkill, debuff);
    };
    // Added before the effector is attached, so that it runs first at a spawn and the effector's 0
    // is written over its 0.5. In the other order the 0.5 would hide what the effector did.
    MonsterManager::OnSpawnMonster.Add([](MonsterBehavior& monster, MonsterManager::ESpawnMonsterType) {
        monster.m_health->SetDamageCoef(EMonsterDamageCoefOfDebuff::CycleChallengeSkill, EMonsterDebuffType::Stun,
                                        EARLIER_COEF);
        monster.m_health->SetDamageCoef(EMonsterDamageCoefOfDebuff::CycleChallengeSkill, EMonsterDebuffType::Slow,
                                        EARLIER_COEF);
    });
    const Ref<CycleSkillEffector_Buff> effector = Make<CycleSkillEffector_Buff>(Store(1)->Data());
    // Set by hand, for the kind does not follow from the skill type: the FreezeChance and
    // SlowChance cases change the Stun coefficient too.
    effector->MonsterDebuffType = EMonsterDebuffType::Stun;

    effector->Attach(1);
    const Ref<MonsterBehavior> during = Spawn(NORMAL, 5);
    EXPECT_FLOAT_EQ(coef(*during, EMonsterDebuffType::Stun), c.whileAttached);
    EXPECT_FLOAT_EQ(coef(*during, EMonsterDebuffType::Slow), EARLIER_COEF) << "another debuff kind";
    EXPECT_FLOAT_EQ(effector->GetValue(1), 0);

    // Detaching ends the handling of later spawns but takes nothing back: the monster spawned
    // before keeps its coefficient.
    effector->Detach();
    const Ref<MonsterBehavior> after = Spawn(NORMAL, 6);
    EXPECT_FLOAT_EQ(coef(*after, EMonsterDebuffType::Stun), EARLIER_COEF);
    EXPECT_FLOAT_EQ(coef(*during, EMonsterDebuffType::Stun), c.whileAttached) << "set at the spawn only";
}

// The parameters differ from type to type, yet the three hit skills give 0 whatever stands there.
// Storm does not react to spawns, so the 0.5 of the earlier handler stays.
INSTANTIATE_TEST_SUITE_P(DebuffCoef, DebuffCoefSkillTest,
                         testing::Values(DebuffCoefCase{"FreezeChance", ECycleSkillEffectType::FreezeChance,
                                                        "20000,30000;20000,30000;20000,30000", 0},
                                         DebuffCoefCase{"SlowChance", ECycleSkillEffectType::SlowChance,
                                                        "5000;5000;5000", 0},
                                         DebuffCoefCase{"StunChance", ECycleSkillEffectType::StunChance,
                                                        "10000,5000;10000,5000;10000,5000", 0},
                                         DebuffCoefCase{"OtherTypesHearNoSpawn", ECycleSkillEffectType::Storm,
                                                        "10000,1000;10000,1000;10000,1000", EARLIER_COEF}),
                         [](const auto& info) { return std::string(info.param.name); });

// The timed skills.

TEST_F(CycleSkillTest, BloodThirstyBuffsEveryStageTowerAtALevelChangeForSevenSeconds) {
    SkillRows(SkillRow(ECycleSkillEffectType::BloodThirsty, "10000,2000;10000,3000;10000,4000"));
    EnterChallenge(2);
    Raise(1);
    TowerAttacker& attacker = *Tower(1).m_attacker;
    // Read after the upgrade but before the level change that sets the skill off, so the
    // difference is the buff's alone.
    const float crit = attacker.CritChance();

    Stage().SetCurrentLevel(Stage().CurrentMapLevel() + 1);
    UnitBuffController& buffs = *Tower(1).m_buffController;
    // Which of the two buffs comes is left to chance: 13901 adds 0.2 to the crit chance, 14001
    // adds 0.2 to the repeat chance. The test reads the outcome once and fits its expectations to
    // it; the other tower must have got the same buff.
    const bool critical = buffs.HasBuff(IndexerStatic::GetBuff(13901));
    EXPECT_NE(critical, buffs.HasBuff(IndexerStatic::GetBuff(14001))) << "one of the two";
    EXPECT_NEAR(attacker.CritChance(), crit + (critical ? 0.2 : 0), 1e-6);
    EXPECT_NEAR(attacker.RepeatChance(), critical ? 0 : 0.2, 1e-6);
    EXPECT_TRUE(Tower(0).m_buffController->HasBuff(IndexerStatic::GetBuff(critical ? 13901 : 14001)));

    // A little more than the 7 seconds, since a buff goes at the tick after its time has run out.
    battle.Seconds(7.1f, FRAME);
    EXPECT_THAT(buffs.BuffList(), IsEmpty());
    EXPECT_NEAR(attacker.CritChance(), crit, 1e-6);
    EXPECT_NEAR(attacker.RepeatChance(), 0, 1e-6);
}

TEST_F(CycleSkillTest, StormStrikesEveryMonsterFourTimesForATenthOfItsHealth) {
    SkillRows(SkillRow(ECycleSkillEffectType::Storm, "10000,1000;10000,2000;10000,3000"));
    EnterChallenge();
    Raise(1);
    // The two stand far apart, at 2 and 18, to show that the storm strikes without regard to the
    // place.
    const Ref<MonsterBehavior> near = Spawn(NORMAL, 2);
    const Ref<MonsterBehavior> far = Spawn(NORMAL, 18);
    // 1000 of 10000 of the maximum health. The strikes are expected to be equal, so the share is
    // not taken from the health left by the strike before; four of them take 0.4 of it, and the
    // monsters live through the storm.
    const double tenth = near->m_health->MaxHealth().ToDouble() / 10;

    Stage().SetCurrentLevel(Stage().CurrentMapLevel() + 1);
    // Strikes at the 66th, 132nd, 198th and 264th frame of 1/64 s; the storm ends at the 322nd.
    battle.Seconds(6, 1.0f / 64);
    for (const Ref<MonsterBehavior>& monster : {near, far}) {
        // The parentheses make a vector of four equal strikes, where braces would make one of two
        // numbers. The tolerance grows with the strike: a millionth of it.
        EXPECT_THAT(Hits(*monster, EDamageBy::CycleChallengeSkill_Strom),
                    Pointwise(DoubleNear(tenth * 1e-6), std::vector<double>(4, tenth)));
    }
}

TEST_F(CycleSkillTest, SherbetFreezesEveryMonsterAtALevelChangeForTheLevelsTime) {
    SkillRows(SkillRow(ECycleSkillEffectType::Sherbet, "10000,20000;10000,30000;10000,40000"));
    EnterChallenge();
    Raise(1);
    const Ref<MonsterBehavior> first = Spawn(NORMAL, 2);
    const Ref<MonsterBehavior> second = Spawn(NORMAL, 6);

    Stage().SetCurrentLevel(Stage().CurrentMapLevel() + 1);
    // 20000 over 10000 is 2 seconds. No frame has passed since the level change, so nothing has
    // been taken off yet.
    EXPECT_FLOAT_EQ(RemainingTime(*first->m_buffController, 14201), 2);
    EXPECT_FLOAT_EQ(RemainingTime(*second->m_buffController, 14201), 2);
    const Vector3 at = second->position;
    battle.Seconds(1.5f, FRAME);
    EXPECT_EQ(second->position, at) << "frozen";
    // With the 1.5 seconds before, this makes 2.5, past the 2 of the freeze and with time left for
    // the monster to move on.
    battle.Seconds(1, FRAME);
    EXPECT_FALSE(HasBuff(*second, 14201));
    EXPECT_NE(second->position, at);
}

TEST_F(CycleSkillTest, SandStormSlowsTheLevelsNumberOfMonstersEveryEightSeconds) {
    // These entries are plain numbers of monsters and not ten-thousandths: level 1 takes 2 of the
    // three.
    SkillRows(SkillRow(ECycleSkillEffectType::SandStorm, "2;3;4"));
    EnterChallenge();
    std::vector<Ref<MonsterBehavior>> monsters = {Spawn(NORMAL, 2), Spawn(NORMAL, 6), Spawn(NORMAL, 10)};
    Raise(1);
    // Counts the slowed monsters without naming them, as the test does not settle which two the
    // skill picks.
    const auto buffed = [&monsters] {
        return std::ranges::count_if(monsters, [](const auto& monster) { return HasBuff(*monster, 14301); });
    };

    battle.Frame(FRAME);  // The first pass comes at the first tick.
    EXPECT_EQ(buffed(), 2);
    battle.Seconds(3.1f, FRAME);
    EXPECT_EQ(buffed(), 0);
    // With the first frame and the 3.1 seconds this comes to about 7.8, just short of the second
    // pass; the 0.3 that follow go beyond 8.
    battle.Seconds(4.7f, FRAME);
    EXPECT_EQ(buffed(), 0) << "8 s from the first pass";
    battle.Seconds(0.3f, FRAME);
    EXPECT_EQ(buffed(), 2);
}

TEST_F(CycleSkillTest, TerminateSpeedsTheTowersAndExposesTheMonstersWhileMoreThan25Live) {
    // This skill is tested without parameters and with a single level, hence the empty text and
    // the 1.
    SkillRows(SkillRow(ECycleSkillEffectType::Terminate, "", 1));
    EnterChallenge();
    Raise(1);
    std::vector<Ref<MonsterBehavior>> monsters;
    monsters.reserve(25);
    for (int index = 0; index < 25; ++index)
        monsters.push_back(Spawn(NORMAL, 0.5f * static_cast<float>(index)));
    // Read with the skill raised but no crowd yet, so it is also the value to which the cooldown
    // has to return at the end.
    const float cooldown = Tower().m_attacker->Cooldown();

    battle.Frame(FRAME);
    EXPECT_FALSE(HasBuff(*monsters.front(), 14401)) << "25 are not a crowd";
    monsters.push_back(Spawn(NORMAL, 13));
    // The skill acts as frames pass, so the 26th monster changes nothing until this one.
    battle.Frame(FRAME);
    EXPECT_TRUE(HasBuff(*monsters.back(), 14401));
    // The towers become 1.2 times as fast, which divides the cooldown by 1.2; the buff on the
    // monster likewise turns a hit of 100 into 120.
    EXPECT_FLOAT_EQ(Tower().m_attacker->Cooldown(), cooldown / 1.2f);
    hits.clear();
    TowerHit(*monsters.back(), HIT);
    EXPECT_THAT(Hits(*monsters.back(), EDamageBy::TowerProjectile), ElementsAre(DoubleNear(HIT * 1.2, 1e-4)));

    battle.Seconds(3.1f, FRAME);
    EXPECT_FLOAT_EQ(Tower().m_attacker->Cooldown(), cooldown);
}

// Extra hits on extra hits.

/// Stands in for a suit effect that deals, for every tower hit of another origin than its own, an extra hit of the
/// same damage and of its own origin (a rune stone's attack suit at chance 1).
void EchoEveryHit(MonsterBehavior& monster) {
    MonsterHealth& health = *monster.m_health;
    health.OnPreDamage.Add([&health](DamageDetail& detail) {
        // An echo goes through this same event; without the return it would deal an echo of its
        // own, and so on without end.
        if (detail.IsRuneStoneHit()) return;
        DamageDetail echo(detail.m_attacker, detail.m_victim, detail.m_damage, detail.m_damageType,
                          EDamageBy::RuneStone_Attack);
        // Dealt while the first hit is still in its pre-damage event, so the echo lands before the
        // hit that caused it.
        health.ApplyDamage(echo, false);
    });
}

TEST_F(CycleSkillTest, ExtraHitsOfSkillsAndSuitsThatSetEachOtherOffEnd) {
    // Types 8 and 9 are the slow and the stun skill. With 10000 throughout, the stun chance and
    // both shares are 1, so an extra hit is as large as its cause and does not fade out by itself.
    SkillRows(R"([{"id": 1, "skill_type": 8, "skill_level": 1, "skill_paramfor_level": "10000"},
                  {"id": 2, "skill_type": 9, "skill_level": 1, "skill_paramfor_level": "10000,10000"}])");
    EnterChallenge();
    Raise(1);
    Raise(2);
    const Ref<MonsterBehavior> m = Spawn(NORMAL, 5);
    const Ref<MonsterBehavior> n = Spawn(NORMAL, 8);
    Debuff(*m, STUN_BUFF);
    Debuff(*n, STUN_BUFF);
    // M is slowed and stunned and sets off both skills; N is stunned only.
    Debuff(*m, SLOW_BUFF);
    EchoEveryHit(*m);
    EchoEveryHit(*n);
    hits.clear();

    TowerHit(*m, HIT);
    // Each skill's handling ignores the hits inside it: the tower's hit and each suit hit outside a handling set the
    // skills off again, and each of those once more through its own suit hit, but no further.
    EXPECT_EQ(Hits(*m, EDamageBy::TowerProjectile).size(), 1u);
    // The tower's hit and its echo are the two hits outside a handling. Each brings one slow hit
    // directly and one more through the echo of the stun skill's hit on M, so 2 × 2 = 4. The 4
    // stun hits come about in the same way with the skills changed over.
    EXPECT_EQ(Hits(*m, EDamageBy::CycleChallengeSkill_Slow).size(), 4u);
    EXPECT_EQ(Hits(*m, EDamageBy::CycleChallengeSkill_Slut).size(), 4u);
    // One echo for each hit on M that is not itself an echo: 1 + 4 + 4.
    EXPECT_EQ(Hits(*m, EDamageBy::RuneStone_Attack).size(), 9u);
    EXPECT_EQ(Hits(*n, EDamageBy::CycleChallengeSkill_Slut).size(), 4u);
    // N's echoes fall inside a handling of the stun skill that a hit on M began. They set off no
    // further splash although N is stunned, so the skill ignores inner hits on other monsters as
    // well.
    EXPECT_EQ(Hits(*n, EDamageBy::RuneStone_Attack).size(), 4u);
    // 18 hits on M and 8 on N; a hit of an origin not counted above would show up here.
    EXPECT_EQ(hits.size(), 26u);
}

TEST_F(CycleSkillTest, ExtraHitThatKillsEndsTheHitThatCausedIt) {
    // A share of 2, so that the extra hit is larger than the hit that causes it.
    SkillRows(SkillRow(ECycleSkillEffectType::SlowChance, "20000;20000;20000"));
    EnterChallenge();
    Raise(1);
    const Ref<MonsterBehavior> m = Spawn(NORMAL, 5);
    Debuff(*m, SLOW_BUFF);
    hits.clear();

    const double health = m->m_health->Health().ToDouble();
    // The extra hit would be 1.2 times the health and lands first. It kills, and is recorded with
    // the health that was left and not with its full size. The tower's own 0.6 comes too late and
    // is not recorded.
    TowerHit(*m, health * 0.6);
    EXPECT_EQ(m->m_health->HealthStatus(), EHealthStatus::Dead);
    EXPECT_THAT(Hits(*m, EDamageBy::CycleChallengeSkill_Slow), ElementsAre(DoubleEq(health)));
    EXPECT_THAT(Hits(*m, EDamageBy::TowerProjectile), IsEmpty()) << "it found the monster dead";
    EXPECT_FALSE(m->IsValid());
}

TEST_F(CycleSkillTest, HitSkillLeavesAMonsterDestroyedWithoutDyingAndHearsTheNextOnes) {
    SkillRows(SkillRow(ECycleSkillEffectType::SlowChance, "5000;6000;7000"));
    EnterChallenge();
    const Ref<MonsterBehavior> before = Spawn(NORMAL, 5);
    // Taken before the upgrade, as the event may have other handlers already; what matters is the
    // one that the skill adds.
    const std::size_t unheard = before->m_health->OnPreDamage.Count();
    Raise(1);
    EXPECT_EQ(before->m_health->OnPreDamage.Count(), unheard + 1) << "a monster there at the upgrade";

    Monsters().ClearAndStopSpawn();  // As a boss re-challenge does: no death.
    // The skill must take its handler off here too, where no death tells it that the monster is
    // gone. The reference held by the test keeps the event readable.
    EXPECT_EQ(before->m_health->OnPreDamage.Count(), unheard);
    const Ref<MonsterBehavior> after = Spawn(NORMAL, 5);
    Debuff(*after, SLOW_BUFF);
    hits.clear();
    // Letting go of the old monsters must not end the listening for spawns: the new one takes its
    // 50.
    TowerHit(*after, HIT);
    EXPECT_THAT(Hits(*after, EDamageBy::CycleChallengeSkill_Slow), ElementsAre(HIT / 2));
}

TEST_F(CycleSkillTest, HitSkillLetsGoOfTheMonstersAtAnArrivalOrAClearedMapAndCoversTheNextSpawns) {
    SkillRows(SkillRow(ECycleSkillEffectType::SlowChance, "5000;6000;7000"));
    EnterChallenge();
    Raise(1);
    // Clears the record first, so that a call judges its own hit alone; true means exactly one
    // slow hit, of 50.
    const auto slowedHitTakesShare = [this](MonsterBehavior& monster) {
        hits.clear();
        TowerHit(monster, HIT);
        return Hits(monster, EDamageBy::CycleChallengeSkill_Slow) == std::vector<double>{HIT / 2};
    };
    // The monster manager's notices, as it raises them before it takes the monsters away.
    CallbackList<IMonsterManagerCallback>& listeners = Monsters().Get<IMonsterManagerCallback>();
    const Ref<MonsterBehavior> there = Spawn(NORMAL, 5);
    Debuff(*there, SLOW_BUFF);
    ASSERT_TRUE(slowedHitTakesShare(*there));

    // Only the notice is raised and the monster stays, so a further hit on it can show that the
    // skill has let go of it.
    listeners.NotifyBackward(&IMonsterManagerCallback::OnMonsterArrive);
    EXPECT_FALSE(slowedHitTakesShare(*there)) << "after an arrival";
    const Ref<MonsterBehavior> later = Spawn(NORMAL, 6);
    Debuff(*later, SLOW_BUFF);
    EXPECT_TRUE(slowedHitTakesShare(*later)) << "spawned after the arrival";

    listeners.NotifyForward(&IMonsterManagerCallback::OnClearMonster);
    // This monster was taken on after the first notice, so the second has to release it anew.
    EXPECT_FALSE(slowedHitTakesShare(*later)) << "after the map was cleared";
    const Ref<MonsterBehavior> last = Spawn(NORMAL, 7);
    Debuff(*last, SLOW_BUFF);
    EXPECT_TRUE(slowedHitTakesShare(*last)) << "spawned after the clearing";
}

/// Every type at one level, so that each upgrade finishes its skill and the next panel offers a new one.
std::string EveryTypeAtOneLevel() {
    // The index is the skill type, so the order matters and there must be an entry for each of the
    // loop's 15 types. The ids run one ahead of the types: the slow skill, type 8, has id 9.
    constexpr const char* LEVELS[] = {"500",        "500",        "500",         "500",  "500",
                                      "500",        "500",        "20000,30000", "5000", "10000,5000",
                                      "10000,2000", "10000,1000", "10000,20000", "2",    ""};
    std::string rows = "[";
    for (int type = 0; type < 15; ++type) {
        // The first argument is the comma between rows; the first row goes without, or the text
        // would not be valid JSON.
        rows += fmt::format(R"({}{{"id": {}, "skill_type": {}, "skill_level": 1, "skill_paramfor_level": "{}"}})",
                            type == 0 ? "" : ",", type + 1, type, LEVELS[type]);
    }
    return rows + "]";
}

TEST_F(CycleSkillTest, EverySkillAtWorkThroughHitsLevelChangesAndALogout) {
    SkillRows(EveryTypeAtOneLevel());
    EnterChallenge(2);
    LogCapture log;
    // Each round kills the bosses that a panel needs and takes the first skill on offer that is
    // still at level 0. An offer without one ends the loop, which could otherwise go on forever,
    // and the count below then decides whether all 15 were reached.
    while (!Skills().UnselectSkillList().empty() || Skills().SelectedSkillList().size() < 15) {
        for (unsigned boss = 0; boss < CycleSkillManager::BOSSES_PER_PANEL; ++boss)
            KillBoss();
        const auto& offer = Skills().ActivateSkillList();
        const auto fresh = std::ranges::find_if(offer, [](const auto& store) { return store->m_iLevelIndex == 0; });
        if (fresh == offer.end()) break;
        Skills().TryUpgradeSkillLevel(*fresh);
    }
    ASSERT_EQ(std::ranges::count_if(Skills().AllSkillList(), [](const auto& store) { return store->IsActive(); }), 15);

    std::vector<Ref<MonsterBehavior>> monsters;
    monsters.reserve(30);
    // 30 monsters are more than the 25 that Terminate asks for, so that skill works too.
    for (int index = 0; index < 30; ++index)
        monsters.push_back(Spawn(NORMAL, 0.6f * static_cast<float>(index)));
    // The first nine monsters get the debuffs in turn, three of each kind, so that the hits below
    // set off the slow, stun and freeze skills.
    const int debuffs[] = {SLOW_BUFF, STUN_BUFF, FREEZE_BUFF};
    for (std::size_t index = 0; index < 9; ++index)
        Debuff(*monsters[index], debuffs[index % 3]);
    // Sets off the skills that wait for a level change: BloodThirsty, Storm and Sherbet.
    Stage().SetCurrentLevel(Stage().CurrentMapLevel() + 1);
    for (int round = 0; round < 20; ++round) {
        for (const Ref<MonsterBehavior>& monster : std::vector(monsters)) {
            // The extra hits of an earlier monster's turn may have killed this one in the same
            // round, so it is asked just before its own hit.
            if (monster->IsValid()) TowerHit(*monster, HIT);
        }
        battle.Frame(FRAME);
    }
    // Makes sure that the logout comes while projectiles are still under way; with none left, the
    // end of the test would show less.
    EXPECT_FALSE(Projectiles().AllProjectile().empty()) << "frozen monsters' shots in flight";
    battle.Logout();
    // Covers the upgrades, the fight and the logout, as the capture began right after the
    // challenge was entered.
    EXPECT_THAT(log.Failures(), IsEmpty());
}

}  // namespace
}  // namespace OrvixLogic::cycle_test
