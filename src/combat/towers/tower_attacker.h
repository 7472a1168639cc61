#pragma once

#include <map>
#include <vector>

#include "battle/enhance_unit.h"
#include "combat/damage_detail.h"
#include "config/enums/damage_type.h"
#include "effects/targets/effect_units.h"
#include "framework/enums/additive_status.h"
#include "framework/value/value.h"
#include "framework/value/value_warpper.h"
#include "platform/math/rotation.h"
#include "platform/math/vector.h"

class BuffData;
class EffectData;
class TowerData;

namespace OrvixLogic {

class ATowerAttackMode;
class GameManager;
class IInventoryManager;
class ITowerCycleSkills;
class ITowerPetDamage;
class ITowerRelics;
class ITowerRuneStones;
class ITowerScience;
class MonsterBehavior;
class TowerAttacker;
class TowerBehavior;
class TowerController;

/// What a tower's attacker announces, each to the last registered listener first. The tower views, the relic,
/// science and rune-stone effects and the module listen, and change a tower's hits through the damage record. The
/// source of a hit is the unit that delivered it (the projectile of a tower's shot); the record's attacker is always
/// the tower. The slots between the first and the last do nothing unless a listener overrides them.
class ITowerAttackerCallback {
public:
    virtual ~ITowerAttackerCallback() = default;

    /// An attack begins, before any shot.
    virtual void OnBeginAttack(TowerAttacker& attacker) = 0;
    /// A projectile was launched; `value` holds the shot's damage, which the listener may replace.
    virtual void OnFire([[maybe_unused]] TowerAttacker& attacker, [[maybe_unused]] UnitEntity& projectile,
                        [[maybe_unused]] ValueWarpper& value) {}
    /// Before the critical roll: a change of the record's critical chance counts for it.
    virtual void OnPreDamagePhase1([[maybe_unused]] TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                   [[maybe_unused]] MonsterBehavior& target, [[maybe_unused]] DamageDetail& detail) {}
    /// After the critical roll, before the monster's health takes the hit.
    virtual void OnPreDamagePhase2([[maybe_unused]] TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                   [[maybe_unused]] MonsterBehavior& target, [[maybe_unused]] DamageDetail& detail) {}
    /// Before the hit's effects attach, for hits that attach effects; the listener may change the list.
    virtual void OnPreAttachEffect([[maybe_unused]] TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                                   [[maybe_unused]] MonsterBehavior& target, [[maybe_unused]] DamageDetail& detail,
                                   [[maybe_unused]] std::vector<Ref<EffectData>>& effectDataList) {}
    /// After the health took the hit (a lethal one too) and the statuses and effects attached.
    virtual void OnPostDamage([[maybe_unused]] TowerAttacker& attacker, [[maybe_unused]] UnitEntity& source,
                              [[maybe_unused]] MonsterBehavior& target, [[maybe_unused]] DamageDetail& detail) {}
    /// An attack was closed, and the wait for the next one began.
    virtual void OnEndAttack(TowerAttacker& attacker) = 0;
};

class ITowerAttacker {
public:
    virtual ~ITowerAttacker() = default;

    virtual int Level() const = 0;
    virtual Value SelfDamage() = 0;
    virtual int SharpPenetration() const = 0;
    virtual int BlastPenetration() const = 0;
    virtual int MagicPenetration() const = 0;
    virtual float Range() const = 0;
    virtual float Cooldown() const = 0;
    virtual float CritChance() const = 0;
    virtual float CritDamage() const = 0;
    virtual int DamageCount() const = 0;
    virtual void SetLevel(int level) = 0;
    virtual void UpdateData() = 0;
    virtual void UpdateCacheDamage() = 0;
    virtual void OnFireProjectile(UnitEntity& projectile, Vector3 finalPoint, ValueWarpper& valueWarpper) = 0;
    virtual void SetCooldown(float cooldown) = 0;
    virtual Value GetDamage(float damage) = 0;
    virtual void DamageMonster(const Ref<UnitEntity>& projectile, MonsterBehavior& monster) = 0;
    virtual void DamageMonster(const Ref<UnitEntity>& projectile, MonsterBehavior& monster, Value damage) = 0;
    virtual void DamageMonster(const Ref<UnitEntity>& source, UnitEntity& monster, Value damage, EDamageType damageType,
                               EDamageBy damageBy, bool attachEffect) = 0;
};

/// A tower's attack component: its merge level, its attack statistics from its record and bonus records, the damage
/// of its shots, the attack cycle and the hit pipeline. Ticked after the controller, it waits out the cooldown in
/// game time, and then opens an attack on the controller's targets and closes it; the overshoot of the wait carries
/// into the next one, so the rate of fire does not depend on the step. A summoning tower attacks once per cooldown,
/// with or without targets.
///
/// Every statistic is worked out afresh at each read from the tower's bonus records, but the base damage at the
/// level, which changes only through `UpdateCacheDamage`. A hit runs through the damage phases and the critical roll
/// to the monster's health, and then attaches the statuses and the record's effects. A sold tower's attacker still
/// serves the shots in flight, for as long as they hold the tower.
class TowerAttacker : public EnhanceUnitComponent<ITowerAttackerCallback>,
                      public ITowerAttacker,
                      public IEffectTowerAttacker {
public:
    /// The buff and duration that a status chance attaches.
    class StatusBuffInfo {
    public:
        /// Logs a buff id that names no buff, and then attaches nothing.
        StatusBuffInfo(int buffId, float duration);

        Ref<BuffData> m_attachBuff;
        float m_duration = 0;  ///< Seconds.
    };

    /// The shortest wait that `SetCooldown` sets, in seconds.
    static constexpr float MIN_COOLDOWN = 0.02f;
    /// A repeated attack waits this part of the cooldown.
    static constexpr float REPEAT_COOLDOWN_FACTOR = 0.2f;
    /// A beam tower takes this many seconds per degree of its turn toward its target.
    static constexpr float TURN_SECONDS_PER_DEGREE = 0.5f / 45;

    TowerAttacker();

    void Awake() override;
    void Start() override;
    void Update(float deltaTime, float gameSpeed) override;

    int Level() const override { return m_iLevel; }
    /// The damage of one shot now: the base damage at the level with every bonus record and manager factor.
    Value SelfDamage() override;
    /// Ten-thousandths, the bonus records' sums.
    int SharpPenetration() const override;
    int BlastPenetration() const override;
    int MagicPenetration() const override;
    /// World units: the record's, raised by the range bonuses; 0 without a record.
    float Range() const override;
    /// Seconds between attacks: the record's, shortened by the cooldown bonuses; 0 without a record.
    float Cooldown() const override;
    /// The record's and the bonuses' chance.
    float CritChance() const override;
    /// The factor of a critical hit: (1 + the record's) × the product over the tower's and the relics' records.
    float CritDamage() const override;
    /// How many targets one attack strikes: the record's and the bonuses'.
    int DamageCount() const override;
    // Sums over the tower's bonus records.
    virtual float SharpDamagePercent() const;
    virtual float BlastDamagePercent() const;
    virtual float MagicDamagePercent() const;
    virtual float BrokenInvisibleChance() const;
    virtual float NoHealChance() const;
    virtual float SlowChance() const;
    virtual float StunChance() const;
    virtual float FreezeChance() const;
    virtual float RepeatChance() const;

    /// Also works out the base damage at the level.
    void SetLevel(int level) override;
    /// Takes the tower's record, writes its four bonus records from the managers, works out its base damage, and
    /// closes an attack that is open.
    void UpdateData() override;
    /// The record's damage at the merge level, with the builder level's growth as the growth caches hold it now.
    void UpdateCacheDamage() override;
    Value CacheDamage() const { return m_cacheDamage; }

    /// Every attack mode calls this right after launching a projectile: a summoning tower turns toward the final
    /// point over one cooldown, and the `OnFire` listeners may change the shot's damage in the box.
    void OnFireProjectile(UnitEntity& projectile, Vector3 finalPoint, ValueWarpper& valueWarpper) override;
    /// The wait until the next attack, within [`MIN_COOLDOWN`, `Cooldown`].
    void SetCooldown(float cooldown) override;
    /// The damage formula at this tower's level with `damage` in place of the record's base damage.
    Value GetDamage(float damage) override;

    /// The hit of a projectile with the damage of a shot now: a tower's own shot, with its effects.
    void DamageMonster(const Ref<UnitEntity>& projectile, MonsterBehavior& monster) override;
    /// The same with the damage fixed when the projectile was fired.
    void DamageMonster(const Ref<UnitEntity>& projectile, MonsterBehavior& monster, Value damage) override;
    /// The hit pipeline. Nothing for a monster that is not valid, not a monster or dead. `source` delivered the hit
    /// (null: the tower itself). The monster may die, and leave its manager's list, inside the call.
    void DamageMonster(const Ref<UnitEntity>& source, UnitEntity& monster, Value damage, EDamageType damageType,
                       EDamageBy damageBy, bool attachEffect) override;

    /// 1.5 to the power of (level − 1), of which the growth cache holds the part up to the builder level.
    static Value CalculateCoef(int level);
    /// 1.2 to the power of (level − 1), and 1 up to level 1, in double precision.
    static double CalculateCoef_Pet(int level);
    /// The damage of one shot from a base damage and the nine multipliers. A relic or item-class percent of 1000 or
    /// more (a `Value` exponent above 0) multiplies as a bare factor, a smaller one as 1 + the percent.
    static Value CalculateDamage(Value damage, float additiveDamagePercent, Value itemTowerClassPercentAdditive,
                                 float itemSetRewardPercentAdditive, float itemQualityDamagePercentAdditive,
                                 Value relictorPercentAdditive, float relictorStarPercentAdditive,
                                 double relictorEnchantDamagePercent, float petPercentAdditive,
                                 double runeStoneAdditive);
    /// The same from a float base damage at a merge level and a pet level.
    static Value CalculateDamage(int level, int petLevel, float damage, float additiveDamagePercent,
                                 Value itemTowerClassPercentAdditive, float itemSetRewardPercentAdditive,
                                 float itemQualityDamagePercentAdditive, Value relictorPercentAdditive,
                                 float relictorStarPercentAdditive, double relictorEnchantDamagePercent,
                                 float petPercentAdditive, double runeStoneAdditive);

    /// While an attack that lasts (a beam) runs, the targets stay and no new attack begins.
    bool IsAttacking() const;
    /// The mode of the tower's current record, made anew by every `UpdateData`; null without a record.
    const Ref<ATowerAttackMode>& AttackMode() const { return m_attackMode; }
    /// Seconds of game time until the next attack may begin.
    float CurrentCooldown() const { return m_fCurrentCooldown; }
    /// Where the tower's shots start: its position plus its rotation applied to the shoot-point offset.
    Vector3 WeaponPoint() const;
    /// Numbers the attacks of all towers: each attack takes the next.
    static int Batch() { return m_iBatch; }
    /// Back to 0, as at the start of the process.
    static void ResetBatch() { m_iBatch = 0; }

    /// The buff and duration of each status chance, filled by the tower manager when it starts.
    static inline std::map<EValidRandomStatus, StatusBuffInfo> s_statusBuffInfoMap;
    /// Fills `s_statusBuffInfoMap` from the configured buffs.
    static void InitStatusBuffInfoMap();

protected:
    // For the pet's attacker, which has its own base damage and critical rules.

    /// Of the relics' damage-amplify records.
    float RelicSum(ETowerAdditiveStatus status) const;
    /// The damage of a shot from a base damage at the level, with the nine multipliers as the managers give them.
    Value GetDamageOf(Value baseDamage);
    void SetCacheDamage(Value damage) { m_cacheDamage = damage; }

private:
    /// A row's attack mode or bullet motion that no mode or flight serves is logged; the tower then does not attack,
    /// or its shots never land.
    void LogUnknownModes(const TowerData& data) const;
    /// The current batch number, and the counter moves on.
    static int TakeBatch();
    bool IsIdle() const;
    /// The combination of the tower's bonus records for the status.
    float Sum(ETowerAdditiveStatus status) const;
    int SumInt(ETowerAdditiveStatus status) const;
    float TypedDamagePercent(EDamageType damageType) const;
    void Attack(float cooldown);
    /// A summoning tower's attack: one shot at the first target, or at a free point of the path without one.
    void Summon(float cooldown);
    void EndAttack(float cooldown);
    /// The records of the inventory, the relics, the science tree and the cycle skills for the record.
    void WriteBonusRecords(const TowerData& data);
    /// The status buffs of a tower's own hit, each by its own draw.
    void AttachStatuses(MonsterBehavior& monster, const Ref<UnitEntity>& tower);
    void AttachEffects(UnitEntity& source, MonsterBehavior& monster, DamageDetail& detail);
    /// The tower's rotation toward the point, its height left out; its own rotation for its own place.
    Rotation FacingOf(Vector3 point) const;

    Ref<ATowerAttackMode> m_attackMode;
    Vector3 m_weaponPivotOffset;
    Value m_cacheDamage;
    std::vector<Ref<EffectData>> m_validEffectDataList;  ///< Reused by every hit.
    int m_iLevel = 0;
    bool m_bLastIsAttacking = false;  ///< An attack is open.
    float m_fCurrentCooldown = 0;     ///< Seconds of game time; below 0 while an attack is owed.
    bool m_bIsWaitRotate = false;     ///< A beam tower waits for its turn to end before it attacks.
    static inline int m_iBatch = 0;
    /// The tower's bonus records by source, which live as long as the table; read live.
    Ref<TowerAdditiveTable> m_multiAdditive;
    /// The relics' damage-amplify records, read live; null without a relic manager.
    const std::vector<Ref<TowerAdditive>>* m_relictorMultiAdditiveList = nullptr;
    // The neighbours, found among the login's managers, which outlive every unit of the login.
    GameManager* m_gameManager = nullptr;
    IInventoryManager* m_inventoryManager = nullptr;
    ITowerRelics* m_relictorManager = nullptr;
    ITowerScience* m_scienceTreeManager = nullptr;
    ITowerCycleSkills* m_cycleSkillManager = nullptr;
    ITowerPetDamage* m_petManager = nullptr;
    ITowerRuneStones* m_runeStoneManager = nullptr;
    TowerController* m_controller = nullptr;  ///< These two are the unit's, which holds this component.
    TowerBehavior* m_tower = nullptr;
    Ref<TowerData> m_data;
};

}  // namespace OrvixLogic
