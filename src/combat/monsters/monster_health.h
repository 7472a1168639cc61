#pragma once

#include <array>
#include <climits>
#include <vector>

#include "battle/unit_component.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_enums.h"
#include "config/enums/damage_type.h"
#include "config/enums/tower_enums.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/buffs/buff_types.h"
#include "effects/targets/effect_units.h"
#include "framework/value/value.h"
#include "platform/core/signal.h"

class MonsterData;

namespace OrvixLogic {

class IMonsterRelics;
class MonsterBehavior;
class UnitBuffController;

/// What towers, effects, skills and the module ask of a monster's health.
class IMonsterHealth {
public:
    virtual ~IMonsterHealth() = default;

    virtual Value Health() const = 0;
    virtual Value MaxHealth() const = 0;
    virtual EHealthStatus HealthStatus() const = 0;
    /// Each is the monster's base defence plus that of its bonus records, in ten-thousandths.
    virtual int AllDefence() const = 0;
    virtual int SharpDefence() const = 0;
    virtual int BlastDefence() const = 0;
    virtual int MagicDefence() const = 0;
    virtual bool IsNoHeal() const = 0;
    virtual bool IsInvincible() const = 0;
    /// Never above the maximum.
    virtual void SetHealth(Value health) = 0;
    /// The health too.
    virtual void SetMaxHealth(Value maxHealth) = 0;
    virtual void SetDefence(const MonsterData& data) = 0;
    virtual void SetNoHeal(bool noHeal) = 0;
    virtual void SetInvincible(bool invincible) = 0;
    virtual void Heal(Value point) = 0;
    virtual void Lose(Value point) = 0;
    /// Zero past the end of the list.
    virtual Value GetCustomDamageCoef(int index) = 0;
    /// Sets the factor at `index`; the module knows the setter under this name. The list grows with factors of 1.
    virtual void GetCustomDamageCoef(int index, Value coef) = 0;
    // Each coefficient reads 0 past the end of its list; a set grows the list with zeros up to its entry.
    virtual float GetDamageCoef(EMonsterDamageCoefSource source) = 0;
    virtual void SetDamageCoef(EMonsterDamageCoefSource source, float coef) = 0;
    virtual float GetDamageCoef(EMonsterDamageCoefOfDamageTypeSource source, EDamageType damageType) = 0;
    virtual void SetDamageCoef(EMonsterDamageCoefOfDamageTypeSource source, EDamageType damageType, float coef) = 0;
    virtual float GetDamageCoef(EMonsterDamageCoefOfTowerTypeSource source, ETowerType towerType) = 0;
    virtual void SetDamageCoef(EMonsterDamageCoefOfTowerTypeSource source, ETowerType towerType, float coef) = 0;
    virtual float GetDamageCoef(EMonsterDamageCoefOfDebuff source, EMonsterDebuffType debuffType) = 0;
    virtual void SetDamageCoef(EMonsterDamageCoefOfDebuff source, EMonsterDebuffType debuffType, float coef) = 0;
    /// The last stage of every hit. With `hasAdditive` the damage first goes through the resistances and the
    /// coefficients. True when the hit took health, a lethal one included; false when it was refused or came to
    /// nothing.
    virtual bool ApplyDamage(DamageDetail& damageDetail, bool hasAdditive) = 0;
};

/// The health of a monster: its current and maximum health, its defences against the three damage types, the
/// damage-taken coefficients that effects, relics, pets and skills set per source, and counters that block healing
/// and hits. Hits, healing and losses raise its events; the death comes once and is final.
///
/// The factor of the resistances and coefficients is worked out once per rendered frame and monster: a later hit in
/// the same frame reuses it, whatever its damage type, penetration or attacker. Listeners of the events may destroy
/// the monster or hit it again.
class MonsterHealth : public UnitComponent, public IMonsterHealth, public IEffectMonsterHealth {
public:
    MonsterHealth();

    void Awake() override;
    void Start() override;

    Value Health() const override { return m_fHealth; }
    Value MaxHealth() const override { return m_fHealthMax; }
    EHealthStatus HealthStatus() const override { return m_eHealthStatus; }
    bool IsAlive() const override { return m_eHealthStatus == EHealthStatus::Alive; }
    int AllDefence() const override;
    int SharpDefence() const override;
    int BlastDefence() const override;
    int MagicDefence() const override;
    /// A counter that went below 0 allows healing, and hits, again.
    bool IsNoHeal() const override { return m_noHealStatusMask > 0; }
    bool IsInvincible() const override { return m_invincibleMask > 0; }
    void SetHealth(Value health) override;
    void SetMaxHealth(Value maxHealth) override;
    void SetDefence(const MonsterData& data) override;
    void SetNoHeal(bool noHeal) override;
    void SetInvincible(bool invincible) override;
    /// `OnHeal` sees the health before it is capped at the maximum.
    void Heal(Value point) override;
    /// Ignores invincibility and raises no damage events; at zero the monster dies with no attacker.
    void Lose(Value point) override;
    Value GetCustomDamageCoef(int index) override;
    void GetCustomDamageCoef(int index, Value coef) override;
    float GetDamageCoef(EMonsterDamageCoefSource source) override;
    void SetDamageCoef(EMonsterDamageCoefSource source, float coef) override;
    float GetDamageCoef(EMonsterDamageCoefOfDamageTypeSource source, EDamageType damageType) override;
    void SetDamageCoef(EMonsterDamageCoefOfDamageTypeSource source, EDamageType damageType, float coef) override;
    float GetDamageCoef(EMonsterDamageCoefOfTowerTypeSource source, ETowerType towerType) override;
    void SetDamageCoef(EMonsterDamageCoefOfTowerTypeSource source, ETowerType towerType, float coef) override;
    /// `Freeze` has no list: it reads 0, and a set is logged and ignored.
    float GetDamageCoef(EMonsterDamageCoefOfDebuff source, EMonsterDebuffType debuffType) override;
    void SetDamageCoef(EMonsterDamageCoefOfDebuff source, EMonsterDebuffType debuffType, float coef) override;
    bool ApplyDamage(DamageDetail& damageDetail, bool hasAdditive) override;

    float EffectorDamageCoef() const override;
    void SetEffectorDamageCoef(float value) override;

    /// After every coefficient, before the health changes; listeners may change the detail's damage.
    Signal<DamageDetail&> OnPreDamage;
    /// After the health changed: the damage dealt and what the hit had beyond the health that was left.
    Signal<DamageDetail&, Value, Value> OnPostDamage;
    /// Once, with the attacker; none for a loss.
    Signal<const Ref<UnitEntity>&> OnDead;
    Signal<MonsterBehavior&, Value> OnHeal;
    Signal<MonsterBehavior&, Value> OnLose;

private:
    static constexpr int DAMAGE_TYPE_COUNT = 4;  ///< `All` to `Magic`, at the type + 1.
    static constexpr int TOWER_TYPE_COUNT = 5;   ///< `All` to `Summon`.
    static constexpr int DEBUFF_LIST_COUNT = 5;  ///< `Slow` to `Vulnerable`.

    void _ApplyDamage(DamageDetail& detail);
    /// The factor of the resistances and coefficients for this hit.
    double DamageFactor(const DamageDetail& detail) const;
    float ResistanceRate(const DamageDetail& detail) const;
    ETowerType AttackerTowerType(UnitEntity* attacker) const;
    int BonusDefence(EMonsterAdditiveStatus status) const;

    EHealthStatus m_eHealthStatus = EHealthStatus::Alive;
    Value m_fHealth;
    Value m_fHealthMax;
    int m_allDefence = 0;
    int m_sharpDefence = 0;
    int m_blastDefence = 0;
    int m_magicDefence = 0;
    int m_noHealStatusMask = 0;
    int m_invincibleMask = 0;
    /// The monster's bonus records; the list belongs to its table, which lives as long as the monster.
    const std::vector<Ref<MonsterAdditive>>* m_multiAdditiveList = nullptr;
    std::vector<Value> m_customDamageCoefList;
    std::vector<float> m_damageCoefList;
    std::array<std::vector<float>, DAMAGE_TYPE_COUNT> m_damageCoefOfDamageTypeList;
    std::array<std::vector<float>, TOWER_TYPE_COUNT> m_damageCoefOfTowerTypeList;
    std::array<std::vector<float>, DEBUFF_LIST_COUNT> m_damageCoefOfDebuffTypeList;
    MonsterBehavior* m_monster = nullptr;  ///< The unit, which holds this.
    Ref<UnitBuffController> m_buffController;
    Weak<IMonsterRelics> m_relictorManager;
    int m_cacheFrame = INT_MIN;  ///< No frame has this count, frame 0 included.
    double m_cacheRate = 1;
};

}  // namespace OrvixLogic
