#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/towers/tower_damage_links.h"
#include "framework/listeners/enhance_class_static.h"
#include "platform/core/any.h"
#include "platform/core/ordered_map.h"
#include "progression/inventory/inventory_links.h"
#include "runestones/rune_stone.h"
#include "runestones/rune_stone_effector.h"
#include "runestones/rune_stone_manager_callback.h"

class RuneStoneRecipeDataItem;
class TowerData;

namespace Drovik {
class RuneStoneInfo;
}  // namespace Drovik

namespace OrvixLogic {

class IInventoryManager;

/// The rune stones as the module's screens and the other managers see them.
class IRuneStoneManager {
public:
    virtual ~IRuneStoneManager() = default;

    /// By uid.
    virtual const OrderedMap<std::uint64_t, Ref<RuneStone>>& AllRuneStoneInBag() const = 0;
    virtual const OrderedMap<std::uint64_t, Ref<RuneStone>>& AllRuneStoneOnTower() const = 0;
    virtual double GetTowerRuneStoneDamageAdd(int towerId) = 0;
    virtual bool GetAllRuneStonesByTowerId(int towerId, std::vector<Ref<RuneStone>>& stones) const = 0;
    virtual Ref<RuneStone> GetRuneStoneByTowerId(int towerId, int index) const = 0;
    virtual Ref<RuneStoneRecipeDataItem> GetRuneStoneRecipeData(int towerId) const = 0;
    virtual EItemQuality GetTowerRuneStoneSuitQuality(int towerId) const = 0;
    virtual Ref<IRuneStoneEffector> GetRuneStoneEffector(ERuneStoneEffectType effectType) = 0;
    virtual std::uint32_t GetActiveRecipeId(int towerId, int effectIndex) const = 0;
    virtual void RefreshRuneStoneSuit(int towerId, bool isActivate) = 0;
    virtual bool CheckTowerRuneHoleUnlock(int towerId, int index) const = 0;
    virtual bool CheckTowerRuneHoleEmpty(int towerId, int index) const = 0;
    virtual void AddRuneStone(const Ref<RuneStone>& runeStone) = 0;
};

/// The player's rune stones as the game server reports them: those in the bag and those socketed in the five holes of
/// each tower. From the socketed stones it keeps each tower's rune damage factor and the suit that the stones' recipe
/// makes, whose effect is active while the tower is its class's battle tower and is ticked every frame. In the world
/// boss and the cycle challenge every socketed stone counts as a stone of level 1. It sends no requests: the module's
/// screens do, and the answers come back as server events.
///
/// Each tower's factor is worked out when its stones change and read on every hit. One suit-effect object per type
/// serves every tower whose suit has that type, for the whole login. Server data that names no stone, tower, hole,
/// level, quality or type that exists is logged and refused before anything changes.
class RuneStoneManager : public EnhanceClassStatic<IRuneStoneManagerCallback>,
                         public IRuneStoneManager,
                         public IDynamicManager,
                         public ITowerRuneStones,
                         public IInventoryRuneStones {
public:
    static constexpr int HOLE_COUNT = 5;

    using HoleList = std::array<std::uint64_t, HOLE_COUNT>;  ///< The uid in each hole; 0 for an empty one.

    // IRuneStoneManager.
    const OrderedMap<std::uint64_t, Ref<RuneStone>>& AllRuneStoneInBag() const override { return m_allRuneStoneInBag; }
    const OrderedMap<std::uint64_t, Ref<RuneStone>>& AllRuneStoneOnTower() const override {
        return m_allRuneStoneOnTower;
    }
    /// The product of the factors of the socketed stones of the tower's damage type or of every type; 1 for a tower
    /// without stones, which is then recorded with 1.
    double GetTowerRuneStoneDamageAdd(int towerId) override;
    /// Five new stones in hole order, an empty one for each empty hole; false, with five empty stones, for a tower
    /// that has no holes yet.
    bool GetAllRuneStonesByTowerId(int towerId, std::vector<Ref<RuneStone>>& stones) const override;
    /// An empty stone for an empty hole, a hole out of range or a tower without holes.
    Ref<RuneStone> GetRuneStoneByTowerId(int towerId, int index) const override;
    /// The row of the recipe that is in effect; null for none.
    Ref<RuneStoneRecipeDataItem> GetRuneStoneRecipeData(int towerId) const override;
    EItemQuality GetTowerRuneStoneSuitQuality(int towerId) const override;
    /// Made on the first request, and kept also when there is none.
    Ref<IRuneStoneEffector> GetRuneStoneEffector(ERuneStoneEffectType effectType) override;
    /// The stone types of holes 0 to `effectIndex` as the leading digits of five, then the id with ever more trailing
    /// digits zeroed until one has a recipe row; 0 for none.
    std::uint32_t GetActiveRecipeId(int towerId, int effectIndex) const override;
    /// Works the tower's suit out anew, with `isActivate` swaps its active effect, and tells the listeners.
    void RefreshRuneStoneSuit(int towerId, bool isActivate) override;
    bool CheckTowerRuneHoleUnlock(int towerId, int index) const override;
    bool CheckTowerRuneHoleEmpty(int towerId, int index) const override;
    /// A valid stone whose uid the bag does not hold yet.
    void AddRuneStone(const Ref<RuneStone>& runeStone) override;

    void RemoveRuneStone(std::uint64_t uid);
    /// The last hole that counts for the suit: the tower's item-set quality, `Normal` 0 to `Myth` 4; −1 for a tower
    /// whose items are not complete.
    int GetEffectHoleIndex(int towerId) const;
    /// The filled holes from hole 0 up to the first empty one.
    int GetTowerRuneStoneCount(int towerId) const;
    /// The lowest quality among the first `suitStoneCount` stones, at most `Legendary`; `Normal` for none.
    EItemQuality GetTowerRuneStoneSuitQuality(int towerId, int suitStoneCount) const;
    /// Removes the tower's active effect, and adds that of the recipe while the tower is its class's battle tower.
    void ActivateRuneStoneSuitEffect(int towerId, std::uint32_t recipeId);
    void RefreshTowerRuneStoneDamage(int towerId);
    void LoadAllDamageAdd();
    /// The effect type active on the tower; `Invalid` for none.
    ERuneStoneEffectType GetActiveEffectType(int towerId) const;
    /// The tower's holes; null for a tower that has none yet.
    const HoleList* GetHoleList(int towerId) const;

    // The server's events, under their own names.

    /// Every stone of the player: the bag and the holes start afresh.
    void ntfRuneStoneInfo(const std::vector<Ref<Drovik::RuneStoneInfo>>& runeStones);
    void respRuneStoneBagInfo(const std::vector<Ref<Drovik::RuneStoneInfo>>& runeStones);
    /// A uid of 0 empties the hole.
    void respReplaceRuneStone(std::uint32_t errorCode, std::uint64_t runeStoneUid, std::int32_t towerId,
                              std::int8_t index);
    /// The first stone is the upgraded socketed one; `resolveStoneUids` were used up from the bag.
    void respUpgradeRuneStone(std::uint32_t errorCode, const std::vector<Ref<Drovik::RuneStoneInfo>>& runeStones,
                              const std::vector<std::uint64_t>& resolveStoneUids);

    /// The challenges count every socketed stone as level 1; every change resets the active effects.
    void OnMapChanging(EMapChangedType changedType, Any data);

    // IDynamicManager.
    /// Ticks each active effect type once, with the frame's game time.
    void Update(float deltaTime, float gameSpeed) override;
    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Drops the server events and the stones; the active effects are removed from their towers first, so that
    /// nothing of them is left on the battle's units and managers.
    void OnDestroy() override;

private:
    /// Null, with a log line naming the event, for a record that names no real stone.
    Ref<RuneStone> CheckedStone(const Drovik::RuneStoneInfo& info, std::string_view event) const;
    /// Whether the tower row exists, with a log line naming the event when it does not.
    static bool KnownTower(int towerId, std::string_view event);
    static bool KnownHole(int index, std::string_view event);
    bool ServerError(std::uint32_t errorCode, std::string_view answer) const;
    HoleList& HolesOf(int towerId);
    Ref<TowerData> TowerDataOf(int towerId) const;
    bool IsBattleTower(int towerId) const;
    Ref<RuneStone> StoneInHole(int towerId, int index) const;
    /// The tower and hole of a socketed stone; false when no hole holds it.
    bool FindHole(std::uint64_t uid, int& towerId, int& index) const;
    void RemoveActiveEffect(int towerId);
    /// The active effects, once per type, in the order the types became active.
    std::vector<Ref<IRuneStoneEffector>> ActiveEffects() const;

    GameManager* m_gameManger = nullptr;
    Ref<IInventoryManager> m_inventoryManager;
    OrderedMap<std::uint64_t, Ref<RuneStone>> m_allRuneStoneInBag;
    OrderedMap<std::uint64_t, Ref<RuneStone>> m_allRuneStoneOnTower;
    OrderedMap<int, HoleList> m_runeStoneTowerMap;
    OrderedMap<std::uint64_t, int> m_allRuneStoneOnTowerLevelCache;
    OrderedMap<int, double> m_runeStoneDamageCacheMap;
    OrderedMap<int, ERuneStoneEffectType> m_activateRuneStoneEffectMap;
    OrderedMap<ERuneStoneEffectType, Ref<IRuneStoneEffector>> m_effectorCache;
    Ref<IMapEvents> m_mapEvents;
};

}  // namespace OrvixLogic
