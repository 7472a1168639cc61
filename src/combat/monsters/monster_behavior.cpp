/*
 * Assembles a monster from its row and its components and passes their events on to its listeners.
 * Awake loads the row and creates the parts, StartComponent hands them the row's values, and
 * OnDestroy undoes the registrations made in Awake. Death and arrival come in as callbacks from
 * the health and the controller and go out through NotifyBackward.
 */
#include "combat/monsters/monster_behavior.h"

#include <stdexcept>

#include <fmt/format.h>

#include "combat/monsters/monster_health.h"
#include "config/indexer_static.h"
#include "config/records/monster_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/effectors/unit_effector.h"
#include "presentation/animation/monster_animator.h"

namespace OrvixLogic {

MonsterBehavior::MonsterBehavior() : m_multiAdditive(Make<MonsterAdditiveTable>()) {}

void MonsterBehavior::Awake() {
    m_data = IndexerStatic::GetMonster(m_id);
    if (!m_data) throw std::invalid_argument(fmt::format("no monster {}", m_id));
    m_health = AddComponent<MonsterHealth>();
    m_effector = AddComponent<MonsterEffector>();
    m_controller = AddComponent<MonsterController>();
    m_buffController = AddComponent<MonsterBuffController>();
    m_animator = AddComponent<MonsterAnimator>();
    m_health->OnDead.Add({this, &MonsterBehavior::OnDead});
    m_controller->Regist(this);
}

void MonsterBehavior::StartComponent() {
    m_health->SetDefence(*m_data);
    m_controller->SetSpeed(m_data->m_fMoveSpeed);
    // Comes last, so the parts start with defences and speed already set.
    UnitEntity::StartComponent();
}

void MonsterBehavior::OnDestroy() {
    UnitEntity::OnDestroy();
    // The parts are null when Awake has not got as far as creating them, for instance after it
    // threw for an unknown id.
    if (m_health) m_health->OnDead.Remove({this, &MonsterBehavior::OnDead});
    if (m_controller) m_controller->Deregist(this);
}

EMonsterType MonsterBehavior::MonsterType() const {
    return m_data ? m_data->m_iType : EMonsterType::Normal;
}

bool MonsterBehavior::IsAlive() const {
    return m_health && m_health->IsAlive();
}

float MonsterBehavior::Progress() const {
    return m_controller ? m_controller->Progress() : 0;
}

void MonsterBehavior::SetVisible(bool visible, int priority) {
    // A running sum, so each hide needs a show of the same priority: two hides of 1 give -2, the
    // first show gives -1 and the monster stays hidden, the second gives 0 and it is visible.
    m_iVisibleMask += visible ? priority : -priority;
    m_bVisible = m_iVisibleMask >= 0;
}

void MonsterBehavior::OnDead(const Ref<UnitEntity>& murder) {
    NotifyBackward(&IMonsterBehaviorCallback::OnMonsterDead, *this, murder);
}

void MonsterBehavior::OnMoveFinish() {
    NotifyBackward(&IMonsterBehaviorCallback::OnMonsterArrive, *this);
}

}  // namespace OrvixLogic
