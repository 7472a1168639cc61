#pragma once

#include <map>
#include <string>
#include <string_view>

#include "battle/enhance_unit.h"
#include "config/enums/tower_enums.h"
#include "platform/math/vector.h"

namespace OrvixLogic {

class IMonsterViewGetInterface;
class ProjectileBehavior;

/// The property-bag key under which a tower's shots carry the number of their attack, so that listeners can tell
/// which projectiles belong to one volley.
inline constexpr char TOWER_BULLET_BATCH[] = "TowerBulletBatch";

/// What a projectile announces: its attack mode and its view listen. The name's spelling is the module's.
class IProjectileBahaviorCallback {
public:
    virtual ~IProjectileBahaviorCallback() = default;

    /// At every flight update, before the arrival test.
    virtual void Update(ProjectileBehavior& projectile) = 0;
    /// Once a flight, on arrival.
    virtual void Finish(ProjectileBehavior& projectile) = 0;
};

class IProjectileBehavior {
public:
    virtual ~IProjectileBehavior() = default;

    virtual Ref<UnitEntity> FollowTarget() const = 0;
    virtual bool Follow() const = 0;
    /// A flight to a fixed point.
    virtual void SetTarget(Vector3 targetPoint) = 0;
    /// A flight after a unit; from where it stands, also once it has arrived.
    virtual void SetFollowTarget(const Ref<UnitEntity>& target) = 0;
};

/// A tower's shot in flight. It knows nothing of damage: from where it stands it flies to a fixed point or after a
/// unit in the motion of its tower's row, tells its listeners of every flight update and of its arrival, and then
/// stays still until a listener destroys it or gives it a new flight. The arrival time is fixed when the flight is
/// set, from the distance then: a target that moves changes the speed, not the time.
///
/// Ticked by the entity manager on the fixed step. A listener may destroy the projectile inside either event; it then
/// stops, and its destruction lets go of its listeners.
class ProjectileBehavior : public EnhanceUnitEntity<IProjectileBahaviorCallback>, public IProjectileBehavior {
public:
    /// The row gives speeds in ten-thousandths of a distance unit per second.
    static constexpr float SPEED_UNITS = 10000;
    /// And the delay of `Delay` in milliseconds.
    static constexpr float DELAY_UNITS = 1000;

    /// From a tower owner's row: the motion, the turn speed and the speed or delay. Any other owner's projectile flies
    /// `Lock` at speed 0, and so arrives at its first update.
    void Awake() override;
    void OnDestroy() override;
    /// One flight update in game time: nothing once arrived or without an owner.
    void Update(float deltaTime, float gameSpeed) override;

    Ref<UnitEntity> FollowTarget() const override { return m_target; }
    bool Follow() const override { return m_bFollow; }
    void SetTarget(Vector3 targetPoint) override;
    /// The fixed target point stays as it was.
    void SetFollowTarget(const Ref<UnitEntity>& target) override;

    /// The shot's property bag, by key: 0 for a key never written.
    int Item(std::string_view key) const;
    void SetItem(std::string_view key, int value);

    bool MoveFinish() const { return m_bMoveFinish; }
    /// Seconds of game time from the flight's start to its arrival; not used by `Delay`.
    float DoingAllTime() const { return m_fDoingAllTime; }
    float ElapsedTime() const { return m_fElapsedTime; }
    Vector3 TargetPoint() const { return m_targetPoint; }
    EBulletMotionMode BulletMotionMode() const { return m_eBulletMotionMode; }

    Vector3 m_startPosition;  ///< Where the current flight began.
    Vector3 m_endPosition;    ///< Where the last flight ended.

protected:
    /// The flight's start: from the current position, to arrive after `distance` at the row's speed. A speed of 0 or
    /// less arrives at the first update instead of never.
    void BeginFlight(float distance);

private:
    /// The followed unit's hit point as the monster views give it; its position without the views.
    Vector3 HitPoint(UnitEntity& unit) const;
    /// Where the flight ends if it ended now.
    Vector3 AimPoint(bool atHitPoint) const;
    void Turn(Vector3 aim, float step);
    /// Raises `Update`; false when a listener destroyed the projectile or gave it a new flight.
    bool AnnounceUpdate();
    /// Closes in on `aim` so as to arrive at the flight time: `Lock` in a line, `Lock_parabolic` with the height on
    /// its parabola. `before` is the elapsed time at the step's start.
    void FlyLocked(Vector3 aim, float before, bool parabolic);
    void FlyDelayed();
    void Arrive(Vector3 point);

    Weak<IMonsterViewGetInterface> m_monsterViewManager;
    bool m_bFollow = false;
    Vector3 m_targetPoint;
    Ref<UnitEntity> m_target;
    EBulletMotionMode m_eBulletMotionMode = EBulletMotionMode::Lock;
    float m_fBulletRotateSpeed = 0;  ///< Share of the turn toward the aim point per second of game time.
    float m_fBulletParams = 0;       ///< Speed in ten-thousandths per second; for `Delay` milliseconds.
    float m_fElapsedTime = 0;        ///< Seconds of game time since the flight began.
    float m_fDoingAllTime = 0;       ///< Seconds of game time.
    bool m_bMoveFinish = false;
    int m_iFlight = 0;  ///< Counts the flights, so that an update can tell that a listener began a new one.
    std::map<std::string, int> m_projectileDataMap;
};

/// The piercing projectile: it flies level at its own height, whatever the height of its target point.
class ProjectileThroughBehaviour : public ProjectileBehavior {
public:
    void SetTarget(Vector3 targetPoint) override;
};

}  // namespace OrvixLogic
