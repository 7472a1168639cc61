#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "combat/monsters/monster_manager.h"
#include "config/enums/monster_enums.h"
#include "config/enums/science_enums.h"
#include "framework/enums/additive_status.h"
#include "platform/core/object.h"
#include "progression/science/effectors/science_effector.h"

namespace OrvixLogic {

class AutoCombineManager;
class IGameMapManager;
class ISkillManager;
class MonsterBehavior;
class ResourceManager;

/// What every science effect shares: the node's record, and its figures at a level. P(L), P2(L), D(L) and D2(L) are
/// the entries of the node's two parameter lists and two display lists for level L, which is first held to the node's
/// highest; ratios are kept in ten-thousandths.
class ScienceEffectorBase : public Object, public IScienceEffector {
public:
    explicit ScienceEffectorBase(const Ref<ScienceData>& data);

    const Ref<ScienceData>& Data() const override { return m_data; }
    /// D(L) / 10000; D(L) itself for the node types that count seconds, debris or uses (9, 15 to 18); for type 22,
    /// D(L) at index 0 and D2(L) / 10000 at any other.
    float GetValue(int index, int level) override;

protected:
    /// The level held to [0, the node's highest].
    int HeldLevel(int level) const;
    /// 0 at level 0, and, with a log line naming the node, where the list is too short for the level.
    int Param(int level) const;
    int Param2(int level) const;
    int DescParam(int level) const;
    int DescParam2(int level) const;
    /// A figure in ten-thousandths as a ratio.
    static float Ratio(int value);

private:
    int Entry(const std::vector<int>& list, int level, std::string_view column) const;

    Ref<ScienceData> m_data;
};

/// Raises one tower stat (types 0 to 2). It changes nothing itself: the science tree adds `GetValue` at the node's
/// level into its bonus record of each class that the node's first parameter names (0 for all).
class ScienceEffector_TowerAdditive : public ScienceEffectorBase {
public:
    ScienceEffector_TowerAdditive(const Ref<ScienceData>& data, ETowerAdditiveStatus status);

    void Attach([[maybe_unused]] int level) override {}
    void Detach() override {}
    /// P(L), over 10000 unless the stat is a whole-number one.
    float GetValue(int index, int level) override;

    ETowerAdditiveStatus AdditiveStatusType() const { return m_additiveStatusType; }

private:
    ETowerAdditiveStatus m_additiveStatusType;
};

/// Slows the monsters of one type (type 6; the first parameter, 0 for all) to (1 − P(L) / 10000) of their speed: those
/// alive at `Attach`, and those that spawn while it is attached. `Detach` gives each monster it slowed that is still
/// about back what it took, so that a new level or a return from a challenge scales from the monster's own speed.
class ScienceEffector_Monster : public ScienceEffectorBase {
public:
    explicit ScienceEffector_Monster(const Ref<ScienceData>& data);

    void Attach(int level) override;
    void Detach() override;
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType);

    int CurrentLevel() const { return m_iCurrentLevel; }
    EMonsterType MonsterType() const { return m_monsterType; }

private:
    /// A monster that this effect slowed, and by how much.
    struct Slowed {
        ObjectId id;
        Weak<MonsterBehavior> monster;
        float taken;  ///< Speed units.
    };

    bool Matches(MonsterBehavior& monster) const;
    void Slow(MonsterBehavior& monster);
    void Subscribe(bool subscribe);
    /// Drops the entries of monsters that are gone: `now`, or once the list has doubled since the last time, as a spawn
    /// would walk every entry otherwise. Ids are never reused, so an entry left over matches no later monster.
    void ForgetGone(bool now = false);

    int m_iCurrentLevel = 0;
    EMonsterType m_monsterType;
    float m_fFactor = 1;  ///< Of the speed, while attached.
    std::vector<Slowed> m_slowed;
    std::unordered_set<ObjectId> m_slowedIds;  ///< The ids in `m_slowed`.
    std::size_t m_keptSlowed = 0;              ///< Entries left by the last `ForgetGone` that dropped any.
    Weak<IMonsterManager> m_monsterManager;
    bool m_bSubscribed = false;
};

/// Adds to a coefficient of the economy or the maps (types 7, 8, 10, 14, 17 and 22) and takes off exactly what it
/// added: sale price, kill coins of every monster type, item and relic upgrade prices (P(L) / 10000 each), the debris
/// off a legendary merge (P(L) whole), and for type 22 the relic income (P2(L) / 10000) and P(L) − 1 extra reborns.
class ScienceEffector_Resource : public ScienceEffectorBase {
public:
    explicit ScienceEffector_Resource(const Ref<ScienceData>& data);

    void Attach(int level) override;
    void Detach() override;

    float FloatDelta() const { return m_floatDelta; }
    int IntDelta() const { return m_intDelta; }

private:
    /// Adds to the fractional coefficient of the type; false when its keeper is gone.
    bool AddFloat(float value);
    bool AddInt(int value);

    float m_floatDelta = 0;
    int m_intDelta = 0;
    EScienceEffectType m_eEffectType;
    Weak<ResourceManager> m_resourceManager;
    Weak<IGameMapManager> m_mapManager;
};

/// Shortens every pet-skill cooldown by P(L) / 10000 more (type 19).
class ScienceEffector_Skill : public ScienceEffectorBase {
public:
    explicit ScienceEffector_Skill(const Ref<ScienceData>& data);

    void Attach(int level) override;
    void Detach() override;

private:
    float m_floatDelta = 0;
    EScienceEffectType m_eEffectType;
    Weak<ISkillManager> m_skillManager;
};

/// Lengthens every automatic-merge window by P(L) seconds (type 9); type 16 only shows its figure.
class ScienceEffector_Builder : public ScienceEffectorBase {
public:
    explicit ScienceEffector_Builder(const Ref<ScienceData>& data);

    void Attach(int level) override;
    void Detach() override;

private:
    float m_deltaFloat = 0;  ///< Seconds.
    EScienceEffectType m_eEffectType;
    Weak<AutoCombineManager> m_autoCombineManager;
};

/// The reborn bonuses of the maps: the reward coefficient raised by P(L) / 10000 (type 13), or the speed-up let past
/// the highest stage (type 15).
class ScienceEffector_HelloWorld : public ScienceEffectorBase {
public:
    explicit ScienceEffector_HelloWorld(const Ref<ScienceData>& data);

    void Attach(int level) override;
    void Detach() override;

private:
    float m_delta = 0;
    int m_iCurrentLevel = 0;
    EScienceEffectType m_eEffectType;
    Weak<IGameMapManager> m_mapManager;
};

/// A node whose figure the module and the server read, and which does nothing in the battle (types 11, 12, 18, 20
/// and 21).
class ScienceEffector_Empty : public ScienceEffectorBase {
public:
    explicit ScienceEffector_Empty(const Ref<ScienceData>& data);

    void Attach([[maybe_unused]] int level) override {}
    void Detach() override {}

private:
    EScienceEffectType m_eEffectType;
};

}  // namespace OrvixLogic
