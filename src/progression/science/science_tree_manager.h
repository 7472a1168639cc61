#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/towers/tower_damage_links.h"
#include "config/enums/science_enums.h"
#include "framework/listeners/enhance_class_static.h"
#include "platform/core/any.h"
#include "platform/core/ordered_map.h"
#include "progression/science/science_data_store.h"
#include "progression/science/science_tree_callback.h"

class TowerData;

namespace Drovik {
class Science;
class UsedTalent;
}  // namespace Drovik

namespace OrvixLogic {

class TowerAdditive;

/// The science tree as the module's screens and the battle see it.
class IScienceTreeManager {
public:
    virtual ~IScienceTreeManager() = default;

    virtual int ValidSciencePoint() const = 0;
    virtual int AllSciencePoint() const = 0;
    virtual const OrderedMap<int, std::vector<Ref<UScienceDataStore>>>& ScienceStoreDataListMap() const = 0;
    virtual const std::vector<Ref<UScienceDataStore>>& AllScienceStoreDataList() const = 0;
    virtual const OrderedMap<std::uint32_t, Ref<UScienceDataStore>>& AllScienceStoreDataMap() const = 0;
    virtual bool AddPoint(UScienceDataStore& data) = 0;
    virtual void ClearScience() = 0;
    virtual bool CheckScienceNeed(const UScienceDataStore& data) const = 0;
    virtual bool CheckScienceCondition(const UScienceDataStore& data) const = 0;
    virtual bool CheckUnlock(const UScienceDataStore& data) const = 0;
    virtual int GetInvestPoint(EScienceTreeType treeType) const = 0;
    virtual int GetTotalInvestPoint() const = 0;
    virtual Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) = 0;
    virtual void RefreshAdditive(int towerClass) = 0;
};

/// The player's science tree: the research nodes of the machine, magic and resource trees, each raised with science
/// points and owning one effect that is attached at the node's level. Nodes that raise tower stats feed one bonus
/// record per tower class, which every tower of the class holds and reads live. The game server holds the levels and
/// the points: a level-up or a reset is checked here, sent, and applied when the server answers; nothing is saved.
///
/// In a world boss or a cycle challenge no science works: every effect is detached and the class records stay at
/// zero, until the map manager announces the end of the mode.
///
/// Rows of the science table and server data that name no known node, tree or level are logged and passed over.
class ScienceTreeManager : public EnhanceClassStatic<IScienceTreeCallback>,
                           public IManager,
                           public IScienceTreeManager,
                           public ITowerScience {
public:
    /// The tower classes, `ETowerType` `Sharp` to `Summon`.
    static constexpr int TOWER_CLASS_COUNT = 4;
    static constexpr std::uint32_t TIP_MAX_LEVEL = 100016;
    static constexpr std::uint32_t TIP_NOT_ENOUGH_POINTS = 100017;

    ScienceTreeManager();

    // IManager.
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Detaches every effect, the last node first. The effects hold their managers weakly, so those that ended
    /// before this one, or have gone, are passed over.
    void OnDestroy() override;

    // IScienceTreeManager.
    /// Unspent, as the server last said.
    int ValidSciencePoint() const override { return m_iValidSciencePoint; }
    /// Unspent and invested.
    int AllSciencePoint() const override;
    /// By `EScienceTreeType`, each in table order.
    const OrderedMap<int, std::vector<Ref<UScienceDataStore>>>& ScienceStoreDataListMap() const override {
        return m_scienceStoreDataListMap;
    }
    /// In table order.
    const std::vector<Ref<UScienceDataStore>>& AllScienceStoreDataList() const override {
        return m_allScienceStoreDataList;
    }
    /// By node id.
    const OrderedMap<std::uint32_t, Ref<UScienceDataStore>>& AllScienceStoreDataMap() const override {
        return m_scienceStoreDataMap;
    }
    /// Asks the server for the node's next level. False when refused: silently when the node is locked, with a tip at
    /// its highest level or when the unspent points fall short. Nothing changes before the answer.
    bool AddPoint(UScienceDataStore& data) override;
    /// Asks the server to reset the tree, behind the science wait mask; nothing when no point is invested.
    void ClearScience() override;
    /// Whether the node's prerequisite, if any, has a level.
    bool CheckScienceNeed(const UScienceDataStore& data) const override;
    /// Whether the points invested in the node's tree meet its condition.
    bool CheckScienceCondition(const UScienceDataStore& data) const override;
    bool CheckUnlock(const UScienceDataStore& data) const override;
    int GetInvestPoint(EScienceTreeType treeType) const override;
    int GetTotalInvestPoint() const override;
    /// The bonus record of the row's class, one object for all its towers, whose content changes in place; the
    /// shared empty record for a row of no class (a pet's) and before the records exist.
    Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) override;
    /// Works the class's record out anew from the levels of the tower-stat nodes, active or not; nothing in a world
    /// boss or a cycle challenge.
    void RefreshAdditive(int towerClass) override;

    /// Where a world boss or a cycle challenge begins or ends.
    void OnMapChanging(EMapChangedType changedType, Any data);

    // The server's events, under their own names.

    void ntfScienceLoad(int point);
    /// The levels of the nodes; the spent points per tree are not read.
    void ntfScienceList(const std::vector<Ref<Drovik::Science>>& sciences,
                        const std::vector<Ref<Drovik::UsedTalent>>& talents);
    void respUpLevelScience(std::uint32_t errorCode, std::uint8_t id);
    void respResetScience(std::uint32_t errorCode);

private:
    void BuildNodes();
    void AddNode(const Ref<ScienceData>& data);
    /// The record without asking the role whether a mode runs.
    void RebuildAdditive(int towerClass);
    void RefreshAllAdditive();
    void ResetAllAdditive();
    /// The node of a server's id; null, with a log line, for one that names none.
    Ref<UScienceDataStore> NodeOfServer(std::uint32_t id, std::string_view event) const;
    /// Whether the server's level fits the node; a log line when it does not.
    bool FitsNode(const UScienceDataStore& node, std::uint32_t level, std::string_view event) const;
    bool InChallenge() const;

    /// By `EScienceTreeType`; the three lists exist from the start.
    OrderedMap<int, std::vector<Ref<UScienceDataStore>>> m_scienceStoreDataListMap;
    OrderedMap<std::uint32_t, Ref<UScienceDataStore>> m_scienceStoreDataMap;
    std::vector<Ref<UScienceDataStore>> m_allScienceStoreDataList;
    /// By tower class; 0 is unused.
    std::array<Ref<TowerAdditive>, TOWER_CLASS_COUNT + 1> m_towerAdditiveCacheMap;
    int m_iValidSciencePoint = 0;
    GameManager* m_manager = nullptr;
    Ref<IMapEvents> m_mapEvents;
};

}  // namespace OrvixLogic
