/*
 * Builds a tower unit from its record and lets that record be swapped later. Waking looks the
 * record up by id and adds the components that the other calls use, so those calls need a tower
 * that is already awake. The try calls pass an event to the listeners, and a put-down may also
 * start a turn in the controller.
 */
#include "combat/towers/tower_behavior.h"

#include <fmt/format.h>

#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_controller.h"
#include "config/indexer_static.h"
#include "config/records/effect_data.h"
#include "config/records/tower_data.h"
#include "effects/buffs/tower_buff_controller.h"
#include "effects/effectors/unit_effector.h"
#include "framework/logging/odebug.h"
#include "presentation/animation/tower_animator.h"

namespace OrvixLogic {

void TowerBehavior::Awake() {
    m_data = IndexerStatic::GetTower(m_id);
    m_animator = AddComponent<TowerAnimator>();
    m_effector = AddComponent<TowerEffector>();
    m_controller = AddComponent<TowerController>();
    // A virtual call, so a derived tower brings its own attacker without repeating this setup.
    m_attacker = AddAttacker();
    m_buffController = AddComponent<TowerBuffController>();
}

void TowerBehavior::SetData(const Ref<TowerData>& data) {
    if (!data) {
        ODebug::LogError("a tower cannot take no record");
        return;
    }
    m_data = data;
    m_id = data->ID;
    // Clearing comes before the new record's effects are attached, or it would remove them too.
    m_buffController->ClearAllBuff(false);
    m_effector->ClearEffect();
    m_attacker->UpdateData();
    NotifyBackward(&ITowerBehaviorCallback::OnDataChanged, *this);
    const Ref<TowerBehavior> self = Share(this);
    for (const int effectId : data->m_myEffectIdArray) {
        if (const Ref<EffectData> effect = IndexerStatic::GetEffect(effectId)) {
            m_effector->TryAttachEffect(effect, self, EEffectSourceType::Init);
        } else {
            // An unknown effect id is only logged; the remaining ids are still attached.
            ODebug::LogError(fmt::format("tower {} names no effect {}", m_id, effectId));
        }
    }
}

void TowerBehavior::TryCombine() {
    NotifyBackward(&ITowerBehaviorCallback::OnCombined, *this);
}

void TowerBehavior::TryLevelUpByBuilderLevel() {
    NotifyBackward(&ITowerBehaviorCallback::OnLevelUpByBuilderLevel, *this);
}

void TowerBehavior::TryPut() {
    NotifyBackward(&ITowerBehaviorCallback::OnPut, *this);
    if (!m_bInStage) m_controller->SetRotation(Rotation::IDENTITY, PUT_TURN_SECONDS);
}

Ref<TowerAttacker> TowerBehavior::AddAttacker() {
    return AddComponent<TowerAttacker>();
}

}  // namespace OrvixLogic
