#pragma once

#include "battle/enhance_unit.h"
#include "effects/targets/effect_units.h"
#include "framework/value/value.h"

class TowerData;

namespace OrvixLogic {

class TowerAttacker;
class TowerBehavior;
class TowerController;

/// What a tower's attacker announces, to the last registered listener first.
class ITowerAttackerCallback {
public:
    virtual ~ITowerAttackerCallback() = default;

    /// An attack begins, before any shot.
    virtual void OnBeginAttack(TowerAttacker& attacker) = 0;
    /// An attack was closed, and the wait for the next one began.
    virtual void OnEndAttack(TowerAttacker& attacker) = 0;
};

class ITowerAttacker {
public:
    virtual ~ITowerAttacker() = default;

    virtual int Level() const = 0;
    virtual float Range() const = 0;
    virtual float Cooldown() const = 0;
    virtual int DamageCount() const = 0;
    virtual void SetLevel(int level) = 0;
    virtual void UpdateData() = 0;
    virtual void UpdateCacheDamage() = 0;
    virtual void SetCooldown(float cooldown) = 0;
};

/// A tower's attack component: its merge level, its attack statistics from its record and bonus records, its base
/// damage at its level, and the attack cycle. Ticked
/// after the controller, it waits out the cooldown in game time, and then opens an attack on the controller's targets
/// and closes it; the overshoot of the wait carries into the next one, so the rate of fire does not depend on the
/// step. A summoning tower attacks once per cooldown, with or without targets.
class TowerAttacker : public EnhanceUnitComponent<ITowerAttackerCallback>, public ITowerAttacker {
public:
    /// The shortest wait that `SetCooldown` sets, in seconds.
    static constexpr float MIN_COOLDOWN = 0.02f;

    void Awake() override;
    void Start() override;
    void Update(float deltaTime, float gameSpeed) override;

    int Level() const override { return m_iLevel; }
    /// World units: the record's, raised by the range bonuses; 0 without a record.
    float Range() const override;
    /// Seconds between attacks: the record's, shortened by the cooldown bonuses; 0 without a record.
    float Cooldown() const override;
    /// How many targets one attack strikes: the record's and the bonuses'.
    int DamageCount() const override;
    /// Also works out the base damage at the level.
    void SetLevel(int level) override;
    /// Takes the tower's record and works out its base damage, and closes an attack that is open.
    void UpdateData() override;
    /// The record's damage at the merge level, with the builder level's growth as the growth caches hold it now.
    void UpdateCacheDamage() override;
    Value CacheDamage() const { return m_cacheDamage; }
    /// The damage factor of a level: 1.5 to the power of (level − 1), of which the growth cache holds the part up to
    /// the builder level.
    static Value CalculateCoef(int level);
    /// The wait until the next attack, within [`MIN_COOLDOWN`, `Cooldown`].
    void SetCooldown(float cooldown) override;

    /// While an attack that lasts (a beam) runs, the targets stay and no new attack begins.
    bool IsAttacking() const { return false; }
    /// Seconds of game time until the next attack may begin.
    float CurrentCooldown() const { return m_fCurrentCooldown; }
    /// Numbers the attacks of all towers: each attack takes the next.
    static int Batch() { return m_iBatch; }
    /// Back to 0, as at the start of the process.
    static void ResetBatch() { m_iBatch = 0; }

private:
    bool IsIdle() const;
    float Sum(ETowerAdditiveStatus status) const;
    void Attack(float cooldown);
    void EndAttack(float cooldown);

    Value m_cacheDamage;
    int m_iLevel = 0;
    bool m_bLastIsAttacking = false;  ///< An attack is open.
    float m_fCurrentCooldown = 0;     ///< Seconds of game time; below 0 while an attack is owed.
    static inline int m_iBatch = 0;
    TowerController* m_controller = nullptr;  ///< These two are the unit's, which holds this component.
    TowerBehavior* m_tower = nullptr;
    /// The tower's bonus records, read live.
    const std::vector<Ref<TowerAdditive>>* m_multiAdditiveList = nullptr;
    Ref<TowerData> m_data;
};

}  // namespace OrvixLogic
