/*
 * Maps statuses to record fields and builds the record operations on that mapping. Four tables of
 * member pointers, indexed by the status value, tell fractional from whole-number stats: a stat
 * has its field in one table and null, or no entry, in the other. Adding by status goes through a
 * lookup, while adding a whole record and resetting walk the tables, so a new field takes part in
 * these only once it is listed.
 */
#include "effects/bonuses/unit_additive.h"

#include "effects/bonuses/additive_fields.h"

namespace OrvixLogic {

namespace detail {

namespace {

template <class Field, class Status, std::size_t Count>
Field Lookup(const Field (&table)[Count], Status status) {
    // The cast turns a negative status into a huge index, so the one comparison catches both ends
    // of the range.
    const auto index = static_cast<std::size_t>(status);
    return index < Count ? table[index] : nullptr;
}

using TowerFloat = float TowerAdditive::*;
using TowerInt = int TowerAdditive::*;
using MonsterFloat = float MonsterAdditive::*;
using MonsterInt = int MonsterAdditive::*;

/// By `ETowerAdditiveStatus`, from `Invalid` to `RepeatChance`.
const TowerFloat TOWER_FLOATS[] = {
    nullptr,
    &TowerAdditive::m_damagePercent,
    &TowerAdditive::m_rangePercent,
    &TowerAdditive::m_critChance,
    &TowerAdditive::m_critDamage,
    &TowerAdditive::m_cooldownPercent,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &TowerAdditive::m_coinAdditive,
    &TowerAdditive::m_sharpDamagePercent,
    &TowerAdditive::m_blastDamagePercent,
    &TowerAdditive::m_magicDamagePercent,
    &TowerAdditive::m_brokenInvisibleChance,
    &TowerAdditive::m_noHealChance,
    &TowerAdditive::m_slowChance,
    &TowerAdditive::m_stunChance,
    &TowerAdditive::m_freezeChance,
    &TowerAdditive::m_repeatChance,
};
// Ends at the last whole-number stat, index 9. Status 10 and above fall past the end, where Lookup
// gives null.
const TowerInt TOWER_INTS[] = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &TowerAdditive::m_damageCount,
    &TowerAdditive::m_sharpPenetration,
    &TowerAdditive::m_blastPenetration,
    &TowerAdditive::m_magicPenetration,
};
/// By `EMonsterAdditiveStatus`.
const MonsterFloat MONSTER_FLOATS[] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, &MonsterAdditive::m_moveSpeedPercent, &MonsterAdditive::m_coinAdditive,
};
const MonsterInt MONSTER_INTS[] = {
    nullptr,
    &MonsterAdditive::m_allDefence,
    &MonsterAdditive::m_sharpDefence,
    &MonsterAdditive::m_blastDefence,
    &MonsterAdditive::m_magicDefence,
};

}  // namespace

float TowerAdditive::*FloatField(ETowerAdditiveStatus status) {
    return Lookup(TOWER_FLOATS, status);
}

int TowerAdditive::*IntField(ETowerAdditiveStatus status) {
    return Lookup(TOWER_INTS, status);
}

float MonsterAdditive::*FloatField(EMonsterAdditiveStatus status) {
    return Lookup(MONSTER_FLOATS, status);
}

int MonsterAdditive::*IntField(EMonsterAdditiveStatus status) {
    return Lookup(MONSTER_INTS, status);
}

// Decides only how separate records combine; additions inside one record are plain sums for these
// stats too.
bool IsProduct(ETowerAdditiveStatus status) {
    return status == ETowerAdditiveStatus::DamagePercent || status == ETowerAdditiveStatus::CritDamage;
}

}  // namespace detail

// Made on the first call and shared after that, so a write through one holder would show up in all
// of them.
Ref<TowerAdditive> TowerAdditive::Default() {
    static const Ref<TowerAdditive> record = Make<TowerAdditive>();
    return record;
}

// Merging is not the same as keeping two records for a product stat: 0.5 added to 0.5 makes 1.0, a
// factor of 2 once combined, while two records of 0.5 give 1.5 * 1.5 = 2.25.
void TowerAdditive::AddStatus(const TowerAdditive& b) {
    for (const auto field : detail::TOWER_FLOATS) {
        if (field) this->*field += b.*field;
    }
    for (const auto field : detail::TOWER_INTS) {
        if (field) this->*field += b.*field;
    }
}

void TowerAdditive::AddStatus_Int(ETowerAdditiveStatus status, int value) {
    if (const auto field = detail::IntField(status)) this->*field += value;
}

void TowerAdditive::AddStatus_Float(ETowerAdditiveStatus status, float value) {
    if (const auto field = detail::FloatField(status)) this->*field += value;
}

void TowerAdditive::Reset() {
    for (const auto field : detail::TOWER_FLOATS) {
        if (field) this->*field = 0;
    }
    for (const auto field : detail::TOWER_INTS) {
        if (field) this->*field = 0;
    }
}

void MonsterAdditive::AddStatus_Int(EMonsterAdditiveStatus status, int value) {
    if (const auto field = detail::IntField(status)) this->*field += value;
}

void MonsterAdditive::AddStatus_Float(EMonsterAdditiveStatus status, float value) {
    if (const auto field = detail::FloatField(status)) this->*field += value;
}

// Writes 0 through the same tables in which AddStatus_Int and AddStatus_Float look up their
// fields, so whatever they can change is cleared.
void MonsterAdditive::Reset() {
    for (const auto field : detail::MONSTER_FLOATS) {
        if (field) this->*field = 0;
    }
    for (const auto field : detail::MONSTER_INTS) {
        if (field) this->*field = 0;
    }
}

}  // namespace OrvixLogic
