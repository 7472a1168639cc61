/*
 * Checks the pet manager from the server's messages to what it announces, shows and sends. Pet
 * lists, level-up answers and battle pet changes go in through the fixture; the journal records
 * the callbacks, the UI recorder the masks and tips, and the request list what goes out to the
 * server. The order at login matters, since the first list decides on the battle pet and unlocks
 * are announced only once the login has ended. The recorders are emptied by Take(), so a test
 * clears what the login left before it checks a later step.
 */
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/big_value_cache_manager.h"
#include "config/rows/pet_rows.h"
#include "effects/pet_world.h"
#include "framework/game_extensions.h"
#include "server_client/server_records.h"
#include "support/log_capture.h"

namespace OrvixLogic::testing_pets {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class PetManagerTest : public PetBattleTest {
protected:
    /// Logs in with the pet list arriving between the login and its end, as the module delivers it.
    void LogInWith(const std::vector<PetEntry>& entries) {
        // The journal registers after Login() and before the list, so that it hears the first
        // battle pet being set. NotifyPets() comes before LoginEnd(), which is why the pets of
        // this list cause no unlock lines.
        Game().Login(battle.role);
        Pets().Regist(journal.get());
        NotifyPets(entries);
        Game().LoginEnd();
    }

    // Gives the data object of the unit on the map, or null without a unit, so tests can compare
    // it by identity with the manager's pet.
    static Ref<PetData> UnitPet() { return PetUnits().empty() ? nullptr : PetUnits().front()->GetPetData(); }
};

TEST_F(PetManagerTest, TheFirstListMarksTheRolesBattlePetAndUnlocksAreAnnouncedOnlyAfterTheLogin) {
    battle.state->battlePetId = 2;
    LogInWith({{1, 3, 5}, {2, 1, 0}});
    EXPECT_THAT(journal->Take(), ElementsAre("changed 2")) << "no unlock before the login's end";
    EXPECT_EQ(Pet(1).Level(), 3);
    EXPECT_EQ(Pet(1).CardCount(), 5);
    EXPECT_TRUE(Pet(1).IsActive());
    EXPECT_FALSE(Pet(3).IsActive());
    EXPECT_TRUE(Pet(2).IsBattle());
    ASSERT_THAT(PetUnits(), SizeIs(1));
    EXPECT_EQ(UnitPet(), Pet(2).Pet());

    // A later list is merged, not taken as the whole collection: pets 3 and 5 are new and unlock,
    // pet 1 just gets its new cards, and pet 2, which is not listed, stays owned and in battle.
    NotifyPets({{3, 2, 4}, {1, 3, 9}, {5, 1, 0}});
    EXPECT_THAT(journal->Take(), ElementsAre("unlock 3", "unlock 5"));
    EXPECT_EQ(Pet(1).CardCount(), 9);
    EXPECT_THAT(PetUnits(), SizeIs(1)) << "the battle pet stays";
}

TEST_F(PetManagerTest, ABattlePetThatTheListShowsUnownedIsDropped) {
    battle.state->battlePetId = 4;
    // The role names pet 4, but the list holds pet 1 alone, so the choice is cleared without a
    // "changed" line and no unit spawns.
    LogInWith({{1, 1, 0}});
    EXPECT_EQ(Pets().GetCurrentBattlePet(), nullptr);
    EXPECT_THAT(journal->Take(), IsEmpty());
    EXPECT_THAT(PetUnits(), IsEmpty());
}

TEST_F(PetManagerTest, AnEntryOfTheSameLevelRewritesTheCardsAndLeavesTheBonusAsItWas) {
    LogInWith({{4, 2, 1}});
    const Ref<MonsterBehavior> air = SpawnMonster(3);
    EXPECT_NEAR(HitOf100(*air, EDamageType::Sharp), 115, 1e-4);
    // Same level, new card count. If the entry attached the passive again without taking off the
    // old one, the hit would rise from 115 to 130.
    NotifyPets({{4, 2, 7}});
    EXPECT_EQ(Pet(4).CardCount(), 7);
    EXPECT_NEAR(HitOf100(*air, EDamageType::Sharp), 115, 1e-4);
}

TEST_F(PetManagerTest, EntriesOfPetsTheTableLacksAreLoggedAndPassedOver) {
    LogIn();
    LogCapture log;
    NotifyPets({{99, 1, 1}, {1, 2, 0}});
    // The unknown pet comes first in the list, so this also shows that the entries after it are
    // still handled. Pet 2 was not owned before, yet the answer announces it as "level 2" and not
    // as an unlock.
    AnswerLevelUp(0, {{98, 2, 0}, {2, 1, 3}});
    Pets().AddPetCard(*Infos({{97, 0, 4}}).front());
    EXPECT_EQ(Pet(1).Level(), 2);
    EXPECT_EQ(Pet(2).CardCount(), 3);
    EXPECT_THAT(journal->Take(), ElementsAre("unlock 1", "level 2"));
    EXPECT_TRUE(log.Has("ntfPetList names pet 99"));
    EXPECT_TRUE(log.Has("respUpLevelPet names pet 98"));
    EXPECT_TRUE(log.Has("AddPetCard names pet 97"));
}

TEST_F(PetManagerTest, ALevelUpAnswerNamesEveryPetItListsAndRefreshesTheDamageFactors) {
    LogInWith({{1, 1, 9}, {2, 1, 0}});
    ui->Take();
    LogCapture log;
    // The failed answer carries level 2 for pet 1 on purpose: with an error code the entries must
    // be ignored, while the wait mask is still taken down.
    AnswerLevelUp(5, {{1, 2, 5}});
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1004)", "ShowErrorCode(5)"));
    EXPECT_TRUE(log.Has("升级宠物回调: 5"));
    EXPECT_EQ(Pet(1).Level(), 1);
    EXPECT_THAT(journal->Take(), IsEmpty());

    AnswerLevelUp(0, {{1, 3, 5}, {2, 1, 0}});
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1004)"));
    EXPECT_THAT(journal->Take(), ElementsAre("level 1", "level 2")) << "pet 2 kept its level, and is named too";
    // Pet 1, of rarity 1, counts its 3 levels from the start level 1, pet 2 of rarity 2 its 1: 1.2^3 × 1.3.
    EXPECT_NEAR(BigValueCacheManager::s_petLevelDamageCache.ToDouble(), 1.2 * 1.2 * 1.2 * 1.3, 1e-6);
    EXPECT_FLOAT_EQ(Pets().GetDamagePercent(2), 0.15f) << "pet 1 gives every class 1500 at level 3";
}

TEST_F(PetManagerTest, AChangeAnswerMovesTheBattlePetOrWithAnUnknownPetLeavesNone) {
    battle.state->battlePetId = 2;
    LogInWith({{2, 1, 0}, {3, 1, 0}});
    const Ref<PetBehavior> first = PetUnits().at(0);
    journal->Take();
    ui->Take();

    LogCapture log;
    AnswerChange(7, 3);
    EXPECT_THAT(ui->Take(), ElementsAre("HideMask(1004)", "ShowErrorCode(7)"));
    EXPECT_TRUE(log.Has("切换宠物回调: 7"));
    EXPECT_TRUE(Pet(2).IsBattle());

    AnswerChange(0, 3);
    EXPECT_THAT(journal->Take(), ElementsAre("changed 3"));
    EXPECT_FALSE(Pet(2).IsBattle());
    EXPECT_FALSE(first->IsValid());
    ASSERT_THAT(PetUnits(), SizeIs(1));
    EXPECT_EQ(UnitPet(), Pet(3).Pet());

    // An unknown pet in a successful answer still ends pet 3's time as battle pet. Nobody takes
    // its place, and the journal gets no line.
    AnswerChange(0, 99);
    EXPECT_THAT(journal->Take(), IsEmpty());
    EXPECT_EQ(Pets().GetCurrentBattlePet(), nullptr);
    EXPECT_FALSE(Pet(3).IsBattle());
    EXPECT_TRUE(log.Has("respChangeBattlePet names pet 99"));
}

TEST_F(PetManagerTest, RequestsAreCheckedHereAndSentWithTheWaitMask) {
    // Pet 1 at level 2 needs 8 cards for level 3; pet 4 is at the highest level; pet 3 is not owned.
    battle.state->battlePetId = 2;
    LogInWith({{1, 2, 7}, {2, 1, 0}, {4, 5, 99}});
    ui->Take();
    // One row per check, run in order on the same login. The actions are lambdas without captures,
    // so they fit a plain function pointer. The upgrade rows end in ", false", so their result
    // column holds by construction and the UI and request columns do the checking.
    struct Case {
        const char* what;
        bool (*act)(PetManager&);
        bool result;
        std::vector<std::string> ui;
        std::vector<std::string> requests;
    };
    const auto tip = [](int id) { return "ShowMessageTipByLocalizeId(" + std::to_string(id) + ")"; };
    const Case cases[] = {
        {"battle pet not owned",
         [](PetManager& m) { return m.TrySetBattlePet(*m.PetMap().at(3)); },
         false,
         {tip(220019)},
         {}},
        {"battle pet already", [](PetManager& m) { return m.TrySetBattlePet(*m.PetMap().at(2)); }, false, {}, {}},
        {"battle pet",
         [](PetManager& m) { return m.TrySetBattlePet(*m.PetMap().at(1)); },
         true,
         {"ShowBreakMask(1004)"},
         {"change 1"}},
        {"level not owned",
         [](PetManager& m) { return m.TryUpgradePet(*m.PetMap().at(3)), false; },
         false,
         {tip(220019)},
         {}},
        {"level highest",
         [](PetManager& m) { return m.TryUpgradePet(*m.PetMap().at(4)), false; },
         false,
         {tip(220018)},
         {}},
        {"level short of cards",
         [](PetManager& m) { return m.TryUpgradePet(*m.PetMap().at(1)), false; },
         false,
         {tip(220020)},
         {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.act(Pets()), c.result) << c.what;
        EXPECT_EQ(ui->Take(), c.ui) << c.what;
        // Emptying the list here keeps a request of one row from showing up in the next.
        EXPECT_EQ(std::exchange(requests, {}), c.requests) << c.what;
    }
    // Adds one card to the 7 of pet 1, which reaches the 8 needed for level 3. The entry's level 0
    // does not touch the pet's level, and the same upgrade that was refused above is now sent.
    Pets().AddPetCard(*Infos({{1, 0, 1}}).front());
    Pets().TryUpgradePet(Pet(1));
    EXPECT_THAT(ui->Take(), ElementsAre("ShowBreakMask(1004)"));
    EXPECT_THAT(requests, ElementsAre("up 1"));
    EXPECT_EQ(Pet(1).Level(), 2) << "the level changes with the answer only";
    EXPECT_TRUE(Pet(2).IsBattle());
}

TEST_F(PetManagerTest, TheTowerBonusOfAClassAddsTheAllClassesOneWhichClassZeroCountsTwice) {
    // Pet 1 gives every class 0.05 at level 1; a second pet gives class 2 0.10.
    battle.tables.Put<PetDataItem>(R"({"id": 2, "passive_effect": 3, "passive_param_1": 2,
        "passive_params": "1000,2000"})");
    LogInWith({{1, 1, 0}, {2, 1, 0}});
    EXPECT_FLOAT_EQ(Pets().GetDamagePercent(2), 0.15f);
    EXPECT_FLOAT_EQ(Pets().GetDamagePercent(1), 0.05f);
    EXPECT_FLOAT_EQ(Pets().GetDamagePercent(0), 0.10f);
    EXPECT_FLOAT_EQ(Pets().GetDamagePercent(9), 0.05f) << "a class beyond the entries has the all-classes one";
    // Setting the flag is enough: the bonuses are still attached, but the manager answers 0 while
    // the role is in the world boss.
    battle.state->inWorldBoss = true;
    EXPECT_FLOAT_EQ(Pets().GetDamagePercent(2), 0);
}

TEST_F(PetManagerTest, CardTableGivesStartLevelsCountedLevelsAndNeedsAndLogsALevelItLacks) {
    // Rarity 2 asks no cards before level 2; rarities 3 and 4 ask none at all. The table stops at level 2.
    battle.tables.Set<RarityResItem>(R"([{"id": 0, "rarity_1": 1}, {"id": 1, "rarity_1": 2},
        {"id": 2, "rarity_1": 3, "rarity_2": 5}])");
    LogInWith({{1, 2, 50}, {2, 3, 0}});
    // A rarity's start level is one past the first row that asks cards: row 0 gives 1 for Normal,
    // row 2 gives 3 for Rare, and -1 stands for a rarity without cards. Counted levels include the
    // start level, so pet 1 at level 2 counts 2 - 1 + 1 = 2.
    EXPECT_EQ(Pets().StartLevelMap().at(EPetRarity::Normal), 1);
    EXPECT_EQ(Pets().StartLevelMap().at(EPetRarity::Rare), 3);
    EXPECT_EQ(Pets().StartLevelMap().at(EPetRarity::Epic), -1);
    const auto counted = Pets().GetValidLevelMap();
    EXPECT_EQ(counted.at(EPetRarity::Normal), 2);
    EXPECT_EQ(counted.at(EPetRarity::Rare), 1) << "a pet at its rarity's start level counts 1";
    EXPECT_EQ(Pets().GetNeededCardCount(Pet(1)), 3);
    EXPECT_EQ(Pets().GetNeededCardCount(Pet(2)), 0) << "level 3 is beyond the table";

    LogCapture log;
    // Level 3 has no row, and a need of 0 must not pass for an upgrade that 50 cards can pay. The
    // attempt ends in a log line, without request, mask or tip.
    NotifyPets({{1, 3, 50}});
    ui->Take();
    Pets().TryUpgradePet(Pet(1));
    EXPECT_THAT(requests, IsEmpty());
    EXPECT_THAT(ui->Take(), IsEmpty());
    EXPECT_TRUE(log.Has("no count for pet 1 at level 3"));
    battle.state->inCycleChallenge = true;
    EXPECT_THAT(Pets().GetValidLevelMap(), IsEmpty());
}

// A reward names the pet and the cards; numbers past a field's width are cut to it, as the server's records are.
TEST(PetRewardTest, ARewardListGivesPetAndCardsAtLevelZeroAndTooShortAListThrows) {
    // The first number is the pet and the second the cards; a third one is ignored, and fewer than
    // two throw.
    const Ref<Drovik::PetInfo> info = GameExtensions::ToPetInfo({7, 300, 9});
    EXPECT_EQ(info->pet_id, 7);
    EXPECT_EQ(info->num, 300);
    EXPECT_EQ(info->level, 0);
    // The pet id keeps its low 8 bits, 0x105 = 261 - 256 = 5, and the card count its low 16,
    // 0x10002 = 65538 - 65536 = 2.
    EXPECT_EQ(GameExtensions::ToPetInfo({0x105, 0x10002})->pet_id, 5);
    EXPECT_EQ(GameExtensions::ToPetInfo({0x105, 0x10002})->num, 2);
    EXPECT_THROW(GameExtensions::ToPetInfo({7}), std::invalid_argument);
}

}  // namespace
}  // namespace OrvixLogic::testing_pets
