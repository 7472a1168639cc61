/*
 * Declares the doubles for monsters, towers and summons, the manager that serves the effects'
 * queries, and EffectWorld, which ties them together. Effects reach the doubles through the
 * interfaces these implement, and the doubles keep plain public counters, records and hit lists
 * for a test to set or read. TestBattleManager answers with neutral values unless a test changes
 * its fields. A test creates one EffectWorld, makes units through it so that they carry the needed
 * components, and applies effects through their effectors.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/game_manager.h"
#include "battle/map_events.h"
#include "combat/damage_detail.h"
#include "config/records/tower_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/buffs/tower_buff_controller.h"
#include "effects/effectors/unit_effector.h"
#include "effects/targets/effect_services.h"
#include "effects/targets/effect_units.h"
#include "support/battle_fixture.h"

namespace OrvixLogic::testing_effects {

// Small stand-ins for the combat units, with just what the effects change, so that a test can read it back.

class TestMonster : public UnitEntity, public IEffectMonster {
public:
    MonsterAdditiveTable& MultiAdditive() override { return *table; }
    EMonsterType MonsterType() const override { return type; }
    // Zero counts as visible, so a monster nobody has revealed or concealed can be seen.
    bool IsVisible() const override { return visibility >= 0; }
    // Weights are summed, so several effects can overlap and each is undone by the opposite call
    // with the same weight.
    void SetVisible(bool visible, int weight) override { visibility += visible ? weight : -weight; }

    // The record of the Buff source alone; bonuses stored under another source do not show here.
    MonsterAdditive& BuffRecord() { return *table->Get(EMonsterAdditiveSourceType::Buff); }

    const Ref<MonsterAdditiveTable> table = Make<MonsterAdditiveTable>();
    EMonsterType type = EMonsterType::Normal;
    int visibility = 0;
};

class TestHealth : public UnitComponent, public IEffectMonsterHealth {
public:
    Value MaxHealth() const override { return maxHealth; }
    bool IsAlive() const override { return alive; }
    void Heal(Value value) override;
    void Lose(Value value) override;
    // Counts refusals instead of storing a flag, so ending one of two overlapping effects still
    // leaves healing refused.
    void SetNoHeal(bool noHeal) override { noHealCount += noHeal ? 1 : -1; }
    float EffectorDamageCoef() const override { return effectorCoef; }
    // The coefficient is stored for tests to read; ApplyDamage() does not multiply it in, so
    // recorded damage is what the effect passed.
    void SetEffectorDamageCoef(float value) override { effectorCoef = value; }
    bool ApplyDamage(DamageDetail& detail, bool hasAdditive) override;

    bool CanHeal() const { return noHealCount <= 0; }

    Value maxHealth = Value(1000);
    // Starts at the maximum. A test that needs room for healing lowers this first.
    Value health = Value(1000);
    bool alive = true;
    int noHealCount = 0;
    float effectorCoef = 0;
    // Filled by position in ApplyDamage(), so a change in the field order has to be made there as
    // well. The order differs from TestAttacker::Hit, where the type comes before the origin.
    struct Hit {
        Ref<UnitEntity> attacker;
        double damage;
        EDamageBy by;
        EDamageType type;
        int sharp, blast, magic;
        bool hasAdditive;
    };
    std::vector<Hit> hits;
};

class TestMonsterController : public UnitComponent, public IEffectMonsterController {
public:
    // The count is the number of stuns to add or to give back in one call: two stuns of 1 are
    // undone by one call with false and 2.
    void SetStun(bool stun, int count) override { stunCount += stun ? count : -count; }
    void AddAdditiveSpeed(float value) override;
    void ReduceAdditiveSpeed(float value) override;

    int stunCount = 0;
};

// Has no health component or visibility of its own, which lets tests check that effects meant for
// monsters leave a tower alone.
class TestTower : public UnitEntity, public IEffectTower {
public:
    TowerAdditiveTable& MultiAdditive() override { return *table; }
    TowerAdditive& BuffRecord() { return *table->Get(ETowerAdditiveSourceType::Buff); }

    const Ref<TowerAdditiveTable> table = Make<TowerAdditiveTable>();
};

class TestTowerController : public UnitComponent, public IEffectTowerController {
public:
    // Stays true until as many steps were given back as were taken.
    bool IgnoreInvisible() const override { return ignoreCount > 0; }
    void SetIgnoreInvisible(bool enable, int count) override { ignoreCount += enable ? count : -count; }

    int ignoreCount = 0;
};

/// Deals `GetDamage` as base damage × `factor`, and passes each hit straight to the monster's health.
class TestAttacker : public UnitComponent, public IEffectTowerAttacker {
public:
    Value GetDamage(float damage) override {
        // Counted per call, so a range hit that computes once for three monsters adds 1, while one
        // that computes for each adds 3.
        ++damageComputations;
        // With the default factor a base of 10 gives 20.
        return Value(static_cast<double>(damage) * factor);
    }
    void DamageMonster(const Ref<UnitEntity>& source, UnitEntity& monster, Value damage, EDamageType damageType,
                       EDamageBy damageBy, bool attachEffect) override;

    double factor = 2;
    int damageComputations = 0;
    struct Hit {
        UnitEntity* source;  ///< Not held: the tower would hold itself.
        UnitEntity* monster;
        double damage;
        EDamageType type;
        EDamageBy by;
        bool attachEffect;
    };
    std::vector<Hit> hits;
    // Empty by default. When set, it runs after the hit has been recorded and applied, and it may
    // apply further effects.
    std::function<void(UnitEntity& monster)> onHit;
};

class TestSummon : public UnitEntity, public IEffectSummon {
public:
    // Lets an effect applied by a summon find the tower whose damage it uses.
    Ref<UnitEntity> Owner() const override { return owner; }
    Ref<UnitEntity> owner;
};

/// The managers that the effects ask: range queries over the units it lists, summons, relic factors and the sources
/// of the battle towers' damage.
class TestBattleManager : public QuietManager,
                          public IMapEvents,
                          public IMonsterRangeQuery,
                          public ITowerRangeQuery,
                          public ISummonSpawner,
                          public IBuffDurationCoefs,
                          public ITowerDamageSources {
public:
    // Returns a reference to a member, so listeners stay connected for as long as the manager
    // lives.
    Signal<EMapChangedType, int>& PreLoadMapEvent() override { return preLoad; }
    Signal<EMapChangedType, Any>& MapChangingEvent() override { return changing; }

    int OverlapSphere_Monster(Vector3 point, float radius, RangeQueryBuffer& results) override;
    int OverlapSphere_Tower(Vector3 point, float radius, RangeQueryBuffer& results) override;

    Ref<UnitEntity> SpawnSummon(int summonId, const Ref<UnitEntity>& owner, Vector3 position,
                                Rotation rotation) override;

    float NoHealBuffDurationIncomeCoef() const override { return noHealCoef; }
    float VisibleBuffDurationIncomeCoef() const override { return visibleCoef; }

    Ref<TowerData> BattleTower(int towerClass) override;
    // The tower passed in is ignored: these four getters return the same object for each tower,
    // and a test changes the bonuses by writing to its fields.
    Ref<TowerAdditive> GetItemTowerAdditive(TowerData& /*towerData*/) override { return item; }
    Ref<TowerAdditive> GetRelicTowerAdditive(TowerData& /*towerData*/) override { return relic; }
    Ref<TowerAdditive> GetScienceTowerAdditive(TowerData& /*towerData*/) override { return science; }
    Ref<TowerAdditive> GetCycleSkillTowerAdditive(TowerData& /*towerData*/) override { return cycle; }
    std::vector<Ref<TowerAdditive>> RelicAmplifyList() override { return amplify; }
    Value GetTowerItemDamage(int /*towerClass*/) override { return Value::ZERO; }
    float GetTowerItemSetReward(TowerData& /*towerData*/) override { return 0; }
    // Neutral here is 1, as for the enchantment and rune-stone factors, while the percentages
    // around it are neutral at 0.
    float GetItemQualityDamage() override { return 1; }
    Value GetRelictorDamagePercentAdditive() override { return Value::ZERO; }
    float GetStarDamageAmplify() override { return 0; }
    double GetEnchantDamageByTowerData(TowerData& /*towerData*/) override { return 1; }
    int BattlePetLevel() override { return 0; }
    float GetPetDamagePercent(int /*towerClass*/) override { return 0; }
    double GetTowerRuneStoneDamageAdd(int /*towerId*/) override { return 1; }
    int BuilderLevel() override { return 1; }
    Value PetLevelDamageCache() override { return petLevelCache; }
    /// The base damage × the damage-percent factor, and nothing else: the factors above are all neutral.
    Value CalculateDamage(int level, int petLevel, float damage, float additiveDamagePercent, Value itemTowerClass,
                          float itemSetReward, float itemQuality, Value relictorPercent, float relictorStar,
                          double relictorEnchant, float petPercent, double runeStone) override;

    // Owned here and handed out by reference through the two event getters.
    Signal<EMapChangedType, int> preLoad;
    Signal<EMapChangedType, Any> changing;
    // Holds references, so a monster made inside a single expression lives on after it.
    std::vector<Ref<UnitEntity>> monsters;
    std::vector<Ref<UnitEntity>> towers;
    struct Spawn {
        int summonId;
        Ref<UnitEntity> owner;
        Vector3 position;
    };
    std::vector<Spawn> spawns;
    float noHealCoef = 0;
    float visibleCoef = 0;
    // Four empty slots, one per class starting at class 1. A test fills those it needs; a null
    // slot means that the class has no tower.
    std::vector<Ref<TowerData>> battleTowers = std::vector<Ref<TowerData>>(4);
    Ref<TowerAdditive> item = Make<TowerAdditive>();
    Ref<TowerAdditive> relic = Make<TowerAdditive>();
    Ref<TowerAdditive> science = Make<TowerAdditive>();
    Ref<TowerAdditive> cycle = Make<TowerAdditive>();
    std::vector<Ref<TowerAdditive>> amplify;
    // A plain multiplier on battle-tower damage: 1 leaves it as it is, and 2 turns 150 per second
    // into 300.
    Value petLevelCache = Value(1);
    // Counts CalculateDamage() calls, separately from the counter in TestAttacker, so a test can
    // tell which route computed the damage.
    int damageComputations = 0;
};

/// A logged-in battle with the test manager, and makers of units that carry the effect components.
class EffectWorld {
public:
    EffectWorld();

    Ref<TestMonster> Monster(Vector3 position = {}, EMonsterType type = EMonsterType::Normal);
    Ref<TestTower> Tower(Vector3 position = {});
    Ref<TestSummon> Summon(const Ref<UnitEntity>& owner, Vector3 position = {});

    /// One fixed step of the buff controller of every monster and tower that the manager lists.
    void Step(float deltaTime = 1.0f / 30, float gameSpeed = 1);
    /// The battle's millisecond timers, as the game manager advances them.
    static void AdvanceTimers(float seconds);

    // These accessors dereference the component without a check, so the unit must carry it:
    // Monster() adds TestHealth, Tower() adds TestAttacker, and both add an effector and a buff
    // controller.
    static TestHealth& Health(UnitEntity& unit) { return *unit.GetComponent<TestHealth>(); }
    // Looks the effector up by its base class, so the same call serves monsters, towers and
    // summons.
    static UnitEffector& Effector(UnitEntity& unit) { return *unit.GetComponent<UnitEffector>(); }
    static UnitBuffController& Buffs(UnitEntity& unit) { return *unit.GetComponent<UnitBuffController>(); }
    static TestAttacker& Attacker(UnitEntity& unit) { return *unit.GetComponent<TestAttacker>(); }

    // Declared before the battle, so it exists when the constructor passes it to the login hook
    // and is released after the battle has been torn down.
    const Ref<TestBattleManager> manager = Make<TestBattleManager>();
    BattleFixture battle;
};

}  // namespace OrvixLogic::testing_effects
