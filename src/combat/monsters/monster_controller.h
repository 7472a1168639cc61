#pragma once

#include <vector>

#include "battle/enhance_unit.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/buffs/buff_callbacks.h"
#include "effects/targets/effect_units.h"

namespace OrvixLogic {

class MonsterAnimator;
class MonsterBehavior;
class PathSimulation;

/// Hears that a monster reached the end of its path.
class IMonsterControllerCallback {
public:
    virtual ~IMonsterControllerCallback() = default;

    virtual void OnMoveFinish() = 0;
};

class IMonsterController {
public:
    virtual ~IMonsterController() = default;

    /// The share of the path walked, from 0 to 1; 0 on a path without length.
    virtual float Progress() const = 0;
    /// Since the start, or since the last loop.
    virtual float MovedDistance() const = 0;
    virtual float TotalDistance() const = 0;
    virtual const std::vector<Ref<PathSimulation>>& Paths() const = 0;
    /// World units a second, with the bonuses; never below 0.
    virtual float MoveSpeed() const = 0;
    /// Without the bonuses.
    virtual float Speed() const = 0;
    virtual bool IsStun() const = 0;
    virtual bool IsLoop() const = 0;
    virtual void SetIsLoop(bool value) = 0;
    virtual void Move(float deltaTime, float gameSpeed) = 0;
    virtual void SetPath(const std::vector<Ref<PathSimulation>>& paths, float distance) = 0;
    virtual void SetStun(bool stun, int priority) = 0;
    virtual void ClearStun() = 0;
    virtual void SetSpeed(float newSpeed) = 0;
    virtual void AddAdditiveSpeed(float speed) = 0;
    virtual void ReduceAdditiveSpeed(float speed) = 0;
};

/// Walks a monster along its path segments at its move speed, scaled by its bonuses and stopped by stuns. At the
/// end of the last segment it either starts again (`IsLoop`) or stops for good and tells its listeners, the last
/// registered first.
///
/// Stuns that come close after one another are shortened: once a stun has run out, a window of 3 s of game time
/// opens, and each stun that begins inside it raises the shortening by a quarter, so that the next one runs that
/// much less, until stuns are no longer shortened but cancelled; 3 s without a stun end it.
class MonsterController : public EnhanceUnitComponent<IMonsterControllerCallback>,
                          public IMonsterController,
                          public IUnitBuffCallback,
                          public IEffectMonsterController {
public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    /// Counts down the shortening window.
    void Update(float deltaTime, float gameSpeed) override;

    float Progress() const override;
    float MovedDistance() const override { return m_movedDistance; }
    float TotalDistance() const override { return m_totalDistance; }
    const std::vector<Ref<PathSimulation>>& Paths() const override { return m_pathSimulations; }
    void SetPaths(const std::vector<Ref<PathSimulation>>& value) { m_pathSimulations = value; }
    float MoveSpeed() const override;
    float Speed() const override { return m_speed; }
    bool IsStun() const override { return m_stunMask > 0; }
    bool IsLoop() const override { return m_isLoop; }
    void SetIsLoop(bool value) override { m_isLoop = value; }
    bool IsLoopLast() const { return m_isLoopLast; }
    void SetIsLoopLast(bool value) { m_isLoopLast = value; }
    /// Once a frame, from the monster manager. Nothing once finished, while stunned, or without a path. A long step
    /// may cross several segments.
    void Move(float deltaTime, float gameSpeed) override;
    /// Places the monster `distance` along the segments, crossing into later ones as far as it reaches.
    void SetPath(const std::vector<Ref<PathSimulation>>& paths, float distance) override;
    void SetStun(bool stun, int priority) override;
    /// No animator refresh.
    void ClearStun() override { m_stunMask = 0; }
    void SetSpeed(float newSpeed) override { m_speed = newSpeed; }
    /// To and from the move-speed percent of the monster's `Buff` bonus record.
    void AddAdditiveSpeed(float speed) override;
    void ReduceAdditiveSpeed(float speed) override;

    void OnBuffAttached(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) override;
    void OnBuffRefresh(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) override;
    void OnBuffTrigger(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) override;
    void OnBuffDetached(UBuffDataStore& data, UnitEntity& target, EBuffDetachType type) override;

    float m_hardControlAtten = 0.25f;      ///< The step of the shortening.
    float m_hardControlAttenDuration = 3;  ///< Seconds of game time.

private:
    /// Shortens a stun that begins, and widens the shortening while the window is open.
    void ReceiveHardControl(UBuffDataStore& data);
    static bool IsStunBuff(const UBuffDataStore& data);
    void PlaceOnPath();
    void UpdateAnimSpeed() const;

    bool m_isLoop = false;
    bool m_isLoopLast = false;  ///< Set when a looping monster first starts again.
    int m_currentIndex = 0;
    float m_currentPathDistance = 0;
    std::vector<Ref<PathSimulation>> m_pathSimulations;
    std::vector<float> m_destDistances;
    bool m_moveFinish = false;
    float m_totalDistance = 0;
    float m_movedDistance = 0;
    int m_stunMask = 0;
    float m_speed = 5;
    /// The monster's bonus records; the list belongs to its table, which lives as long as the monster.
    const std::vector<Ref<MonsterAdditive>>* m_multiAdditiveList = nullptr;
    float m_hcAtten = 0;                   ///< From 0 to 1.
    float m_hcAttenTimer = 0;              ///< Seconds of the window left.
    MonsterBehavior* m_monster = nullptr;  ///< The unit, which holds this.
    Ref<MonsterAnimator> m_animator;
    bool m_ignoreNextAttached = false;  ///< The next stun replaces a weaker one and is not shortened.
};

}  // namespace OrvixLogic
