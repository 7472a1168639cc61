/*
 * Connects the tower code to the economy and the saves through two narrow interfaces. A lookup
 * first takes a manager that already offers the interface, and otherwise wraps the concrete
 * manager in a forwarding adaptor, which the caller's keep list then owns.
 */
#include "combat/towers/tower_neighbours.h"

#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/saves/game_save_manager.h"

namespace OrvixLogic {

namespace {

// Holds a plain reference, so the ResourceManager has to outlive this adaptor. Each call is
// forwarded, so coins and prices are current at every read.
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

// Follows the same lifetime rule for the GameSaveManager.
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

// The result is a borrowed pointer, null when neither the interface nor the concrete manager is
// found.
template <class Link, class Manager, class Adaptor>
Link* FindLink(GameManager& manager, std::vector<Ref<Object>>& keep) {
    if (const Ref<Link> link = manager.FindManager<Link>()) return link.get();
    Manager* neighbour = manager.Get<Manager>();
    if (!neighbour) return nullptr;
    const Ref<Adaptor> adaptor = Make<Adaptor>(*neighbour);
    // Without this entry the adaptor would die on return and leave the pointer dangling. The list
    // is not searched first, so every call that wraps adds another adaptor.
    keep.push_back(adaptor);
    return adaptor.get();
}

}  // namespace

}  // namespace OrvixLogic

namespace detail {

// The keep list has to live as long as the returned pointer is used.
OrvixLogic::ITowerEconomy* FindTowerEconomy(OrvixLogic::GameManager& manager, std::vector<Ref<Object>>& keep) {
    return OrvixLogic::FindLink<OrvixLogic::ITowerEconomy, OrvixLogic::ResourceManager, OrvixLogic::EconomyLink>(
        manager, keep);
}

// Ownership works as for the economy lookup, and one keep list can serve both.
OrvixLogic::ITowerSaveStore* FindTowerSaveStore(OrvixLogic::GameManager& manager, std::vector<Ref<Object>>& keep) {
    return OrvixLogic::FindLink<OrvixLogic::ITowerSaveStore, OrvixLogic::GameSaveManager, OrvixLogic::SaveStoreLink>(
        manager, keep);
}

}  // namespace detail
