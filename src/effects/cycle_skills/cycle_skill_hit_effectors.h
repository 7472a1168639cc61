#pragma once

#include "combat/monsters/monster_manager.h"
#include "combat/monsters/monster_manager_callbacks.h"
#include "combat/projectiles/projectile_behavior.h"
#include "effects/cycle_skills/cycle_skill_effector.h"
#include "framework/value/value.h"
#include "platform/core/ordered_map.h"

namespace OrvixLogic {

class CycleSkillHitEffector;
class DamageDetail;
class MonsterBehavior;
class ProjectileManager;
class TowerBehavior;

/// One monster's part of a hit skill: it hears the monster's hits after their coefficients and before they are
/// taken, and hands those of a tower (or the pet) to its skill. It never changes a hit.
class CycleSkillSubEffector : public Object {
public:
    /// Starts hearing the monster.
    CycleSkillSubEffector(CycleSkillHitEffector& main, MonsterBehavior& monster);

    /// Stops hearing the monster.
    void Destory();

    Ref<MonsterBehavior> Monster() const { return m_self.lock(); }

private:
    void OnPreDamage(DamageDetail& detail);

    Weak<CycleSkillHitEffector> m_main;
    Weak<MonsterBehavior> m_self;
};

/// What the three hit skills share: while attached, one sub-effector on every live monster, made at the attachment
/// for the monsters alive then and at every spawn, and gone with its monster's unit, whatever destroys it, or at the
/// detachment. An arrival at the path's end and the clearing of the map let go of them all: the monsters still there
/// are not covered until the skill is attached again, those spawned later are.
///
/// A hit that the skill deals, or that follows inside its handling from one it dealt (another effect's extra hit on
/// such a hit), does not set the skill off again, on any monster: extra hits of different effects would otherwise
/// set each other off without end.
class CycleSkillHitEffector : public Object, public ICycleSkillEffector, public IMonsterManagerCallback {
public:
    /// A level without entry leaves the skill off.
    void Attach(int level) override;
    void Detach() override;
    void Update(float deltaTime) override;
    float GetValue(int level) override;

    void OnBeginSpawnMonster(const Ref<SpawnSequence>& sequence) override;
    void OnMonsterArrive() override;
    void OnClearMonster() override;

    /// From a sub-effector: a hit on its monster.
    void OnPreDamage(CycleSkillSubEffector& sub, DamageDetail& detail);

protected:
    /// Throws `std::invalid_argument` for a level text without `numbersPerLevel` whole numbers per level.
    CycleSkillHitEffector(Ref<CycleSkillData> data, int numbersPerLevel);

    /// A plain sub-effector, unless the skill keeps something per monster.
    virtual Ref<CycleSkillSubEffector> MakeSubEffector(MonsterBehavior& monster);
    /// Every hit of a tower on the monster, also while the skill is handling one.
    virtual void NoticeTower(CycleSkillSubEffector& sub, const Ref<TowerBehavior>& tower);
    /// A hit of a tower on the monster while the skill handles no other.
    virtual void OnTowerHit(CycleSkillSubEffector& sub, MonsterBehavior& monster, DamageDetail& detail,
                            const Ref<TowerBehavior>& tower) = 0;

    /// Runs `handle` as the skill's handling, in which no hit sets it off.
    template <class Handle>
    void Handling(const Handle& handle);

    /// The valid, alive monsters within `radius` + 1 of the point on the ground plane, in the live list's order and at
    /// most 50: a copy, which the hits that its caller deals do not change.
    std::vector<Ref<MonsterBehavior>> MonstersAround(Vector3 point, float radius) const;

    Ref<CycleSkillData> m_data;
    CycleSkillLevels m_levels;
    IMonsterManager* m_monsterManager = nullptr;
    Weak<MonsterManager> m_monsterListeners;  ///< Where the effector listens while attached.
    int m_iLevel = 0;

private:
    void Regist();
    void Deregist();
    void AttachEffect(MonsterBehavior& monster);
    void ClearEffect();
    void OnSpawnMonster(MonsterBehavior& monster, IMonsterManager::ESpawnMonsterType spawnType);
    void OnMonsterDestroyed(UnitEntity& monster);

    /// By the monster's id.
    OrderedMap<ObjectId, Ref<CycleSkillSubEffector>> m_map;
    bool m_bRegistered = false;
    bool m_bHandling = false;
};

/// SlowChance: a tower's hit on a slowed monster (debuff bit 0x02) deals it an extra hit of the level's share of the
/// damage, as the tower's damage type, with origin `CycleChallengeSkill_Slow` and no defences or coefficients.
///
/// The level text holds the share per level, in ten-thousandths.
class CycleSkillEffector_Slow : public CycleSkillHitEffector {
public:
    /// Throws `std::invalid_argument` for a level text that does not read.
    explicit CycleSkillEffector_Slow(Ref<CycleSkillData> data);

protected:
    void OnTowerHit(CycleSkillSubEffector& sub, MonsterBehavior& monster, DamageDetail& detail,
                    const Ref<TowerBehavior>& tower) override;
};

/// StunChance: a tower's hit on a stunned monster (debuff bit 0x04), by the level's chance, deals every monster
/// within the tower's attack range of it, itself included, an extra hit of the level's share of the damage, as the
/// tower's damage type, with origin `CycleChallengeSkill_Slut` and no defences or coefficients.
///
/// The level text holds "chance,share" per level, both in ten-thousandths.
class CycleSkillEffector_Slut : public CycleSkillHitEffector {
public:
    explicit CycleSkillEffector_Slut(Ref<CycleSkillData> data);

protected:
    void OnTowerHit(CycleSkillSubEffector& sub, MonsterBehavior& monster, DamageDetail& detail,
                    const Ref<TowerBehavior>& tower) override;
};

/// FreezeChance: a tower's hit on a frozen monster (debuff bit 0x40), whatever its origin, makes the tower fire the
/// level's number of projectiles at it, as its own shots fly. Each lands as a complete hit of the tower on up to the
/// level's number of monsters within the tower's attack parameter of where it lands, the invisible ones only for a
/// tower that sees them. The projectiles strike with the monster's latest tower and the damage of the latest launch
/// from it. Their own hits on a frozen monster launch no more: each launch would otherwise double the shots.
///
/// The level text holds "count,unit" per level in ten-thousandths: count / 10000 projectiles (none below 10000),
/// each striking unit / 10000 − 1 monsters.
class CycleSkillEffector_Freeze : public CycleSkillHitEffector {
public:
    explicit CycleSkillEffector_Freeze(Ref<CycleSkillData> data);

protected:
    Ref<CycleSkillSubEffector> MakeSubEffector(MonsterBehavior& monster) override;
    void NoticeTower(CycleSkillSubEffector& sub, const Ref<TowerBehavior>& tower) override;
    void OnTowerHit(CycleSkillSubEffector& sub, MonsterBehavior& monster, DamageDetail& detail,
                    const Ref<TowerBehavior>& tower) override;

private:
    /// Also hears the projectiles launched for its monster, which may outlive it.
    class SubEffector : public CycleSkillSubEffector, public IProjectileBahaviorCallback {
    public:
        SubEffector(CycleSkillEffector_Freeze& main, MonsterBehavior& monster);

        void Update(ProjectileBehavior& projectile) override;
        void Finish(ProjectileBehavior& projectile) override;

        void Spawn(int batch, TowerBehavior& tower, MonsterBehavior& victim, Value damage);

        Ref<TowerBehavior> m_towerId;  ///< Of the latest tower hit.
        Value m_cacheDamage;           ///< Of the latest projectile launched.

    private:
        Weak<CycleSkillEffector_Freeze> m_freeze;
    };

    /// Lands one projectile of `sub`.
    void Strike(SubEffector& sub, ProjectileBehavior& projectile);

    ProjectileManager* m_projectileManager = nullptr;
};

}  // namespace OrvixLogic
