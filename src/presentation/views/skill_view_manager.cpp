/*
 * Shows skill effects on the map and on the units a skill hits. Awake registers with the skill
 * manager, and OnSkillChanged registers with the controllers of the current skills. OnBeforeSpell
 * keeps one record per skill, by its instance id, with the effect object and a timer id;
 * OnAfterSpell, the timer or OnDestroy takes the record out and returns the object to the scene
 * pool. Effects on targets and the pet's flash have no record and go back after their own delay.
 */
#include "presentation/views/skill_view_manager.h"

#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/towers/pet_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/records/skill_data.h"
#include "effects/skills/skill_manager.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_pool.h"
#include "presentation/animation/tower_animator.h"
#include "presentation/views/monster_view_manager.h"
#include "presentation/views/tower_view_manager.h"
#include "presentation/views/view_helpers.h"

namespace OrvixLogic {
namespace {

Ref<SceneObject> Effect(const std::string& name) {
    Ref<SceneObject> prefab = CommonMethodStatic::GetEffect(name);
    if (!prefab) ReportMissing(fmt::format("skill effect \"{}\"", name));
    return prefab;
}

}  // namespace

void SkillViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void SkillViewManager::Login_Apply_Phase() {}

void SkillViewManager::LoginEnd() {}

void SkillViewManager::Logout() {}

void SkillViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void SkillViewManager::Start() {}

void SkillViewManager::Awake(GameManager& manager) {
    m_skillManager = manager.FindManager<SkillManager>();
    if (m_skillManager) m_skillManager->Regist(this);
    m_monsterViewManager = manager.FindManager<MonsterViewManager>();
    m_towerViewManager = manager.FindManager<TowerViewManager>();
    m_towerManager = manager.FindManager<TowerManager>();
}

void SkillViewManager::OnDestroy() {
    StopHearingControllers();
    if (m_skillManager) m_skillManager->Deregist(this);
    // The map root goes with the map manager, so what shows below it goes back to its pool now.
    for (auto& [skill, entry] : m_skillDataDic) {
        // Timers go before the map is cleared, so that no removal fires for a manager that is
        // gone.
        InnerTimerHelper::RemoveTimerByRef(GameTimerManager::Instance(), entry.m_iTimeId, false);
        GiveBack(entry);
    }
    m_skillDataDic.clear();
    m_skillManager = nullptr;
    m_monsterViewManager = nullptr;
    m_towerViewManager = nullptr;
    m_towerManager = nullptr;
}

void SkillViewManager::SetRoot(Transform& mapRoot) {
    m_mapRoot = Share(&mapRoot);
}

void SkillViewManager::OnSkillChanged() {
    // The whole list is rebuilt, so a controller kept across the change is registered once, not
    // twice.
    StopHearingControllers();
    if (!m_skillManager) return;
    for (const Ref<USkill>& skill : m_skillManager->SkillList()) {
        if (!skill || !skill->m_skillController) continue;
        skill->m_skillController->Regist(this);
        m_heardControllers.push_back(skill->m_skillController);
    }
}

void SkillViewManager::StopHearingControllers() {
    for (const Weak<SkillController>& heard : std::exchange(m_heardControllers, {})) {
        if (const Ref<SkillController> controller = heard.lock()) controller->Deregist(this);
    }
}

// The cast is shown on the pet, not at the skill's point: the first pet among the other towers
// plays its attack animation and a flash where it stands. Without a pet nothing happens.
void SkillViewManager::OnBeginSpell([[maybe_unused]] SkillData& skill) {
    if (!m_towerManager) return;
    for (const Ref<TowerBehavior>& tower : m_towerManager->GetOtherTowers()) {
        if (!As<PetBehavior>(tower)) continue;
        if (tower->m_animator) tower->m_animator->TrySetAnimation(TowerAnim::Attack);
        if (const Ref<SceneObject> prefab = Effect(PET_SKILL_EFFECT)) {
            if (const Ref<SceneObject> flash = ScenePool::Spawn(prefab, tower->position, Rotation::IDENTITY))
                ScenePool::Despawn(*flash, PET_SKILL_EFFECT_SECONDS);
        }
        return;
    }
}

void SkillViewManager::OnBeforeSpell(SkillData& skill, Vector3 point, [[maybe_unused]] const Ref<UnitEntity>& target) {
    ODebug::Log("OnBeforeSpell" + skill.m_skillName());
    const bool durative = skill.m_eSkillType == ESkillType::Durative;
    // The map root can be destroyed while this reference remains, so it is checked on each spell;
    // without it the effect has no parent.
    Transform* root = Exists(m_mapRoot) ? m_mapRoot.get() : nullptr;
    const auto shown = m_skillDataDic.find(skill.InstanceId());
    if (shown != m_skillDataDic.end()) {
        USkillViewData& entry = shown->second;
        // A repeated spell reuses the object already shown; the old timer is cancelled so that it
        // cannot end the new showing early.
        InnerTimerHelper::RemoveTimerByRef(GameTimerManager::Instance(), entry.m_iTimeId, false);
        entry.m_iTimeId = durative ? AddRemoval() : 0;
        if (entry.m_obj) {
            entry.m_obj->GetTransform().SetParent(root);
            // Set after the parent, so that the change of parent cannot move the effect off the
            // point.
            entry.m_obj->GetTransform().SetPosition(point);
            // Switching off and on restarts what the effect does when it is enabled; setting an
            // active object active again would change nothing.
            entry.m_obj->SetActive(false);
            entry.m_obj->SetActive(true);
        }
        return;
    }
    ODebug::LogError(fmt::format("m_mapRoot is {}", root ? "True" : "False"), true);
    // The record is stored even when the skill has no effect or its template is missing; m_obj is
    // then null, which GiveBack allows for.
    USkillViewData entry;
    if (!skill.m_effectStr.empty()) {
        if (const Ref<SceneObject> prefab = Effect(skill.m_effectStr))
            entry.m_obj = ScenePool::Spawn(prefab, point, Rotation::IDENTITY, root);
    }
    // On a first showing a durative skill gets no timer and waits for OnAfterSpell; that call
    // ignores other types, so a timer removes those.
    entry.m_iTimeId = durative ? 0 : AddRemoval();
    m_skillDataDic[skill.InstanceId()] = entry;
}

void SkillViewManager::OnSpell(SkillData& skill, const std::vector<Ref<UnitEntity>>& targets) {
    if (skill.m_sOnSetEntityEffect.empty()) return;
    const Ref<SceneObject> prefab = Effect(skill.m_sOnSetEntityEffect);
    if (!prefab) return;
    for (const Ref<UnitEntity>& target : targets) {
        Ref<SceneObject> effect;
        if (const Ref<MonsterBehavior> monster = As<MonsterBehavior>(target)) {
            const Ref<Transform> root = m_monsterViewManager ? m_monsterViewManager->Item(*monster) : nullptr;
            if (!root) continue;
            // Placed at the hit point but parented to the root, so it moves along with the
            // monster. A monster with a root has a view, so the zero vector for unshown units is
            // ruled out here.
            effect = ScenePool::Spawn(prefab, m_monsterViewManager->GetHitPointPosition(*monster), Rotation::IDENTITY,
                                      root.get());
        } else if (const Ref<TowerBehavior> tower = As<TowerBehavior>(target)) {
            const Ref<Transform> root = m_towerViewManager ? m_towerViewManager->Item(*tower) : nullptr;
            if (!root) continue;
            effect = ScenePool::Spawn(prefab, root->Position(), Rotation::IDENTITY, root.get());
        }
        if (!effect) continue;
        effect->SetActive(true);
        PooledCopy::GiveBackAfter(*effect, TARGET_EFFECT_MILLISECONDS, {}, &GameTimerManager::Instance());
    }
}

void SkillViewManager::OnAfterSpell(SkillData& skill) {
    ODebug::Log("OnAfterSpell" + skill.m_skillName());
    if (skill.m_eSkillType != ESkillType::Durative) return;
    const auto shown = m_skillDataDic.find(skill.InstanceId());
    if (shown == m_skillDataDic.end()) return;
    const USkillViewData entry = shown->second;
    m_skillDataDic.erase(shown);
    InnerTimerHelper::RemoveTimer(GameTimerManager::Instance(), entry.m_iTimeId, false);
    GiveBack(entry);
}

const SkillViewManager::USkillViewData* SkillViewManager::ShownFor(const SkillData& skill) const {
    const auto shown = m_skillDataDic.find(skill.InstanceId());
    return shown == m_skillDataDic.end() ? nullptr : &shown->second;
}

int SkillViewManager::AddRemoval() {
    // The id returned is the only link from a timer to its record: RemoveAfterTime searches the
    // records for it.
    return InnerTimerHelper::AddTimer(GameTimerManager::Instance(), s_iPlayEffectTime,
                                      {this, &SkillViewManager::RemoveAfterTime}, this);
}

void SkillViewManager::RemoveAfterTime(int timer) {
    for (const auto& [skill, entry] : m_skillDataDic) {
        if (entry.m_iTimeId != timer) continue;
        // Record and key are both copied, as erasing destroys what entry and skill refer to. The
        // return then leaves the loop, whose iterator is no longer usable.
        const USkillViewData removed = entry;
        const ObjectId key = skill;
        m_skillDataDic.erase(key);
        GiveBack(removed);
        return;
    }
}

void SkillViewManager::GiveBack(const USkillViewData& entry) {
    if (entry.m_obj) ScenePool::Despawn(*entry.m_obj);
}

}  // namespace OrvixLogic
