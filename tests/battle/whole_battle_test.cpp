#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/sample_battle.h"
#include "battle/stage/phase_manager.h"
#include "combat/attacks/tower_attack_mode_bounce.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/tower_behavior.h"
#include "config/rows/rune_stone_rows.h"
#include "config/tables/config_finder.h"
#include "effects/cycle_skills/cycle_skill_manager.h"
#include "effects/skills/skill_manager.h"
#include "runestones/rune_stone_effector_factory.h"
#include "runestones/rune_stone_manager.h"
#include "support/log_capture.h"
#include "support/login_objects.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;

constexpr int STAGE_SLOTS = 5;  ///< Those that the map's best level of 10 opens.
constexpr int BOSS = 5;         ///< The sample's boss.

/// The whole battle of one login after another: a battle tower of every class on the stage, each socketed with three
/// stones whose recipe is a suit drawn from every type that the factory builds, the battle pet casting its skills
/// through the server's answers, and the cycle challenge with every cycle skill raised; then the world boss, the
/// cycle challenge, the way back and a rebirth, and a logout in full swing after which a new login plays on.
class WholeBattleTest : public PetCastingBattleTest {
protected:
    WholeBattleTest() {
        battleTowers = {1, 4, 6, 7};  // Classes 1 to 4.
        battle.state->curMapStageMax = 10;
        battle.state->battlePetId = 2;
        battle.role->ntfPassStage = [this](std::uint32_t /*level*/) { bossBeaten = true; };
        GameManager::OnBeforeInitManager = [this] {
            for (const Ref<IManager>& manager : ListedManagers())
                managers.push_back(manager);
        };
        // A recipe of three stones for every suit type that is built: stone types 1 to 6 as its first digits.
        int triple = 0;
        for (int type = FIRST_RUNE_STONE_EFFECT; type <= LAST_RUNE_STONE_EFFECT; ++type) {
            if (!SuitMakerOf(static_cast<ERuneStoneEffectType>(type))) continue;
            std::uint32_t id = 0;
            do {
                id = static_cast<std::uint32_t>(
                    ((triple / 36 % 6 + 1) * 100 + (triple / 6 % 6 + 1) * 10 + (triple % 6 + 1)) * 100);
                ++triple;
            } while (OrvixStatic::ConfigFinder<RuneStoneRecipeDataItem>::Find(id));
            battle.tables.Put<RuneStoneRecipeDataItem>(
                fmt::format(R"({{"id": {}, "suit_effect": {}, "suit_level": 1}})", id, type));
            recipes.push_back({id, static_cast<ERuneStoneEffectType>(type)});
        }
        battle.tables.FillLookupMaps();
    }

    struct Recipe {
        std::uint32_t id;
        ERuneStoneEffectType type;
    };

    /// Logs in as the server's entry goes: items of `Myth` quality (every hole counts), the skills' cooldowns before
    /// the pets, the stones after the items; then the stage gets a tower of every class and one more.
    void LogInAndBuild() {
        Game().Login(battle.role);
        LoadItems(battleTowers, static_cast<std::uint8_t>(EItemQuality::Myth));
        battle.Deliver("ntfSkillCD", {std::vector<Ref<Drovik::SkillCD>>{}});
        battle.DeliverPets(7);
        SocketRandomSuits();
        battle.Deliver("ntfOfflineTime", {battle.ServerSeconds() - 600});
        Game().LoginEnd();
        if (Towers().StageTowerCount() == 0) BuildStage();
    }

    /// Builds a tower of every class and one more on the bench and moves each onto a stage slot, as a player does.
    static void BuildStage() {
        const int towers[STAGE_SLOTS] = {1, 4, 6, 7, 1};
        for (int slot = 0; slot < STAGE_SLOTS; ++slot) {
            ASSERT_EQ(Towers().SpawnAtFactory(towers[slot], 0, SpawnTowerType::TrySpawn), 0);
            Towers().TryMoveTowerToStage(Towers().FactoryLocation2TowerMap().at(0), slot);
        }
        ASSERT_EQ(Towers().StageTowerCount(), STAGE_SLOTS);
    }

    /// A new stone list from the server: each battle tower gets three stones of the next drawn recipe, in the holes
    /// 0 to 2, of a random quality from `Rare` to `Legendary`. A tower's suit is checked to be the recipe's.
    void SocketRandomSuits() {
        std::vector<Ref<Drovik::RuneStoneInfo>> stones;
        std::uniform_int_distribution<int> quality(static_cast<int>(EItemQuality::Rare),
                                                   static_cast<int>(EItemQuality::Legendary));
        dealt.clear();
        for (const int tower : battleTowers) {
            if (drawn.empty()) {
                drawn = recipes;
                std::ranges::shuffle(drawn, random);
            }
            const Recipe recipe = drawn.back();
            drawn.pop_back();
            dealt.push_back({tower, recipe});
            const std::string digits = std::to_string(recipe.id);
            for (int hole = 0; hole < 3; ++hole) {
                const auto stone = Make<Drovik::RuneStoneInfo>();
                stone->uid = ++stoneUid;
                stone->stone_type = static_cast<std::int8_t>(digits[static_cast<std::size_t>(hole)] - '0');
                stone->quality = static_cast<std::int8_t>(quality(random));
                stone->level = 1;
                stone->damage_type = static_cast<std::int8_t>(ERuneStoneDamageType::All);
                stone->tower = tower;
                stone->index = static_cast<std::int8_t>(hole);
                stones.push_back(stone);
            }
        }
        battle.Deliver("ntfRuneStoneInfo", {stones});
    }

    void ExpectDealtSuits() const {
        for (const auto& [tower, recipe] : dealt) {
            EXPECT_EQ(Runes().GetActiveEffectType(tower), recipe.type)
                << "tower " << tower << " with recipe " << recipe.id;
        }
    }

    /// One frame, after the server's answer to a boss level passed beyond the best.
    void Frame() {
        if (std::exchange(bossBeaten, false))
            battle.Deliver("ntfBossReward", {std::uint32_t{0}, std::vector<Ref<Drovik::RewardValue>>{}});
        battle.Frame(FRAME);
    }

    /// Plays `seconds`, casting the pet's skills every second.
    void Play(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / FRAME); ++frame) {
            if (frame % 60 == 0) CastPetSkills();
            Frame();
        }
    }

    /// A wave on the path and a shot in flight.
    static bool InBattle() { return !Monsters().GetAllMonster().empty() && !Projectiles().AllProjectile().empty(); }

    /// Plays until the battle is on, for a minute at most.
    void Swing(const char* when) {
        for (int frame = 0; frame < 3600 && !InBattle(); ++frame) {
            if (frame % 60 == 0) CastPetSkills();
            Frame();
        }
        EXPECT_TRUE(InBattle()) << when << ": " << Monsters().GetAllMonster().size() << " monsters, "
                                << Projectiles().AllProjectile().size() << " shots, level "
                                << Game().Get<PhaseManager>()->CurrentMapLevel() << ", " << Towers().StageTowerCount()
                                << " stage towers";
    }

    /// Enters the cycle challenge, raises every cycle skill as far as boss deaths open the panel, and plays.
    void PlayCycleChallenge() {
        GameMapManager& maps = *Game().Get<GameMapManager>();
        CycleSkillManager& cycle = *Game().Get<CycleSkillManager>();
        battle.state->inCycleChallenge = true;
        maps.StartCycleChallenge(2, 1);
        BuildStage();
        Game().Get<PhaseManager>()->SetCurrentLevelAndStartSpawn(1, 1000);
        for (int panel = 0; panel < 200; ++panel) {
            for (unsigned boss = 0; boss < CycleSkillManager::BOSSES_PER_PANEL; ++boss) {
                const Ref<MonsterBehavior> monster =
                    Monsters().Spawn(BOSS, maps.GetMonsterPath(0, 0), 15, MonsterManager::ESpawnMonsterType::Manual);
                ASSERT_TRUE(monster);
                Monsters().GetAllMonster().push_back(monster);
                monster->m_health->Lose(monster->m_health->MaxHealth());
            }
            const std::vector<Ref<UCycleChangeSkillDataStore>> offered = cycle.ActivateSkillList();
            if (offered.empty()) break;
            cycle.TryUpgradeSkillLevel(
                *std::ranges::min_element(offered, {}, [](const auto& store) { return store->CurrentLevel(); }));
            battle.Frame(FRAME);
        }
        for (const Ref<UCycleChangeSkillDataStore>& store : cycle.AllSkillList()) {
            const bool raised =
                std::ranges::find(cycle.SelectedSkillList(), store) != cycle.SelectedSkillList().end() ||
                std::ranges::find(cycle.ActivateSkillList(), store) != cycle.ActivateSkillList().end();
            EXPECT_TRUE(raised) << "cycle skill " << store->Data()->ID() << " was drawn";
        }
        Play(6);
        battle.state->inCycleChallenge = false;
        maps.EndCycleChallenge();
    }

    /// What the login made and nobody may hold after its logout: the managers, the units with their components and
    /// buffs, the suits in effect, the pet's skills and the cycle skills.
    std::vector<Weak<const Object>> LoginObjects() {
        std::vector<Weak<const Object>> objects = BattleObjects();
        for (const Ref<IManager>& manager : std::exchange(managers, {}))
            objects.push_back(Share(ObjectOf(manager.get())));
        for (const auto& [tower, recipe] : dealt) {
            if (const Ref<IRuneStoneEffector> suit = Runes().GetRuneStoneEffector(recipe.type))
                objects.push_back(Share(ObjectOf(suit.get())));
        }
        return objects;
    }

    /// The error lines beyond the one that the skill views write on a skill's first aimed effect.
    static std::vector<std::string> Failures(const LogCapture& log) {
        std::vector<std::string> failures = log.Failures();
        std::erase_if(failures,
                      [](const std::string& line) { return line.find("m_mapRoot is ") != std::string::npos; });
        return failures;
    }

    static RuneStoneManager& Runes() { return *Game().Get<RuneStoneManager>(); }

    std::vector<Ref<IManager>> managers;        ///< Those of the login running, from the module's hook.
    std::vector<Recipe> recipes;                ///< One for every suit type built.
    std::vector<Recipe> drawn;                  ///< Those not dealt yet in this round, dealt from the back.
    std::vector<std::pair<int, Recipe>> dealt;  ///< The battle towers' suits of the last stone list.
    std::mt19937 random{9};
    std::uint64_t stoneUid = 0;
    bool bossBeaten = false;  ///< The server's reward is due.
};

TEST_F(WholeBattleTest, SuitsPetSkillsAndCycleSkillsGoThroughMapSwitchesAndALogoutAndLeaveNothingBehind) {
    LogCapture log;
    LogInAndBuild();
    ExpectDealtSuits();
    Swing("swing 1");
    // Every suit type built is dealt in turn, each stone list taking the last one's suits off.
    for (std::size_t round = 0; round * battleTowers.size() < recipes.size(); ++round) {
        SocketRandomSuits();
        ExpectDealtSuits();
        Play(4);
    }
    EXPECT_GE(recipes.size(), 8u) << "the suits of the sample's own recipes at least";
    EXPECT_GT(answered, 0) << "the pet cast";
    battle.Deliver("respChangeBattlePet", {std::uint32_t{0}, 6});
    Play(4);

    GameMapManager& maps = *Game().Get<GameMapManager>();
    battle.state->inWorldBoss = true;
    maps.StartChallengeWorldBoss(2, 5, Value(1000.0));
    BuildStage();
    Game().Get<PhaseManager>()->SetCurrentLevelAndStartSpawn(1, 1000);
    Play(6);
    battle.state->inWorldBoss = false;
    maps.EndChallengeWorldBoss();
    Play(4);
    PlayCycleChallenge();
    ExpectDealtSuits();
    Play(4);
    battle.state->curMap = 2;
    battle.Deliver("respReborn",
                   {std::uint32_t{0}, std::uint8_t{2}, std::uint32_t{21}, std::uint32_t{4}, std::uint64_t{7}});
    BuildStage();
    Play(4);
    SocketRandomSuits();
    ExpectDealtSuits();
    Swing("swing 2");
    Play(2);
    EXPECT_THAT(Failures(log), IsEmpty());

    const std::vector<Weak<const Object>> left = LoginObjects();
    battle.Logout();
    std::size_t held = 0;
    for (const Weak<const Object>& object : left)
        held += object.expired() ? 0 : 1;
    EXPECT_EQ(held, 0u) << "nothing of the login is held after its logout: no handler, bonus, buff or registry entry";
    EXPECT_TRUE(BigValueCacheManager::onValueCacheUpdateEvent.Empty());
    EXPECT_TRUE(MonsterManager::OnSpawnMonster.Empty());
    EXPECT_TRUE(MonsterManager::OnMonsterDead.Empty());
    EXPECT_THAT(TowerAttackModeBounce::s_validTowerIdSet, IsEmpty()) << "the bounce suit's process-wide tables";
    EXPECT_THAT(TowerAttackModeBounce::s_validTowerAdditiveDict, IsEmpty());
    battle.Seconds(2, FRAME);
    EXPECT_THAT(Failures(log), IsEmpty());

    LogInAndBuild();
    ExpectDealtSuits();
    EXPECT_EQ(Towers().StageTowerCount(), STAGE_SLOTS);
    Swing("swing 3");
    Play(6);
    EXPECT_THAT(Failures(log), IsEmpty());
}

}  // namespace
}  // namespace OrvixLogic
