#pragma once

#include <limits>
#include <vector>

#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_manager_callback.h"
#include "config/enums/tower_enums.h"
#include "platform/core/ordered_map.h"
#include "progression/science/effectors/science_effectors.h"

namespace OrvixLogic {

class ProjectileBehavior;
class TowerManager;

/// A science effect that works inside the towers' attacks (types 3, 4, 5, 23 and 24). While attached it listens to
/// the tower manager and to the attacker of every tower of its class (the first parameter, 0 for all; the pet counts),
/// those there at `Attach` and those that spawn later, and changes their hits through the damage record:
///
/// - `Marked`: each tower's attacks count 1, 2, … up to the second parameter and then 0; a projectile of the attack
/// that
///   reaches that count (every attack when it is 0) attaches the effect P(L) to the living monsters it hits.
/// - `ChanceFireRepeat`: an attack that begins idle is armed with the chance of the second parameter in
/// ten-thousandths;
///   its end cuts the wait to a fifth of the cooldown, and the shots of the next attack deal P(L) / 10000 of their
///   damage. That follow-up attack cannot arm, so armed and follow-up attacks alternate.
/// - `HighHealthHighCrit`: + P(L) / 10000 critical chance against a monster at no less than the second parameter's
///   share of its maximum health.
/// - `CritExtraDamage`: a critical projectile hit deals P(L) / 10000 of its damage again, past the monster's damage
///   factors.
/// - `DamageCount`: each hit of a tower's summon repeats ⌊P(L) / 10000⌋ times, until a repeat kills or deals nothing.
///
/// It holds the towers' attackers weakly: a sold tower's is let go at `Detach`, and one that has gone is passed over.
class ScienceEffector_TowerEffect : public ScienceEffectorBase,
                                    public ITowerManagerCallback,
                                    public ITowerAttackerCallback {
public:
    /// The property keys through which the attacks' projectiles carry their count and damage factor.
    static constexpr char DAMAGE_COUNT_KEY[] = "ScienceEffector_TowerEffect_DamageCount";
    static constexpr char DAMAGE_COEF_KEY[] = "ScienceEffector_TowerEffect_DamageCoef";

    /// The states of an attacker under `ChanceFireRepeat`.
    static constexpr int IDLE = 0;
    static constexpr int ARMED = 1;
    static constexpr int PENDING = 2;  ///< The follow-up attack is owed.

    explicit ScienceEffector_TowerEffect(const Ref<ScienceData>& data);

    void Attach(int level) override;
    void Detach() override;

    // ITowerManagerCallback: only a spawn matters.
    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) override;
    void OnSellTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] Value coin) override {}
    void OnDragTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] EMoveTowerResult result) override {}
    void OnTowerDataChanged([[maybe_unused]] TowerData& towerData) override {}
    void OnFinishInitTower() override {}
    void OnSetStageLock([[maybe_unused]] int id, [[maybe_unused]] bool isLock) override {}
    void OnUnlockStage([[maybe_unused]] int id) override {}

    // ITowerAttackerCallback.
    void OnBeginAttack(TowerAttacker& attacker) override;
    void OnFire(TowerAttacker& attacker, UnitEntity& projectile, ValueWarpper& value) override;
    void OnPreDamagePhase1(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;
    void OnPreDamagePhase2(TowerAttacker& attacker, UnitEntity& source, MonsterBehavior& target,
                           DamageDetail& detail) override;
    void OnEndAttack(TowerAttacker& attacker) override;

    int CurrentLevel() const { return m_iCurrentLevel; }
    ETowerType TowerType() const { return m_towerType; }
    /// The attackers it listens to that still exist.
    std::vector<Ref<TowerAttacker>> RegisteredAttackers() const;
    /// The attacker's count or state; 0 for one it has not seen.
    int StateOf(const TowerAttacker& attacker) const;

private:
    struct Registered {
        ObjectId id;
        Weak<TowerAttacker> attacker;
    };

    bool CanCarry(const TowerBehavior& tower) const;
    void Take(TowerBehavior& tower);
    int& State(const TowerAttacker& attacker);
    int SecondParam() const;
    void Mark(TowerAttacker& attacker, ProjectileBehavior& projectile, MonsterBehavior& target);
    void ExtraCriticalHit(TowerAttacker& attacker, MonsterBehavior& target, const DamageDetail& detail);
    void RepeatSummonHit(UnitEntity& source, MonsterBehavior& target, const DamageDetail& detail);

    int m_iCurrentLevel = 0;
    int m_iIntData = std::numeric_limits<int>::max();  ///< The batch of the follow-up attack.
    OrderedMap<ObjectId, int> m_statusMap;             ///< By the attacker's instance id.
    std::vector<Registered> m_registerAttackList;
    ETowerType m_towerType;
    EScienceEffectType m_eEffectType;
    Weak<TowerManager> m_towerManager;
    bool m_bRegistered = false;
};

}  // namespace OrvixLogic
