/*
 * Supplies the steps that the attack modes share, and builds the mode object for a tower's row. A
 * mode launches a projectile, aims it and passes its damage through Fire; when the projectile
 * calls back, the mode searches with QueryMonsters and CanSee and strikes with Hit. Damage goes
 * through the tower's attacker, which is held here by raw pointer, as is the tower. The
 * destruction of a projectile ends in Forget, where a mode drops what it has stored for it.
 */
#include "combat/attacks/tower_attack_mode.h"

#include <algorithm>

#include "battle/map/game_util.h"
#include "combat/attacks/tower_attack_mode_bounce.h"
#include "combat/attacks/tower_attack_mode_call.h"
#include "combat/attacks/tower_attack_mode_default.h"
#include "combat/attacks/tower_attack_mode_spelling.h"
#include "combat/attacks/tower_attack_mode_through.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_controller.h"
#include "config/records/tower_data.h"
#include "framework/value/value_warpper.h"

namespace OrvixLogic {

namespace {

constexpr float PARAMS_UNITS = 10000;

}  // namespace

// The attacker and the row are taken once, here, so the tower must have both before it makes a
// mode.
ATowerAttackMode::ATowerAttackMode(TowerBehavior& tower)
    : m_tower(&tower), m_attacker(tower.m_attacker.get()), m_data(tower.Data()) {}

void ATowerAttackMode::Update([[maybe_unused]] ProjectileBehavior& projectile) {}

void ATowerAttackMode::Finish([[maybe_unused]] ProjectileBehavior& projectile) {}

Value ATowerAttackMode::Fire(ProjectileBehavior& projectile, int batch, Vector3 finalPoint, Value damage) {
    // The batch is stored first, so that it is already on the projectile when the attacker's
    // listeners run.
    projectile.SetItem(TOWER_BULLET_BATCH, batch);
    // The box lets the listeners replace the value in place; what it holds after the call is the
    // damage to use.
    const Ref<ValueWarpper> box = Make<ValueWarpper>(damage);
    Attacker().OnFireProjectile(projectile, finalPoint, *box);
    return box->m_value;
}

void ATowerAttackMode::AimAt(ProjectileBehavior& projectile, const Ref<MonsterBehavior>& monster) {
    if (Data().m_eBulletMotionMode == EBulletMotionMode::Delay) {
        projectile.SetTarget(monster->position);
    } else {
        projectile.SetFollowTarget(monster);
    }
}

bool ATowerAttackMode::Hit(ProjectileBehavior& projectile, UnitEntity& monster, Value damage) {
    // A unit that is not a monster takes no damage, but the result still tells whether the
    // projectile lives.
    const Ref<MonsterBehavior> victim = As<MonsterBehavior>(Share(&monster));
    if (victim) Attacker().DamageMonster(Share(&projectile), *victim, damage);
    return projectile.IsValid();
}

int ATowerAttackMode::QueryMonsters(Vector3 point, float radius, int limit) {
    const int found = GameUtil::OverlapSphere_Monster(point, radius, m_monsterBehaviors);
    // With 8 found and a limit of 5 this gives 5. The buffer itself is not shortened, so callers
    // must loop to the returned count and not to its end.
    return std::min(found, limit);
}

bool ATowerAttackMode::CanSee(UnitEntity& monster) const {
    const Ref<ITowerTarget> target = As<ITowerTarget>(Share(&monster));
    // A unit that is no tower target counts as visible. A tower without a controller gets no
    // exemption and sees visible targets only.
    return !target || target->IsVisible() || (m_tower->m_controller && m_tower->m_controller->IgnoreInvisible());
}

void ATowerAttackMode::Forget([[maybe_unused]] ObjectId projectile) {}

float ATowerAttackMode::AttackParamsDistance() const {
    // A row value of 25000 becomes a distance of 2.5.
    return static_cast<float>(Data().m_fAttackParams) / PARAMS_UNITS;
}

int ATowerAttackMode::TowerId() const {
    return m_tower->m_id;
}

Ref<UnitEntity> ATowerAttackMode::TowerUnit() const {
    return Share(m_tower);
}

Vector3 ATowerAttackMode::WeaponPoint() const {
    return m_attacker->WeaponPoint();
}

void ATowerAttackMode::Listen(ProjectileBehavior& projectile) {
    projectile.Regist(this);
    // Called while the projectile still exists, so its id can be read. This also covers a
    // projectile that is destroyed without ever landing.
    projectile.RegisterBeforeDestroyCallback({this, &ATowerAttackMode::OnProjectileDestroyed});
}

void ATowerAttackMode::OnProjectileDestroyed(UnitEntity& projectile) {
    Forget(projectile.InstanceId());
}

Ref<ATowerAttackMode> TowerAttackModeFactory::Spawn(TowerBehavior& tower, ETowerAttackMode attackMode) {
    switch (attackMode) {
        // `None` is a real mode, the default one, and does not give null.
        case ETowerAttackMode::None: return Make<TowerAttackModeDefault>(tower);
        case ETowerAttackMode::Blast: return Make<TowerAttackModeBlast>(tower);
        case ETowerAttackMode::Through: return Make<TowerAttackModeThrough>(tower);
        case ETowerAttackMode::Spelling: return Make<TowerAttackModeSpelling>(tower);
        case ETowerAttackMode::Bounce: return Make<TowerAttackModeBounce>(tower);
        case ETowerAttackMode::Call: return Make<TowerAttackModeCall>(tower);
        default: return nullptr;
    }
}

}  // namespace OrvixLogic
