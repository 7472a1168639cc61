#pragma once

#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "battle/time_clock.h"
#include "framework/singleton_static.h"
#include "platform/core/delegate.h"
#include "platform/core/signal.h"
#include "platform/core/type_id.h"

class RoleData;

namespace OrvixLogic {

/// Owns the battle and progression managers from a login to the next logout, and runs the battle loop. At a login it
/// makes them in a fixed order, registers each under its exact type for `Get`, and calls each phase on all of them
/// in that order. Every frame it runs the simulating managers on a fixed step of 1/30 s, as often as the frame's time
/// allows, and then the managers that follow the frame. It also holds the game speed, never below
/// `s_defaultSpeed`, and the pause, which nests.
///
/// The hot-update module calls `Login`, `LoginEnd`, `Update` once a frame and `Logout`, and may edit the list of
/// managers from `OnBeforeInitManager`. A logout frees the managers only once every one has had `OnDestroy`, and not
/// before a running `Update` has returned.
class GameManager : public SingletonStatic<GameManager> {
public:
    GameManager();

    /// The first login after a logout makes and wakes the managers; a second one reuses them. Then every manager
    /// reads the role. An error while the managers are made and woken reaches the caller and leaves none: those that
    /// had begun to wake have `OnDestroy`, as at a logout.
    void Login(const Ref<RoleData>& role);
    void LoginEnd();
    /// Nothing while logged out. Drops whatever still waits on the battle's timers, whose clock stops until the next
    /// login.
    void Logout();
    /// Once a rendered frame; nothing while logged out.
    void Update();

    /// The manager registered under exactly `T`, not under a base of it; null when there is none.
    template <class T>
    T* Get() const {
        return As<T>(Get(TypeId::Of<T>()));
    }
    /// By the registry key: the class, or for a manager of the module its module class.
    IManager* Get(TypeId type) const;

    /// The first manager in list order that is a `T` of any kind, `FindManager<IMapEvents>()`; null when none is.
    /// Units look their neighbours up as they are made, many times a second, so each answer is kept until the list
    /// changes.
    template <class T>
    Ref<T> FindManager() const {
        const auto known = m_foundManagers.find(&typeid(T));
        if (known != m_foundManagers.end()) return std::static_pointer_cast<T>(known->second);
        Ref<T> found;
        for (const Ref<IManager>& manager : m_managers) {
            found = As<T>(manager);
            if (found) break;
        }
        m_foundManagers.emplace(&typeid(T), found);
        return found;
    }

    // The list's editors, for `OnBeforeInitManager`: a manager that joins after it has run is neither registered nor
    // ticked until the next login. A negative index counts from past the end: -1 appends, and removes nothing.

    void AddManager(const Ref<IManager>& manager);
    /// Throws `std::out_of_range`, and changes nothing, for an index outside the list.
    void InsertManager(int index, const Ref<IManager>& manager);
    /// The first manager that is a `T`; nothing when none is.
    template <class T>
    void RemoveManager() {
        RemoveAtManagerIfAny(IndexOfManager<T>());
    }
    /// Puts the new manager in the place of the first that is a `T1`; nothing when none is.
    template <class T1>
    void ReplaceManager(const Ref<IManager>& newManager) {
        ReplaceAtManagerIfAny(IndexOfManager<T1>(), newManager);
    }
    /// The same for the module, whose classes are named by `TypeId`.
    void RemoveManagerOfType(TypeId type);
    void ReplaceManagerOfType(TypeId type, const Ref<IManager>& newManager);
    /// Throws `std::out_of_range`, and changes nothing, for an index outside the list.
    void RemoveAtManager(int index);

    /// How many managers the list holds; while logged out, 0.
    int ManagerCount() const { return static_cast<int>(m_managers.size()); }

    float GameSpeed() const { return m_fGameSpeed; }
    /// Never below `s_defaultSpeed`. Tells every manager, also when the speed stays.
    void SetGameSpeed(float value);
    /// Fixed steps a second.
    float LogicFrameCount() const { return 1 / m_fInterval; }
    /// Logs an error, and changes nothing, for a count that is not above 0.
    void SetLogicFrameCount(float value);
    bool IsStopGame() const { return m_bStopGame; }

    /// Pauses nest: the game runs again once each `StopGame` has had its `ResumeGame`. Surplus resumes do nothing.
    void StopGame();
    void ResumeGame();

    /// The cycle challenge's speed-up: `times` the default speed, or the default speed.
    void SpeedUp(bool isSpeedUp, int times);
    /// The server's timed speed-up: `speed` in ten-thousandths, until the server's clock reaches `end` (seconds).
    void ntfRebornSpeed(int speed, int end);
    /// The challenge maps play at the default speed while a server speed-up runs.
    void OnMapChanging(EMapChangedType changedType, Any data);
    void OnGameSpeedChanged(float speed);

    /// The seconds of the server's clock; from the first login on.
    int NowTimeStamp() const;

    /// The logged-in player; kept after the logout.
    Ref<RoleData> m_role;

    /// The lowest game speed, and the one that a login starts with.
    static inline float s_defaultSpeed = 1;
    /// Where the logic, unit and view managers end in the list as it is made, before the module edits it.
    static inline int LOGIC_MANAGER_INDEX = 0;
    static inline int ENTITY_MANAGER_INDEX = 0;
    static inline int VIEW_MANAGER_INDEX = 0;
    /// Set by the module: after the managers are made and before they are registered, and after they have started.
    static inline Action OnBeforeInitManager;
    static inline Action OnAfterInitManager;
    /// Runs once each login is complete; loses its handlers at the logout.
    static inline Signal<> OnLoginEnd;

private:
    void Initialize();
    void CreateManagers();
    void RegisterManagers();
    /// Takes the lists apart. The managers are freed when this returns, or once the running `Update` has.
    void RetireManagers();
    void SubscribeMapChanging();
    void CheckSpeedUpEnd();
    /// Whether the login that `Update` began with still runs.
    bool StillLoggedIn(int login) const;

    template <class T>
    int IndexOfManager() const {
        for (std::size_t index = 0; index < m_managers.size(); ++index) {
            if (As<T>(m_managers[index].get())) return static_cast<int>(index);
        }
        return -1;
    }
    void RemoveAtManagerIfAny(int index);
    void ReplaceAtManagerIfAny(int index, const Ref<IManager>& newManager);
    /// The position that a negative index stands for. Throws `std::out_of_range` unless it is below `limit`.
    int ListIndex(int index, int limit) const;

    float m_fGameSpeed;
    bool m_bStopGame = false;
    int m_iPauseCount = 0;
    std::vector<Ref<IManager>> m_managers;
    std::vector<Ref<IDynamicManager>> m_dynamicManagers;
    std::vector<Ref<IDynamicFixedManager>> m_dynamicFixedManagers;
    std::unordered_map<TypeId, Ref<IManager>> m_managerMap;
    /// `FindManager`'s answers by the type asked for, null ones included; emptied whenever `m_managers` changes.
    mutable std::unordered_map<const std::type_info*, Ref<void>> m_foundManagers;
    bool m_startSpeedUp = false;
    float m_speedUpRate = 1;
    int m_speedUpEndTime = 0;  ///< Seconds of the server's clock.
    bool m_startCycleSpeedUp = false;
    bool m_bInitialize = false;
    float m_fTimer = 0;  ///< Seconds not yet stepped.
    float m_fInterval;   ///< Seconds.
    Ref<TimeClock> m_checkSpeedUpTimeClock;
    /// The map manager whose switches this follows, while subscribed.
    Ref<IMapEvents> m_mapEvents;
    int m_iLogins = 0;       ///< Counts the logouts too, so that `Update` notices one.
    int m_iUpdateDepth = 0;  ///< `Update`s that are running.
    std::vector<Ref<IManager>> m_retiredManagers;
};

}  // namespace OrvixLogic
