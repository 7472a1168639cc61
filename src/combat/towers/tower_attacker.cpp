#include "combat/towers/tower_attacker.h"

#include <algorithm>
#include <cmath>

#include "battle/economy/big_value_cache_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_controller.h"
#include "config/constants/common_config.h"
#include "config/records/tower_data.h"
#include "framework/game_extensions.h"
#include "platform/core/process_state.h"
#include "presentation/animation/tower_animator.h"

namespace OrvixLogic {

namespace {

const ResetHook resetBatch(ResetStage::Game, [] { TowerAttacker::ResetBatch(); });

}  // namespace

void TowerAttacker::Awake() {
    const Ref<UnitEntity> owner = entity();
    m_tower = As<TowerBehavior>(owner.get());
}

void TowerAttacker::Start() {
    if (!m_tower) return;
    m_controller = m_tower->m_controller.get();
    m_multiAdditiveList = &m_tower->MultiAdditive().m_list;
}

void TowerAttacker::Update(float deltaTime, float gameSpeed) {
    if (IsIdle()) {
        if (std::exchange(m_bLastIsAttacking, false)) NotifyBackward(&ITowerAttackerCallback::OnEndAttack, *this);
        m_fCurrentCooldown = Cooldown();
        return;
    }
    if (IsAttacking()) return;
    const float cooldown = Cooldown();
    if (std::exchange(m_bLastIsAttacking, false)) EndAttack(cooldown);
    if (m_fCurrentCooldown > 0) {
        m_fCurrentCooldown -= deltaTime * gameSpeed;
        if (m_fCurrentCooldown > 0) return;
    }
    if (m_data->m_eAttackMode == ETowerAttackMode::Call) {
        NotifyBackward(&ITowerAttackerCallback::OnBeginAttack, *this);
        ++m_iBatch;
        EndAttack(cooldown);
    } else if (m_data->m_eAttackMode <= ETowerAttackMode::Bounce) {
        Attack(cooldown);
    }
    if (m_tower->m_animator) m_tower->m_animator->SetAttackInterval(cooldown, false);
}

float TowerAttacker::Range() const {
    return m_data ? m_data->m_fRange * (1 + Sum(ETowerAdditiveStatus::RangePercent)) : 0;
}

float TowerAttacker::Cooldown() const {
    return m_data ? m_data->m_fCooldown / (1 + Sum(ETowerAdditiveStatus::CooldownPercent)) : 0;
}

int TowerAttacker::DamageCount() const {
    if (!m_data) return 0;
    const int bonus =
        m_multiAdditiveList ? GameExtensions::Sum_Int(*m_multiAdditiveList, ETowerAdditiveStatus::DamageCount) : 0;
    return m_data->m_iDamageCount + bonus;
}

void TowerAttacker::SetLevel(int level) {
    m_iLevel = level;
    UpdateCacheDamage();
}

void TowerAttacker::UpdateData() {
    if (m_tower) m_data = m_tower->Data();
    UpdateCacheDamage();
    if (std::exchange(m_bLastIsAttacking, false)) EndAttack(Cooldown());
}

void TowerAttacker::UpdateCacheDamage() {
    m_cacheDamage = m_data ? Value(m_data->m_fDamage) * CalculateCoef(m_iLevel) : Value();
}

Value TowerAttacker::CalculateCoef(int level) {
    const double stepsFromBuilder = static_cast<double>(level - BigValueCacheManager::s_builderLevelCache);
    return BigValueCacheManager::s_towerDamageCoefCache *
           std::pow(CommonConfig::TowerInfo::s_towerDamageLevelCoef, stepsFromBuilder);
}

void TowerAttacker::SetCooldown(float cooldown) {
    m_fCurrentCooldown = std::clamp(cooldown, MIN_COOLDOWN, std::max(MIN_COOLDOWN, Cooldown()));
}

float TowerAttacker::Sum(ETowerAdditiveStatus status) const {
    return m_multiAdditiveList ? GameExtensions::Sum_Float(*m_multiAdditiveList, status) : 0;
}

bool TowerAttacker::IsIdle() const {
    if (!m_data || !m_tower || !m_controller) return true;
    return (m_tower->m_bIsDragging && m_tower->m_bStopAttackWhenDragged) || !m_tower->m_bInStage;
}

void TowerAttacker::Attack(float cooldown) {
    if (m_controller->ValidTargetCount() == 0) return;
    NotifyBackward(&ITowerAttackerCallback::OnBeginAttack, *this);
    ++m_iBatch;
    if (IsAttacking()) {
        m_bLastIsAttacking = true;
    } else {
        EndAttack(cooldown);
    }
}

void TowerAttacker::EndAttack(float cooldown) {
    m_fCurrentCooldown += cooldown;
    NotifyBackward(&ITowerAttackerCallback::OnEndAttack, *this);
}

}  // namespace OrvixLogic
