/*
 * Checks how MonsterHealth turns a hit into lost health, from defences and coefficients to the
 * death it reports. Target builds a unit with 1000 health, and most tests push damage through Hit
 * and compare the outcome with Lost. The damage factor is cached for a rendered frame, so tests
 * that depend on it call RunFrames first, and again when a new coefficient has to take effect.
 * Events are watched by handlers that write into locals of the test.
 */
#include <climits>
#include <vector>

#include <gmock/gmock.h>

#include "combat/damage_detail.h"
#include "combat/monsters/monster_health.h"
#include "config/records/monster_data.h"
#include "config/rows/monster_rows.h"
#include "effects/buffs/unit_buff_controller.h"
#include "support/frames.h"

namespace OrvixLogic {
namespace {

/// A buff controller whose debuff mask the test sets.
class MaskedBuffController : public UnitBuffController {
public:
    // Writes the mask directly, so MonsterHealth sees a debuff without a real buff being added.
    void SetMask(int mask) { m_currentDebuffMask = mask; }
};

/// A unit with a health and a buff controller, and nothing else.
struct Target {
    // Both components are added before StartComponent, and the health is filled after it. The 1000
    // set here is the number Lost subtracts from, so the two must change together.
    Target() {
        health = unit->AddComponent<MonsterHealth>();
        buffs = unit->AddComponent<MaskedBuffController>();
        unit->StartComponent();
        health->SetMaxHealth(Value(1000.0));
    }

    /// A hit of `damage` with the defences and coefficients.
    bool Hit(double damage, EDamageType type = EDamageType::Sharp, int penetration = 0) {
        last = Make<DamageDetail>(nullptr, unit, Value(damage), type, EDamageBy::TowerProjectile);
        // Set before ApplyDamage, because the resistance rate is worked out inside that call.
        last->m_iSharpPenetration = penetration;
        return health->ApplyDamage(*last, true);
    }

    // Holds while the maximum is 1000; the tests that set another maximum read Health instead.
    double Lost() const { return (Value(1000.0) - health->Health()).ToDouble(); }

    Ref<UnitEntity> unit = Make<UnitEntity>();
    Ref<MonsterHealth> health;
    Ref<MaskedBuffController> buffs;
    Ref<DamageDetail> last;
};

// The rate is 1 − (defence − penetration) / 10000, but at least 0.2. Defence 3000 against
// penetration 1000 gives 0.8, so 100 damage takes 80; defence 9000 would leave 0.1 and is lifted
// to 0.2.
TEST(MonsterHealthTest, DefenceAndPenetrationGiveTheResistanceRateWithAFloorOfOneFifth) {
    struct Case {
        int sharpDefence;
        int penetration;
        EDamageType type;
        double lost;
    };
    // The last: a sum past the range of its parts gives the whole health, not the floor of a sum that went round.
    const Case cases[] = {
        {0, 0, EDamageType::Sharp, 100},        {3000, 0, EDamageType::Sharp, 70},  {9000, 0, EDamageType::Sharp, 20},
        {3000, 1000, EDamageType::Sharp, 80},   {3000, 0, EDamageType::Magic, 100}, {0, 0, EDamageType::All, 20},
        {0, INT_MAX, EDamageType::Sharp, 1000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sharpDefence);
        // A new frame and a new target per case keep a factor cached for one case out of the next.
        RunFrames();
        Target target;
        const auto row = Make<MonsterDataItem>();
        // Only the sharp defence is filled in, so the magic hit meets no resistance and takes the
        // full 100.
        row->sharp_defence = test.sharpDefence;
        target.health->SetDefence(*Make<MonsterData>(*row));
        EXPECT_TRUE(target.Hit(100, test.type, test.penetration));
        EXPECT_NEAR(target.Lost(), test.lost, 1e-3);
    }
}

TEST(MonsterHealthTest, TheFactorIsKeptForTheRestOfTheRenderedFrame) {
    RunFrames();
    Target target;
    target.health->SetDamageCoef(EMonsterDamageCoefSource::Effector, 1);  // × 2
    ASSERT_TRUE(target.Hit(100));
    EXPECT_NEAR(target.Lost(), 200, 1e-3);
    // Another type in the same frame takes the first hit's factor, and a new coefficient waits for the next frame.
    target.health->SetDamageCoef(EMonsterDamageCoefOfDamageTypeSource::PetEffector, EDamageType::Magic, 1);
    ASSERT_TRUE(target.Hit(100, EDamageType::Magic));
    EXPECT_NEAR(target.Lost(), 400, 1e-3);
    RunFrames();
    // In the new frame both coefficients count: 100 × 2 × 2 = 400 on top of the earlier 400. The
    // 800 stays below the 1000 health, so death cuts no hit short.
    ASSERT_TRUE(target.Hit(100, EDamageType::Magic));
    EXPECT_NEAR(target.Lost(), 800, 1e-3);
}

TEST(MonsterHealthTest, CoefficientsOfEveryFamilyMultiplyAndDebuffsAddUpOnce) {
    RunFrames();
    Target target;
    target.health->SetDamageCoef(EMonsterDamageCoefSource::RelictorEffector, 0.5f);                        // × 1.5
    target.health->SetDamageCoef(EMonsterDamageCoefOfDamageTypeSource::PetEffector, EDamageType::All, 1);  // × 2
    target.health->SetDamageCoef(EMonsterDamageCoefOfTowerTypeSource::SeasonBuffEffector, ETowerType::Sharp, 1);
    target.health->SetDamageCoef(EMonsterDamageCoefOfDebuff::RelictorEffector, EMonsterDebuffType::Slow, 0.1f);
    target.health->SetDamageCoef(EMonsterDamageCoefOfDebuff::CycleChallengeSkill, EMonsterDebuffType::Vulnerable, 0.2f);
    // Debuff coefficients are summed before they multiply, 1 + 0.1 + 0.2 = 1.3. Counting the stun
    // as well would give 6.3, so ignoring the mask would show clearly in the result.
    target.health->SetDamageCoef(EMonsterDamageCoefOfDebuff::RelictorEffector, EMonsterDebuffType::Stun, 5);
    target.buffs->SetMask(0x02 | 0x20);  // Slowed and vulnerable, not stunned.
    ASSERT_TRUE(target.Hit(10));
    // 10 × 1.5 × 2 × 2 (no attacker counts as sharp) × 1.3.
    EXPECT_NEAR(target.Lost(), 78, 1e-3);
    // A pair that was not set reads as 0, which is neutral because the factor is 1 + coefficient.
    EXPECT_EQ(target.health->GetDamageCoef(EMonsterDamageCoefOfDebuff::RelictorEffector, EMonsterDebuffType::Freeze),
              0);
    EXPECT_EQ(target.health->GetDamageCoef(EMonsterDamageCoefSource::SeasonBuffEffector), 0);
}

TEST(MonsterHealthTest, ALethalHitReportsWhatItDealtAndBeyondAndKillsOnce) {
    for (const double damage : {100.0, 60.0}) {
        SCOPED_TRACE(damage);
        Target target;
        // Setting the maximum also sets the current health to 60. A hit of 100 then deals 60 with
        // 40 beyond, and a hit of 60 is lethal with exactly 0 beyond.
        target.health->SetMaxHealth(Value(60.0));
        std::vector<double> posts;
        int deaths = 0;
        target.health->OnPostDamage.Add([&posts](DamageDetail& /*detail*/, Value dealt, Value overflow) {
            posts.push_back(dealt.ToDouble());
            posts.push_back(overflow.ToDouble());
        });
        target.health->OnDead.Add([&deaths](const Ref<UnitEntity>& /*attacker*/) { ++deaths; });
        const auto detail =
            Make<DamageDetail>(nullptr, target.unit, Value(damage), EDamageType::Sharp, EDamageBy::TowerProjectile);
        EXPECT_TRUE(target.health->ApplyDamage(*detail, false));
        EXPECT_THAT(posts, testing::ElementsAre(60, damage - 60));
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(target.health->HealthStatus(), EHealthStatus::Dead);
        // A dead monster refuses further hits, and Lose does not raise OnDead a second time.
        EXPECT_FALSE(target.health->ApplyDamage(*detail, false));
        target.health->Lose(Value(1.0));
        EXPECT_EQ(deaths, 1);
    }
}

TEST(MonsterHealthTest, RefusedAndEmptiedHitsTakeNothing) {
    Target target;
    int posts = 0;
    target.health->OnPostDamage.Add([&posts](DamageDetail&, Value, Value) { ++posts; });
    target.health->SetInvincible(true);
    EXPECT_FALSE(target.Hit(10));
    target.health->SetInvincible(false);
    // A pre-damage handler may change the detail in place. Once the damage is zero, ApplyDamage
    // returns false and OnPostDamage is not raised.
    target.health->OnPreDamage.Add([](DamageDetail& detail) { detail.m_damage = Value::ZERO; });
    EXPECT_FALSE(target.Hit(10));
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(target.Lost(), 0);
}

TEST(MonsterHealthTest, HealShowsTheUncappedHealthAndLoseIgnoresInvincibility) {
    Target target;
    target.health->SetMaxHealth(Value(100.0));
    target.health->SetHealth(Value(90.0));
    target.health->Heal(Value(50.0));
    EXPECT_EQ(target.health->Health().ToDouble(), 100);
    target.health->SetNoHeal(true);
    // The heal ban does not hold back SetHealth; the Heal after it is what gets blocked, so 50
    // stays 50.
    target.health->SetHealth(Value(50.0));
    target.health->Heal(Value(10.0));
    EXPECT_EQ(target.health->Health().ToDouble(), 50);
    target.health->SetInvincible(true);
    // Starts as a real unit, so the null at the end proves that OnDead ran and passed no attacker.
    Ref<UnitEntity> killer = Make<UnitEntity>();
    target.health->OnDead.Add([&killer](const Ref<UnitEntity>& attacker) { killer = attacker; });
    target.health->Lose(Value(80.0));
    EXPECT_EQ(target.health->HealthStatus(), EHealthStatus::Dead);
    EXPECT_EQ(killer, nullptr);
}

TEST(MonsterHealthTest, CustomFactorsGrowWithOnesAndMultiplyEveryHit) {
    RunFrames();
    Target target;
    EXPECT_TRUE(target.health->GetCustomDamageCoef(2).Equals(Value::ZERO));
    // The overload with a value sets the factor. Setting index 2 creates entries 0 and 1 too,
    // filled with 1 so that they leave the product unchanged.
    target.health->GetCustomDamageCoef(2, Value(3.0));
    EXPECT_EQ(target.health->GetCustomDamageCoef(0).ToDouble(), 1);
    EXPECT_EQ(target.health->GetCustomDamageCoef(1).ToDouble(), 1);
    ASSERT_TRUE(target.Hit(10));
    ASSERT_TRUE(target.Hit(10));  // From the cache, and the custom factor still applies.
    EXPECT_NEAR(target.Lost(), 60, 1e-3);
}

}  // namespace
}  // namespace OrvixLogic
