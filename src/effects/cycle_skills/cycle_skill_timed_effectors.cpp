/*
 * Runs cycle-challenge skills that are driven by stage-level changes, by a countdown in Update, or
 * by both. The level-driven ones share a base that registers with the phase manager, rolls the
 * level's chance and hands the entry to OnLevel; the storm only raises a flag there and strikes
 * from Update. Tower buffs that carry a bonus are attached with the effector as callback, so
 * OnAttach writes to the tower's record for that skill and OnDetach removes the record. Managers
 * are plain pointers that may be null, and the helpers turn a missing one into an empty list.
 */
#include "effects/cycle_skills/cycle_skill_timed_effectors.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/game_manager.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_health.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/records/buff_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/buffs/tower_buff_controller.h"
#include "platform/frame/random.h"

namespace OrvixLogic {

namespace {

constexpr float RATIO_UNITS = 10000;
constexpr int BLOOD_THIRSTY_CRIT_BUFF = 13901;
constexpr int BLOOD_THIRSTY_REPEAT_BUFF = 14001;
constexpr float BLOOD_THIRSTY_CRIT_SHARE = 0.5f;  ///< Draws up to this give the critical buff.
constexpr int SHERBET_BUFF = 14201;
constexpr int SAND_STORM_BUFF = 14301;
constexpr int TERMINATE_BUFF = 14401;
constexpr float STORM_SECONDS = 5;
constexpr float STORM_STRIKE_INTERVAL = 1;

/// A chance or share of the level text, given in ten-thousandths.
float Ratio(double tenThousandths) {
    // An entry of 2500 gives 0.25. The sherbet skill uses the same division to get seconds.
    return static_cast<float>(tenThousandths) / RATIO_UNITS;
}

// Gives a plain pointer that holds no share in the manager. It is null when the lookup finds none,
// so users test it or go through the list helpers below.
template <class Manager>
Manager* FindOfLogin() {
    return GameManager::Instance().FindManager<Manager>().get();
}

/// A copy of the live monsters, so that a walk survives the deaths that it causes.
std::vector<Ref<MonsterBehavior>> LiveMonsters(IMonsterManager* monsters) {
    return monsters ? monsters->GetAllMonster() : std::vector<Ref<MonsterBehavior>>{};
}

// A missing manager reads as an empty stage, so loops over the result need no test of their own.
std::vector<Ref<TowerBehavior>> StageTowers(ITowerManager* towers) {
    return towers ? towers->GetStageTowers() : std::vector<Ref<TowerBehavior>>{};
}

// The health pointer is tested before it is used, so a monster without health counts as dead.
bool Alive(const MonsterBehavior& monster) {
    return monster.IsValid() && monster.m_health && monster.m_health->IsAlive();
}

void DetachWhereAttached(UnitBuffController* buffs, const Ref<BuffData>& buff) {
    if (buffs && buffs->HasBuff(buff)) buffs->DetachBuff(buff);
}

void DetachFromMonsters(IMonsterManager* monsters, const Ref<BuffData>& buff) {
    for (const Ref<MonsterBehavior>& monster : LiveMonsters(monsters)) {
        DetachWhereAttached(monster->m_buffController.get(), buff);
    }
}

/// The tower's record of a cycle-skill buff source, made when missing; null for a unit that is no tower.
TowerAdditive* TowerRecord(UnitEntity& unit, ETowerAdditiveSourceType source) {
    IEffectTower* tower = As<IEffectTower>(&unit);
    return tower ? tower->MultiAdditive().Get(source).get() : nullptr;
}

// Drops the source's whole record instead of subtracting from it, so no rounding rest or repeated
// addition stays behind.
void RemoveTowerRecord(UnitEntity& unit, ETowerAdditiveSourceType source) {
    if (IEffectTower* tower = As<IEffectTower>(&unit)) tower->MultiAdditive().Remove(source);
}

}  // namespace

// CycleSkillLevelChangeEffector

CycleSkillLevelChangeEffector::CycleSkillLevelChangeEffector(Ref<CycleSkillData> data)
    : m_data(std::move(data)),
      m_levels(*m_data, 2, CycleSkillLevels::Numbers::Real),
      m_phaseManager(FindOfLogin<PhaseManager>()) {}

void CycleSkillLevelChangeEffector::Attach(int level) {
    // The level is stored before the early return, so attaching again while registered only
    // switches the level. If the new level has no entry, the registration stays, but
    // OnLevelChanged finds nothing to roll for.
    m_iLevel = level;
    if (m_bRegistered || !m_phaseManager || !m_levels.Find(level)) return;
    m_phaseManager->Regist<IPhaseCallback>(this);
    m_bRegistered = true;
}

void CycleSkillLevelChangeEffector::Detach() {
    // The flag is set only after a registration with a manager that is not null, so it also guards
    // the pointer below. It makes a second Detach harmless for the base.
    if (!m_bRegistered) return;
    m_phaseManager->Deregist<IPhaseCallback>(this);
    m_bRegistered = false;
}

void CycleSkillLevelChangeEffector::Update([[maybe_unused]] float deltaTime) {}

float CycleSkillLevelChangeEffector::GetValue([[maybe_unused]] int level) {
    return 0;
}

void CycleSkillLevelChangeEffector::OnLevelPrepare([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {}

void CycleSkillLevelChangeEffector::OnLevelStart([[maybe_unused]] int newLevel, [[maybe_unused]] int monsterSeq) {}

void CycleSkillLevelChangeEffector::OnLevelComplete([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void CycleSkillLevelChangeEffector::OnLevelFail([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {}

void CycleSkillLevelChangeEffector::OnLevelChanged([[maybe_unused]] int oldLevel, [[maybe_unused]] int newLevel) {
    // The entry is looked up at the moment of the change, so the roll uses the level attached
    // last. With a first number of 2500, draws up to 0.25 succeed.
    const CycleSkillLevel* entry = m_levels.Find(m_iLevel);
    if (entry && Random::Unit() <= Ratio(entry->first)) OnLevel(*entry);
}

void CycleSkillLevelChangeEffector::RechallengeBoss([[maybe_unused]] float difCoef) {}

// CycleSkillEffector_BloodThirty

CycleSkillEffector_BloodThirty::CycleSkillEffector_BloodThirty(Ref<CycleSkillData> data)
    : CycleSkillLevelChangeEffector(std::move(data)),
      m_towerManager(FindOfLogin<ITowerManager>()),
      m_buffData1(RequireCycleSkillBuff(*m_data, BLOOD_THIRSTY_CRIT_BUFF)),
      m_buffData2(RequireCycleSkillBuff(*m_data, BLOOD_THIRSTY_REPEAT_BUFF)) {}

void CycleSkillEffector_BloodThirty::Detach() {
    // Deregistering comes first, so that no further level change can hand out buffs once they are
    // being taken off.
    CycleSkillLevelChangeEffector::Detach();
    if (!m_towerManager) return;
    for (const Ref<TowerBehavior>& tower : m_towerManager->GetAllTowers(false)) {
        DetachWhereAttached(tower->m_buffController.get(), m_buffData1);
        DetachWhereAttached(tower->m_buffController.get(), m_buffData2);
    }
}

void CycleSkillEffector_BloodThirty::OnLevel([[maybe_unused]] const CycleSkillLevel& entry) {
    // One draw serves the whole stage: all towers of this roll get the same buff. The entry is not
    // needed here, because OnAttach reads the bonus itself by the attached level.
    m_currentBuffData = Random::Unit() <= BLOOD_THIRSTY_CRIT_SHARE ? m_buffData1 : m_buffData2;
    for (const Ref<TowerBehavior>& tower : StageTowers(m_towerManager)) {
        if (tower->m_buffController)
            tower->m_buffController->AttachBuff(m_currentBuffData, tower, m_duration, true, Share(this));
    }
}

// Turns the buff into a bonus on the tower. The buff's id decides the stat: with a second number
// of 1500, the first buff adds 0.15 to the critical chance and the other adds 0.15 to the repeat
// chance. A unit that is no tower has no record and is passed over.
void CycleSkillEffector_BloodThirty::OnAttach(UnitEntity& self, UBuffDataStore& data) {
    const CycleSkillLevel* entry = m_levels.Find(m_iLevel);
    TowerAdditive* record = TowerRecord(self, ETowerAdditiveSourceType::CycleChallengeSkill_BloodThirsty);
    if (!entry || !record || !data.m_buffData) return;
    const float bonus = Ratio(entry->second);
    if (data.m_buffData->m_iId == m_buffData1->m_iId) {
        record->m_critChance += bonus;
    } else {
        record->m_repeatChance += bonus;
    }
}

// Removal clears both stats at once, however often OnAttach has added to the record.
void CycleSkillEffector_BloodThirty::OnDetach(UnitEntity& self, [[maybe_unused]] UBuffDataStore& data) {
    RemoveTowerRecord(self, ETowerAdditiveSourceType::CycleChallengeSkill_BloodThirsty);
}

// CycleSkillEffector_Storm

CycleSkillEffector_Storm::CycleSkillEffector_Storm(Ref<CycleSkillData> data)
    : CycleSkillLevelChangeEffector(std::move(data)), m_monsterManager(FindOfLogin<IMonsterManager>()) {}

// Counts the storm down and strikes when the interval has run below 0; a value of exactly 0 still
// waits a frame. With frames of 0.5 s, a first storm strikes in its fourth and eighth frames and
// ends in its twelfth. The interval is not reset at the end, so the next storm goes on from what
// is left of it, here -0.5, and strikes in its first frame.
void CycleSkillEffector_Storm::Update(float deltaTime) {
    if (!m_bIsBuff) return;
    if (m_duration < 0) {
        m_bIsBuff = false;
        // The time is refilled at the end of a storm, not at its start, so a roll that succeeds
        // during a storm does not lengthen it.
        m_duration = STORM_SECONDS;
        return;
    }
    if (m_skillInterval < 0) {
        Strike();
        m_skillInterval = STORM_STRIKE_INTERVAL;
    } else {
        m_skillInterval -= deltaTime;
    }
    m_duration -= deltaTime;
}

void CycleSkillEffector_Storm::OnLevel([[maybe_unused]] const CycleSkillLevel& entry) {
    m_bIsBuff = true;
}

void CycleSkillEffector_Storm::Strike() {
    // Looked up at every strike, so a level attached while a storm rages sets the share of the
    // strikes still to come. A second number of 500 takes 0.05 of the maximum health: 100 from a
    // monster with 2000.
    const CycleSkillLevel* entry = m_levels.Find(m_iLevel);
    if (!entry) return;
    const float share = Ratio(entry->second);
    const Ref<UnitEntity> doll = Share(&UnitEntity::SkillDoll());
    for (const Ref<MonsterBehavior>& monster : LiveMonsters(m_monsterManager)) {
        // The list is a copy made before the first hit, so a monster in it may have died from an
        // earlier hit of this same strike.
        if (!Alive(*monster)) continue;
        // Holding a reference keeps the health object in existence until ApplyDamage returns, even
        // if the hit kills the monster.
        const Ref<MonsterHealth> health = monster->m_health;
        DamageDetail detail(doll, monster, health->MaxHealth() * static_cast<double>(share), EDamageType::Magic,
                            EDamageBy::CycleChallengeSkill_Strom);
        health->ApplyDamage(detail, false);
    }
}

// CycleSkillEffector_Sherbet

CycleSkillEffector_Sherbet::CycleSkillEffector_Sherbet(Ref<CycleSkillData> data)
    : CycleSkillLevelChangeEffector(std::move(data)),
      m_monsterManager(FindOfLogin<IMonsterManager>()),
      m_buffData(RequireCycleSkillBuff(*m_data, SHERBET_BUFF)) {}

void CycleSkillEffector_Sherbet::Detach() {
    CycleSkillLevelChangeEffector::Detach();
    DetachFromMonsters(m_monsterManager, m_buffData);
}

// Reaches the monsters that live at this moment; later arrivals go without the buff until another
// roll succeeds.
void CycleSkillEffector_Sherbet::OnLevel(const CycleSkillLevel& entry) {
    const float seconds = Ratio(entry.second);
    for (const Ref<MonsterBehavior>& monster : LiveMonsters(m_monsterManager)) {
        if (monster->m_buffController) monster->m_buffController->AttachBuff(m_buffData, monster, seconds);
    }
}

// CycleSkillEffector_SandStorm

CycleSkillEffector_SandStorm::CycleSkillEffector_SandStorm(Ref<CycleSkillData> data)
    : m_buffData(RequireCycleSkillBuff(*data, SAND_STORM_BUFF)),
      m_data(std::move(data)),
      m_count(*m_data, 1, CycleSkillLevels::Numbers::Whole),
      m_monsterManager(FindOfLogin<IMonsterManager>()) {}

// Leaves the wait alone, so attaching again cannot bring a pass forward. The wait starts at 0,
// which makes the first Update after the first attachment a pass.
void CycleSkillEffector_SandStorm::Attach(int level) {
    m_iLevel = level;
    m_bIsBuff = m_count.Find(level) != nullptr;
}

void CycleSkillEffector_SandStorm::Detach() {
    m_bIsBuff = false;
    DetachFromMonsters(m_monsterManager, m_buffData);
}

void CycleSkillEffector_SandStorm::Update(float deltaTime) {
    if (!m_bIsBuff) return;
    if (m_period <= 0) {
        AttachBuff();
        // Adding to the wait, instead of setting it, carries the overshoot over: a wait of -0.1
        // becomes 7.9, so passes keep an average distance of 8 s. The frame of the pass is then
        // subtracted as well.
        m_period += m_duration + m_interval;
    }
    m_period -= deltaTime;
}

float CycleSkillEffector_SandStorm::GetValue([[maybe_unused]] int level) {
    return 0;
}

void CycleSkillEffector_SandStorm::AttachBuff() {
    const CycleSkillLevel* entry = m_count.Find(m_iLevel);
    if (!entry) return;
    std::vector<Ref<MonsterBehavior>> monsters = LiveMonsters(m_monsterManager);
    const int count = static_cast<int>(entry->first);
    // Drawing is needed only when there are more monsters than the level allows; otherwise the
    // whole list is used. A negative count draws nothing and is raised to 0 for the resize, which
    // empties the list.
    if (count < static_cast<int>(monsters.size())) {
        Recursion(monsters, count);
        monsters.resize(static_cast<std::size_t>(std::max(count, 0)));
    }
    for (const Ref<MonsterBehavior>& monster : monsters) {
        if (monster->m_buffController) monster->m_buffController->AttachBuff(m_buffData, monster, m_duration, true);
    }
}

// A shuffle that stops after the first places: each step swaps a random monster from the part not
// yet fixed into the next place, so none is drawn twice. For 2 out of 5, the first step chooses
// among 5 and the second among the remaining 4. The count must not exceed the list's size, and the
// drawn index must stay below it.
void CycleSkillEffector_SandStorm::Recursion(std::vector<Ref<MonsterBehavior>>& monsters, int count) {
    const int size = static_cast<int>(monsters.size());
    for (int index = 0; index < count; ++index) {
        std::swap(monsters[static_cast<std::size_t>(index)],
                  monsters[static_cast<std::size_t>(Random::Range(index, size))]);
    }
}

// CycleSkillEffector_Terminate

CycleSkillEffector_Terminate::CycleSkillEffector_Terminate(Ref<CycleSkillData> data)
    : m_data(std::move(data)),
      m_buffData(RequireCycleSkillBuff(*m_data, TERMINATE_BUFF)),
      m_monsterManager(FindOfLogin<IMonsterManager>()),
      m_towerManager(FindOfLogin<ITowerManager>()) {}

void CycleSkillEffector_Terminate::Attach([[maybe_unused]] int level) {
    m_bIsBuff = true;
}

void CycleSkillEffector_Terminate::Detach() {
    m_bIsBuff = false;
    DetachFromMonsters(m_monsterManager, m_buffData);
}

void CycleSkillEffector_Terminate::Update(float deltaTime) {
    // This test stands before the timer, so a falling monster count freezes the wait instead of
    // resetting it. With 3 s left when the count drops to 25, 3 s are still left when it rises
    // again.
    if (!m_bIsBuff || !m_monsterManager ||
        static_cast<int>(m_monsterManager->GetAllMonster().size()) <= m_monterCount) {
        return;
    }
    if (m_attachBuffTimer <= 0) {
        AttachBuff();
        // The overshoot is carried over as in the sand storm, but the frame of the pass itself is
        // not subtracted.
        m_attachBuffTimer += m_duration + m_interval;
    } else {
        m_attachBuffTimer -= deltaTime;
    }
}

float CycleSkillEffector_Terminate::GetValue([[maybe_unused]] int level) {
    return 0;
}

void CycleSkillEffector_Terminate::AttachBuff() {
    // Only the towers get this effector as callback, since the cooldown bonus lives in a tower's
    // record; the monsters below get the plain buff.
    for (const Ref<TowerBehavior>& tower : StageTowers(m_towerManager)) {
        if (tower->m_buffController)
            tower->m_buffController->AttachBuff(m_buffData, tower, m_duration, true, Share(this));
    }
    for (const Ref<MonsterBehavior>& monster : LiveMonsters(m_monsterManager)) {
        if (monster->m_buffController) monster->m_buffController->AttachBuff(m_buffData, monster, m_duration);
    }
}

// Adds to the record of this skill's own source, so the removal in OnDetach leaves the bonuses of
// other sources alone.
void CycleSkillEffector_Terminate::OnAttach(UnitEntity& self, [[maybe_unused]] UBuffDataStore& data) {
    if (TowerAdditive* record = TowerRecord(self, ETowerAdditiveSourceType::CycleChallengeSkill_Terminate))
        record->m_cooldownPercent += m_cooldownPercent;
}

void CycleSkillEffector_Terminate::OnDetach(UnitEntity& self, [[maybe_unused]] UBuffDataStore& data) {
    RemoveTowerRecord(self, ETowerAdditiveSourceType::CycleChallengeSkill_Terminate);
}

}  // namespace OrvixLogic
