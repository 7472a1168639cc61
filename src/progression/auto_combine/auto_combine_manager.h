#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "battle/manager_interfaces.h"
#include "combat/towers/tower_links.h"
#include "framework/listeners/enhance_class_static.h"
#include "platform/math/vector.h"

class Transform;
class Tween;

namespace OrvixLogic {

class ITowerManager;
class TowerBehavior;
class TowerViewManager;
class UnitEntity;

/// One tower of an automatic merge flying onto the other.
class UAutoCombineFlight : public Object {
public:
    Ref<TowerBehavior> m_source;
    Ref<TowerBehavior> m_target;
    Ref<Transform> m_sourceRoot;  ///< The source's view root, which flies.
    Ref<Tween> m_tween;           ///< The half of the flight under way.
};

/// What automatic combining announces, to the first registered listener first.
class IAutoCombineCallback {
public:
    virtual ~IAutoCombineCallback() = default;

    /// The free window starts changed to `count`, by `delta`.
    virtual void CombineCountChanged(int count, int delta) = 0;
};

/// Merges equal towers on the bench by itself while the game server has granted an automatic-merge window: every 0.6 s
/// of game time it looks for a pair, shows one tower flying onto the other, and has the tower manager merge them. The
/// module starts a window, holds and releases the merging, and shows the time left and the free starts.
///
/// The two towers of a merge are marked as playing one (`CanAutoCombine_source` and `CanAutoCombine_target` false)
/// from its start, and later searches and the player's drops pass them over. The tower view lets the target be
/// combined again at the end of its merge animation; a flight that ends in no merge, because either tower was
/// destroyed, sold, moved or changed meanwhile, gives both towers back at once.
class AutoCombineManager : public EnhanceClassStatic<IAutoCombineCallback>, public IManager, public ITowerAutoCombine {
public:
    /// Seconds of game time between passes.
    static constexpr float PASS_SECONDS = 0.6f;
    /// Seconds that the flying tower rises, and then travels to above its partner.
    static constexpr float LIFT_SECONDS = 0.2f;
    static constexpr float TRAVEL_SECONDS = 0.25f;

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Drops its registrations and ends the flights under way without a merge.
    void OnDestroy() override;

    /// The game time of a pass due now.
    float NextMergeTime() const;
    /// Seconds of the server's clock left in the window; 0 without one, negative once its end has passed and no pass
    /// has closed it yet.
    float CombineTime() const;
    /// A window is open. The player's own search for equal bench towers finds none meanwhile.
    bool OnAutoCombine() const override { return m_bOnAutoCombine; }
    /// The length of a window as the player is told it: the global value and what the effects add.
    double AllCombineTime() const;
    /// Seconds that science and relic effects add to every window; they add on attach and take off on detach.
    double DeltaTime() const { return m_iDeltaTime; }
    void SetDeltaTime(double seconds) { m_iDeltaTime = seconds; }
    /// Free window starts left. Only the server spends them.
    int FreeCount() const { return m_iFreeCount; }
    void SetFreeCount(int count) { m_iFreeCount = count; }
    /// Holds (false) or releases (true) the merging, and with it the level-up animations. Holds nest; passes resume
    /// 0.6 s after the last release.
    void SetCanAutoCombine(bool canAutoCombine);
    /// A pass when one is due: the tower manager calls this with its bench in every frame that the module asks it to.
    void UpdateAutoCombine(const std::map<int, Ref<TowerBehavior>>& factoryLocation2TowerMap,
                           const std::vector<Ref<TowerBehavior>>& factoryTowerList) override;

    /// The server's news of the free starts.
    void onAutoMergeCountChanged(int oldCount, int newCount);
    /// The server's answer to a window's start: the free starts left and the window's end, in seconds of its clock.
    void respAutoMerge(std::uint32_t errorCode, int freeCount, int endTime);

    /// The lift of the flight.
    Vector3 m_posIndex = {0, 4, 0};

private:
    void CheckAllCanCombine(const std::map<int, Ref<TowerBehavior>>& factoryLocation2TowerMap);
    void DoCombine(const Ref<TowerBehavior>& source, const Ref<TowerBehavior>& target);
    void Travel(const Ref<UAutoCombineFlight>& flight);
    void Land(const Ref<UAutoCombineFlight>& flight);
    /// Merges the pair when both are still where the search found them and still equal; else gives both back.
    void Merge(const Ref<TowerBehavior>& source, const Ref<TowerBehavior>& target);
    /// One of a flight's towers is going: the flight ends, and the other tower is given back.
    void OnFlyingTowerDestroyed(UnitEntity& unit);
    /// Ends the flight without a merge and forgets it; its towers' flags stay as they are.
    void EndFlight(Ref<UAutoCombineFlight> flight);
    bool OnBench(const TowerBehavior& tower) const;
    void Announce(int count, int oldCount);

    bool m_bOnAutoCombine = false;
    int m_endTime = 0;  ///< Seconds of the server's clock.
    double m_iDeltaTime = 0;
    int m_iFreeCount = 0;
    GameManager* m_manager = nullptr;
    Ref<ITowerManager> m_towerManager;
    Ref<TowerViewManager> m_towerViewManager;
    float m_nextCombineTime = 0;  ///< Game time, scaled seconds.
    int m_iStopCount = 0;         ///< Holds; passes run only at 0 or less.
    std::vector<Ref<UAutoCombineFlight>> m_flights;
};

}  // namespace OrvixLogic
