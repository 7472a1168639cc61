#include "combat/towers/tower_neighbours.h"

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/saves/game_save_manager.h"
#include "progression/inventory/inventory_manager.h"

namespace OrvixLogic {

namespace {

class EconomyLink : public Object, public ITowerEconomy {
public:
    explicit EconomyLink(ResourceManager& economy) : m_economy(economy) {}

    Value Coin() const override { return m_economy.Coin(); }
    Value BuildPrice() const override { return m_economy.BuildPrice(); }
    Value BuildTower() override { return m_economy.BuildTower(); }
    Value SellTower(int towerLevel) override { return m_economy.SellTower(towerLevel); }
    int BuilderLevel() const override { return m_economy.BuilderLevel(); }
    int PlayerLevel() const override { return m_economy.PlayerLevel(); }

private:
    ResourceManager& m_economy;
};

class SaveStoreLink : public Object, public ITowerSaveStore {
public:
    explicit SaveStoreLink(GameSaveManager& saves) : m_saves(saves) {}

    std::vector<Vector2Int> GetFactoryTower() override { return m_saves.GetFactoryTower(); }
    std::vector<Vector2Int> GetStageTower() override { return m_saves.GetStageTower(); }
    void SaveFactoryTower(const std::map<int, Vector2Int>& map) override { m_saves.SaveFactoryTower(map); }
    void SaveStageTower(const std::map<int, Vector2Int>& map) override { m_saves.SaveStageTower(map); }
    bool GetLastPetPoint(Vector3& point) override { return m_saves.GetLastPetPoint(point); }
    void SaveLastPetPoint(Vector3 point) override { m_saves.SaveLastPetPoint(point); }

private:
    GameSaveManager& m_saves;
};

class InventoryLink : public Object, public ITowerInventory {
public:
    explicit InventoryLink(InventoryManager& inventory) : m_inventory(inventory) {}

    const std::array<Ref<TowerData>, 4>& BattleTowerList() const override { return m_inventory.BattleTowerList(); }
    Ref<TowerData> RandomActiveTower() override { return m_inventory.RandomActiveTower(); }

private:
    InventoryManager& m_inventory;
};

class MapLink : public Object, public ITowerMap {
public:
    explicit MapLink(GameMapManager& map) : m_map(map) {}

    int FactoryLocationCount() const override { return m_map.FactoryLocationCount(); }
    Vector3 GetFactoryLocation(int id) const override { return m_map.GetFactoryLocation(id); }
    Ref<SceneObject> GetFactoryLockObj(int id) const override { return m_map.GetFactoryLockObj(id); }
    Ref<SceneObject> GetFactoryLockObj_Unlock(int id) const override { return m_map.GetFactoryLockObj_Unlock(id); }
    int StageLocationCount() const override { return m_map.StageLocationCount(); }
    Vector3 GetStageLocation(int id) const override { return m_map.GetStageLocation(id); }
    Vector3 GetCustomLocation(std::string_view name) const override { return m_map.GetCustomLocation(name); }
    bool GetSummonPathStart(Vector3& point) const override { return m_map.GetSummonPathStart(point); }
    void ShowLocationFull() override { m_map.ShowLocationFull(); }
    bool IsPetGround(Vector3 point) const override { return m_map.IsPetGround(point); }
    Signal<EMapChangedType, Any>& MapChangingEvent() override { return m_map.MapChangingEvent(); }
    Signal<EMapChangedType, Any>& MapChangeFinishEvent() override { return m_map.MapChangeFinishEvent(); }

private:
    GameMapManager& m_map;
};

template <class Link, class Manager, class Adaptor>
Link* FindLink(GameManager& manager, std::vector<Ref<Object>>& keep) {
    if (const Ref<Link> link = manager.FindManager<Link>()) return link.get();
    Manager* neighbour = manager.Get<Manager>();
    if (!neighbour) return nullptr;
    const Ref<Adaptor> adaptor = Make<Adaptor>(*neighbour);
    keep.push_back(adaptor);
    return adaptor.get();
}

}  // namespace

}  // namespace OrvixLogic

namespace detail {

OrvixLogic::ITowerEconomy* FindTowerEconomy(OrvixLogic::GameManager& manager, std::vector<Ref<Object>>& keep) {
    return OrvixLogic::FindLink<OrvixLogic::ITowerEconomy, OrvixLogic::ResourceManager, OrvixLogic::EconomyLink>(
        manager, keep);
}

OrvixLogic::ITowerSaveStore* FindTowerSaveStore(OrvixLogic::GameManager& manager, std::vector<Ref<Object>>& keep) {
    return OrvixLogic::FindLink<OrvixLogic::ITowerSaveStore, OrvixLogic::GameSaveManager, OrvixLogic::SaveStoreLink>(
        manager, keep);
}

OrvixLogic::ITowerInventory* FindTowerInventory(OrvixLogic::GameManager& manager, std::vector<Ref<Object>>& keep) {
    return OrvixLogic::FindLink<OrvixLogic::ITowerInventory, OrvixLogic::InventoryManager, OrvixLogic::InventoryLink>(
        manager, keep);
}

OrvixLogic::ITowerMap* FindTowerMap(OrvixLogic::GameManager& manager, std::vector<Ref<Object>>& keep) {
    return OrvixLogic::FindLink<OrvixLogic::ITowerMap, OrvixLogic::GameMapManager, OrvixLogic::MapLink>(manager, keep);
}

}  // namespace detail
