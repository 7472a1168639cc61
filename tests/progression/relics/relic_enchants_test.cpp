/*
 * Checks the enchants of relics: the attributes that the server sends for a relic and how they
 * multiply damage. The fixture logs in with four equal relics, plays the server by delivering its
 * messages, and writes down the requests that the relic manager sends back. An attribute's value
 * times the rate of its kind, plus 1, is a factor on its relic's damage, while the kinds for one
 * damage type or tower class make factors of their own. The tests go through the rates, the costs
 * and conditions of unlocking and refreshing, the answers that replace attributes, and the changes
 * elsewhere in the game that must refresh the total. Unlocking and refreshing only send a request;
 * the attributes change when the answer is delivered.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/indexer_static.h"
#include "config/records/tower_data.h"
#include "config/rows/relic_rows.h"
#include "progression/inventory/item_data.h"
#include "progression/relics/relic_records.h"
#include "progression/relics/relictor_enchant_factory.h"
#include "progression/relics/relictor_manager.h"
#include "server_client/server_records.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/ui_requests.h"

namespace OrvixLogic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Type = ERelictorEnchantType;
using Unlock = RelictorManager::ECanUnlockEnchantResult;
using Refresh = RelictorManager::ECanRefreshEnchantResult;

/// Writes down the enchant changes: "enchant 2".
class Listener : public Object, public IRelictorManagerCallback {
public:
    // The interface's other events are left empty, as these tests look at enchant changes alone.
    void OnDrawRelictor(RelictorData& /*relictorData*/) override {}
    void OnRepoRelictor(RelictorData& /*relictorData*/) override {}
    void OnUpgradeRelictor(RelictorData& /*relictorData*/, int /*oldStar*/, int /*oldLevel*/) override {}
    void OnExplodedRelictor(RelictorData& /*relictorData*/, int /*relictorCount*/) override {}
    void OnBreakthrough() override {}
    void OnRelictorEnchantChanged(RelictorData& relictorData) override {
        lines.push_back(fmt::format("enchant {}", relictorData.m_rawRelic->id));
    }

    // Hands the lines over and leaves the list empty, so each check sees only what came since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }

    std::vector<std::string> lines;
};

// The raw number is what the server sends: 10000000 stands for 1, so 1000000 is 0.1. Quality runs
// from 0, Normal, to 4, Myth.
Ref<Drovik::EnchantAttr> Attr(Type type, int raw, int quality = 0) {
    return testing_relics::EnchantAttribute(type, raw, quality);
}

using Attrs = std::vector<Ref<Drovik::EnchantAttr>>;

struct RelicEnchants {
    // The relic's id. An entry for a relic that is not owned is allowed, and some tests send one
    // on purpose.
    int relic;
    Attrs attributes;
};

struct Item {
    std::uint64_t uid;
    int kind;
    EItemQuality quality;
    int level;
    // The tower that wears the item, or 0 for the bag.
    int tower;
};

struct Stone {
    std::uint64_t uid;
    EItemQuality quality;
    int tower;
    // The place in the tower, counted from 0. It means nothing for a stone in the bag.
    int hole;
};

// Relics 1 to 4 each have a damage percent of 0.1 a level, times 2 a star. Breakthrough level 1 caps them at 30 and
// gives no factor; research level 1 lets two relics carry enchants, level 2 three. The builder is at level 3. Towers
// 1, 3, 5 and 7 are of the classes 1 to 4 and need the items (1, 2), (3, 4), (5, 6) and (7, 8).
class RelicEnchantTest : public testing::Test {
protected:
    RelicEnchantTest() {
        // The sample comes first, and the relic tables below then take the place of its own. The
        // lookup maps are filled last, so that they are built from the new rows.
        battle.tables.LoadSample();
        battle.tables.Set<RelictorDataItem>(R"([
            {"id": 1, "level_coef": 10000, "damage": 1000, "effect": 0, "effect_params": 500, "level_max": 100},
            {"id": 2, "level_coef": 10000, "damage": 1000, "effect": 0, "effect_params": 500, "level_max": 100},
            {"id": 3, "level_coef": 10000, "damage": 1000, "effect": 0, "effect_params": 500, "level_max": 100},
            {"id": 4, "level_coef": 10000, "damage": 1000, "effect": 0, "effect_params": 500, "level_max": 100}])");
        battle.tables.Set<RelictorLevelDataItem>(R"([
            {"id": 1, "relic_count": 2, "relic_level": 30, "additive": 1.5, "upgrade_cost_coef": 10000},
            {"id": 2, "relic_count": 3, "relic_level": 100, "additive": 2, "upgrade_cost_coef": 10000}])");
        battle.tables.Set<RelictorResearchDataItem>(R"([
            {"id": 1, "unlock_count": 2, "relic_cost": "1000", "max_output": "0"},
            {"id": 2, "unlock_count": 3, "relic_cost": "1000", "max_output": "0"}])");
        battle.tables.FillLookupMaps();
        // The breakthrough level, which picks row 1 of the level table above and so the cap of 30.
        battle.state->artifactLevel = 1;
        battle.state->adsBuildExp = 7;  // builder level 3
        battle.state->curMapStageMax = 0;
        // Stands in for the server: a request is only written down, and a test delivers the answer
        // itself if it wants one.
        battle.role->reqUnlockArtifactEnchant = [this](int id) { requests.push_back(fmt::format("unlock {}", id)); };
        battle.role->reqRefreshEnchantAttrs = [this](int id, std::int8_t mask, std::int8_t scroll) {
            requests.push_back(fmt::format("refresh {} {} {}", id, mask, scroll));
        };
        // Tables, state and request hooks are all in place before this, as the managers are set up
        // from them. The relic manager can be fetched only afterwards.
        battle.Login();
        relics = battle.Game().Get<RelictorManager>();
        relics->Regist(listener.get());
    }

    // The numbers of an entry are relic id, level, star and state, where state 1 is an owned relic
    // and 3 a dissolved one.
    void LoadRelics(const std::vector<testing_relics::ArtifactEntry>& artifacts) {
        battle.Deliver("ntfAllRelictorLoad", {testing_relics::Artifacts(artifacts)});
    }
    // Sends the enchants of all relics at once. A relic left out of the list has none afterwards.
    void LoadEnchants(const std::vector<RelicEnchants>& enchants) {
        std::vector<Ref<Drovik::ArtifactEnchant>> records;
        for (const RelicEnchants& entry : enchants) {
            const auto record = Make<Drovik::ArtifactEnchant>();
            record->artifact_id = entry.relic;
            record->attr_list = entry.attributes;
            records.push_back(record);
        }
        battle.Deliver("ntfArtifactEnchantInfo", {records});
    }
    /// Relics 1, 2 and 4 owned at level 5, star 1; relic 3 not drawn.
    void LoadOwnedRelics() { LoadRelics({{1, 5, 1, 1}, {2, 5, 1, 1}, {4, 5, 1, 1}}); }
    void LoadItems(const std::vector<Item>& items) {
        std::vector<Ref<Drovik::BagWeapon>> records;
        for (const Item& item : items) {
            const auto record = Make<Drovik::BagWeapon>();
            record->UID = item.uid;
            record->ResID = item.kind;
            record->Quality = static_cast<std::uint8_t>(item.quality);
            record->Level = item.level;
            record->Tower = item.tower;
            records.push_back(record);
        }
        battle.Deliver("ntfAllItemLoad", {records});
    }
    /// Power stones of level 1, against every damage type; tower 0 is the bag.
    void LoadStones(const std::vector<Stone>& stones) {
        std::vector<Ref<Drovik::RuneStoneInfo>> records;
        for (const Stone& stone : stones) {
            const auto record = Make<Drovik::RuneStoneInfo>();
            record->uid = stone.uid;
            record->stone_type = 1;
            record->quality = static_cast<std::int8_t>(stone.quality);
            record->level = 1;
            record->damage_type = 4;
            record->tower = stone.tower;
            record->index = static_cast<std::int8_t>(stone.hole);
            records.push_back(record);
        }
        battle.Deliver("ntfRuneStoneInfo", {records});
    }
    /// The pets' new levels by pet id, as "ntfPetList" or as a successful "respUpLevelPet".
    void SendPets(std::string_view event, const std::vector<std::pair<int, int>>& levels) {
        std::vector<Ref<Drovik::PetInfo>> records;
        for (const auto& [id, level] : levels) {
            records.push_back(Make<Drovik::PetInfo>());
            records.back()->pet_id = static_cast<std::uint8_t>(id);
            records.back()->level = static_cast<std::uint8_t>(level);
        }
        // The notice carries the records alone, while the answer begins with a result code, where
        // 0 is success.
        if (event == "ntfPetList") {
            battle.Deliver(event, {records});
        } else {
            battle.Deliver(event, {std::uint32_t{0}, records});
        }
    }
    // Both amounts are totals that replace the old ones, not additions.
    void SetEssence(std::uint64_t essence) { battle.Deliver("ntfEnchantEssenceLoad", {essence}); }
    void SetStones(std::uint32_t stones) { battle.Deliver("ntfEnchantStoneLoad", {stones}); }

    // For ids in the relic table only, as the result is dereferenced unchecked. A relic that is
    // dissolved or not drawn is returned too.
    RelictorData& Relic(int id) { return *relics->GetRelictor(id); }
    // The sum over the owned relics, each with its own enchant factors applied: three at 1.0 give
    // 3.0.
    double Total() { return relics->GetRelictorDamagePercentAdditive().ToDouble(); }
    // The factor from the attributes for a tower's class. Towers 1, 3, 5 and 7 stand for sharp,
    // blast, magic and summon.
    double ClassFactor(int towerId) { return relics->GetEnchantDamageByTowerData(*IndexerStatic::GetTower(towerId)); }
    int Rate(Type type) { return RelictorEnchantFactory::GetRate(battle.Game(), type); }

    BattleFixture battle;
    // Collects what the manager asks of the user interface, such as showing and hiding the waiting
    // mask.
    const Ref<UiRequests> ui = UiRequests::Connect();
    const Ref<Listener> listener = Make<Listener>();
    std::vector<std::string> requests;
    // Belongs to the game and is borrowed here for the length of the test.
    RelictorManager* relics = nullptr;
};

TEST_F(RelicEnchantTest, RatesCountWhatTheirKindNames) {
    battle.Deliver("ntfResearchLevelChanged", {std::int16_t{2}});
    // Towers 1 and 5 have all their items, towers 3 and 7 only one each; a Myth item waits in the bag.
    LoadItems({{1, 1, EItemQuality::Myth, 4, 1},
               {2, 2, EItemQuality::Rare, 6, 1},
               {3, 3, EItemQuality::Myth, 2, 3},
               {4, 5, EItemQuality::Myth, 1, 5},
               {5, 6, EItemQuality::Normal, 3, 5},
               {6, 7, EItemQuality::Epic, 5, 7},
               {7, 2, EItemQuality::Myth, 9, 0}});
    LoadStones({{1, EItemQuality::Legendary, 1, 0},
                {2, EItemQuality::Legendary, 3, 0},
                {3, EItemQuality::Epic, 1, 1},
                {4, EItemQuality::Legendary, 0, 0}});
    SendPets("ntfPetList", {{1, 3}, {2, 0}, {3, 2}});

    // The rate is a bare count or level. The attribute's value is not in it.
    struct Case {
        Type type;
        int rate;
        const char* note;
    };
    for (const Case& c : {Case{Type::TowerDamage, 1, ""},
                          {Type::SharpDamage, 0, "a factor of its own"},
                          {Type::SummonTower, 0, "a factor of its own"},
                          {Type::EachMythItem, 3, "the one in the bag does not count"},
                          {Type::EachLegendRuneStone, 2, "nor the stone in the bag, nor the Epic one"},
                          {Type::RelictorLevelCap, 30, "of breakthrough level 1"},
                          {Type::RelictorResearchLevel, 2, ""},
                          {Type::UnlockTowerCount, 2, "towers 1 and 5"},
                          {Type::BuilderLevel, 3, ""},
                          {Type::PetTotalLevel, 5, "pet 2 has no level"},
                          {Type::SharpItemTotalLevel, 10, ""},
                          {Type::BlastItemTotalLevel, 2, "tower 3 is not valid, and counts"},
                          {Type::MagicItemTotalLevel, 4, ""},
                          {Type::SummonItemTotalLevel, 5, ""},
                          {static_cast<Type>(20), 0, "no kind"}}) {
        // The item levels add up per tower class whatever the quality: 4 + 6 for tower 1, 1 + 3
        // for tower 5. The pets give 3 + 0 + 2.
        EXPECT_EQ(Rate(c.type), c.rate) << "kind " << static_cast<int>(c.type) << ": " << c.note;
    }
}

TEST_F(RelicEnchantTest, AttributesMultiplyTheirRelicsDamageAndEachLoadReplacesThem) {
    // Both are at level 5 with one star, but relic 2 is in state 3, dissolved, and so adds nothing
    // to the total.
    LoadRelics({{1, 5, 1, 1}, {2, 5, 1, 3}});
    // 0.1 × 5 levels × 2 for the star.
    EXPECT_DOUBLE_EQ(Relic(1).DamagePercent().ToDouble(), 1.0);

    // 500000 is 0.05. Relic 2 was dissolved: its attributes are passed over.
    LoadEnchants({{1, {Attr(Type::TowerDamage, 500000)}}, {2, {Attr(Type::TowerDamage, 500000)}}});
    EXPECT_FLOAT_EQ(Relic(1).m_enchantDataList.at(0)->value, 0.05f);
    // The raw number is kept beside the converted value, so it can be compared with the server's
    // without rounding.
    EXPECT_EQ(Relic(1).m_enchantDataList.at(0)->rawValue, 500000);
    // Relic 1 alone: 1.0 × (0.05 × 1 + 1).
    EXPECT_NEAR(Total(), 1.05, 1e-6);
    EXPECT_THAT(Relic(2).m_enchantDataList, IsEmpty());
    EXPECT_EQ(relics->UnlockedEnchantCount(), 1);

    // A later load stands for the whole state; without Myth items the rate is 0.
    LoadEnchants({{1, {Attr(Type::EachMythItem, 500000)}}});
    ASSERT_EQ(Relic(1).m_enchantDataList.size(), 1u);
    EXPECT_EQ(Relic(1).m_enchantDataList[0]->enchantType, Type::EachMythItem);
    EXPECT_EQ(relics->UnlockedEnchantCount(), 1);
    // A rate of 0 makes the factor 0.05 × 0 + 1 = 1. The relic's damage stays as it is and does
    // not fall to nothing.
    EXPECT_NEAR(Total(), 1.0, 1e-6);

    // Each Myth item that the server puts on a tower counts at once: three make 1.15.
    const auto force = [this](int tower, const std::vector<std::pair<std::uint64_t, int>>& items) {
        std::vector<Ref<ItemData>> list;
        list.reserve(items.size());
        for (const auto& [uid, kind] : items)
            list.push_back(Make<ItemData>(uid, IndexerStatic::GetRawItem(static_cast<std::uint32_t>(kind)), 1,
                                          EItemQuality::Myth, std::vector<Ref<ItemRandomStatus>>{}));
        battle.Deliver("ntfForceChangeWeapon", {static_cast<std::uint8_t>(tower), list});
    };
    force(1, {{11, 1}, {12, 2}});
    EXPECT_NEAR(Total(), 1.1, 1e-6);
    // Tower 3 has only one of its two items now. The Myth item counts all the same, as the rate
    // looks at items and not at valid towers.
    force(3, {{13, 3}});
    EXPECT_NEAR(Total(), 1.15, 1e-6);
}

TEST_F(RelicEnchantTest, RefreshCostsFollowTheLockedSlotsAndAllFiveLockedIsRefused) {
    LoadOwnedRelics();
    LoadEnchants({{1, {Attr(Type::TowerDamage, 100000)}}});
    struct Case {
        // One bit per slot, set for a slot that keeps its attribute.
        std::uint8_t mask;
        std::uint64_t cost;  ///< 0 for a mask that is refused.
    };
    // Only the five slots' bits count.
    for (const Case c : {Case{0, 1000},
                         {16, 1500},
                         {5, 2000},
                         {7, 2500},
                         {15, 4000},
                         {0x20, 1000},
                         {0xEF, 4000},
                         {31, 0},
                         {0xFF, 0},
                         {0x3F, 0}}) {
        // The cost goes by the number of locked slots and not by which they are: 1000, 1500, 2000,
        // 2500 and 4000 for none to four. So 16 is one lock and 5 two, while 0xEF keeps 0x0F of
        // the five bits, which is four.
        SCOPED_TRACE(fmt::format("mask {}", c.mask));
        if (c.cost == 0) {
            // More than any refresh costs, so the refusal can only be due to the mask.
            SetEssence(1000000);
            EXPECT_EQ(relics->CanRefreshEnchant(Relic(1), c.mask), Refresh::InvalidMask);
            continue;
        }
        // One short of the cost and then exactly the cost, so both sides of the limit are checked.
        SetEssence(c.cost - 1);
        EXPECT_EQ(relics->CanRefreshEnchant(Relic(1), c.mask), Refresh::OutOfEnchantEssence);
        SetEssence(c.cost);
        EXPECT_EQ(relics->CanRefreshEnchant(Relic(1), c.mask), Refresh::Success);
    }
    // Relic 2 has no attributes yet. The result names that, although the mask with all five locked
    // would be refused as well.
    EXPECT_EQ(relics->CanRefreshEnchant(Relic(2), 31), Refresh::NotYetUnlock) << "checked before the mask";

    // Enough for two locked slots at 2000, but not for three at 2500.
    SetEssence(2000);
    EXPECT_EQ(relics->TryRefreshEnchant(Relic(1), CommMacro::ENCHANTING_SCROLL_TYPE::SSSR, 31), Refresh::InvalidMask);
    EXPECT_EQ(relics->TryRefreshEnchant(Relic(1), CommMacro::ENCHANTING_SCROLL_TYPE::SSSR, 7),
              Refresh::OutOfEnchantEssence);
    // A refused try must leave no trace: no request to the server and no mask over the screen.
    EXPECT_THAT(requests, IsEmpty());
    EXPECT_THAT(ui->Take(), IsEmpty());
    EXPECT_EQ(relics->TryRefreshEnchant(Relic(1), CommMacro::ENCHANTING_SCROLL_TYPE::SSSR, 5), Refresh::Success);
    // Relic 1, mask 5 and scroll type 3, in the order the request takes them.
    EXPECT_THAT(requests, ElementsAre("refresh 1 5 3"));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowTipMask(1005)"));
    EXPECT_EQ(Relic(1).m_enchantDataList.at(0)->rawValue, 100000) << "the answer changes the attributes";
}

TEST_F(RelicEnchantTest, UnlockNeedsAResearchSlotAndAStoneAndTheAnswerCountsTheRelic) {
    LoadOwnedRelics();
    SetStones(1);
    EXPECT_EQ(relics->CanUnlockEnchant(Relic(4)), Unlock::OutOfSlot) << "research level 0 allows none";

    battle.Deliver("ntfResearchLevelChanged", {std::int16_t{1}});
    // Two relics with attributes fill the two slots that research level 1 allows.
    LoadEnchants({{1, {Attr(Type::TowerDamage, 100000)}}, {2, {Attr(Type::TowerDamage, 100000)}}});
    EXPECT_EQ(relics->UnlockedEnchantCount(), 2);
    EXPECT_EQ(relics->CanUnlockEnchant(Relic(4)), Unlock::OutOfSlot) << "both slots of level 1 are taken";
    // The slots are full at this point too, so a relic that already has its enchant is recognised
    // before the slots are counted.
    EXPECT_EQ(relics->CanUnlockEnchant(Relic(1)), Unlock::UnlockAlready);

    battle.Deliver("ntfResearchLevelChanged", {std::int16_t{2}});
    // A slot is free now, so the missing stone is the only thing in the way.
    SetStones(0);
    EXPECT_EQ(relics->TryUnlockEnchant(Relic(4)), Unlock::OutOfEnchantStone);
    EXPECT_THAT(requests, IsEmpty());
    SetStones(1);
    // Empties the list first, so that the check below sees only what this unlock asks for.
    ui->Take();
    EXPECT_EQ(relics->TryUnlockEnchant(Relic(4)), Unlock::Success);
    EXPECT_THAT(requests, ElementsAre("unlock 4"));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowTipMask(1005)"));
    EXPECT_EQ(relics->UnlockedEnchantCount(), 2) << "nothing changes before the answer";

    battle.Deliver("respUnlockArtifactEnchant", {4, Attrs{Attr(Type::SharpTower, 1000000, 2)}});
    // The answer takes away the same mask that the request put up.
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1005)"));
    EXPECT_THAT(listener->Take(), ElementsAre("enchant 4"));
    EXPECT_EQ(relics->UnlockedEnchantCount(), 3);
    EXPECT_EQ(Relic(4).m_enchantDataList.at(0)->quality, EItemQuality::Epic);
    // 1000000 is 0.1, which makes a factor of 1.1 for the sharp class alone.
    EXPECT_NEAR(ClassFactor(1), 1.1, 1e-6) << "a sharp tower";
    EXPECT_EQ(ClassFactor(3), 1) << "a blast tower";

    // The same answer again counts the relic once.
    battle.Deliver("respUnlockArtifactEnchant", {4, Attrs{Attr(Type::SharpTower, 1000000, 2)}});
    EXPECT_EQ(relics->UnlockedEnchantCount(), 3);
    // The answer replaces the relic's list, so the attribute is not there twice either.
    EXPECT_EQ(Relic(4).m_enchantDataList.size(), 1u);
}

TEST_F(RelicEnchantTest, SaveAnswersReplaceTheAttributesAndTheirFactors) {
    LoadOwnedRelics();
    LoadEnchants({{1, {Attr(Type::SharpDamage, 1000000), Attr(Type::MagicTower, 500000)}},
                  {2, {Attr(Type::SharpDamage, 2000000)}}});
    // Factors of one kind on different relics multiply: 1.1 × 1.2 = 1.32, where adding the shares
    // would give 1.3.
    EXPECT_NEAR(relics->GetEnchantDamageByDamageType(EDamageType::Sharp), 1.32, 1e-6);
    EXPECT_EQ(relics->GetEnchantDamageByDamageType(EDamageType::Blast), 1);
    EXPECT_NEAR(ClassFactor(5), 1.05, 1e-6);

    // The answer carries relic 1's full new list, so both its sharp and its magic attribute must
    // lose their effect.
    battle.Deliver("respSaveEnchantAttrs", {1, Attrs{Attr(Type::BlastDamage, 1000000)}});
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1005)"));
    EXPECT_THAT(listener->Take(), ElementsAre("enchant 1"));
    ASSERT_EQ(Relic(1).m_enchantDataList.size(), 1u);
    EXPECT_NEAR(relics->GetEnchantDamageByDamageType(EDamageType::Sharp), 1.2, 1e-6) << "relic 2's is left";
    EXPECT_NEAR(relics->GetEnchantDamageByDamageType(EDamageType::Blast), 1.1, 1e-6);
    EXPECT_EQ(ClassFactor(5), 1);
    // A save changes what a relic carries, not how many relics carry something.
    EXPECT_EQ(relics->UnlockedEnchantCount(), 2);

    // A kind this client does not know is kept, and multiplies nothing.
    LogCapture log;
    battle.Deliver("respSaveEnchantAttrs", {2, Attrs{Attr(static_cast<Type>(20), 1000000, 4)}});
    // A kind without a number known here is no error, so no line is written, unlike for a bad
    // quality.
    EXPECT_EQ(log.Count("respSaveEnchantAttrs"), 0);
    EXPECT_THAT(listener->Take(), ElementsAre("enchant 2"));
    ASSERT_EQ(Relic(2).m_enchantDataList.size(), 1u);
    EXPECT_EQ(Relic(2).m_enchantDataList[0]->quality, EItemQuality::Myth);
    // Relic 2 gave up its sharp attribute for the unknown kind, and no other relic has one.
    EXPECT_EQ(relics->GetEnchantDamageByDamageType(EDamageType::Sharp), 1);
    EXPECT_NEAR(Total(), 3.0, 1e-6);
    EXPECT_EQ(relics->UnlockedEnchantCount(), 2);
}

TEST_F(RelicEnchantTest, ChangesThatAnAttributeCountsRefreshTheRelicsDamage) {
    LoadOwnedRelics();
    // The levels 4 and 6 of tower 1's two items make the sharp total of 10.
    LoadItems({{1, 1, EItemQuality::Normal, 4, 1}, {2, 2, EItemQuality::Normal, 6, 1}});
    // Relics 1 and 4 each: 1.0 × (0.01 × 10 + 1); relic 2: 1.0, with no Legendary stone in a tower.
    LoadEnchants({{1, {Attr(Type::SharpItemTotalLevel, 100000)}},
                  {2, {Attr(Type::EachLegendRuneStone, 100000)}},
                  {4, {Attr(Type::SharpItemTotalLevel, 100000)}}});
    EXPECT_NEAR(Total(), 3.2, 1e-5);

    // Relic 1 gives up its kind, which relic 4 still carries.
    battle.Deliver("respSaveEnchantAttrs", {1, Attrs{Attr(Type::PetTotalLevel, 100000)}});
    // Relic 1 falls to 1.0, as there are no pets yet, and relic 4 keeps 1.1.
    EXPECT_NEAR(Total(), 3.1, 1e-5);
    // Only relic 4 counts the items now, and it must still hear of the change: 14 + 6 levels give
    // it 1.2. If relic 1 had taken the kind's refresh away with it, the total would stay at 3.1.
    battle.Deliver("respItemLevelUp", {std::uint32_t{0}, std::uint64_t{1}, std::uint8_t{1}, std::uint32_t{14}});
    EXPECT_NEAR(Total(), 3.2, 1e-5) << "sharp items at 20 levels";

    // Relic 1 gets 0.01 × 2 from the pet's level.
    SendPets("ntfPetList", {{1, 2}});
    EXPECT_NEAR(Total(), 3.22, 1e-5) << "a pet unlocked";
    SendPets("respUpLevelPet", {{1, 3}});
    EXPECT_NEAR(Total(), 3.23, 1e-5) << "a pet levelled";

    // The stone starts in the bag, where it does not count, so the change comes from the move that
    // follows.
    LoadStones({{9, EItemQuality::Legendary, 0, 0}});
    battle.Deliver("respReplaceRuneStone", {std::uint32_t{0}, std::uint64_t{9}, std::int32_t{1}, std::int8_t{0}});
    EXPECT_NEAR(Total(), 3.24, 1e-5) << "a Legendary stone put into a tower";
    // A stone id of 0 empties the hole.
    battle.Deliver("respReplaceRuneStone", {std::uint32_t{0}, std::uint64_t{0}, std::int32_t{1}, std::int8_t{0}});
    EXPECT_NEAR(Total(), 3.23, 1e-5) << "and taken out";

    battle.Deliver("respSaveEnchantAttrs", {2, Attrs{Attr(Type::RelictorResearchLevel, 100000)}});
    battle.Deliver("respUplevelArtifactResearch", {std::int16_t{2}});
    // Relic 1 stands at 1.03, relic 2 at 0.01 × 2 + 1 = 1.02 and relic 4 at 1.2.
    EXPECT_NEAR(Total(), 3.25, 1e-5) << "research level 2";
}

TEST_F(RelicEnchantTest, AnswersForNoOwnedRelicOrWithNoQualityAreLoggedAndIgnored) {
    LoadOwnedRelics();
    LoadEnchants({{1, {Attr(Type::SharpDamage, 1000000)}}});
    struct Case {
        const char* what;
        int relic;
        Attrs attributes;
    };
    // In the case of quality 5 a good attribute comes first, so an answer applied piece by piece
    // would already have changed relic 1 before the bad one is met.
    const std::vector<Case> cases = {
        {"no relic", 99, {Attr(Type::SharpDamage, 1000000)}},
        {"a relic not drawn", 3, {Attr(Type::SharpDamage, 1000000)}},
        {"quality 5", 1, {Attr(Type::BlastDamage, 1000000), Attr(Type::SharpDamage, 1000000, 5)}},
        {"quality -1", 1, {Attr(Type::SharpDamage, 1000000, -1)}},
        {"an empty attribute", 1, {nullptr}},
    };
    for (const char* event : {"respUnlockArtifactEnchant", "respSaveEnchantAttrs"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(fmt::format("{} with {}", event, c.what));
            LogCapture log;
            battle.Deliver(event, {c.relic, c.attributes});
            // The mask goes even when the answer is of no use, or the player would be left behind
            // it.
            EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1005)"));
            EXPECT_EQ(log.Count(event), 1);
            // No listener may hear of a change that did not happen.
            EXPECT_THAT(listener->Take(), IsEmpty());
            EXPECT_EQ(relics->UnlockedEnchantCount(), 1);
            EXPECT_EQ(Relic(1).m_enchantDataList.size(), 1u);
            // Relic 1 still has the attribute it was loaded with, and the good blast attribute
            // from the refused answer is not at work.
            EXPECT_NEAR(relics->GetEnchantDamageByDamageType(EDamageType::Sharp), 1.1, 1e-6);
            EXPECT_EQ(relics->GetEnchantDamageByDamageType(EDamageType::Blast), 1);
        }
    }

    // In the load, a relic with a bad attribute goes without, and the others keep theirs.
    LogCapture log;
    LoadEnchants({{1, {Attr(Type::SharpDamage, 1000000, 7)}}, {2, {Attr(Type::BlastDamage, 1000000)}}});
    EXPECT_EQ(log.Count("ntfArtifactEnchantInfo"), 1);
    // The load stands for the whole state, so relic 1 loses its old attributes too and does not
    // fall back on them.
    EXPECT_THAT(Relic(1).m_enchantDataList, IsEmpty());
    // Relic 2 is the one left.
    EXPECT_EQ(relics->UnlockedEnchantCount(), 1);
    EXPECT_EQ(relics->GetEnchantDamageByDamageType(EDamageType::Sharp), 1);
    EXPECT_NEAR(relics->GetEnchantDamageByDamageType(EDamageType::Blast), 1.1, 1e-6);
}

TEST_F(RelicEnchantTest, TheWorldBossAndTheCycleChallengeMakeTheFactorsNeutral) {
    LoadOwnedRelics();
    LoadEnchants({{1, {Attr(Type::SharpDamage, 1000000), Attr(Type::MagicTower, 2000000)}}});
    // Each flag is switched on by itself, so either mode alone has to be enough.
    for (bool* mode : {&battle.state->inWorldBoss, &battle.state->inCycleChallenge}) {
        *mode = true;
        EXPECT_EQ(relics->GetEnchantDamageByDamageType(EDamageType::Sharp), 1);
        EXPECT_EQ(ClassFactor(5), 1);
        *mode = false;
        // The factors are back as soon as the flag is off, with no new load: the mode is looked at
        // when a factor is asked for, and the attributes stay as they were.
        EXPECT_NEAR(relics->GetEnchantDamageByDamageType(EDamageType::Sharp), 1.1, 1e-6);
        EXPECT_NEAR(ClassFactor(5), 1.2, 1e-6);
    }
}

}  // namespace
}  // namespace OrvixLogic
