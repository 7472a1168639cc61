#pragma once

#include <unordered_set>

#include "combat/monsters/monster_enums.h"
#include "combat/monsters/monster_manager.h"
#include "combat/monsters/monster_manager_callbacks.h"
#include "platform/core/delegate.h"

namespace OrvixLogic {

class MonsterBehavior;
class UnitEntity;

/// A monster affix that is an object of its own. Its owner starts it with `Attach` and ends it with `Detach`.
class IMonsterEffector {
public:
    virtual ~IMonsterEffector() = default;

    virtual Delegate<void()> Attach() const = 0;
    virtual void SetAttach(Delegate<void()> value) = 0;
    virtual Delegate<void()> Detach() const = 0;
    virtual void SetDetach(Delegate<void()> value) = 0;
    virtual Delegate<void()> OnReborn() const = 0;
    virtual void SetOnReborn(Delegate<void()> value) = 0;
    /// Takes a delta time.
    virtual Delegate<void(float)> OnUpdate() const = 0;
    virtual void SetOnUpdate(Delegate<void(float)> value) = 0;
};

/// Makes the affix object of a kind.
class MonsterEffectorFactory {
public:
    /// Null for a kind that has no object.
    static Ref<IMonsterEffector> Spawn(EMonsterEffectType effectType);
};

/// The split: while it is attached, every monster of a wave that dies, bosses aside, leaves two smaller monsters of
/// its kind where it fell, each with a quarter of its wave health. The children come as manual spawns and never split
/// again; nor do monsters that came before the affix was attached.
class MonsterEffector_Flocks : public Object, public IMonsterEffector, public IMonsterManagerCallback {
public:
    /// Takes the battle's monster manager, which must exist.
    MonsterEffector_Flocks();

    Delegate<void()> Attach() const override { return m_attach; }
    void SetAttach(Delegate<void()> value) override { m_attach = std::move(value); }
    Delegate<void()> Detach() const override { return m_detach; }
    void SetDetach(Delegate<void()> value) override { m_detach = std::move(value); }
    Delegate<void()> OnReborn() const override { return m_onReborn; }
    void SetOnReborn(Delegate<void()> value) override { m_onReborn = std::move(value); }
    Delegate<void(float)> OnUpdate() const override { return m_onUpdate; }
    void SetOnUpdate(Delegate<void(float)> value) override { m_onUpdate = std::move(value); }

    /// A new wave: the monsters of the last one no longer split.
    void OnBeginSpawnMonster(const Ref<SpawnSequence>& sequence) override;
    void OnMonsterArrive() override;
    void OnClearMonster() override;

    int m_splitCount = 2;        ///< Children per split.
    float m_healthCoef = 0.25f;  ///< A child's share of its wave health.

private:
    void AttachFlocks();
    void DetachFlocks();
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType);
    void OnMonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder, Value coin);
    void Split(MonsterBehavior& monster);

    Delegate<void()> m_attach;
    Delegate<void()> m_detach;
    Delegate<void()> m_onReborn;
    Delegate<void(float)> m_onUpdate;
    /// The monsters that the current wave spawned, by `InstanceId`.
    std::unordered_set<ObjectId> s_allMonsterSet;
    Weak<MonsterManager> m_monsterManager;
};

}  // namespace OrvixLogic
