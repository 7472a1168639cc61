/*
 * Decides when a summon blasts. Update waits out a cooldown, then queries the monsters around the
 * summon and notifies the listeners if one qualifies; the cooldown restarts whether or not one
 * did.
 */
#include "combat/summons/summon_controller.h"

#include <algorithm>

#include "battle/map/game_util.h"
#include "combat/summons/summon_behavior.h"
#include "combat/towers/tower_links.h"
#include "config/constants/common_config.h"
#include "config/records/summon_data.h"
#include "effects/targets/effect_units.h"

namespace OrvixLogic {

void SummonController::Awake() {
    // Null when the unit is not a summon; Update then does nothing, so AnyTarget can use the
    // pointer unchecked.
    m_summon = As<SummonBehavior>(entity().get());
}

void SummonController::Start() {
    const Ref<SummonData> data = m_summon ? m_summon->Data() : nullptr;
    m_fTriggerRange = data ? data->m_fTriggerRange : 0;
}

void SummonController::Update(float deltaTime, float gameSpeed) {
    if (!m_summon || !m_summon->IsValid()) return;
    if (m_fCooldownTimer > 0) {
        m_fCooldownTimer -= deltaTime * gameSpeed;
        return;
    }
    if (AnyTarget()) NotifyBackwardGuarded(*this, &ISummonControllerCallback::OnBlast);
    // Added rather than assigned, so overshoot is kept: a wait of 0.5 that ended at -0.01 is
    // followed by one of 0.49.
    m_fCooldownTimer += CommonConfig::TowerInfo::s_defaultSummonDamageInterval;
}

bool SummonController::IgnoreInvisible() const {
    UnitEntity* owner = m_summon ? m_summon->m_owner.get() : nullptr;
    // The owner may also be a monster or absent, and then invisible monsters do not count.
    if (!owner || !As<IEffectTower>(owner)) return false;
    const Ref<IEffectTowerController> controller = owner->GetComponent<IEffectTowerController>();
    return controller && controller->IgnoreInvisible();
}

bool SummonController::AnyTarget() {
    const int found = GameUtil::OverlapSphere_Monster(m_summon->position, m_fTriggerRange, m_monsterBehaviors);
    // Bounds the query's result before it is used as an index limit: 14 becomes 10, and a negative
    // result becomes 0.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(found, 0)), OVERLAP_SIZE);
    const bool ignoreInvisible = IgnoreInvisible();
    for (std::size_t index = 0; index < count; ++index) {
        UnitEntity* monster = m_monsterBehaviors[index].get();
        const ITowerTarget* target = monster && monster->IsValid() ? As<ITowerTarget>(monster) : nullptr;
        if (target && target->IsAlive() && (ignoreInvisible || target->IsVisible())) return true;
    }
    return false;
}

}  // namespace OrvixLogic
