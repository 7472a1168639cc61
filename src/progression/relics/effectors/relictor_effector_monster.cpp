/*
 * Changes monsters at the moment they spawn, according to the relic's effect kind. Attaching
 * stores the level and subscribes to the spawn event; from then on each spawned monster is checked
 * for type and motion mode, and a match gets its damage coefficient, maximum health or one defence
 * changed. The change is worked out from the stored level at each spawn, so a new level applies to
 * later spawns without a new subscription.
 */
#include "progression/relics/effectors/relictor_effector_monster.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "config/records/monster_data.h"
#include "config/rows/relic_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "framework/logging/odebug.h"

namespace OrvixLogic {

namespace {

/// The defence stat of the record that a defence effect lowers.
EMonsterAdditiveStatus DefenceOf(ERelictorEffect effect) {
    // Any other kind yields `Invalid`; the spawn handler takes damage and health in cases of their
    // own and asks here only for the rest.
    switch (effect) {
        case ERelictorEffect::MonsterSharpDefence: return EMonsterAdditiveStatus::SharpDefence;
        case ERelictorEffect::MonsterBlastDefence: return EMonsterAdditiveStatus::BlastDefence;
        case ERelictorEffect::MonsterMagicDefence: return EMonsterAdditiveStatus::MagicDefence;
        default: return EMonsterAdditiveStatus::Invalid;
    }
}

}  // namespace

// Hooking the spawns.

void RelictorSpawnEffectorBase::HookSpawns(int level) {
    m_iCurrentLevel = ClampLevel(level);
    // The level above is already updated when this returns early, and a second subscription would
    // apply the effect twice to each monster.
    if (std::exchange(m_bSpawnsHooked, true)) return;
    MonsterManager::OnSpawnMonster.Add({this, &RelictorSpawnEffectorBase::OnSpawnMonster});
}

void RelictorSpawnEffectorBase::UnhookSpawns() {
    if (!std::exchange(m_bSpawnsHooked, false)) return;
    MonsterManager::OnSpawnMonster.Remove({this, &RelictorSpawnEffectorBase::OnSpawnMonster});
}

// The monster effects.

RelictorEffector_Monster::RelictorEffector_Monster(RelictorData& data)
    : RelictorSpawnEffectorBase(data, false),
      m_eMonsterType(static_cast<EMonsterType>(m_rawRelic->effect_params1)),
      m_eMonsterMotionMode(static_cast<EMonsterMotionMode>(m_rawRelic->effect_params2)) {
    // Health is multiplied by 1 minus the figure, so a figure of 1 at the top level leaves none:
    // 500 / 10000 × 20 levels = 1. The row is only reported; the effect is still built.
    if (m_eRelicEffect == ERelictorEffect::MonsterHealth && GetValue(m_rawRelic->level_max) >= 1) {
        ODebug::LogError(fmt::format("relic {}: at level {} it takes away a monster's whole health", m_rawRelic->id,
                                     m_rawRelic->level_max));
    }
}

void RelictorEffector_Monster::Attach(int level) {
    HookSpawns(level);
}

void RelictorEffector_Monster::Detach() {
    UnhookSpawns();
}

bool RelictorEffector_Monster::Matches(const MonsterBehavior& monster) const {
    const Ref<MonsterData> data = monster.Data();
    // The spawn handler dereferences the health without a test of its own and relies on this one.
    if (!data || !monster.m_health) return false;
    return (m_eMonsterType == EMonsterType::All || m_eMonsterType == data->m_iType) &&
           m_eMonsterMotionMode == data->m_iMotionMode;
}

int RelictorEffector_Monster::CurrentDefenceChange() const {
    // Held within an int, whose negation is one too: a row's figures may be as large as an int allows.
    const std::int64_t change = std::int64_t{m_rawRelic->effect_params} * m_iCurrentLevel;
    return static_cast<int>(std::clamp<std::int64_t>(change, -INT_MAX, INT_MAX));
}

void RelictorEffector_Monster::OnSpawnMonster(MonsterBehavior& monster,
                                              [[maybe_unused]] MonsterManager::ESpawnMonsterType spawnType) {
    if (!Matches(monster)) return;
    MonsterHealth& health = *monster.m_health;
    switch (m_eRelicEffect) {
        case ERelictorEffect::MonsterDamage: {
            const auto source = EMonsterDamageCoefSource::RelictorEffector;
            // Added to the entry that relic effects share, so two relics of 0.1 and 0.2 raise it
            // by 0.3 together.
            health.SetDamageCoef(source, health.GetDamageCoef(source) + CurrentChange());
            break;
        }
        // Scales the maximum as it stands, so relics multiply: 10% and 20% leave 0.9 × 0.8 = 0.72
        // of the health.
        case ERelictorEffect::MonsterHealth: health.SetMaxHealth(health.MaxHealth() * (1 - CurrentChange())); break;
        default:
            // The three defences end here. An `effect_params` of 50 at level 4 adds -200 to the
            // defence.
            monster.MultiAdditive()
                .Get(EMonsterAdditiveSourceType::Buff)
                ->AddStatus_Int(DefenceOf(m_eRelicEffect), -CurrentDefenceChange());
            break;
    }
}

}  // namespace OrvixLogic
