/*
 * Fixes the arithmetic of bonus records. GameExtensions combines one stat over a list of records:
 * damage and crit damage as a product of 1 + value, the other stats tested here as a plain sum.
 * Fractions and whole numbers have separate functions; the sums throw for a stat of the wrong
 * form, while the adders ignore it. Records are held by reference, so a change to one shows in the
 * next sum of any table that holds it.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "effects/bonuses/unit_additive.h"
#include "effects/targets/effect_units.h"
#include "framework/game_extensions.h"

namespace OrvixLogic {
namespace {

using Status = ETowerAdditiveStatus;

// Takes a pointer to a member, so one helper and one list of cases can cover many fields. The
// other fields stay as Make leaves them.
Ref<TowerAdditive> Record(float TowerAdditive::*field, float value) {
    const Ref<TowerAdditive> record = Make<TowerAdditive>();
    (*record).*field = value;
    return record;
}

TEST(TowerBonusTest, EmptyTableIsNeutral) {
    const std::vector<Ref<TowerAdditive>> none;
    // The two multiplied stats start from 1 and the added ones from 0, so a caller must not treat
    // an empty result the same way for both.
    EXPECT_EQ(GameExtensions::Sum_Float(none, Status::DamagePercent), 1);
    EXPECT_EQ(GameExtensions::Sum_Float(none, Status::CritDamage), 1);
    EXPECT_EQ(GameExtensions::Sum_Float(none, Status::RangePercent), 0);
    EXPECT_EQ(GameExtensions::Sum_Float(none, Status::CooldownPercent), 0);
    EXPECT_EQ(GameExtensions::Sum_Int(none, Status::DamageCount), 0);
    EXPECT_EQ(GameExtensions::Sum_Int(std::vector<Ref<MonsterAdditive>>{}, EMonsterAdditiveStatus::AllDefence), 0);
    EXPECT_EQ(GameExtensions::Sum_Float(std::vector<Ref<MonsterAdditive>>{}, EMonsterAdditiveStatus::CoinAdditive), 0);
}

TEST(TowerBonusTest, DamageAndCritDamageMultiplyEverythingElseAdds) {
    struct Case {
        float TowerAdditive::*field;
        Status status;
        float expected;  // Two sources of 0.5 each.
    };
    const Case cases[] = {
        {&TowerAdditive::m_damagePercent, Status::DamagePercent, 2.25f},
        {&TowerAdditive::m_critDamage, Status::CritDamage, 2.25f},
        {&TowerAdditive::m_rangePercent, Status::RangePercent, 1.0f},
        {&TowerAdditive::m_critChance, Status::CritChance, 1.0f},
        {&TowerAdditive::m_cooldownPercent, Status::CooldownPercent, 1.0f},
        {&TowerAdditive::m_coinAdditive, Status::CoinAdditive, 1.0f},
        {&TowerAdditive::m_magicDamagePercent, Status::MagicDamagePercent, 1.0f},
        {&TowerAdditive::m_freezeChance, Status::FreezeChance, 1.0f},
        {&TowerAdditive::m_repeatChance, Status::RepeatChance, 1.0f},
    };
    for (const Case& c : cases) {
        // Two sources of 0.5 give 1.5 * 1.5 = 2.25 when multiplied and 0.5 + 0.5 = 1 when added.
        // The third record is blank and must change neither.
        const std::vector table{Record(c.field, 0.5f), Record(c.field, 0.5f), Make<TowerAdditive>()};
        EXPECT_FLOAT_EQ(GameExtensions::Sum_Float(table, c.status), c.expected) << static_cast<int>(c.status);
    }
    // A bonus of -1 makes its factor 0, and 0 * (1 + 3) stays 0: another bonus cannot bring the
    // damage back.
    const std::vector wiped{Record(&TowerAdditive::m_damagePercent, -1), Record(&TowerAdditive::m_damagePercent, 3)};
    EXPECT_EQ(GameExtensions::Sum_Float(wiped, Status::DamagePercent), 0);
}

TEST(TowerBonusTest, WholeNumberStatsAddUp) {
    const Ref<TowerAdditive> a = Make<TowerAdditive>();
    a->AddStatus_Int(Status::DamageCount, 2);
    a->AddStatus_Int(Status::BlastPenetration, 300);
    const Ref<TowerAdditive> b = Make<TowerAdditive>();
    b->AddStatus_Int(Status::BlastPenetration, 200);
    const std::vector table{a, b};
    // A stat that one record leaves unset counts as 0 there, so the sums are 2 and 300 + 200 =
    // 500.
    EXPECT_EQ(GameExtensions::Sum_Int(table, Status::DamageCount), 2);
    EXPECT_EQ(GameExtensions::Sum_Int(table, Status::BlastPenetration), 500);
    EXPECT_EQ(GameExtensions::Sum_Int(table, Status::SharpPenetration), 0);
}

TEST(TowerBonusTest, StatOfTheWrongFormIsRejected) {
    const std::vector<Ref<TowerAdditive>> table{Make<TowerAdditive>()};
    // Both lists mix stats of the other form with Invalid and a value cast from a number. The
    // table holds a record, so the throw is not a matter of an empty list.
    for (const Status status : {Status::Invalid, Status::DamageCount, Status::MagicPenetration, Status(20)}) {
        EXPECT_THROW(GameExtensions::Sum_Float(table, status), std::invalid_argument) << static_cast<int>(status);
    }
    for (const Status status : {Status::Invalid, Status::CritChance, Status::DamagePercent, Status(-1)}) {
        EXPECT_THROW(GameExtensions::Sum_Int(table, status), std::invalid_argument) << static_cast<int>(status);
    }
    const std::vector<Ref<MonsterAdditive>> monster{Make<MonsterAdditive>()};
    EXPECT_THROW(GameExtensions::Sum_Int(monster, EMonsterAdditiveStatus::MoveSpeedPercent), std::invalid_argument);
    EXPECT_THROW(GameExtensions::Sum_Float(monster, EMonsterAdditiveStatus::SharpDefence), std::invalid_argument);
    // The loop above already requires the throw for this stat, so this part just pins the text of
    // the message.
    try {
        GameExtensions::Sum_Float(table, Status::DamageCount);
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "你选错了亲");
    }
}

TEST(TowerBonusTest, AddersTouchOnlyTheFieldsTheyName) {
    TowerAdditive record;
    // Adds a whole record field by field. The stored fractions are summed, 0.2 + 0.2 = 0.4, even
    // for stats that are multiplied later, because the factors are formed when a table is summed.
    record.AddStatus(*Record(&TowerAdditive::m_freezeChance, 0.2f));
    record.AddStatus(*Record(&TowerAdditive::m_freezeChance, 0.2f));
    EXPECT_FLOAT_EQ(record.m_freezeChance, 0.4f);
    EXPECT_EQ(record.m_damagePercent, 0);

    // Unlike the sums, the adders do not throw for a stat of the wrong form or an unknown one.
    // They leave the record as it was.
    record.AddStatus_Float(Status::DamageCount, 5);  // Not a fraction.
    record.AddStatus_Float(Status::Invalid, 5);
    record.AddStatus_Float(Status(40), 5);
    record.AddStatus_Int(Status::CritChance, 5);  // Not a whole number.
    EXPECT_EQ(record.m_damageCount, 0);
    EXPECT_EQ(record.m_critChance, 0);
    record.AddStatus_Float(Status::SlowChance, 0.25f);
    EXPECT_FLOAT_EQ(record.m_slowChance, 0.25f);

    MonsterAdditive monster;
    monster.AddStatus_Int(EMonsterAdditiveStatus::SharpDefence, 5);
    // Ignored, being a fraction given as a whole number. If it were added, the speed below would
    // be 4.7 and not -0.3.
    monster.AddStatus_Int(EMonsterAdditiveStatus::MoveSpeedPercent, 5);
    monster.AddStatus_Float(EMonsterAdditiveStatus::MoveSpeedPercent, -0.3f);
    monster.AddStatus_Float(EMonsterAdditiveStatus::AllDefence, 7);
    EXPECT_EQ(monster.m_sharpDefence, 5);
    EXPECT_EQ(monster.m_allDefence, 0);
    EXPECT_FLOAT_EQ(monster.m_moveSpeedPercent, -0.3f);
}

TEST(TowerBonusTest, SharedRecordChangesEveryTableThatHoldsIt) {
    const Ref<TowerAdditive> classRecord = Record(&TowerAdditive::m_damagePercent, 0.5f);
    classRecord->m_magicPenetration = 100;
    TowerAdditiveTable first;
    TowerAdditiveTable second;
    // Both tables hold the same record and not a copy of it, as the changes below show.
    first.Set(ETowerAdditiveSourceType::Item, classRecord);
    second.Set(ETowerAdditiveSourceType::Item, classRecord);
    // The record for Buff can be written without having been set here. The second table then gives
    // 1.5 * 2 = 3.
    second.Get(ETowerAdditiveSourceType::Buff)->m_damagePercent = 1;
    EXPECT_FLOAT_EQ(GameExtensions::Sum_Float(second.m_list, Status::DamagePercent), 3);

    classRecord->m_damagePercent = 1;
    EXPECT_FLOAT_EQ(GameExtensions::Sum_Float(first.m_list, Status::DamagePercent), 2);
    // Clears the shared record in place, so both tables lose its bonuses: the first falls back to
    // 1, and the second keeps the factor 1 + 1 = 2 of its own Buff record.
    classRecord->Reset();
    EXPECT_FLOAT_EQ(GameExtensions::Sum_Float(first.m_list, Status::DamagePercent), 1);
    EXPECT_FLOAT_EQ(GameExtensions::Sum_Float(second.m_list, Status::DamagePercent), 2);
    EXPECT_EQ(GameExtensions::Sum_Int(second.m_list, Status::MagicPenetration), 0);
    EXPECT_EQ(TowerAdditive::Default(), TowerAdditive::Default());
}

}  // namespace
}  // namespace OrvixLogic
