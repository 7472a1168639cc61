#pragma once

#include "battle/manager_interfaces.h"
#include "platform/core/object.h"

namespace OrvixLogic {

/// Merges equal towers on the bench by itself while the game server has granted an automatic-merge window: every 0.6 s
/// it looks for a pair, shows one tower flying onto the other, and has the tower manager merge them. The module starts
/// a window, holds and releases the merging, and shows the time left and the free starts.
class AutoCombineManager : public Object, public IManager {
public:
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

    /// Seconds that science and relic effects add to every window; they add on attach and take off on detach.
    double DeltaTime() const { return m_iDeltaTime; }
    void SetDeltaTime(double seconds) { m_iDeltaTime = seconds; }

private:
    double m_iDeltaTime = 0;
};

}  // namespace OrvixLogic
