#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/sample_battle.h"
#include "combat/summons/summon_manager.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "effects/skills/skill_manager.h"
#include "platform/frame/random.h"
#include "progression/relics/relic_records.h"
#include "runestones/rune_stone_manager.h"
#include "support/log_capture.h"
#include "support/state_hash.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;

/// What ten minutes of the play below come to. A change that is meant to alter how a battle plays changes it: take
/// the new value from the failure, after checking that the play still does what it did.
constexpr std::uint64_t PINNED_HASH = 0xa5c8295ee7fd5e0c;

constexpr std::int64_t SEED = 20'261'229;
constexpr int GAME_MINUTES = 10;
constexpr int FRAMES_PER_SECOND = 60;

/// Each attack mode: arrows, bounce, pierce (two), beam, blast and summon, one tower on each stage slot.
constexpr int STAGE_TOWERS[] = {1, 2, 3, 4, 5, 6, 7};
constexpr int STAGE_SLOTS = static_cast<int>(std::size(STAGE_TOWERS));
constexpr int PATH_LENGTH = 4 * STAGE_SLOTS;
/// The battle tower of each class, whose items the server sends, and the suit that its stones make: the recipes'
/// first three digits are the stones' types.
constexpr std::pair<int, int> BATTLE_TOWERS_AND_RECIPES[] = {{1, 11100}, {3, 22200}, {5, 33300}, {7, 44400}};
constexpr int PETS = 7;
constexpr int SCIENCE_NODES = 25;
constexpr int RELICS = 30;
constexpr int HERO = 1;  ///< Unlocked at the first level.

/// The fixture's map with a stage slot for every tower above, and the monsters' path and the summons' along them all.
void WriteLongerMap(const TestContent& content) {
    std::string stage, summonPoints, summonLegs;
    for (int slot = 0; slot < STAGE_SLOTS; ++slot)
        stage += fmt::format(R"({}"S{}": {{"position": [{}, 0, 6]}})", slot == 0 ? "" : ", ", slot, slot * 4);
    for (int x = 0; x <= PATH_LENGTH; x += 2) {
        summonPoints += fmt::format("{}[{}, 0, 2]", x == 0 ? "" : ", ", x);
        if (x > 0) summonLegs += fmt::format("{}2", x == 2 ? "" : ", ");
    }
    content.Write("builtin/@prefab/Layout.prefab", fmt::format(R"({{"children": {{
        "MonsterPath": {{"children": {{"0_a": {{"OrvixLogic.PathData": {{"totalLength": {0},
            "points": [[0, 0, 0], [{0}, 0, 0]], "lengths": [{0}]}}}}}}}},
        "SummonPath": {{"children": {{"Walk": {{"OrvixLogic.PathData": {{"totalLength": {0},
            "points": [{2}], "lengths": [{3}]}}}}}}}},
        "Location": {{"children": {{"Stage": {{"children": {{{1}}}}},
                                   "Custom": {{"children": {{"Pet": {{"position": [5, 1, 5]}}}}}}}}}}}}}})",
                                                               PATH_LENGTH, stage, summonPoints, summonLegs));
    content.Pack();
}

/// A seeded battle of the sample with every system in play, as the server's entry and answers switch them on: a
/// tower of every attack mode on the stage, the battle towers' Myth items and rune-stone suits, every pet with the
/// battle pet casting its skills, every science node, every relic with enchants, a hero, and an automatic-merge window
/// for the whole play, into which a tower is built on the bench every two seconds.
class RepeatablePlayTest : public PetCastingBattleTest {
protected:
    RepeatablePlayTest() {
        WriteLongerMap(battle.content);
        battle.state->curMapStageMax = 10;
        battle.state->battlePetId = 2;
        battle.state->battleHeroId = HERO;
        battle.state->artifactLevel = 1;
        battle.state->autoMergeCount = 1;
        battle.state->autoMergeEndTime = battle.ServerSeconds() + 2 * GAME_MINUTES * 60;
        battle.role->ntfPassStage = [this](std::uint32_t /*level*/) { bossBeaten = true; };
        Random::Seed(SEED);
    }

    void LogInWithEverything() {
        Game().Login(battle.role);
        DeliverItems();
        battle.Deliver("ntfSkillCD", {std::vector<Ref<Drovik::SkillCD>>{}});
        BattleFixture::DeliverPets(PETS, 2);
        DeliverStones();
        DeliverScience();
        DeliverRelics();
        battle.Deliver("ntfOfflineTime", {battle.ServerSeconds() - 600});
        Game().LoginEnd();
    }

    static void DeliverItems() {
        std::vector<int> towers;
        for (const auto& [tower, recipe] : BATTLE_TOWERS_AND_RECIPES)
            towers.push_back(tower);
        LoadItems(towers, static_cast<std::uint8_t>(EItemQuality::Myth), 3);
    }

    static void DeliverStones() {
        std::vector<Ref<Drovik::RuneStoneInfo>> stones;
        for (const auto& [tower, recipe] : BATTLE_TOWERS_AND_RECIPES) {
            const std::string digits = std::to_string(recipe);
            for (int hole = 0; hole < 3; ++hole) {
                const auto stone = Make<Drovik::RuneStoneInfo>();
                stone->uid = stones.size() + 1;
                stone->stone_type = static_cast<std::int8_t>(digits[static_cast<std::size_t>(hole)] - '0');
                stone->quality = static_cast<std::int8_t>(EItemQuality::Epic);
                stone->level = 2;
                stone->damage_type = static_cast<std::int8_t>(ERuneStoneDamageType::All);
                stone->tower = tower;
                stone->index = static_cast<std::int8_t>(hole);
                stones.push_back(stone);
            }
        }
        BattleFixture::Deliver("ntfRuneStoneInfo", {stones});
    }

    static void DeliverScience() {
        std::vector<Ref<Drovik::Science>> nodes;
        for (std::uint32_t id = 1; id <= SCIENCE_NODES; ++id) {
            const auto node = Make<Drovik::Science>();
            node->Id = id;
            node->Level = 1;
            nodes.push_back(node);
        }
        BattleFixture::Deliver("ntfScienceList", {nodes, std::vector<Ref<Drovik::UsedTalent>>()});
    }

    /// Every relic owned at a level of its own, and enchants on the first: tower damage, a class's damage and its
    /// towers'.
    static void DeliverRelics() {
        std::vector<testing_relics::ArtifactEntry> relics;
        for (int id = 1; id <= RELICS; ++id)
            relics.push_back({id, 1 + id % 5, id % 3, 1});
        BattleFixture::Deliver("ntfAllRelictorLoad", {testing_relics::Artifacts(relics)});
        const auto enchants = Make<Drovik::ArtifactEnchant>();
        enchants->artifact_id = 1;
        enchants->attr_list = {testing_relics::EnchantAttribute(ERelictorEnchantType::TowerDamage, 500'000, 1),
                               testing_relics::EnchantAttribute(ERelictorEnchantType::SharpDamage, 1'000'000, 2),
                               testing_relics::EnchantAttribute(ERelictorEnchantType::SharpTower, 2'000'000, 3)};
        BattleFixture::Deliver("ntfArtifactEnchantInfo", {std::vector<Ref<Drovik::ArtifactEnchant>>{enchants}});
    }

    /// The first tower as a new player places it, by a drop from the bench; the rest straight onto the stage.
    static void BuildStage() {
        ASSERT_TRUE(Towers().TrySpawnAtFactory());
        ASSERT_NE(Towers().TryMoveTowerToStage(Towers().GetFactoryTowers().front(), 0), EMoveTowerResult::Invalid);
        for (int slot = 1; slot < STAGE_SLOTS; ++slot)
            ASSERT_GE(Towers().SpawnAtStage(STAGE_TOWERS[slot], slot, SpawnTowerType::TrySpawn), 0) << slot;
    }

    /// A minute of game time, as the module plays it: the pet's skills every second, a tower built or sold every two
    /// and a merge asked for in every frame.
    void PlayMinute() {
        for (int frame = 0; frame < 60 * FRAMES_PER_SECOND; ++frame) {
            if (frame % FRAMES_PER_SECOND == 0) CastPetSkills();
            if (frame % (2 * FRAMES_PER_SECOND) == 0) BuildOrSell();
            if (std::exchange(bossBeaten, false)) {
                ++bosses;
                battle.Deliver("ntfBossReward", {std::uint32_t{0}, std::vector<Ref<Drovik::RewardValue>>{}});
            }
            battle.Frame(FRAME);
            Towers().UpdateCombine();
            Watch();
        }
    }

    /// A tower on the bench, or, when none can be built, the lowest of the bench sold.
    static void BuildOrSell() {
        if (Towers().TrySpawnAtFactory() || Towers().GetFactoryTowers().empty()) return;
        Towers().RecoverTower(*std::ranges::min_element(Towers().GetFactoryTowers(), {},
                                                        [](const auto& tower) { return tower->m_attacker->Level(); }));
    }

    /// Notes the systems seen at work.
    void Watch() {
        summoned = summoned || !Game().Get<SummonManager>()->AllSummon().empty();
        // A tower is built at the builder's level or one above it.
        const int built = Game().Get<ResourceManager>()->BuilderLevel() + 1;
        for (const Ref<TowerBehavior>& tower : Towers().GetFactoryTowers())
            merged = merged || tower->m_attacker->Level() > built;
    }

    bool bossBeaten = false;  ///< The server's reward is due.
    int bosses = 0;
    bool summoned = false;
    bool merged = false;
};

TEST_F(RepeatablePlayTest, TenSeededMinutesWithEverySystemComeToThePinnedStateHash) {
    const LogCapture log;
    LogInWithEverything();
    BuildStage();
    for (const auto& [tower, recipe] : BATTLE_TOWERS_AND_RECIPES)
        EXPECT_NE(Game().Get<RuneStoneManager>()->GetActiveEffectType(tower), ERuneStoneEffectType::Invalid) << tower;

    std::vector<std::string> byMinute;
    for (int minute = 1; minute <= GAME_MINUTES; ++minute) {
        PlayMinute();
        byMinute.push_back(fmt::format("{:016x}", Fnv1a64(BattleState())));
    }
    EXPECT_GT(answered, 0) << "the pet cast";
    EXPECT_GT(bosses, 0) << "a boss level was passed";
    EXPECT_TRUE(summoned);
    EXPECT_TRUE(merged) << "the bench's towers merged";
    std::vector<std::string> failures = log.Failures();
    std::erase_if(failures, [](const std::string& line) { return line.find("m_mapRoot is ") != std::string::npos; });
    EXPECT_THAT(failures, IsEmpty());

    const std::uint64_t hash = FinalStateHash();
    EXPECT_EQ(hash, PINNED_HASH) << fmt::format("the play came to 0x{:016x}, at the end of each minute: {}", hash,
                                                fmt::join(byMinute, " "));
}

}  // namespace
}  // namespace OrvixLogic
