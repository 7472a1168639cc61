/*
 * Checks how item records behave: filling and emptying a tower's item slots, turning server
 * records into items, computing damage, and walking the item tree. Each test starts from a fixture
 * that loads small config tables, and the conversions and damage sums are expected to agree with
 * those rows. Items for the slot and damage tests come from the fixture's helpers, while the
 * conversion test builds them from number lists and server objects. Refused input is checked
 * through null results, unchanged counts and captured log messages.
 */
#include <cstdint>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/indexer_static.h"
#include "config/rows/item_rows.h"
#include "framework/game_extensions.h"
#include "progression/inventory/item_extensions.h"
#include "server_client/server_records.h"
#include "support/config_tables.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Rows are set before the lookup maps are filled, since Kind() finds its row through the static
// indexer rather than through the tables member.
class ItemRecordsTest : public testing::Test {
protected:
    ItemRecordsTest() {
        tables.Set<ItemDataItem>(R"([{"id": 101}, {"id": 102}, {"id": 103}])");
        // Coefficients are in ten-thousandths: 12500 multiplies damage by 1.25.
        tables.Set<QualityDataItem>(R"([
            {"id": 0, "quality_attack_coef": 10000}, {"id": 1, "quality_attack_coef": 12500},
            {"id": 2, "quality_attack_coef": 15000}, {"id": 3, "quality_attack_coef": 20000},
            {"id": 4, "quality_attack_coef": 30000}])");
        // Type 1 surfaces as EItemStatusType::Normal and type 2 as Advanced. Ids left out here,
        // such as 7, are what the refusal checks rely on.
        tables.Set<RandomStatusDataItem>(R"([{"id": 1, "type": 1}, {"id": 2, "type": 2}, {"id": 6, "type": 1}])");
        tables.FillLookupMaps();
    }

    static Ref<ItemDataItem> Kind(std::uint32_t id) { return IndexerStatic::GetRawItem(id); }
    // The UID derives from the kind alone, so two calls with 101 both give 1010; tests must tell
    // such items apart by reference, not by UID.
    static Ref<ItemData> Item(std::uint32_t kind, EItemQuality quality = EItemQuality::Normal) {
        return Make<ItemData>(kind * 10, Kind(kind), 1, quality, std::vector<Ref<ItemRandomStatus>>());
    }

    ConfigTables tables;
};

// With no slots required, none can be unfilled, so the record counts as valid from the start. Slot
// 0 is already out of range here.
TEST_F(ItemRecordsTest, ARecordThatNeedsNothingIsValidAndRefusesEverySlot) {
    UTowerItemRelativeData none(nullptr, {});
    EXPECT_TRUE(none.IsValid());
    for (const int slot : {-1, 0, 1}) {
        EXPECT_EQ(none.AddItem(slot, Item(101)), nullptr);
        EXPECT_EQ(none.RemoveItem(slot), nullptr);
    }
    EXPECT_EQ(none.ItemCount(), 0);
    EXPECT_TRUE(none.IsValid());
}

TEST_F(ItemRecordsTest, SlotsTakeOnlyTheirKindAndGiveBackWhatTheyHeld) {
    UTowerItemRelativeData record(nullptr, {Kind(101), Kind(102), Kind(101)});
    EXPECT_FALSE(record.IsValid());
    const Ref<ItemData> first = Item(101), second = Item(101), wrong = Item(102);

    // AddItem returns null both for a refusal and for a success in an empty slot, so the return
    // value alone proves nothing; the item count below settles it.
    EXPECT_EQ(record.AddItem(0, wrong), nullptr);
    EXPECT_EQ(record.AddItem(-1, first), nullptr);
    EXPECT_EQ(record.AddItem(3, first), nullptr);
    EXPECT_EQ(record.AddItem(0, nullptr), nullptr);
    EXPECT_EQ(record.ItemCount(), 0) << "refusals change nothing";

    EXPECT_EQ(record.AddItem(0, first), nullptr);
    EXPECT_EQ(record.AddItem(0, second), first) << "a full slot gives its item back";
    EXPECT_EQ(record.ItemCount(), 1);

    int slot = 0;
    // Slot 0 is full and slot 1 wants kind 102, so the search passes both and reports 2. A failed
    // search overwrites the output with -1.
    EXPECT_TRUE(record.NeedItem(*Kind(101), slot));
    EXPECT_EQ(slot, 2) << "the first empty slot of the kind";
    EXPECT_TRUE(record.NeedItem(*Kind(101)));
    EXPECT_FALSE(record.NeedItem(*Kind(103), slot));
    EXPECT_EQ(slot, -1);

    // The item refused by slot 0 is the right kind for slot 1. Together with the displaced first
    // item in slot 2, it fills every slot, which is what makes the record valid.
    record.AddItem(1, wrong);
    record.AddItem(2, first);
    EXPECT_TRUE(record.IsValid());
    record.SetActive(true);
    EXPECT_TRUE(record.IsBattle());
    EXPECT_EQ(record.RemoveItem(1), nullptr) << "a battle tower keeps its items";
    record.SetActive(false);
    EXPECT_EQ(record.RemoveItem(1), wrong);
    EXPECT_EQ(record.RemoveItem(1), nullptr);
    EXPECT_EQ(record.ItemCount(), 2);
    EXPECT_FALSE(record.IsValid());
}

TEST_F(ItemRecordsTest, StatsConvertToTowerStatsInTheirUnits) {
    // Entries are read as kind and value pairs, and the results keep input order. Kind 6 stays a
    // flat 12, while kind 1 is a percentage in ten-thousandths: 1500 becomes 0.15.
    const auto stats = ItemExtensions::ToItemRandomStatusList(std::vector<std::uint64_t>{6, 12, 1, 1500, 2});
    ASSERT_EQ(stats.size(), 2u) << "the odd last entry is passed over";
    EXPECT_EQ(stats[0]->m_prop, ETowerAdditiveStatus::SharpPenetration);
    EXPECT_EQ(stats[0]->m_value, 12);
    EXPECT_EQ(stats[1]->m_prop, ETowerAdditiveStatus::DamagePercent);
    EXPECT_FLOAT_EQ(stats[1]->m_value, 0.15f);
    EXPECT_EQ(stats[1]->m_type, EItemStatusType::Normal);

    LogCapture log;
    // The pairs are (7, 100), (0, 5) and (40, 1). Each is dropped with its own message, hence the
    // count of three.
    EXPECT_THAT(ItemExtensions::ToItemRandomStatusList(std::vector<std::uint64_t>{7, 100, 0, 5, 40, 1}), IsEmpty())
        << "kinds without a random-status record, or without a tower stat";
    EXPECT_EQ(log.Count("is none that items have"), 3);
}

TEST_F(ItemRecordsTest, ServerRecordsBecomeItems) {
    // The list opens with UID, kind, quality and level; the sixth entry sets the quality-up flag,
    // and stat pairs start at the seventh. Here (2, 500) gives a range bonus of 0.05.
    const auto reward = ItemExtensions::ToItemData(std::vector<std::uint64_t>{55, 101, 3, 20, 0, 1, 2, 500});
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->UID, 55u);
    EXPECT_EQ(reward->m_rawItem, Kind(101));
    EXPECT_EQ(reward->m_eQuality, EItemQuality::Legendary);
    EXPECT_EQ(reward->CurrentLevel(), 20);
    EXPECT_TRUE(reward->m_bUpQuality);
    ASSERT_EQ(reward->m_statusList.size(), 1u);
    EXPECT_EQ(reward->m_statusList[0]->m_prop, ETowerAdditiveStatus::RangePercent);
    EXPECT_FLOAT_EQ(reward->m_statusList[0]->m_value, 0.05f);
    EXPECT_EQ(reward->m_statusList[0]->m_type, EItemStatusType::Advanced);

    const auto weapon = Make<Drovik::Weapon>();
    weapon->UID = 9;
    weapon->ResID = 102;
    weapon->Quality = 4;
    weapon->Level = 3;
    weapon->UpQuality = 1;
    const auto prop = Make<Drovik::KeyValue>();
    prop->Key = 6;
    prop->Value = 30;
    weapon->PropList = {prop};
    const auto bag = Make<Drovik::BagWeapon>();
    bag->UID = 10;
    bag->ResID = 999;  // No row.
    bag->Quality = 9;  // No quality.
    const auto bagOk = Make<Drovik::BagWeapon>();
    bagOk->UID = 11;
    bagOk->ResID = -5;
    bagOk->Quality = 1;

    LogCapture log;
    const auto fromWeapon = ItemExtensions::ToItemDataList(std::vector<Ref<Drovik::Weapon>>{weapon});
    // Three entries yield one item: the bad quality and the null entry leave nothing behind, while
    // the negative ResID only costs the item its kind.
    const auto fromBag = ItemExtensions::ToItemDataList(std::vector<Ref<Drovik::BagWeapon>>{bag, nullptr, bagOk});
    ASSERT_EQ(fromWeapon.size(), 1u);
    EXPECT_TRUE(fromWeapon[0]->m_bUpQuality);
    EXPECT_EQ(fromWeapon[0]->m_eQuality, EItemQuality::Myth);
    EXPECT_EQ(fromWeapon[0]->m_statusList[0]->m_value, 30);
    ASSERT_EQ(fromBag.size(), 1u) << "an item of no quality is refused";
    EXPECT_EQ(fromBag[0]->UID, 11u);
    EXPECT_EQ(fromBag[0]->m_rawItem, nullptr) << "an unknown kind gives an item without kind";
    EXPECT_FALSE(fromBag[0]->m_bUpQuality);
    EXPECT_EQ(log.Count("which is none"), 1);
    // Neither 999 nor -5 has a row, yet just one such message is expected from the two records.
    EXPECT_EQ(log.Count("which the item table lacks"), 1);

    // Five entries are too few for a reward; the six below, with no stat pairs, are enough.
    EXPECT_EQ(ItemExtensions::ToItemData(std::vector<std::uint64_t>{1, 101, 0, 1, 0}), nullptr);
    const auto reward2 = Make<Drovik::RewardValue>();
    reward2->value = {56, 103, 0, 2, 0, 0};
    EXPECT_THAT(ItemExtensions::ToItemDataList(std::vector<Ref<Drovik::RewardValue>>{reward2}).size(), 1u);
}

TEST_F(ItemRecordsTest, AnItemsDamageGrowsWithLevelAndQuality) {
    // Each level adds 0.05, scaled by the quality coefficient: level 10 at Normal gives 0.5, at
    // Rare 0.5 × 1.25 = 0.625, and level 4 at Myth 0.2 × 3 = 0.6.
    EXPECT_FLOAT_EQ(ItemData::GetDamage(10, EItemQuality::Normal), 0.5f);
    EXPECT_FLOAT_EQ(Item(101, EItemQuality::Rare)->GetDamage(10), 0.625f);
    EXPECT_FLOAT_EQ(ItemData::GetDamage(4, EItemQuality::Myth), 0.6f);
}

// Leaves are added out of key order, so the expected sequence can only come from sorting by key,
// not from insertion.
TEST_F(ItemRecordsTest, WalksVisitTheLeavesThatExistByAscendingKey) {
    ItemTree root(nullptr, nullptr);
    std::vector<Ref<UTowerItemRelativeData>> records;
    records.reserve(5);
    for (int index = 0; index < 5; ++index)
        records.push_back(Make<UTowerItemRelativeData>(nullptr, std::vector<Ref<ItemDataItem>>()));
    const Ref<ItemTree> sharp = root.GetOrAddTree(1, nullptr);
    sharp->GetOrAddTree(3, nullptr)->AddTree(1, records[0]);  // order 3: a gap after order 1
    sharp->GetOrAddTree(1, nullptr)->AddTree(2, records[1]);
    sharp->GetOrAddTree(1, nullptr)->AddTree(1, records[2]);
    // A node without a record of its own can stand where a leaf would, holding two records under
    // one key. The walk goes down into it before moving on, and Count() sees it as a single child
    // beside keys 1 and 2.
    const Ref<ItemTree> tie = sharp->GetOrAddTree(1, nullptr)->AddTree(4, nullptr);
    tie->AddTree(0, records[3]);
    tie->AddTree(1, records[4]);
    EXPECT_EQ(sharp->GetOrAddTree(1, nullptr)->Count(), 3) << "the same node comes back";

    std::vector<UTowerItemRelativeData*> visited;
    GameExtensions::Do(*sharp, [&visited](UTowerItemRelativeData& data) { visited.push_back(&data); });
    // Branch 1 comes first with keys 1, 2 and then 4, whose children follow as 0 and 1; branch 3
    // closes with records[0].
    EXPECT_THAT(visited,
                ElementsAre(records[2].get(), records[1].get(), records[3].get(), records[4].get(), records[0].get()));
    EXPECT_EQ(GameExtensions::Find(*sharp, [&](UTowerItemRelativeData& data) { return &data == records[4].get(); }),
              records[4]);
    EXPECT_EQ(GameExtensions::Find(*sharp, [](UTowerItemRelativeData&) { return false; }), nullptr);
    EXPECT_EQ(root[2], nullptr) << "a class without towers has no node";
    EXPECT_EQ(tie->Parent(), sharp->GetOrAddTree(1, nullptr).get());

    root.Clear();
    EXPECT_EQ(root.Count(), 0);
}

}  // namespace
}  // namespace OrvixLogic
