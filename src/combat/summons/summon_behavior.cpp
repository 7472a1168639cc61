/*
 * Runs a summon's life from its data row: Awake loads the row and builds the components, Update
 * counts the lifetime down, and the trigger calls OnBlast whenever it finds a target. A blast
 * gathers the row's effects, lets listeners alter them, applies them and reports the units
 * reached.
 */
#include "combat/summons/summon_behavior.h"

#include <stdexcept>

#include <fmt/format.h>

#include "battle/component_access.h"
#include "config/indexer_static.h"
#include "config/records/summon_data.h"
#include "effects/effectors/unit_effector.h"
#include "framework/logging/odebug.h"
#include "presentation/animation/summon_animator.h"

namespace OrvixLogic {

void SummonBehavior::Awake() {
    m_data = IndexerStatic::GetSummon(m_id);
    if (!m_data) throw std::invalid_argument(fmt::format("no summon {}", m_id));
    m_overTime = m_data->m_fDuration;
    m_controller = GameExtensions::AddComponent<SummonController>(*this);
    m_effector = GameExtensions::AddComponent<SummonEffector>(*this);
    m_animator = GameExtensions::AddComponent<SummonAnimator>(*this);
    // Listeners are called from the last registered, so those added later hear the trigger before
    // the summon blasts.
    m_controller->Regist(this);
}

void SummonBehavior::Update(float deltaTime, float gameSpeed) {
    if (!IsValid()) return;
    // Game speed shortens the real time: a duration of 10 at speed 2 lasts 5 seconds.
    m_overTime -= deltaTime * gameSpeed;
    if (m_overTime > 0) return;
    m_endPosition = position;
    NotifyBackwardGuarded(*this, &ISummonBehaviorCallback::OnOverTime, *this);
    Destroy();
}

void SummonBehavior::OnDestroy() {
    UnitEntity::OnDestroy();
    if (m_controller) m_controller->DropListeners();
    DropListeners();
}

void SummonBehavior::OnBlast() {
    const Ref<SummonBehavior> self = Share(this);
    m_endPosition = position;
    m_validTargetList.clear();
    m_validEffectDataList.clear();
    for (const int effectId : m_data->m_effectIdArray) {
        if (Ref<EffectData> effect = IndexerStatic::GetEffect(effectId)) {
            m_validEffectDataList.push_back(std::move(effect));
        } else {
            // An unknown effect is logged and left out; the others still apply.
            ODebug::LogError(fmt::format("summon {} has no effect {}", m_id, effectId));
        }
    }
    NotifyBackwardGuarded(*this, &ISummonBehaviorCallback::OnPreAttachEffect, *this, m_validEffectDataList);
    const std::vector<Ref<EffectData>> effects = m_validEffectDataList;  // An effect may start another blast.
    std::vector<Ref<UnitEntity>> reached;
    for (const Ref<EffectData>& effect : effects) {
        // Listeners may have put an empty entry in the list.
        if (!effect) continue;
        for (const Ref<UnitEntity>& unit : m_effector->TryAttachEffect(effect, self, EEffectSourceType::SummonHit)) {
            // Effects reaching A and B, then B and C, report A, B, C.
            GameExtensions::AddIfNoExist(reached, unit);
        }
    }
    // Stored only after the last effect, so a blast nested in one of them cannot leave its own
    // targets here.
    m_validTargetList = std::move(reached);
    NotifyBackwardGuarded(*this, &ISummonBehaviorCallback::OnBlast, *this, m_validTargetList);
    if (m_data->m_iSummonType == ESummonType::Trap) Destroy();
}

}  // namespace OrvixLogic
