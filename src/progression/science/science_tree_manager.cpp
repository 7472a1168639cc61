/*
 * Holds the player's science tree: builds a node for each usable table row, checks and sends the
 * player's requests, and applies what the server answers. A request changes nothing locally;
 * levels move only when a server event arrives, after which the effects, the tower class records
 * and the listeners are brought up to date. The same node objects sit in a list per tree, a map by
 * id and a list of all nodes, so the three must be filled and emptied together. Tower stats take a
 * separate path: they are summed into one record per tower class. World boss and cycle challenge
 * switch effects and records off, while levels and points stay.
 */
#include "progression/science/science_tree_manager.h"

#include <exception>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "config/records/science_data.h"
#include "config/records/tower_data.h"
#include "config/role_data.h"
#include "config/rows/science_rows.h"
#include "config/tables/config_finder.h"
#include "effects/bonuses/unit_additive.h"
#include "framework/game_extensions.h"
#include "framework/logging/odebug.h"
#include "platform/core/numbers.h"
#include "presentation/ui_manager.h"
#include "progression/science/effectors/science_effector.h"
#include "progression/science/effectors/science_effectors.h"
#include "server_client/event.h"
#include "server_client/server_records.h"

namespace OrvixLogic {

namespace {

// Shown by `ClearScience` and hidden by `respResetScience`; both must name the same mask.
constexpr UIManager::NetworkOpStatic SCIENCE_MASK = UIManager::NetworkOpStatic::Science;
constexpr int TREE_COUNT = 3;  ///< `Machine`, `Magic`, `Resource`.

// Each string serves as the event's name and as the name of the method to call, so renaming a
// handler means changing its string too.
constexpr const char* SERVER_EVENTS[] = {"ntfScienceLoad", "ntfScienceList", "respUpLevelScience", "respResetScience"};

bool IsTowerClass(int towerClass) {
    // Classes count from 1, because 0 in a node's first parameter means every class. The number is
    // used directly as an index into the records.
    return towerClass >= 1 && towerClass <= ScienceTreeManager::TOWER_CLASS_COUNT;
}

bool IsTowerStat(EScienceEffectType type) {
    // Tells `respUpLevelScience` whether a level-up touches the class records at all.
    return type == EScienceEffectType::Cooldown || type == EScienceEffectType::Range ||
           type == EScienceEffectType::Damage;
}

/// The node's effect as a tower stat; null for any other.
ScienceEffector_TowerAdditive* TowerStatOf(const UScienceDataStore& node) {
    return As<ScienceEffector_TowerAdditive>(node.ScienceEffector().get());
}

}  // namespace

// Indexing creates an empty list for each tree. `AddNode` accepts only trees found in this map, so
// this loop decides which trees exist.
ScienceTreeManager::ScienceTreeManager() {
    for (int tree = 0; tree < TREE_COUNT; ++tree)
        m_scienceStoreDataListMap[tree];
}

// Only stores the figure; the listeners hear of it in `Login_Apply_Phase`.
void ScienceTreeManager::Login_Sycn_Phase(RoleData& role) {
    m_iValidSciencePoint = role.talent();
}

void ScienceTreeManager::Login_Apply_Phase() {
    NotifyBackward(&IScienceTreeCallback::OnInvestPointChanged, m_iValidSciencePoint);
}

void ScienceTreeManager::LoginEnd() {}

void ScienceTreeManager::Logout() {}

void ScienceTreeManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void ScienceTreeManager::Start() {}

// Builds the nodes at level 0, so the class records made after them can start empty. The nodes'
// effects look up their managers while being built, so those managers must be registered by the
// time this runs.
void ScienceTreeManager::Awake(GameManager& manager) {
    m_manager = &manager;
    for (const char* event : SERVER_EVENTS)
        Drovik::Event::registerOut(event, this, event);
    m_mapEvents = manager.FindManager<IMapEvents>();
    if (m_mapEvents) m_mapEvents->MapChangingEvent().Add({this, &ScienceTreeManager::OnMapChanging});
    BuildNodes();
    for (int towerClass = 1; towerClass <= TOWER_CLASS_COUNT; ++towerClass)
        m_towerAdditiveCacheMap[static_cast<std::size_t>(towerClass)] = Make<TowerAdditive>();
}

// Cuts off the event sources first, so that neither a server event nor a map change can reach
// nodes that are being taken down.
void ScienceTreeManager::OnDestroy() {
    Drovik::Event::deregisterOut(this);
    if (const Ref<IMapEvents> mapEvents = std::exchange(m_mapEvents, nullptr)) {
        mapEvents->MapChangingEvent().Remove({this, &ScienceTreeManager::OnMapChanging});
    }
    for (auto& [tree, nodes] : m_scienceStoreDataListMap)
        nodes.clear();
    m_scienceStoreDataMap.clear();
    // The local list keeps the nodes alive until each is detached, though the members are already
    // empty. Detaching takes the effects' sums off managers that may outlive the tree, and goes in
    // the reverse order of building.
    const std::vector<Ref<UScienceDataStore>> nodes = std::exchange(m_allScienceStoreDataList, {});
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
        (*node)->SetActive(false);
    m_towerAdditiveCacheMap.fill(nullptr);
}

// The tree.

int ScienceTreeManager::AllSciencePoint() const {
    // With 4 points unspent and 11 put into nodes, this gives 15.
    return m_iValidSciencePoint + GetTotalInvestPoint();
}

int ScienceTreeManager::GetInvestPoint(EScienceTreeType treeType) const {
    // A tree that is not in the map counts 0 points.
    const std::vector<Ref<UScienceDataStore>>* nodes = FindValue(m_scienceStoreDataListMap, static_cast<int>(treeType));
    int sum = 0;
    if (nodes) {
        for (const Ref<UScienceDataStore>& node : *nodes)
            sum += node->InvestPoint();
    }
    return sum;
}

int ScienceTreeManager::GetTotalInvestPoint() const {
    int sum = 0;
    for (int tree = 0; tree < TREE_COUNT; ++tree)
        sum += GetInvestPoint(static_cast<EScienceTreeType>(tree));
    return sum;
}

bool ScienceTreeManager::CheckScienceNeed(const UScienceDataStore& data) const {
    const std::uint32_t need = data.Data()->m_iNeedScienceId;
    // An id of 0 means that the node has no prerequisite.
    if (need == 0) return true;
    const Ref<UScienceDataStore>* prerequisite = FindValue(m_scienceStoreDataMap, need);
    if (!prerequisite) {
        ODebug::LogError(
            fmt::format("Science {} needs science {}, which is none: it stays locked", data.Data()->ID(), need));
        return false;
    }
    // Any level above 0 is enough; the prerequisite need not be at its highest.
    return (*prerequisite)->CurrentLevel() > 0;
}

bool ScienceTreeManager::CheckScienceCondition(const UScienceDataStore& data) const {
    const ScienceData& science = *data.Data();
    if (science.m_iCondition != EScienceCondition::TotalInvest) return true;
    // Counts the points of the node's own tree, not of all trees. With 10 required, 9 points there
    // and 20 in another tree still leave it locked.
    return GetInvestPoint(science.m_eScienceTreeType) >= science.m_iConditionParams;
}

bool ScienceTreeManager::CheckUnlock(const UScienceDataStore& data) const {
    return CheckScienceNeed(data) && CheckScienceCondition(data);
}

// True means that the request was sent, not that the level rose: `respUpLevelScience` raises it
// later. The points are not reduced here either. A locked node returns false without a message to
// the player.
bool ScienceTreeManager::AddPoint(UScienceDataStore& data) {
    if (!CheckUnlock(data)) return false;
    const ScienceData& science = *data.Data();
    // Comes before the price, because `NeedPoint` gives -1 both at the highest level and for a
    // missing price. After this test, a negative price can only mean a gap in the table.
    if (data.CurrentLevel() >= science.m_iMaxLevel) {
        UIManager::ShowMessageTipByLocalizeId(TIP_MAX_LEVEL);
        return false;
    }
    const int need = data.NeedPoint();
    if (need < 0) {
        ODebug::LogError(fmt::format("Science {} has no price for level {}", science.ID(), data.CurrentLevel() + 1));
        return false;
    }
    if (m_iValidSciencePoint < need) {
        UIManager::ShowMessageTipByLocalizeId(TIP_NOT_ENOUGH_POINTS);
        return false;
    }
    // The request carries the id in one byte. Without this test, id 256 would be cut to 0 and id
    // 257 to 1, naming another node.
    if (science.ID() > std::numeric_limits<std::uint8_t>::max()) {
        ODebug::LogError(fmt::format("Science {} cannot be named to the server", science.ID()));
        return false;
    }
    m_manager->m_role->reqUpLevelScience(static_cast<std::uint8_t>(science.ID()));
    return true;
}

void ScienceTreeManager::ClearScience() {
    // Without invested points no request is sent, and so no mask is put up to wait for an answer.
    if (GetTotalInvestPoint() == 0) {
        ODebug::Log("不需要清空科技");
        return;
    }
    m_manager->m_role->reqResetScience();
    UIManager::ShowTipMask(SCIENCE_MASK);
}

// The class records.

Ref<TowerAdditive> ScienceTreeManager::GetTowerAdditive(const TowerData& towerData) {
    // Unknown classes, and known ones before `Awake` or after `OnDestroy`, get the default record,
    // so the caller receives no null from the cache. Otherwise the caller gets the live record,
    // which later rebuilds change in place.
    if (!IsTowerClass(towerData.m_iClass)) return TowerAdditive::Default();
    const Ref<TowerAdditive>& record = m_towerAdditiveCacheMap[static_cast<std::size_t>(towerData.m_iClass)];
    return record ? record : TowerAdditive::Default();
}

void ScienceTreeManager::RefreshAdditive(int towerClass) {
    // During a challenge the records must stay cleared, so a refresh is skipped. `OnMapChanging`
    // rebuilds them on the way out and picks up levels gained meanwhile.
    if (InChallenge()) return;
    RebuildAdditive(towerClass);
}

void ScienceTreeManager::RebuildAdditive(int towerClass) {
    if (!IsTowerClass(towerClass)) {
        ODebug::LogError(fmt::format("No science record for tower class {}", towerClass));
        return;
    }
    const Ref<TowerAdditive> record = m_towerAdditiveCacheMap[static_cast<std::size_t>(towerClass)];
    if (!record) return;
    // Starts from nothing each time, since a node's earlier share is not stored and could not be
    // taken off alone.
    record->Reset();
    for (const Ref<UScienceDataStore>& node : m_allScienceStoreDataList) {
        ScienceEffector_TowerAdditive* stat = TowerStatOf(*node);
        const int nodeClass = node->Data()->m_iEffectParams1;
        // For class 2, a node with parameter 0 and one with parameter 2 both count, and one with
        // parameter 3 is passed over.
        if (!stat || (nodeClass != 0 && nodeClass != towerClass)) continue;
        const float value = stat->GetValue(0, node->CurrentLevel());
        // The record keeps whole-number and fractional stats apart, while `GetValue` returns a
        // float for both, so whole ones are turned back into an int here.
        if (GameExtensions::IsInt(stat->AdditiveStatusType())) {
            record->AddStatus_Int(stat->AdditiveStatusType(), RoundHalfEven<int>(value));
        } else {
            record->AddStatus_Float(stat->AdditiveStatusType(), value);
        }
    }
}

void ScienceTreeManager::RefreshAllAdditive() {
    for (int towerClass = 1; towerClass <= TOWER_CLASS_COUNT; ++towerClass)
        RefreshAdditive(towerClass);
}

void ScienceTreeManager::ResetAllAdditive() {
    for (const Ref<TowerAdditive>& record : m_towerAdditiveCacheMap) {
        if (record) record->Reset();
    }
}

// Entering a challenge clears the records and detaches the effects; leaving rebuilds and attaches
// them. Nodes keep their levels throughout, so a level received during the challenge takes effect
// at the exit.
void ScienceTreeManager::OnMapChanging(EMapChangedType changedType, [[maybe_unused]] Any data) {
    using enum EMapChangedType;
    if (changedType == InWorldBoss || changedType == InCycleChallenge) {
        ResetAllAdditive();
        // Walks a copy, so a change to the member list while effects are detached cannot break the
        // loop.
        for (const Ref<UScienceDataStore>& node : std::vector(m_allScienceStoreDataList))
            node->SetActive(false);
    } else if (changedType == OutWorldBoss || changedType == OutCycleChallenge) {
        // The event itself says that the mode is over, whatever the role still reports.
        for (int towerClass = 1; towerClass <= TOWER_CLASS_COUNT; ++towerClass)
            RebuildAdditive(towerClass);
        // Nodes at level 0 are called too, but `SetActive` attaches nothing for them.
        for (const Ref<UScienceDataStore>& node : std::vector(m_allScienceStoreDataList))
            node->SetActive(true);
    }
}

// Server events.

void ScienceTreeManager::ntfScienceLoad(int point) {
    ODebug::Log(fmt::format("剩余科技点变化: {0}", point));
    // The server's figure replaces the old one; nothing is added or subtracted.
    m_iValidSciencePoint = point;
    NotifyBackward(&IScienceTreeCallback::OnInvestPointChanged, m_iValidSciencePoint);
}

void ScienceTreeManager::ntfScienceList(const std::vector<Ref<Drovik::Science>>& sciences,
                                        [[maybe_unused]] const std::vector<Ref<Drovik::UsedTalent>>& talents) {
    // In a challenge the levels are stored without attaching the effects.
    const bool andActive = !InChallenge();
    for (const Ref<Drovik::Science>& science : sciences) {
        if (!science) continue;
        const Ref<UScienceDataStore> node = NodeOfServer(science->Id, "ntfScienceList");
        // The level must pass `FitsNode` before the cast below: the node's highest level is an
        // int, so whatever passes fits one as well.
        if (!node || !FitsNode(*node, science->Level, "ntfScienceList")) continue;
        node->SetLevel(static_cast<int>(science->Level), andActive);
    }
    // One refresh after the loop, since each refresh walks all nodes for every class.
    RefreshAllAdditive();
}

// The answer names the node but not its level, so the new level is taken as one above the current
// one. Each answer must therefore be applied exactly once.
void ScienceTreeManager::respUpLevelScience(std::uint32_t errorCode, std::uint8_t id) {
    if (errorCode != 0) {
        ODebug::LogError(fmt::format("科技升级回调: {0}", errorCode), true);
        return;
    }
    const Ref<UScienceDataStore> node = NodeOfServer(id, "respUpLevelScience");
    if (!node) return;
    const int level = node->CurrentLevel() + 1;
    if (!FitsNode(*node, static_cast<std::uint32_t>(level), "respUpLevelScience")) return;
    node->SetLevel(level, !InChallenge());
    const ScienceData& science = *node->Data();
    // The node's new level must already be set here, because the rebuild reads it. Other effect
    // types have no share in the class records.
    if (IsTowerStat(science.m_eEffectType)) {
        if (science.m_iEffectParams1 == 0) {
            RefreshAllAdditive();
        } else {
            RefreshAdditive(science.m_iEffectParams1);
        }
    }
    // The price is not taken off here: the figure announced is the one last received from the
    // server.
    NotifyBackward(&IScienceTreeCallback::OnInvestPointChanged, m_iValidSciencePoint);
    NotifyForward(&IScienceTreeCallback::OnScienceLevelUp, static_cast<int>(id));
}

void ScienceTreeManager::respResetScience(std::uint32_t errorCode) {
    // Comes before the error test, so a refused reset also takes the mask down.
    UIManager::HideMask(SCIENCE_MASK);
    if (errorCode != 0) {
        ODebug::LogError(fmt::format("重置科技回调: {0}", errorCode), true);
        return;
    }
    for (const Ref<UScienceDataStore>& node : std::vector(m_allScienceStoreDataList))
        node->ClearPoint();
    // Clearing is enough, with no rebuild: all levels are 0 by now, and a rebuild would add only
    // zeros.
    ResetAllAdditive();
    NotifyBackward(&IScienceTreeCallback::OnInvestPointChanged, m_iValidSciencePoint);
    NotifyForward(&IScienceTreeCallback::OnResetScienceTree);
}

// Building and looking up.

void ScienceTreeManager::BuildNodes() {
    for (const auto& [id, row] : OrvixStatic::ConfigFinder<ScienceDataItem>::GetAll()) {
        if (!row) continue;
        Ref<ScienceData> data;
        // A row that `ScienceData` rejects with an exception costs only that node; the rest of the
        // table is still read.
        try {
            data = Make<ScienceData>(*row);
        } catch (const std::exception& error) {
            ODebug::LogError(fmt::format("Science row {} is left out: {}", id, error.what()));
            continue;
        }
        AddNode(data);
    }
}

void ScienceTreeManager::AddNode(const Ref<ScienceData>& data) {
    const auto tree = static_cast<int>(data->m_eScienceTreeType);
    std::vector<Ref<UScienceDataStore>>* treeNodes = FindValue(m_scienceStoreDataListMap, tree);
    if (!treeNodes) {
        ODebug::LogError(fmt::format("Science {} is of tree {}, which is none: it is left out", data->ID(), tree));
        return;
    }
    // Both tests come before the node is made, so a rejected row leaves no trace in any of the
    // three containers. For a repeated id the first row wins.
    if (m_scienceStoreDataMap.contains(data->ID())) {
        ODebug::LogError(fmt::format("Science {} comes twice: the second is left out", data->ID()));
        return;
    }
    // Starts with 0 points, hence at level 0 and with nothing attached; the levels come later
    // through `ntfScienceList`.
    const auto node = Make<UScienceDataStore>(data, 0);
    m_scienceStoreDataMap.insert_or_assign(data->ID(), node);
    treeNodes->push_back(node);
    m_allScienceStoreDataList.push_back(node);
}

Ref<UScienceDataStore> ScienceTreeManager::NodeOfServer(std::uint32_t id, std::string_view event) const {
    const Ref<UScienceDataStore>* node = FindValue(m_scienceStoreDataMap, id);
    if (!node) ODebug::LogError(fmt::format("{}: science {} is none", event, id));
    return node ? *node : nullptr;
}

bool ScienceTreeManager::FitsNode(const UScienceDataStore& node, std::uint32_t level, std::string_view event) const {
    const int maxLevel = node.Data()->m_iMaxLevel;
    // The sign is tested first, because a negative highest level would turn into a huge unsigned
    // number and let every level pass.
    if (maxLevel >= 0 && level <= static_cast<std::uint32_t>(maxLevel)) return true;
    ODebug::LogError(fmt::format("{}: science {} cannot be at level {}, its highest is {}; the level is refused", event,
                                 node.Data()->ID(), level, maxLevel));
    return false;
}

bool ScienceTreeManager::InChallenge() const {
    // Without a manager or a role the answer is false, so before `Awake` the tree counts as
    // outside a challenge.
    const Ref<RoleData>& role = m_manager ? m_manager->m_role : nullptr;
    return role && (role->in_world_boss() || role->in_cycle_challenge());
}

}  // namespace OrvixLogic
