#pragma once

#include <unordered_map>
#include <vector>

#include "combat/damage_detail.h"
#include "combat/monsters/monster_manager.h"
#include "combat/monsters/monster_manager_callbacks.h"
#include "platform/math/vector.h"
#include "runestones/rune_stone_suit.h"

class BuffData;

namespace OrvixLogic {

class MonsterBehavior;
class MonsterBoundSuit;
class TowerBehavior;
class UBuffDataStore;

/// A monster-bound suit's part on one live monster: it hears that monster's hits. A suit's own `SubEffector` derives
/// from this, names the health events it wants in the constructor's `hooks`, overrides `OnPreDamage` and
/// `OnPostDamage`, and keeps whatever the suit counts per monster. `ownBuff` is the suit's mark on the monster, which
/// `Destroy` takes off again.
///
/// A handler may kill the monster, and the death destroys this object while it runs; it is kept alive for the call,
/// but must not rely on the monster afterwards. A hit raised inside one of its own handlers (an extra hit, or one
/// that the extra hit set off elsewhere) passes it by, so that two effects that answer each other's hits never
/// loop.
class MonsterSubEffector : public Object {
public:
    enum EHooks : unsigned { PreDamage = 1, PostDamage = 2 };

    /// Adds the handlers to the monster's health events, and a before-destroy callback that lets the suit forget this
    /// when the monster is destroyed without dying (a map load).
    MonsterSubEffector(MonsterBoundSuit& main, MonsterBehavior& self, unsigned hooks, Ref<BuffData> ownBuff = nullptr);

    /// Removes the handlers and the mark. A second call does nothing.
    virtual void Destroy();

    MonsterBehavior& Self() const { return *m_self; }
    bool IsDestroyed() const { return m_bDestroyed; }

protected:
    /// Before the hit reduces the health; may change `detail.m_damage`.
    virtual void OnPreDamage([[maybe_unused]] DamageDetail& detail) {}
    virtual void OnPostDamage([[maybe_unused]] DamageDetail& detail, [[maybe_unused]] Value realDamage,
                              [[maybe_unused]] Value overflowDamage) {}

    /// The suit, typed as the member's class.
    template <class Suit>
    Suit& MainAs() const {
        return static_cast<Suit&>(*m_main);
    }

    const Ref<MonsterBehavior> m_self;
    MonsterBoundSuit* const m_main;  ///< Outlives every hooked sub-effector: it destroys them before it goes.

private:
    void PreDamageEntry(DamageDetail& detail);
    void PostDamageEntry(DamageDetail& detail, Value realDamage, Value overflowDamage);
    void OnMonsterDestroyed(UnitEntity& entity);

    const unsigned m_hooks;
    const Ref<BuffData> m_ownBuff;
    bool m_bInHandler = false;
    bool m_bDestroyed = false;
};

/// Base of a suit that changes hits on monsters. While it has owners it is hooked into every live monster with one
/// `MonsterSubEffector` each: `Regist` attaches the live ones, a spawn attaches the new one, and a death, the monsters'
/// arrival at the gate, their clearing and `Deregist` destroy them.
///
/// A suit derives from this, passes its row and delegates on, reads its parameters in its constructor and defines
/// `MakeSubEffector`; its sub-effector's handlers test each hit with `FindOwnerHit` and use `DealExtraHit` and the buff
/// helpers. The departures of single suits are the virtual hooks: `Accepts` (bosses only), `AttachesLiveMonsters`
/// (only monsters spawned later), `ClearsOnDeregist` (keeps its sub-effectors), `OnRegist` and `OnDeregist` (more to
/// hook and unhook), and `OnSpawnMonster` and `OnMonsterDead`, which call this base's. `suits/trinity_force.cpp` is
/// the example:
///
///     RuneStoneEffector_TrinityForce(const SuitRow& row)
///         : MonsterBoundSuit(row, NoDelegates), m_buffData(FetchBuff(12501)), m_eachRates(ParamColumn(0)) {}
///     void SubEffector::OnPreDamage(DamageDetail& detail) {
///         const OwnerHit owner = MainAs<RuneStoneEffector_TrinityForce>().FindOwnerHit(detail);
///         if (owner) detail.m_damage = detail.m_damage * AtLevel(rates, owner.level);
///     }
class MonsterBoundSuit : public RuneStoneSuit, public IMonsterManagerCallback {
public:
    /// Which hits `FindOwnerHit` takes, beyond the test that a tower dealt them.
    enum class EHitOrigins {
        NotRuneStone,         ///< Every origin but the rune-stone hits (100 to 199): the common filter.
        Any,                  ///< Rune-stone hits too.
        TowerProjectileOnly,  ///< A tower's own shot.
        BuffDamageOnly,       ///< The damage of a buff's damage effect, the damage-over-time ticks.
    };

    /// An owner's hit: its tower, its position among the owners and its level index. False when the hit is none.
    struct OwnerHit {
        TowerBehavior* tower = nullptr;
        int index = -1;
        int level = -1;

        explicit operator bool() const { return tower != nullptr; }
    };

    void OnBeginSpawnMonster(const Ref<SpawnSequence>& sequence) override;
    void OnMonsterArrive() override;
    void OnClearMonster() override;

    /// The monster's sub-effector, or null.
    MonsterSubEffector* SubEffectorOf(const MonsterBehavior& monster) const;
    /// In the order they were made.
    const std::vector<Ref<MonsterSubEffector>>& SubEffectors() const { return m_list; }
    bool IsRegistered() const { return m_bRegistered; }

    /// The tower that dealt the hit, pets included; null for any other attacker or none.
    static TowerBehavior* AttackingTower(const DamageDetail& detail);
    /// A hit by `attacker` on `victim` straight into its health, without defences or coefficients; its damage events
    /// run again for it. Nothing for a dead or destroyed monster. True when it took health.
    static bool DealExtraHit(MonsterBehavior& victim, const Ref<UnitEntity>& attacker, Value damage,
                             EDamageType damageType, EDamageBy origin);
    /// The same hit on every live monster within `radius` + 1 of `center`, at most 20, in the monster list's order.
    static void DealExtraHitsAround(Vector3 center, float radius, const Ref<UnitEntity>& attacker, Value damage,
                                    EDamageType damageType, EDamageBy origin);
    /// Seconds.
    static void AttachBuff(MonsterBehavior& monster, const Ref<BuffData>& buff, const Ref<UnitEntity>& source,
                           float duration);
    static bool HasBuff(const MonsterBehavior& monster, const Ref<BuffData>& buff);
    /// The monster's instance of the buff's group, or null.
    static Ref<UBuffDataStore> GetBuff(const MonsterBehavior& monster, const Ref<BuffData>& buff);

protected:
    MonsterBoundSuit(const SuitRow& row, unsigned delegates);

    /// A hook of the monster manager's, its two static events, then `Attach` for each live monster.
    void Regist() override;
    /// Lets go of all three and `Clear`s.
    void Deregist() override;
    /// Makes the monster's sub-effector unless it has one or the suit does not accept it.
    void Attach(MonsterBehavior& monster);
    /// Destroys every sub-effector, in the order they were made.
    void Clear();
    /// Destroys and forgets one monster's sub-effector, if it has one.
    void Detach(const MonsterBehavior& monster);

    virtual void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType);
    virtual void OnMonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder, Value dropCoin);

    /// The member's own sub-effector for the monster.
    virtual Ref<MonsterSubEffector> MakeSubEffector(MonsterBehavior& monster) = 0;
    /// Whether the monster gets a sub-effector at all.
    virtual bool Accepts([[maybe_unused]] const MonsterBehavior& monster) const { return true; }
    /// Whether `Regist` attaches the monsters that are alive already.
    virtual bool AttachesLiveMonsters() const { return true; }
    /// Whether `Deregist` destroys the sub-effectors.
    virtual bool ClearsOnDeregist() const { return true; }
    /// At the end of `Regist`, and at the start of `Deregist`.
    virtual void OnRegist() {}
    virtual void OnDeregist() {}

    /// The hit, when an owner tower dealt it with an origin that `origins` takes.
    OwnerHit FindOwnerHit(const DamageDetail& detail, EHitOrigins origins = EHitOrigins::NotRuneStone) const;
    /// The unit, when it is an owner tower: the source of a buff, say.
    OwnerHit FindOwner(const Ref<UnitEntity>& unit) const;

    /// Weak: the manager's registry holds the suit while it is registered, and the suit outlives the login's battle
    /// only in the rune-stone manager's cache.
    Weak<MonsterManager> m_monsterManager;

private:
    friend class MonsterSubEffector;

    std::unordered_map<ObjectId, Ref<MonsterSubEffector>> m_map;  ///< By the monster's instance id.
    std::vector<Ref<MonsterSubEffector>> m_list;
    bool m_bRegistered = false;
};

}  // namespace OrvixLogic
