#pragma once

class RoleData;

namespace OrvixLogic {

class GameManager;

/// A battle or progression manager. `GameManager` makes one of each at a login, calls these on all of them in its
/// list order, and drops them at the logout. The operations are listed in the order of a login's life.
class IManager {
public:
    virtual ~IManager() = default;

    /// Reads the player's state from the role record and the local save store.
    virtual void Login_Sycn_Phase(RoleData& role) = 0;
    /// Acts on what every manager has read.
    virtual void Login_Apply_Phase() = 0;
    /// The login is complete: start timers, spawn the battle.
    virtual void LoginEnd() = 0;
    virtual void Logout() = 0;
    /// After every set of the speed, also one that changes nothing. Never below 1.
    virtual void OnGameSpeedChanged(float speed) = 0;
    /// Fetch the other managers with `GameManager::Get` and subscribe to them; they are all registered, but may not
    /// have woken yet.
    virtual void Awake(GameManager& manager) = 0;
    virtual void Start() = 0;
    /// Undo what `Awake` subscribed. The other managers are still readable until every one has had this call.
    virtual void OnDestroy() = 0;
};

/// A manager that follows the rendered frame. Paused frames come with a delta of 0.
class IDynamicManager : public IManager {
public:
    /// `deltaTime` is the frame's seconds, unscaled: the manager applies `gameSpeed` itself.
    virtual void Update(float deltaTime, float gameSpeed) = 0;
};

/// A manager that simulates, on the fixed step of 1/30 s.
class IDynamicFixedManager : public IManager {
public:
    /// `deltaTime` is the step, unscaled: the manager applies `gameSpeed` itself.
    virtual void FixedUpdate(float deltaTime, float gameSpeed) = 0;
};

}  // namespace OrvixLogic
