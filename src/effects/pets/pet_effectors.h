#pragma once

#include <cstdint>

#include "combat/monsters/monster_enums.h"
#include "combat/monsters/monster_manager.h"
#include "config/enums/damage_type.h"
#include "config/enums/monster_enums.h"
#include "config/enums/tower_enums.h"
#include "effects/pets/pet_effector.h"
#include "effects/pets/pet_links.h"

namespace OrvixLogic {

class IGameMapManager;
class IInventoryManager;
class IPetManager;
class MonsterBehavior;

/// What every pet bonus shares: its record and its per-level values.
class PetEffectorBase : public IPetEffector {
public:
    explicit PetEffectorBase(const Ref<PetData>& data);

    const Ref<PetData>& Data() const override { return m_data; }
    int MaxLevel() const override;
    float GetValue(int level) const override;

private:
    Ref<PetData> m_data;
};

/// A pet bonus to the damage that monsters take: of one damage type (`DamageType`), or of every hit while the map has
/// one environment (`EnvType`). Monsters that spawn while it is attached take the whole amount at once.
class PetEffector_Vulnerable : public PetEffectorBase {
public:
    PetEffector_Vulnerable(const Ref<PetData>& data, GameManager* manager);

    void Attach(int level) override;
    void Detach() override;
    /// Gives a new monster the whole amount attached.
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType);

    /// What the attachment has added; 0 while detached.
    float Additive() const { return m_fAdditive; }

private:
    bool IsEnvType() const;
    /// Whether the map now counts for an environment bonus; always for a damage-type bonus.
    bool MapMatches() const;
    void AddTo(MonsterBehavior& monster, float value) const;
    void Subscribe(bool subscribe);

    float m_fAdditive = 0;
    MonsterManager* m_monsterManager = nullptr;
    IGameMapManager* m_gameMapManager = nullptr;
    bool m_bSubscribed = false;
};

/// A pet bonus to the damage of one tower class (0: every class). It writes nothing: the pet manager sums the bonuses
/// of all pets at their levels into its per-class pet damage.
class PetEffector_Tower : public PetEffectorBase {
public:
    explicit PetEffector_Tower(const Ref<PetData>& data);

    void Attach([[maybe_unused]] int level) override {}
    void Detach() override {}

    ETowerType TowerType() const { return m_eTowerType; }

private:
    ETowerType m_eTowerType;
};

/// A pet bonus to the damage that monsters of one type (0: every type) and one motion mode take.
class PetEffector_Monster : public PetEffectorBase {
public:
    PetEffector_Monster(const Ref<PetData>& data, GameManager* manager);

    void Attach(int level) override;
    void Detach() override;
    /// Gives a new monster the whole amount attached.
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType);

    EMonsterType MonsterType() const { return m_eMonsterType; }
    EMonsterMotionMode MonsterMotionMode() const { return m_eMonsterMotionMode; }
    float Additive() const { return m_fAdditive; }

private:
    bool Matches(MonsterBehavior& monster) const;
    void AddTo(MonsterBehavior& monster, float value) const;
    void Subscribe(bool subscribe);

    EMonsterType m_eMonsterType;
    EMonsterMotionMode m_eMonsterMotionMode;
    float m_fAdditive = 0;
    MonsterManager* m_monsterManager = nullptr;
    bool m_bSubscribed = false;
};

/// A pet bonus added to an amplifier that another system keeps: a relic's (`RelictorDamageAmplify`), a tower class's
/// item damage (`ItemDamageAmplify`) or a pet race's damage (`RaceDamage`). Each reads the amplifier's current value
/// and writes back the sum, so pets that share one add up.
class PetEffector_DamageAmplify : public PetEffectorBase {
public:
    PetEffector_DamageAmplify(const Ref<PetData>& data, GameManager* manager);

    void Attach(int level) override;
    void Detach() override;

    float Additive() const { return m_fAdditive; }

private:
    /// Adds to the amplifier of the pet's kind; nothing, with a log line, where the login lacks its keeper.
    void Add(float value);

    float m_fAdditive = 0;
    IPetRelics* m_relictorManager = nullptr;
    IInventoryManager* m_inventoryManager = nullptr;
    IPetManager* m_petManager = nullptr;
    bool m_bLoggedLacking = false;  ///< A login without the keeper is logged once.
};

}  // namespace OrvixLogic
