/*
 * Turns a skill's spell target into units by asking the tower manager, the monster manager or a
 * range query, and appends them to the caller's list without clearing it. The class and type
 * filters apply to the forms that take all towers or all monsters; the other forms ignore them.
 * Point queries go through shared static buffers, whose results are moved out and whose slots are
 * emptied before the call returns.
 */
#include "effects/skills/skill_targets.h"

#include "battle/map/game_util.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/records/monster_data.h"
#include "config/records/skill_data.h"
#include "config/records/tower_data.h"

namespace OrvixLogic {

namespace {

/// The results of the point queries, shared by every skill. Emptied after each query, so that they hold no unit.
RangeQueryBuffer s_towerBehaviors;
RangeQueryBuffer s_monsterBehaviors;

// A wanted value of 0 lets everything through; with 2, a type of 2 passes and 3 does not.
bool OfType(int type, int wanted) {
    return wanted == 0 || type == wanted;
}

// A tower without data is turned away even when `towerClass` is 0.
bool OfClass(const TowerBehavior& tower, int towerClass) {
    const Ref<TowerData> data = tower.Data();
    return data && OfType(data->m_iClass, towerClass);
}

bool OfType(const MonsterBehavior& monster, int monsterType) {
    const Ref<MonsterData> data = monster.Data();
    return data && OfType(static_cast<int>(data->m_iType), monsterType);
}

/// Moves the first `count` results to the list, and empties the buffer.
void TakeResults(RangeQueryBuffer& results, int count, std::vector<Ref<UnitEntity>>& validTargets) {
    for (int index = 0; index < count; ++index) {
        validTargets.push_back(std::move(results[static_cast<std::size_t>(index)]));
    }
    // Clears the slots past `count` as well, and does not rely on what a move leaves behind in a
    // `Ref`.
    results.fill(nullptr);
}

}  // namespace

void SkillTargets::GetValidTargetList(const SkillData& skillData, ITowerManager* towerManager,
                                      IMonsterManager* monsterManager, std::vector<Ref<UnitEntity>>& validTargets,
                                      Vector3 point, const Ref<UnitEntity>& target) {
    const int type = skillData.m_iSpellTargetType;
    switch (skillData.m_eSpellTarget) {
        case ESkillSpellTarget::AllTower:
            if (!towerManager) return;
            for (const Ref<TowerBehavior>& tower : towerManager->GetAllTowers(true)) {
                if (tower && OfClass(*tower, type)) validTargets.push_back(tower);
            }
            return;
        case ESkillSpellTarget::AllMonster:
            if (!monsterManager) return;
            for (const Ref<MonsterBehavior>& monster : monsterManager->GetAllMonster()) {
                if (monster && OfType(*monster, type)) validTargets.push_back(monster);
            }
            return;
        case ESkillSpellTarget::TowerTarget:
            if (target && target->IsValid()) validTargets.push_back(target);
            return;
        case ESkillSpellTarget::FirstMonster:
            if (!monsterManager) return;
            if (Ref<MonsterBehavior> first = monsterManager->GetFirstMonster())
                validTargets.push_back(std::move(first));
            return;
        case ESkillSpellTarget::PointTower:
            // The query runs first, as an argument, and fills the buffer that `TakeResults` then
            // empties. Both point queries widen the radius by 1, so a range of 3 reaches units up
            // to 4 away.
            TakeResults(s_towerBehaviors,
                        GameUtil::OverlapSphere_Tower(point, skillData.m_fSpellRange, s_towerBehaviors), validTargets);
            return;
        case ESkillSpellTarget::PointMonster:
            TakeResults(s_monsterBehaviors,
                        GameUtil::OverlapSphere_Monster(point, skillData.m_fSpellRange, s_monsterBehaviors),
                        validTargets);
            return;
        case ESkillSpellTarget::None: return;
    }
}

}  // namespace OrvixLogic
