#pragma once

#include <array>
#include <vector>

#include "battle/unit_component.h"
#include "battle/unit_entity.h"
#include "combat/towers/tower_links.h"
#include "effects/targets/effect_units.h"
#include "platform/math/rotation.h"

namespace OrvixLogic {

class TowerAttacker;
class TowerBehavior;

class ITowerController {
public:
    virtual ~ITowerController() = default;

    /// True when the monster was not a priority yet.
    virtual bool AddPriorityMonster(const Ref<UnitEntity>& monster) = 0;
    /// True when it was one.
    virtual bool RemovePriorityMonster(const Ref<UnitEntity>& monster) = 0;
    /// A turn toward `rotation` over `time` seconds of game time.
    virtual void SetRotation(Rotation rotation, float time) = 0;
};

/// A tower's aim. On each fixed step of a tower on a stage slot it chooses as many targets as the attacker's
/// `DamageCount`, at most `MAX_TARGETS`: the priority monsters in range first, then those furthest along their paths.
/// The monsters in range are asked for at most every `RANGE_QUERY_SECONDS` of game time; in between the targets stay
/// while they are valid, alive and visible, and are chosen anew among the last query's monsters as soon as one is
/// not. It keeps the tower turned toward its first target and runs timed turns. Allocates nothing per step.
class TowerController : public UnitComponent, public ITowerController, public IEffectTowerController {
public:
    static constexpr int MAX_TARGETS = 10;
    static constexpr float RANGE_QUERY_SECONDS = 0.25f;
    using TargetArray = std::array<Ref<UnitEntity>, MAX_TARGETS>;

    void Awake() override;
    void Start() override;
    void Update(float deltaTime, float gameSpeed) override;

    bool AddPriorityMonster(const Ref<UnitEntity>& monster) override;
    bool RemovePriorityMonster(const Ref<UnitEntity>& monster) override;
    void SetRotation(Rotation rotation, float time) override;

    /// While the count is above 0, invisible monsters are targets too.
    bool IgnoreInvisible() const override { return m_ignoreInvisibleMask > 0; }
    /// Adds `priority` to the count when `enable`, else subtracts it.
    void SetIgnoreInvisible(bool enable, int priority) override;

    int ValidTargetCount() const { return m_validTargetCount; }
    /// The first `ValidTargetCount` are the targets; the attacker reads this array itself.
    const TargetArray& Targets() const { return m_targets; }
    /// How many monsters the last range query found.
    int ValidMonsterCount() const { return m_validMonsterCount; }
    bool IsRotating() const { return m_bIsRotating; }

private:
    /// `deltaTime` is in game time.
    void ChooseTargets(float deltaTime);
    /// Whether the current targets may stay for this step.
    bool KeepsTargets(int damageCount) const;
    /// Valid, alive, and visible unless invisibility is ignored; `target` is the monster's own, or null. Defined here,
    /// so that the target choice, which asks it for every monster in range, has it inlined also with its slot test.
    bool IsTargetable(const Ref<UnitEntity>& monster, const ITowerTarget* target) const {
        return target && monster->IsValid() && target->IsAlive() && (target->IsVisible() || IgnoreInvisible());
    }
    void ChooseOne();
    void ChooseSeveral(int damageCount);
    /// The index of the monster among the range entries from `from` on; -1 when it is not there.
    int FindInRange(const UnitEntity& monster, int from) const;
    /// Among the range entries from `from` on, the targetable one furthest along, the later on a tie; -1 for none.
    int FurthestFrom(int from) const;
    /// Makes range entry `index` the next target.
    void TakeTarget(int index);
    bool IsAttacking() const;
    void Turn(float deltaTime);

    int m_ignoreInvisibleMask = 0;
    int m_validTargetCount = 0;
    TargetArray m_targets;
    /// Each target's status, looked up once when it is taken: the lookup crosses from the unit to an interface.
    std::array<const ITowerTarget*, MAX_TARGETS> m_targetStates{};
    bool m_bIsRotating = false;
    float m_fUpdateInRangeTimer = 0;  ///< Seconds of game time until the next range query.
    float m_fRotateTimer = 0;
    float m_fRotateDuration = 0;
    Rotation m_fTargetRotation;
    int m_validMonsterCount = 0;
    TowerRangeBuffer m_monsterBehaviors;                ///< The last query's monsters; the choice reorders them.
    TowerTargetBuffer m_monsterStates{};                ///< Theirs, in the same order.
    std::vector<Ref<UnitEntity>> m_priorityMonsterSet;  ///< In the order they were added.
    Weak<ITowerMonsters> m_monsters;
    TowerBehavior* m_tower = nullptr;  ///< The unit, which holds this component.
    TowerAttacker* m_attacker = nullptr;
};

}  // namespace OrvixLogic
