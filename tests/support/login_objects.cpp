/*
 * Gathers weak references to the objects of a running battle by asking each manager for its list.
 * As the references own nothing, a caller can take them before a logout and see afterwards which
 * objects are still alive. The managers must exist when this is called.
 */
#include "support/login_objects.h"

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_manager.h"
#include "combat/projectiles/projectile_behavior.h"
#include "combat/projectiles/projectile_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "effects/buffs/ubuff_data_store.h"
#include "effects/buffs/unit_buff_controller.h"
#include "effects/cycle_skills/cycle_skill_manager.h"
#include "effects/skills/skill_manager.h"

namespace OrvixLogic {

std::vector<Weak<const Object>> BattleObjects() {
    GameManager& game = GameManager::Instance();
    std::vector<Weak<const Object>> objects;
    // Adds a unit and its components, then its buffs, which are entries in the buff controller's
    // list and not components themselves. A unit without that controller adds no buffs.
    const auto addUnit = [&objects](const Ref<UnitEntity>& unit) {
        objects.push_back(unit);
        for (int index = 0; index < unit->ComponentCount(); ++index)
            objects.push_back(unit->ComponentAt(index));
        if (const Ref<UnitBuffController> buffs = unit->GetComponent<UnitBuffController>()) {
            for (const Ref<UBuffDataStore>& buff : buffs->BuffList())
                objects.push_back(buff);
        }
    };
    TowerManager& towers = *game.Get<TowerManager>();
    for (const Ref<TowerBehavior>& tower : towers.GetAllTowers(true))
        addUnit(tower);
    for (const Ref<TowerBehavior>& other : towers.GetOtherTowers())
        addUnit(other);
    for (const Ref<MonsterBehavior>& monster : game.Get<MonsterManager>()->GetAllMonster())
        addUnit(monster);
    for (const Ref<ProjectileBehavior>& shot : game.Get<ProjectileManager>()->AllProjectile())
        addUnit(shot);
    for (const Ref<USkill>& skill : game.Get<SkillManager>()->SkillList()) {
        objects.push_back(skill);
        // Listed by itself, since something could hold the controller after its skill is gone.
        objects.push_back(skill->m_skillController);
    }
    for (const Ref<UCycleChangeSkillDataStore>& store : game.Get<CycleSkillManager>()->AllSkillList())
        objects.push_back(store);
    return objects;
}

}  // namespace OrvixLogic
