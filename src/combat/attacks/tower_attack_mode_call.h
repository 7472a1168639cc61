#pragma once

#include <vector>

#include "combat/attacks/tower_attack_mode.h"

namespace OrvixLogic {

class IGameMapManager;
class SummonPathController;

/// The summoning tower: each shot flies to a free waypoint of the map's summon path within the tower's range and
/// places there the summon of the row's attack parameter. With a monster it picks the free point nearest to it,
/// without one the next free point of its shuffled list in turn. The points are worked out again only when the
/// tower's slot changes or its range changes by more than `RANGE_TOLERANCE`.
class TowerAttackModeCall : public ATowerAttackMode {
public:
    static constexpr float RANGE_TOLERANCE = 0.1f;
    /// Farther than any point, squared.
    static constexpr float NO_DISTANCE = 9999;

    /// A waypoint of the summon path.
    struct USummonPointStoreData {
        int m_index = 0;  ///< On the path, and so the slot of the path controller.
        Vector3 m_point;
    };

    explicit TowerAttackModeCall(TowerBehavior& tower);

    /// Also without a monster.
    void TryAttack(int batch, const Ref<MonsterBehavior>& monster) override;
    void Finish(ProjectileBehavior& projectile) override;

    const std::vector<USummonPointStoreData>& ValidSummonPoints() const { return m_validSummonPoint; }

protected:
    void Forget(ObjectId projectile) override;

private:
    void RebuildSummonPoints();
    /// The index in `m_validSummonPoint` of the point to fire at; -1 when none is free.
    int PickPoint(const Ref<MonsterBehavior>& monster);
    bool IsFree(const USummonPointStoreData& point) const;

    int m_iIndex = 0;
    int m_iLastLocation = -1;
    float m_fLastRange = 0;
    std::unordered_map<ObjectId, USummonPointStoreData> m_projectileDataMap;
    std::vector<USummonPointStoreData> m_validSummonPoint;
    Ref<SummonPathController> m_summonPathController;
    // The login's managers, which outlive every unit of the login; null where the login lacks one.
    ISummonSpawner* m_summonManager = nullptr;
    IGameMapManager* m_gameMapManager = nullptr;
};

}  // namespace OrvixLogic
