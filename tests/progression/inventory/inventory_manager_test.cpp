/*
 * Checks the inventory: how items fill tower slots, which towers become valid and fight for their
 * class, and what damage, bonuses and events follow. The fixture sets up tables, replaces the
 * role's server calls with ones that write requests down, and logs in with a few managers. Changes
 * such as equipping and upgrading take two steps: the test asks, which yields a request, then
 * delivers the server's answer, which alters the state. Expected numbers come from the fixture's
 * tables, so a changed row there shifts results in several tests.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/entity_manager.h"
#include "battle/saves/game_save_manager.h"
#include "battle/saves/save_keys.h"
#include "battle/test_managers.h"
#include "config/constants/common_dic_config.h"
#include "config/constants/global_value.h"
#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/rows/item_rows.h"
#include "config/rows/tower_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "platform/frame/frame_clock.h"
#include "progression/inventory/inventory_links.h"
#include "progression/inventory/inventory_manager.h"
#include "server_client/server_records.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/ui_requests.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The stage flow and the rune stones as the inventory reads them.
class FakeNeighbours : public Journaling<IManager>, public IInventoryStage, public IInventoryRuneStones {
public:
    int MaxLevel_Real() const override { return maxLevel; }
    // A fixed map level, which comes back as the last number of the upgrade and merge requests.
    int CurrentMapLevel() const override { return 12; }
    // Notes the tower, with a question mark added when the suit is not being activated.
    void RefreshRuneStoneSuit(int towerId, bool isActivate) override {
        suits.push_back(fmt::format("{}{}", towerId, isActivate ? "" : "?"));
    }

    int maxLevel = 100;
    std::vector<std::string> suits;
};

/// Writes each event down: "Active 1:2", "Items 1:2 [3 -]", "Bag", "Unlock 2", "Upgrade 1:1 4>8", …
class Listener : public Object, public IInventoryManagerCallback {
public:
    void OnUnlockTower(TowerData& towerData) override { Note(fmt::format("Unlock {}", towerData.ID)); }
    void OnTowerActiveChanged(int towerClass, const Ref<TowerData>& towerData) override {
        Note(fmt::format("Active {}:{}", towerClass, towerData ? towerData->ID : 0));
    }
    // The items come in pairs for each slot, the entering one before the leaving one. "[3 -]"
    // fills an empty slot with item 3, and "[- 4]" takes item 4 out.
    void OnTowerItemChanged(int towerClass, UTowerItemRelativeData& relativeData,
                            const std::vector<Ref<ItemData>>& handleItems) override {
        std::vector<std::string> uids;
        uids.reserve(handleItems.size());
        for (const Ref<ItemData>& item : handleItems)
            uids.push_back(item ? std::to_string(item->UID) : "-");
        Note(fmt::format("Items {}:{} [{}]", towerClass, relativeData.GetTowerData()->ID, fmt::join(uids, " ")));
    }
    void OnItemListChanged() override { Note("Bag"); }
    void OnUpgradeItem(int towerClass, ItemData& itemData, int oldLevel, int newLevel) override {
        Note(fmt::format("Upgrade {}:{} {}>{}", towerClass, itemData.UID, oldLevel, newLevel));
    }
    void OnExplodedItem(const std::vector<Ref<ItemData>>& itemList) override {
        Note(fmt::format("Exploded {}", itemList.size()));
    }
    void OnSynthesisItem(ItemData& itemData, EItemQuality quality) override {
        Note(fmt::format("Synthesis {} {}", itemData.UID, static_cast<int>(quality)));
    }

    std::vector<std::string> Take() { return std::exchange(m_events, {}); }

private:
    void Note(std::string event) { m_events.push_back(std::move(event)); }
    std::vector<std::string> m_events;
};

/// Texts with the dissolve result's places, as the module's tables have them.
class Texts : public IConfigUi {
public:
    // Connects itself as the source of texts and keeps the one it displaced, which the destructor
    // puts back. A local object thus covers a single test.
    Texts() : m_previous(ConnectConfigUi(this)) {}
    ~Texts() override { ConnectConfigUi(m_previous); }
    std::string Text(std::uint32_t textId) override { return textId == 106020 ? "exp {0} debris {1}" : ""; }
    void ShowTip([[maybe_unused]] std::uint32_t textId) override {}

private:
    IConfigUi* m_previous;
};

// One item in short form for the tests' lists. A tower of 0 leaves the item in the bag; any other
// number names the tower that holds it.
struct Bag {
    std::uint64_t uid;
    int kind;
    int quality;
    int level;
    int tower;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> props = {};
};

// Turns the short form into the records that the server sends, narrowing the quality to a byte as
// the record wants it.
std::vector<Ref<Drovik::BagWeapon>> Records(const std::vector<Bag>& items) {
    std::vector<Ref<Drovik::BagWeapon>> records;
    for (const Bag& item : items) {
        const auto record = Make<Drovik::BagWeapon>();
        record->UID = item.uid;
        record->ResID = item.kind;
        record->Quality = static_cast<std::uint8_t>(item.quality);
        record->Level = item.level;
        record->Tower = item.tower;
        for (const auto& [key, value] : item.props) {
            const auto prop = Make<Drovik::KeyValue>();
            prop->Key = key;
            prop->Value = value;
            record->PropList.push_back(prop);
        }
        records.push_back(record);
    }
    return records;
}

/// Adds a manager of the kind, unless the login has made one.
template <class Manager>
void AddUnlessMade(GameManager& game) {
    if (!game.FindManager<Manager>()) game.AddManager(Make<Manager>());
}

// Class 1: towers 1 (order 1) and 2 (order 2), each needing items 101 and 102. Class 2: tower 3, needing 103.
// Class 3: tower 4, needing nothing. Class 4: none. Tower 9 is the pet's.
class InventoryTest : public testing::Test {
protected:
    InventoryTest() {
        // Towers 9 and 5 are there to be left out: 9 has order and priority 0, and 5 is of class
        // 7, outside the four classes.
        battle.tables.Set<TowerDataItem>(R"([
            {"id": 1, "tower_class": 1, "tower_order": 1, "tower_priority": 1},
            {"id": 2, "tower_class": 1, "tower_order": 2, "tower_priority": 1},
            {"id": 3, "tower_class": 2, "tower_order": 1, "tower_priority": 1},
            {"id": 4, "tower_class": 3, "tower_order": 1, "tower_priority": 1},
            {"id": 9, "tower_class": 1, "tower_order": 0, "tower_priority": 0},
            {"id": 5, "tower_class": 7, "tower_order": 1, "tower_priority": 1}])");
        battle.tables.Set<TowerRelativeDataItem>(
            R"([{"id": 1, "item_id_list": "101,102"}, {"id": 2, "item_id_list": "101,102"},
                {"id": 3, "item_id_list": "103"}])");
        battle.tables.Set<ItemDataItem>(R"([{"id": 101}, {"id": 102}, {"id": 103}])");
        // The attack and set coefficients are in ten-thousandths: an Epic item counts 15000 /
        // 10000 = 1.5 in damage, and an Epic set rewards 2000 / 10000 = 0.2.
        battle.tables.Set<QualityDataItem>(R"([
            {"id": 0, "exploded_count": 1, "synthesis_count": 5, "quality_attack_coef": 10000},
            {"id": 1, "exploded_count": 3, "synthesis_count": 15, "quality_attack_coef": 12500, "quality_set_coef": 1000},
            {"id": 2, "exploded_count": 9, "synthesis_count": 45, "quality_attack_coef": 15000, "quality_set_coef": 2000},
            {"id": 3, "exploded_count": 27, "synthesis_count": 135, "quality_attack_coef": 20000, "quality_set_coef": 3000},
            {"id": 4, "exploded_count": 81, "synthesis_count": 405, "quality_attack_coef": 30000, "quality_set_coef": 5000}])");
        // Type 1 values are ten-thousandths and type 2 values are taken as they are: 1000 for
        // status 1 gives 0.1, but 12 for status 6 stays 12.
        battle.tables.Set<RandomStatusDataItem>(
            R"([{"id": 1, "type": 1}, {"id": 3, "type": 1}, {"id": 6, "type": 2}])");
        // Comes after the last table has been set, since the lookup maps are filled from their
        // rows.
        battle.tables.FillLookupMaps();
        // A class whose item levels add up to 10 or more has its damage doubled; below 10 the
        // factor is 1.
        CommonDicConfig::Instance().m_itemLevelAdditiveMap = {{0, 1}, {10, 2}};
        ValueConfig::Instance().m_globalValues[CommMacro::GLOBAL_TYPE::WEAPON_BAG_CAP] = 4;

        RoleData& role = *battle.role;
        role.diamond = [] { return std::uint32_t(0); };
        role.prop_coin = [] { return std::uint32_t(0); };
        role.halidom = [] { return std::uint64_t(0); };
        role.weapon_essences = [] { return std::uint64_t(0); };
        // The debris that merging spends. The number is fixed, so a successful merge leaves it at
        // 20 for the next one.
        role.weapon_chips = [] { return std::uint32_t(20); };
        role.enchant_stone = [] { return std::uint32_t(0); };
        role.enchant_essence = [] { return std::uint64_t(0); };
        role.ads_build_exp = [] { return 0; };
        // The requests are written down and not answered, so a test sees the state between asking
        // and the answer. In an equip request 0 stands for no item, as in "equip 0 3 2" for an
        // empty slot.
        role.reqEquipWeapon = [this](std::uint64_t leaving, std::uint64_t entering, std::uint8_t tower) {
            requests.push_back(fmt::format("equip {} {} {}", leaving, entering, tower));
        };
        role.reqUpLevelWeapon = [this](std::uint64_t uid, std::uint8_t tower, std::uint32_t level, std::uint32_t map) {
            requests.push_back(fmt::format("upgrade {} {} {} {}", uid, tower, level, map));
        };
        role.reqResolveWeapon = [this](const std::vector<std::uint64_t>& uids) {
            requests.push_back(fmt::format("resolve [{}]", fmt::join(uids, " ")));
        };
        role.reqMergeWeapon = [this](std::int8_t quality, std::uint32_t map) {
            requests.push_back(fmt::format("merge {} {}", quality, map));
        };
        // Runs during the login below, before the managers are initialised. The neighbours go in
        // ahead of the inventory, and the lambda keeps its own reference to them.
        GameManager::OnBeforeInitManager = [neighbours = neighbours] {
            GameManager& game = GameManager::Instance();
            BattleFixture::KeepOnlyManagers<EntityManager, GameSaveManager, ResourceManager>();
            AddUnlessMade<GameSaveManager>(game);
            AddUnlessMade<ResourceManager>(game);
            game.AddManager(neighbours);
            AddUnlessMade<InventoryManager>(game);
        };
        // Stands after the tables, the role's functions and the hook, as the login uses all three.
        // The manager pointers fetched next are good until the logout.
        battle.Login();
        inventory = battle.Game().Get<InventoryManager>();
        inventory->Regist(listener.get());
        economy = battle.Game().Get<ResourceManager>();
        saves = battle.Game().Get<GameSaveManager>();
    }

    /// Towers 1 and 3 full, tower 2 empty; item 3 in the bag.
    void LoadStandard() {
        Load({{1, 101, 2, 4, 1, {{1, 1000}, {6, 12}}},
              {2, 102, 2, 6, 1, {{3, 500}}},
              {3, 101, 0, 2, 0},
              {4, 103, 3, 1, 3}});
    }
    // Delivers the full list that follows a login. Until it arrives no tower can be drawn and the
    // damage is 0.
    void Load(const std::vector<Bag>& items) { battle.Deliver("ntfAllItemLoad", {Records(items)}); }

    static Ref<TowerData> Tower(int id) { return IndexerStatic::GetTower(id); }
    UTowerItemRelativeData& Record(int id) { return *inventory->GetItemRelativeDataByTowerData(*Tower(id)); }
    // The uid must be known already, as the result of the search is dereferenced without a check.
    Ref<ItemData> Item(std::uint64_t uid) { return *FindValue(inventory->Uid2ItemMap(), uid); }
    // One place for each class, in class order, with 0 where the class has no battle tower.
    std::vector<int> BattleTowers() const {
        std::vector<int> ids;
        for (const Ref<TowerData>& tower : inventory->BattleTowerList())
            ids.push_back(tower ? tower->ID : 0);
        return ids;
    }
    std::vector<std::uint64_t> BagUids() const {
        std::vector<std::uint64_t> uids;
        for (const Ref<ItemData>& item : inventory->ItemList())
            uids.push_back(item->UID);
        return uids;
    }
    // Plays the server's answer and not the player's request, so it can be used without asking
    // first.
    void Equip(std::uint64_t leaving, std::uint64_t entering, int tower) {
        battle.Deliver("respEquipItem", {std::uint32_t(0), leaving, entering, static_cast<std::uint8_t>(tower)});
    }

    // Already capturing when the constructor's body logs in, so it holds what the inventory logs
    // while it files the towers.
    LogCapture loginLog;
    BattleFixture battle;
    const Ref<UiRequests> ui = UiRequests::Connect();
    const Ref<FakeNeighbours> neighbours = Make<FakeNeighbours>();
    const Ref<Listener> listener = Make<Listener>();
    std::vector<std::string> requests;
    InventoryManager* inventory = nullptr;
    ResourceManager* economy = nullptr;
    GameSaveManager* saves = nullptr;
};

TEST_F(InventoryTest, AwakeFilesEveryTowerButThePetByClassOrderAndPriority) {
    const ItemTree& tree = *inventory->TowerItemRelativeTree();
    EXPECT_EQ(tree.Count(), 3) << "class 4 has no towers, and no node";
    // The levels of the tree are class, order and priority, so this path leads to tower 2.
    EXPECT_EQ((*(*tree[1])[2])[1]->Data(), inventory->TowerItemRelativeMap().at(2));
    EXPECT_EQ(inventory->TowerItemRelativeMap().size(), 4u);
    EXPECT_EQ(loginLog.Count("Tower 5 is of class 7, which is none"), 1);
    EXPECT_FALSE(inventory->TowerItemRelativeMap().contains(9));
    // Tower 9 has a row but no record here, and both lookups throw. Id 50 has no row at all, and
    // the validity check just answers false.
    EXPECT_THROW(inventory->GetItemRelativeDataByTowerData(*Tower(9)), std::out_of_range);
    EXPECT_THROW(inventory->CheckTowerValidById(9), std::out_of_range);
    EXPECT_FALSE(inventory->CheckTowerValidById(50)) << "no such row";
    EXPECT_FALSE(inventory->CheckTowerValidById(1));
    EXPECT_TRUE(inventory->CheckTowerValidById(4)) << "a tower that needs nothing is valid from the start";
    EXPECT_EQ(inventory->GetTowerAdditive(*Tower(9)), TowerAdditive::Default());
    EXPECT_EQ(inventory->GetTowerItemDamage(1).ToDouble(), 0);
    EXPECT_EQ(inventory->RandomActiveTower(), nullptr) << "nothing before the items arrive";
    EXPECT_EQ(battle.Game().FindManager<ITowerInventory>().get(), static_cast<ITowerInventory*>(inventory))
        << "the towers take it as it is";
}

TEST_F(InventoryTest, TheFirstLoadFillsTheSlotsChoosesBattleTowersAndWorksOutTheBonuses) {
    LoadStandard();
    EXPECT_THAT(listener->Take(), ElementsAre("Active 1:1", "Active 2:3", "Active 3:4"));
    EXPECT_THAT(neighbours->suits, ElementsAre("1", "3", "4"));
    EXPECT_THAT(BattleTowers(), ElementsAre(1, 3, 4, 0));
    // The save has a place for each class, −1 for none, and a comma after the last entry too.
    EXPECT_EQ(saves->GetString(SaveKeys::BATTLE_TOWER), "1,3,4,-1,");
    EXPECT_EQ(saves->GetString(SaveKeys::UNLOCK_TOWER), "1,3,4,");
    EXPECT_THAT(BagUids(), ElementsAre(3u));
    EXPECT_EQ(inventory->EquippedItemList().size(), 3u);
    EXPECT_TRUE(Record(1).IsBattle());
    EXPECT_FALSE(Record(2).IsValid());

    // Two Epic items: an Epic set. One Legendary in a single slot: a Legendary set.
    EXPECT_EQ(inventory->GetTowerItemSetQuality(*Tower(1)), EItemQuality::Epic);
    EXPECT_FLOAT_EQ(inventory->GetTowerItemSetReward(*Tower(1)), 0.2f);
    EXPECT_EQ(inventory->GetTowerItemSetQuality(*Tower(3)), EItemQuality::Legendary);
    EXPECT_EQ(inventory->GetTowerItemSetQuality(*Tower(4)), EItemQuality::Normal);
    EXPECT_EQ(inventory->GetTowerItemSetReward(*Tower(4)), 0);
    const TowerAdditive& bonus = *inventory->GetTowerAdditive(*Tower(1));
    // The bonus record gathers the stats of both items: 0.1 and 12 come from item 1, and the 0.05
    // from item 2's 500.
    EXPECT_FLOAT_EQ(bonus.m_damagePercent, 0.1f);
    EXPECT_EQ(bonus.m_sharpPenetration, 12);
    EXPECT_FLOAT_EQ(bonus.m_critChance, 0.05f);

    // Class 1: 0.05 × 4 × 1.5 + 0.05 × 6 × 1.5 = 0.75, at a total level of 10: × 2. Class 2: 0.05 × 1 × 2.
    EXPECT_NEAR(inventory->GetTowerItemDamage(1).ToDouble(), 1.5, 1e-6);
    EXPECT_NEAR(inventory->GetTowerItemDamage(2).ToDouble(), 0.1, 1e-6);
    EXPECT_EQ(inventory->GetTowerItemDamage(3).ToDouble(), 0);
    EXPECT_NEAR(inventory->CalculateItemDamage(Record(1)).ToDouble(), 1.5, 1e-6);
    EXPECT_EQ(inventory->GetItemTotalLevel(1), 10);

    // Two Epic and a Legendary equipped: counts 3, 3, 3, 1, 0.
    EXPECT_EQ(inventory->GetItemQualityDamage(), 1);
    inventory->SetItemQualityDamageIncomeCoef(EItemQuality::Normal, 0.1f);
    inventory->SetItemQualityDamageIncomeCoef(EItemQuality::Legendary, 0.5f);
    inventory->SetItemQualityDamageIncomeCoef(EItemQuality::Myth, 7);
    // Each quality counts the equipped items of that quality or better, and the factors multiply:
    // Normal gives 1 + 0.1 × 3 = 1.3, Legendary 1 + 0.5 × 1 = 1.5, and Myth 1 + 7 × 0 = 1.
    EXPECT_FLOAT_EQ(inventory->GetItemQualityDamage(), 1.3f * 1.5f);
    LogCapture log;
    // The qualities end at 4, so 5 is refused with a log line and the product stays as it was.
    inventory->SetItemQualityDamageIncomeCoef(static_cast<EItemQuality>(5), 1);
    EXPECT_FLOAT_EQ(inventory->GetItemQualityDamage(), 1.3f * 1.5f);
    EXPECT_EQ(log.Count("No quality coefficient"), 1);
}

TEST_F(InventoryTest, AmplifiersGoByItemKindAndKindZeroByEvery) {
    LoadStandard();
    inventory->SetDamageAmplify(EItemDamageAmplifySource::PetEffector, 101, 0.5f);
    EXPECT_EQ(inventory->GetDamageAmplify(EItemDamageAmplifySource::PetEffector, 101), 0.5f);
    EXPECT_EQ(inventory->GetDamageAmplify(EItemDamageAmplifySource::RelictorEffector, 101), 0);
    // Just item 1 is of kind 101: its 0.3 becomes 0.45, item 2 adds 0.45, and the level step
    // doubles the sum to 1.8.
    EXPECT_NEAR(inventory->GetTowerItemDamage(1).ToDouble(), (0.3 * 1.5 + 0.45) * 2, 1e-5);
    EXPECT_NEAR(inventory->GetTowerItemDamage(2).ToDouble(), 0.1, 1e-6) << "class 2 holds no item 101";

    inventory->SetDamageAmplify(EItemDamageAmplifySource::RelictorEffector, 0, 1);
    // Different sources multiply: item 1 gets × 1.5 from the pet and × 2 from the relictor. Adding
    // the two amplifiers would give it × 2.5 and make the total 3.3 instead of 3.6.
    EXPECT_NEAR(inventory->GetTowerItemDamage(1).ToDouble(), (0.3 * 1.5 + 0.45) * 2 * 2, 1e-5);
    EXPECT_NEAR(inventory->GetTowerItemDamage(2).ToDouble(), 0.2, 1e-6);

    LogCapture log;
    inventory->SetDamageAmplify(static_cast<EItemDamageAmplifySource>(2), 0, 1);
    inventory->SetDamageAmplify(EItemDamageAmplifySource::PetEffector, -1, 1);
    EXPECT_EQ(log.Count("No item amplifier"), 2);
    EXPECT_NEAR(inventory->GetTowerItemDamage(2).ToDouble(), 0.2, 1e-6);
}

TEST_F(InventoryTest, ChallengesCountEveryItemAtLevelOneAndRestoreTheSavedBattleTowers) {
    LoadStandard();
    battle.state->inWorldBoss = true;
    inventory->OnMapChanging(EMapChangedType::InWorldBoss, {});
    // 0.05 × 1 × 1.5 for each of the two items. Their levels add up to 2 here, below the step at
    // 10 that doubles the damage elsewhere.
    EXPECT_NEAR(inventory->GetTowerItemDamage(1).ToDouble(), 0.15, 1e-6) << "two items at level 1: no step";

    inventory->SetBattleTower(Record(4), false);
    EXPECT_EQ(saves->GetString(SaveKeys::BATTLE_TOWER), "1,3,4,-1,") << "not saved in a challenge";
    listener->Take();

    // A damaged entry, a tower of another class and one of the wrong place are all none.
    saves->SetString(SaveKeys::BATTLE_TOWER, "3,x,4,1,2");
    battle.state->inWorldBoss = false;
    LogCapture log;
    inventory->OnMapChanging(EMapChangedType::OutWorldBoss, {});
    EXPECT_THAT(BattleTowers(), ElementsAre(0, 0, 4, 0));
    EXPECT_FALSE(Record(1).IsActive());
    EXPECT_TRUE(Record(4).IsActive());
    EXPECT_EQ(log.Count("cannot stand for class"), 2);
    // The restored choice differs from the old one, yet the listener is told nothing; code that
    // follows the battle towers cannot count on an event here.
    EXPECT_THAT(listener->Take(), IsEmpty());
    EXPECT_NEAR(inventory->GetTowerItemDamage(1).ToDouble(), 1.5, 1e-6);
}

TEST_F(InventoryTest, EquippingWaitsForTheAnswerAndUnlocksTheTowerItCompletes) {
    LoadStandard();
    // Item 3 is sent again at level 9 beside the new item 6. Only item 6 may be added.
    battle.Deliver("respWeaponBagInfo", {Records({{6, 102, 1, 1, 0}, {3, 101, 0, 9, 0}})});
    EXPECT_THAT(BagUids(), ElementsAre(3u, 6u)) << "a known uid stays as it was";
    listener->Take();
    ui->Take();

    // Item 3 is of kind 101, which tower 2 takes in slot 0 alone. The four refusals send no
    // request, so the request list must stay empty.
    inventory->AddOrReplaceItem(Record(2), 1, Item(3));  // slot of another kind
    inventory->AddOrReplaceItem(Record(2), 2, Item(3));  // no such slot
    inventory->AddOrReplaceItem(Record(2), -1, Item(3));
    inventory->AddOrReplaceItem(Record(2), 0, Item(1));  // not in the bag
    EXPECT_THAT(requests, IsEmpty());
    inventory->AddOrReplaceItem(Record(2), 0, Item(3));
    EXPECT_THAT(requests, ElementsAre("equip 0 3 2"));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowBreakMask(1001)"));
    EXPECT_FALSE(Record(2).CurrentItemList()[0]) << "nothing changes before the answer";

    Equip(0, 3, 2);
    EXPECT_EQ(Record(2).CurrentItemList()[0], Item(3));
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1001)", "ShowMessageTipByLocalizeId(106016)"));
    EXPECT_THAT(listener->Take(), ElementsAre("Items 1:2 [3 -]", "Bag"));

    inventory->AddOrReplaceItem(Record(2), 1, Item(6));
    Equip(0, 6, 2);
    // Item 6 fills the second slot and makes tower 2 valid for the first time, hence the unlock.
    // No battle tower is named, as tower 1 already fights for class 1.
    EXPECT_THAT(listener->Take(), ElementsAre("Items 1:2 [6 -]", "Bag", "Unlock 2"));
    EXPECT_EQ(saves->GetString(SaveKeys::UNLOCK_TOWER), "1,3,4,2,");
    EXPECT_THAT(BattleTowers(), ElementsAre(1, 3, 4, 0)) << "class 1 had its battle tower";
    EXPECT_THAT(BagUids(), IsEmpty());
    EXPECT_EQ(inventory->GetTowerItemSetQuality(*Tower(2)), EItemQuality::Normal) << "a Normal item makes no set";

    battle.Deliver("respWeaponBagInfo", {Records({{7, 101, 4, 1, 0}})});
    ui->Take();
    inventory->AddOrReplaceItem(Record(2), 0, Item(7));
    EXPECT_EQ(requests.back(), "equip 3 7 2");
    Equip(3, 7, 2);
    // The item that is replaced goes back to the bag, and the tip is another one than for filling
    // an empty slot.
    EXPECT_THAT(BagUids(), ElementsAre(3u));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowBreakMask(1001)", "HideMask(1001)", "ShowMessageTipByLocalizeId(106017)"));
    EXPECT_EQ(inventory->GetTowerItemSetQuality(*Tower(2)), EItemQuality::Rare) << "Myth and Rare: a Rare set";
    EXPECT_EQ(neighbours->suits.back(), "2");
}

TEST_F(InventoryTest, UnequippingSparesBattleTowersAndErrorsChangeNothing) {
    LoadStandard();
    listener->Take();
    // Tower 1 is a battle tower, so its items stay on. Neither this call nor the one on the empty
    // slot sends a request.
    inventory->UnequipItem(Record(1), 0);
    inventory->UnequipItem(Record(2), 0);  // empty
    EXPECT_THAT(requests, IsEmpty());

    inventory->SetBattleTower(Record(4), false);
    inventory->SetBattleTower(Record(3), false);
    // The third withdrawal is refused because towers 4 and 3 have already gone, and one battle
    // tower must remain.
    inventory->SetBattleTower(Record(1), false);
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(102045)")) << "the last battle tower stays";
    EXPECT_THAT(BattleTowers(), ElementsAre(1, 0, 0, 0));
    EXPECT_EQ(saves->GetString(SaveKeys::BATTLE_TOWER), "1,-1,-1,-1,");
    // The draw is random, so it is repeated: with a single battle tower left, each of the twenty
    // draws must give tower 1.
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(inventory->RandomActiveTower(), Tower(1));
    EXPECT_THAT(listener->Take(), ElementsAre("Active 3:0", "Active 2:0"));

    // Possible now that tower 3 no longer fights. The 0 in the request says that nothing enters
    // the slot.
    inventory->UnequipItem(Record(3), 0);
    EXPECT_THAT(requests, ElementsAre("equip 4 0 3"));
    LogCapture log;
    // A failed answer still lifts the mask that the request put up, shows the code and leaves item
    // 4 in its slot.
    battle.Deliver("respEquipItem", {std::uint32_t(7), std::uint64_t(4), std::uint64_t(0), std::uint8_t(3)});
    EXPECT_THAT(ui->Take(), ElementsAre("ShowBreakMask(1001)", "HideMask(1001)", "ShowErrorCode(7)"));
    EXPECT_EQ(log.Count("装备物品回调: 7"), 1);
    EXPECT_TRUE(Record(3).IsValid());

    Equip(4, 0, 3);
    EXPECT_FALSE(Record(3).IsValid());
    EXPECT_THAT(BagUids(), ElementsAre(3u, 4u));
    EXPECT_THAT(listener->Take(), ElementsAre("Items 2:3 [- 4]", "Bag"));
    EXPECT_EQ(inventory->GetTowerItemSetQuality(*Tower(3)), EItemQuality::Normal)
        << "an unequip rebuilds the record of a tower that was valid";
    EXPECT_EQ(inventory->GetTowerItemDamage(2).ToDouble(), 0);
    EXPECT_EQ(saves->GetString(SaveKeys::UNLOCK_TOWER), "1,3,4,") << "unlocking is never undone";

    battle.Deliver("respEquipItem", {std::uint32_t(0), std::uint64_t(4), std::uint64_t(0), std::uint8_t(66)});
    EXPECT_EQ(log.Count("tower 66 has no item slots"), 1);

    inventory->AddOrReplaceItem(Record(3), 0, Item(4));
    Equip(0, 4, 3);
    // Neither "Unlock" nor "Active" follows, because tower 3 is in the saved list of unlocked
    // towers from the first load.
    EXPECT_THAT(listener->Take(), ElementsAre("Items 2:3 [4 -]", "Bag"));
    EXPECT_THAT(BattleTowers(), ElementsAre(1, 0, 0, 0)) << "a tower unlocked before leaves its class as withdrawn";
}

TEST_F(InventoryTest, ATowerEquippedToValidityForTheFirstTimeIsTheBattleTowerOfAClassWithoutOne) {
    // Item 4 starts in the bag, so tower 3 has not been valid yet and class 2 begins without a
    // battle tower.
    Load({{1, 101, 2, 4, 1}, {2, 102, 2, 6, 1}, {4, 103, 3, 1, 0}});
    EXPECT_THAT(BattleTowers(), ElementsAre(1, 0, 4, 0));
    listener->Take();

    inventory->AddOrReplaceItem(Record(3), 0, Item(4));
    Equip(0, 4, 3);
    // The order is part of the check: the slot, the bag, the unlocking, and last the choice of the
    // tower for its class.
    EXPECT_THAT(listener->Take(), ElementsAre("Items 2:3 [4 -]", "Bag", "Unlock 3", "Active 2:3"));
    EXPECT_THAT(BattleTowers(), ElementsAre(1, 3, 4, 0));
    EXPECT_EQ(saves->GetString(SaveKeys::BATTLE_TOWER), "1,3,4,-1,");
}

TEST_F(InventoryTest, UpgradesAskForWhatTheItemExperiencePays) {
    LoadStandard();
    // cost(4) = 480, cost(5) = 750; the best level 100 allows level 20.
    const auto upgrade = [this](std::uint64_t exp) {
        economy->ntfItemExpLoad(exp);
        // Attempts within 0.1 seconds of each other are dropped. Passing 0.2 seconds of real time
        // first keeps one call of this helper from blocking the next.
        FrameClock::PassRealTime(0.2);
        inventory->TryUpgradeItem(Record(1), Item(1));
    };
    upgrade(479);
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(106003)"));
    upgrade(480);
    inventory->TryUpgradeItem(Record(1), Item(1));  // within 0.1 s
    // Two attempts but one request, which reads item 1, tower 1, target level 5, map 12.
    EXPECT_THAT(requests, ElementsAre("upgrade 1 1 5 12"));

    inventory->SetUpgradeToMax(true);
    EXPECT_EQ(saves->GetInt(SaveKeys::ITEM_UPGRADE_TO_MAX), 1);
    // 480 + 750 = 1230 pays for two levels and asks for 6. One point less pays for the first alone
    // and asks for 5, and 479 pays for none.
    upgrade(1230);
    upgrade(1229);
    upgrade(479);
    EXPECT_THAT(requests, ElementsAre("upgrade 1 1 5 12", "upgrade 1 1 6 12", "upgrade 1 1 5 12"));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(106003)"));

    // A best level of 100 allows level 20 and 25 allows 5, so even a million experience asks for
    // just one level more.
    neighbours->maxLevel = 25;  // level 5 at most
    upgrade(1'000'000);
    EXPECT_EQ(requests.back(), "upgrade 1 1 5 12");
    battle.Deliver("respItemLevelUp", {std::uint32_t(0), std::uint64_t(1), std::uint8_t(1), std::uint32_t(5)});
    EXPECT_THAT(listener->Take().back(), "Upgrade 1:1 4>5");
    // Item 1 at level 5 gives 0.05 × 5 × 1.5 = 0.375. Item 2 still gives 0.45, and the total level
    // of 11 keeps the doubling.
    EXPECT_NEAR(inventory->GetTowerItemDamage(1).ToDouble(), (0.375 + 0.45) * 2, 1e-5);
    upgrade(1'000'000);
    EXPECT_THAT(ui->Take(), ElementsAre("ShowMessageTipByLocalizeId(106004)"));
}

TEST_F(InventoryTest, DissolvingTakesTheItemsTheAnswerDoesNotName) {
    // Lives to the end of the test, so that the result tip has a pattern to put the experience and
    // the debris into.
    const Texts texts;
    LoadStandard();
    battle.Deliver("respWeaponBagInfo", {Records({{6, 102, 1, 3, 0}})});
    listener->Take();
    inventory->TryExplodedItem({Item(3), Item(1), Item(6)});
    // Item 1 is worn by tower 1, so it is dropped from the request and the two bag items go alone.
    EXPECT_THAT(requests, ElementsAre("resolve [3 6]"));
    // The list in the answer names the items that were not dissolved. Naming both means that
    // nothing happened, and an empty list further down means that both are gone.
    battle.Deliver("respItemExploded", {std::uint32_t(0), std::vector<std::uint64_t>{3, 6}});
    EXPECT_THAT(BagUids(), ElementsAre(3u, 6u));
    EXPECT_THAT(listener->Take(), IsEmpty());

    inventory->TryExplodedItem({Item(3), Item(6)});
    ui->Take();
    battle.Deliver("respItemExploded", {std::uint32_t(0), std::vector<std::uint64_t>{}});
    EXPECT_THAT(BagUids(), IsEmpty());
    EXPECT_FALSE(inventory->Uid2ItemMap().contains(3));
    EXPECT_THAT(listener->Take(), ElementsAre("Exploded 2", "Bag"));
    // Levels 2 and 3: 2·8 + 3·4 + 2 = 30 and 2·27 + 3·9 + 3 = 84; debris 1 (Normal) and 3 (Rare).
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1001)", "ShowMessageTip(exp 114 debris 4)"));
}

TEST_F(InventoryTest, MergingChecksTheBagAndTheDebris) {
    LoadStandard();
    listener->Take();
    using Result = IInventoryManager::ETryMergeItemResult;
    EXPECT_EQ(inventory->TryMergeItem(EItemQuality::Rare), Result::Success);  // 15 of 20
    EXPECT_EQ(inventory->TryMergeItem(EItemQuality::Epic), Result::OutOfDebris);
    // The reduction is taken off the Legendary cost alone: 135 − 120 = 15, which the 20 debris
    // cover, while Epic at 45 stays out of reach.
    economy->SetLegendaryItemMergeCostReduce(120);
    EXPECT_EQ(inventory->TryMergeItem(EItemQuality::Legendary), Result::Success);
    LogCapture log;
    EXPECT_EQ(inventory->TryMergeItem(EItemQuality::Random), Result::OutOfDebris);
    EXPECT_EQ(log.Count("No item can be merged"), 1);
    EXPECT_THAT(requests, ElementsAre("merge 1 12", "merge 3 12"));

    ui->Take();
    // Code 1005 has a tip of its own and does not go through the general error display.
    battle.Deliver("respSynthesisItem", {std::uint32_t(1005), std::vector<Ref<ItemData>>{}});
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1001)", "ShowMessageTipByLocalizeId(202009)"));
    const auto made =
        ItemExtensions::ToItemDataList(Records({{8, 101, 1, 1, 0}, {9, 102, 3, 1, 0}, {3, 101, 0, 1, 0}}));
    battle.Deliver("respSynthesisItem", {std::uint32_t(0), made});
    // Items 8 and 9 are new, so they come before the bag event. Item 3 is known already: it is
    // told after that event and not added a second time.
    EXPECT_THAT(listener->Take(), ElementsAre("Synthesis 8 1", "Synthesis 9 3", "Bag", "Synthesis 3 0"));
    EXPECT_THAT(BagUids(), ElementsAre(3u, 8u, 9u));
    // Three items lie in a bag that holds four. The worn items do not count, or the bag would be
    // full already.
    EXPECT_EQ(inventory->TryMergeItem(EItemQuality::Rare), Result::Success);
    EXPECT_FALSE(inventory->HasItem(*IndexerStatic::GetRawItem(103), 1));
    battle.Deliver("respWeaponBagInfo", {Records({{10, 103, 1, 1, 0}})});
    EXPECT_EQ(inventory->TryMergeItem(EItemQuality::Rare), Result::BagFull) << "four items fill the bag";

    // The second argument numbers a batch of questions. Batch 1 heard "no" before item 10 came and
    // keeps that answer, so a new number is needed to see the change.
    EXPECT_FALSE(inventory->HasItem(*IndexerStatic::GetRawItem(103), 1)) << "the batch's answer stands";
    EXPECT_TRUE(inventory->HasItem(*IndexerStatic::GetRawItem(103), 2));
    EXPECT_TRUE(inventory->HasBetterItem(*Item(3), 2)) << "item 8 is Rare";
    // Item 1 is Epic and of the same kind, but a tower wears it, and item 9 is of another kind.
    // Neither counts as better than item 8.
    EXPECT_FALSE(inventory->HasBetterItem(*Item(8), 2));
    EXPECT_THAT(inventory->GetSameItemList(*IndexerStatic::GetRawItem(101)), ElementsAre(Item(3), Item(8)));
}

TEST_F(InventoryTest, ReforgedStatsReplaceTheKnownItemsStatsAndErrorsChangeNothing) {
    LoadStandard();
    listener->Take();
    const auto reforged = ItemExtensions::ToItemDataList(Records({{1, 101, 2, 4, 1, {{3, 2500}}}, {70, 101, 0, 1, 0}}));
    LogCapture log;
    // Both answers carry new values beside an error code: the stats and the level must stay, and
    // each code is logged and shown.
    battle.Deliver("respSaveWeaponProperty", {std::uint32_t(9), reforged});
    battle.Deliver("respItemLevelUp", {std::uint32_t(8), std::uint64_t(1), std::uint8_t(1), std::uint32_t(9)});
    EXPECT_EQ(Item(1)->m_statusList.size(), 2u);
    EXPECT_EQ(Item(1)->CurrentLevel(), 4);
    EXPECT_EQ(log.Count("保存重铸物品属性回调: 9"), 1);
    EXPECT_EQ(log.Count("物品升级回调: 8"), 1);
    EXPECT_THAT(ui->Take(), ElementsAre("ShowErrorCode(9)", "ShowErrorCode(8)"));

    battle.Deliver("respSaveWeaponProperty", {std::uint32_t(0), reforged});
    // The new list replaces the old one whole: the two stats of the load give way to the single
    // one in the answer.
    ASSERT_EQ(Item(1)->m_statusList.size(), 1u);
    EXPECT_EQ(Item(1)->m_statusList[0]->m_prop, ETowerAdditiveStatus::CritChance);
    EXPECT_FALSE(inventory->Uid2ItemMap().contains(70)) << "an unknown item is not added";
    EXPECT_FLOAT_EQ(inventory->GetTowerAdditive(*Tower(1))->m_damagePercent, 0.1f)
        << "the bonus record waits for the next change of the tower";
    EXPECT_THAT(listener->Take(), IsEmpty());
}

TEST_F(InventoryTest, AForcedChangeFillsTheSlotsAndMakesTheFirstValidTowerOfItsClassTheBattleTower) {
    Load({{4, 103, 3, 1, 3}});
    EXPECT_THAT(BattleTowers(), ElementsAre(0, 3, 4, 0));
    listener->Take();
    neighbours->suits.clear();
    LogCapture log;
    const auto items = ItemExtensions::ToItemDataList(
        Records({{20, 101, 2, 1, 0}, {21, 102, 2, 1, 0}, {22, 101, 2, 1, 0}, {23, 101, 2, 1, 0}, {24, 101, 2, 1, 0}}));
    // Each item goes to the slot of its kind: 20 fills the slot for 101 and 21 the one for 102.
    // Items 22 and 23 find no free slot left.
    battle.Deliver("ntfForceChangeWeapon", {std::uint8_t(2), items});
    EXPECT_EQ(log.Count("only the first 4 count"), 1);
    // Four pairs for the four accepted items, of which two found a slot. Here the tower is made
    // its class's battle tower before the item change is told.
    EXPECT_THAT(listener->Take(), ElementsAre("Bag", "Active 1:2", "Items 1:2 [20 - 21 - - - - -]", "Bag", "Unlock 2"));
    EXPECT_THAT(BattleTowers(), ElementsAre(2, 3, 4, 0));
    EXPECT_THAT(BagUids(), ElementsAre(22u, 23u)) << "items past the slots go to the bag; the fifth is refused";
    EXPECT_THAT(neighbours->suits, ElementsAre("2", "2"));
    EXPECT_EQ(inventory->GetTowerItemSetQuality(*Tower(2)), EItemQuality::Epic);
    // Two Epic items at level 1 give 0.05 × 1 × 1.5 each, and their total level of 2 is below the
    // doubling step.
    EXPECT_NEAR(inventory->GetTowerItemDamage(1).ToDouble(), 0.15, 1e-6);

    battle.Deliver("ntfForceChangeWeapon", {std::uint8_t(99), items});
    EXPECT_EQ(log.Count("tower 99 has no item slots"), 1);
}

TEST_F(InventoryTest, AListenerMayLeaveAtItsOwnEndAfterTheInventorysEnd) {
    // As the tower manager does: it is made after the inventory, and deregisters in its own `OnDestroy`.
    const auto leaving = Make<JournalManager>();
    // Deregisters while the managers are being ended. The inventory must still know its listeners
    // then, or the call would be logged as one for a listener that was not registered.
    leaving->onCall = [this](const std::string& call) {
        if (call == "OnDestroy") inventory->Deregist(listener.get());
    };
    battle.Game().AddManager(leaving);
    LogCapture log;
    battle.Logout();
    EXPECT_EQ(log.Count("没注册过"), 0);
}

TEST_F(InventoryTest, AnUnknownTowerInTheLoadIsSkippedAndTheRestLoads) {
    LogCapture log;
    // Written before the items arrive, since the first load reads it to restore the choice. Class
    // 3 is saved as none, so tower 4 is not chosen although it is valid.
    saves->SetString(SaveKeys::BATTLE_TOWER, "-1,3,-1,-1");
    Load({{4, 103, 3, 1, 3}, {5, 101, 1, 1, 40}, {6, 101, 1, 1, 0}, {6, 102, 1, 1, 0}});
    EXPECT_EQ(log.Count("tower 40 has no item slots"), 1);
    EXPECT_EQ(log.Count("item 6 is known already"), 1);
    EXPECT_THAT(BattleTowers(), ElementsAre(0, 3, 0, 0)) << "the saved choice stands, and no other is made";
    EXPECT_THAT(listener->Take(), IsEmpty());
    // Item 5, which names the unknown tower 40, does not fall back to the bag either.
    EXPECT_THAT(BagUids(), ElementsAre(6u));
    // Of the two records with uid 6 the first one stands, so its kind is 101 and not 102.
    EXPECT_EQ(Item(6)->m_rawItem->id, 101u);
}

}  // namespace
}  // namespace OrvixLogic
