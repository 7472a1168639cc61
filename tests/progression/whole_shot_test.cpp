#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/sample_battle.h"
#include "combat/damage_detail.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/tower_attacker.h"
#include "combat/towers/tower_behavior.h"
#include "config/constants/common_dic_config.h"
#include "config/records/tower_data.h"
#include "config/rows/relic_rows.h"
#include "config/rows/science_rows.h"
#include "config/rows/skill_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/cycle_skills/cycle_skill_manager.h"
#include "effects/pets/pet_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/relics/relic_records.h"
#include "progression/relics/relictor_manager.h"
#include "progression/science/science_tree_manager.h"
#include "runestones/rune_stone_manager.h"
#include "server_client/server_records.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::IsEmpty;
using Enchant = ERelictorEnchantType;

constexpr int TOWER = 1;        ///< Class 1 (sharp), row damage 10, critical damage 0.5, cooldown 0.8 s.
constexpr int TOWER_LEVEL = 3;  ///< With the builder at level 1: 1.5² of the row damage.
constexpr int MONSTER = 1;      ///< No defences.
constexpr double BIG_HEALTH = 1e12;
constexpr int PET = 1;  ///< Rarity Normal, passive `TowerDamage` for every class: 0.05 a level.
constexpr int PET_LEVEL = 2;

// Relic 1 adds 0.05 tower damage a level for every class; relic 2 0.1 critical damage a level; relic 3 amplifies
// relic 1 by 0.05 a level; relic 4 makes every star worth 0.01 a level. Only relics 1 and 2 have a damage percent of
// their own, 0.1 a level.
constexpr char RELICS[] = R"([
    {"id": 1, "level_coef": 10000, "damage": 1000, "effect": 0, "effect_params": 500, "level_max": 100},
    {"id": 2, "level_coef": 10000, "damage": 1000, "effect": 2, "effect_params": 1000, "level_max": 100},
    {"id": 3, "level_coef": 10000, "damage": 0, "effect": 17, "effect_params": 500, "level_max": 100,
     "effect_params1": 1},
    {"id": 4, "level_coef": 10000, "damage": 0, "effect": 25, "effect_params": 100, "level_max": 100}])";
// The breakthrough levels 1 and 2 multiply the relic damage by 1.5 and 2 once they are passed.
constexpr char BREAKTHROUGHS[] = R"([
    {"id": 1, "relic_count": 1, "relic_level": 30, "additive": 1.5, "upgrade_cost_coef": 10000},
    {"id": 2, "relic_count": 2, "relic_level": 100, "additive": 2, "upgrade_cost_coef": 10000},
    {"id": 3, "relic_count": 3, "relic_level": 200, "additive": 3, "upgrade_cost_coef": 10000}])";
constexpr int BREAKTHROUGH = 3;
// The cycle challenge's one skill: 5 % tower damage at level 1.
constexpr char CYCLE_SKILLS[] = R"([
    {"id": 1, "skill_type": 0, "skill_level": 3, "skill_paramfor_level": "500;1000;1500"}])";
constexpr int BOSS = 5;
// Node 1: damage 3 % and 6 % for every class; node 2: cooldown 10 %.
constexpr char SCIENCE[] = R"([
    {"id": 1, "need_exp_for_level": "1,1", "effect_type": 2, "effect_paramfor_level": "300,600"},
    {"id": 2, "need_exp_for_level": "1", "effect_type": 0, "effect_paramfor_level": "1000"}])";

/// The figures of the shot worked out by hand, from the row, the items, the relics, the enchants, the science nodes,
/// the stones and the pet of the fixture below.
struct HandFigure {
    double selfDamage;
    double hit;  ///< What the monster takes of one critical hit.
};

// Outside a challenge. The shot (the tower attacker's damage formula):
//   base: row damage 10 × 1.5^(3 − 1) = 22.5.
//   additive damage factor, the product of (1 + damage percent) over the tower's records: Item 0 (the items carry no
//     random stats), Relictor_Tower 0.05 × 5 = 0.25 (relic 1 at level 5), Science 0.06 (node 1 at level 2),
//     CycleChallengeSkill_Tower 0; the relics' own records add none: 1.25 × 1.06 = 1.325.
//   item class percent: two Epic items at level 3, each 0.05 × 3 × 1.5 = 0.225, 0.45 for the class; the class's total
//     level 6 takes the step of 4, × 2: 0.9, below 1000 so a factor of 1.9.
//   set reward: both slots Epic, the Epic set coefficient 0.2: × 1.2. Item quality: no coefficients, × 1.
//   relic percent: relic 1 is 0.1 × 5 × 2^1 = 1, × (0.05 × 1 + 1) for its TowerDamage attribute, × 1 for the
//     SharpDamage and SharpTower attributes (rate 0), × (1 + 0.2 + 0) for relic 3's amplifier at level 4: 1.26;
//     relic 2 is 0.1 × 4 × 2^0 = 0.4; relics 3 and 4 have none. 1.66, × 1.5 × 2 for the passed breakthrough levels 1
//     and 2 (level 3's own factor does not count): 4.98, a factor of 5.98.
//   relic star: relic 4 gives 0.01 × 5 per star, one star in all: × 1.05.
//   enchant factor: the SharpTower attribute of 0.2 on a class-1 tower: × 1.2.
//   pet: pet 1 at level 2 gives 0.1 to every class: × 1.1.
//   stones: an Epic sharp stone at level 2, 1.2 × 1.2, and a Rare stone of every type at level 3, 1.15 × 1: × 1.656.
// The hit: no sharp percent; × the pet-level factor 1.2^2 (one Normal pet of total level 2); critical (the test makes
// every hit critical) × (0.5 + 1) × (1 + 0.4) for relic 2 at level 4; the health: × 1.1 for the SharpDamage attribute,
// no defences.
const HandFigure ALL_ACTIVE = [] {
    const double self = 22.5 * double{1.25f * 1.06f} * 1.9 * double{1.0f + 0.2f} * double{1.0f + 0.05f} *
                        double{1.0f + 0.1f} * (double{1.2f} * double{1.2f} * double{1.15f}) * double{1.0f + 0.2f} *
                        (1 + 1.66 * 1.5 * 2);
    return HandFigure{self, self * double{1.2f} * double{1.2f} * (1.5 * 1.4) * double{1.0f + 0.1f}};
}();

// In the world boss and the cycle challenge: every item counts at level 1, 0.05 × 1.5 each, 0.15 for the class, whose
// total level 2 takes the first step, × 1: 1.15; the set reward stays, × 1.2; the science, relic and cycle-skill
// records are zero and the relic, star, enchant and pet figures neutral; the stones count at level 1: 1.1 × 1.2 and
// 1.05 × 1. The hit: no pet-level factor (no pet counts), critical × 1.5, no enchant on the health.
const HandFigure IN_CHALLENGE = [] {
    const double self = 22.5 * 1.15 * double{1.0f + 0.2f} * (double{1.1f} * double{1.2f} * double{1.05f});
    return HandFigure{self, self * 1.5};
}();

/// The sample with its every manager, logged in as the server's entry goes with items, stones, a pet, science, relics
/// and enchants all in play, and no wave: a tower of the class on the stage hits one monster that stands still.
class WholeShotTest : public SampleBattleTest {
protected:
    WholeShotTest() {
        battle.tables.Set<RelictorDataItem>(RELICS);
        battle.tables.Set<RelictorLevelDataItem>(BREAKTHROUGHS);
        battle.tables.Set<ScienceDataItem>(SCIENCE);
        battle.tables.Set<CycleChallengeSkillDataItem>(CYCLE_SKILLS);
        battle.tables.FillLookupMaps();
        CommonDicConfig::Instance().m_itemLevelAdditiveMap = {{0, 1}, {4, 2}};
        battle.state->artifactLevel = BREAKTHROUGH;
    }

    void LogInWithEverything() {
        Game().Login(battle.role);
        DeliverItems();
        DeliverPet();
        DeliverStones();
        DeliverScience();
        battle.Deliver("ntfAllRelictorLoad",
                       {testing_relics::Artifacts({{1, 5, 1, 1}, {2, 4, 0, 1}, {3, 4, 0, 1}, {4, 5, 0, 1}})});
        DeliverEnchants();
        battle.Deliver("ntfOfflineTime", {battle.ServerSeconds() - 600});
        Game().LoginEnd();
        Monsters().ClearAndStopSpawn();
    }

    static void DeliverItems() {
        std::vector<Ref<Drovik::BagWeapon>> items;
        for (const int kind : {1, 2}) {
            const auto item = Make<Drovik::BagWeapon>();
            item->UID = static_cast<std::uint64_t>(kind);
            item->ResID = kind;
            item->Quality = static_cast<std::uint8_t>(EItemQuality::Epic);
            item->Level = 3;
            item->Tower = TOWER;
            items.push_back(item);
        }
        BattleFixture::Deliver("ntfAllItemLoad", {items});
    }

    static void DeliverPet() {
        const auto pet = Make<Drovik::PetInfo>();
        pet->pet_id = PET;
        pet->level = PET_LEVEL;
        BattleFixture::Deliver("ntfPetList", {std::vector<Ref<Drovik::PetInfo>>{pet}});
    }

    /// Stone types 6 and 5 in the first two holes make no recipe, so that no suit changes the shot.
    static void DeliverStones() {
        const auto stone = [](std::uint64_t uid, int type, EItemQuality quality, int level, ERuneStoneDamageType damage,
                              int hole) {
            const auto record = Make<Drovik::RuneStoneInfo>();
            record->uid = uid;
            record->stone_type = static_cast<std::int8_t>(type);
            record->quality = static_cast<std::int8_t>(quality);
            record->level = static_cast<std::int8_t>(level);
            record->damage_type = static_cast<std::int8_t>(damage);
            record->tower = TOWER;
            record->index = static_cast<std::int8_t>(hole);
            return record;
        };
        BattleFixture::Deliver("ntfRuneStoneInfo",
                               {std::vector<Ref<Drovik::RuneStoneInfo>>{
                                   stone(1, 6, EItemQuality::Epic, 2, ERuneStoneDamageType::Sharp, 0),
                                   stone(2, 5, EItemQuality::Rare, 3, ERuneStoneDamageType::All, 1)}});
    }

    static void DeliverScience() {
        std::vector<Ref<Drovik::Science>> sciences;
        for (const auto& [id, level] : {std::pair{1u, 2u}, std::pair{2u, 1u}}) {
            const auto science = Make<Drovik::Science>();
            science->Id = id;
            science->Level = level;
            sciences.push_back(science);
        }
        BattleFixture::Deliver("ntfScienceList", {sciences, std::vector<Ref<Drovik::UsedTalent>>()});
    }

    /// Relic 1 carries a TowerDamage attribute of 0.05, a SharpDamage one of 0.1 and a SharpTower one of 0.2.
    static void DeliverEnchants() {
        const auto record = Make<Drovik::ArtifactEnchant>();
        record->artifact_id = 1;
        record->attr_list = {testing_relics::EnchantAttribute(Enchant::TowerDamage, 500'000, 1),
                             testing_relics::EnchantAttribute(Enchant::SharpDamage, 1'000'000, 1),
                             testing_relics::EnchantAttribute(Enchant::SharpTower, 2'000'000, 1)};
        BattleFixture::Deliver("ntfArtifactEnchantInfo", {std::vector<Ref<Drovik::ArtifactEnchant>>{record}});
    }

    /// The tower on stage slot 0, made when the map has none, at the test's level, reaching the whole path and
    /// striking critically every time.
    static TowerBehavior& StageTower() {
        const auto found = Towers().StageLocation2TowerMap().find(0);
        if (found == Towers().StageLocation2TowerMap().end() || !found->second) {
            EXPECT_GE(Towers().SpawnAtStage(TOWER, 0, SpawnTowerType::LoadData), 0);
        }
        TowerBehavior& tower = *Towers().StageLocation2TowerMap().at(0);
        tower.m_attacker->SetLevel(TOWER_LEVEL);
        TowerAdditive& buffs = *tower.m_multiAdditive->Get(ETowerAdditiveSourceType::Buff);
        buffs.m_rangePercent = 10;
        buffs.m_critChance += 1 - tower.m_attacker->CritChance();
        return tower;
    }

    /// The damage that a standing monster takes of the tower's first shot.
    double FirstHit(TowerBehavior& tower) {
        Monsters().MonsterIdToMaxHealthMap()[MONSTER] = Value(BIG_HEALTH);
        const Ref<MonsterBehavior> monster = Monsters().Spawn(
            MONSTER, Game().Get<GameMapManager>()->GetMonsterPath(0, 0), 10, MonsterManager::ESpawnMonsterType::Manual);
        if (!monster) {
            ADD_FAILURE() << "no monster";
            return 0;
        }
        Monsters().GetAllMonster().push_back(monster);
        monster->m_multiAdditive->Get(EMonsterAdditiveSourceType::Buff)->m_moveSpeedPercent = -1;
        auto hits = std::make_shared<std::vector<double>>();
        const int attacker = tower.m_id;
        monster->m_health->OnPostDamage.Add([hits, attacker](DamageDetail& detail, Value taken, Value /*overflow*/) {
            if (detail.m_attacker && detail.m_attacker->m_id == attacker &&
                detail.m_damageBy == EDamageBy::TowerProjectile) {
                hits->push_back(taken.ToDouble());
            }
        });
        for (int frame = 0; frame < 600 && hits->empty(); ++frame)
            battle.Frame(FRAME);
        monster->Destroy();
        Monsters().ClearAndStopSpawn();
        if (hits->empty()) {
            ADD_FAILURE() << "the tower never hit";
            return 0;
        }
        return hits->front();
    }

    /// The shot's damage and the first hit against the hand figure.
    void ExpectShot(const HandFigure& figure, const char* when) {
        TowerBehavior& tower = StageTower();
        EXPECT_NEAR(tower.m_attacker->SelfDamage().ToDouble() / figure.selfDamage, 1, 1e-5) << when;
        EXPECT_NEAR(FirstHit(tower) / figure.hit, 1, 1e-5) << when;
    }
};

TEST_F(WholeShotTest, OneShotWithEverythingActiveIsTheFigureWorkedOutByHand) {
    LogCapture log;
    LogInWithEverything();
    ASSERT_EQ(Game().Get<RuneStoneManager>()->GetActiveEffectType(TOWER), ERuneStoneEffectType::Invalid) << "no suit";
    ExpectShot(ALL_ACTIVE, "all active");
    const TowerBehavior& tower = StageTower();
    EXPECT_FLOAT_EQ(tower.m_attacker->Cooldown(), tower.Data()->m_fCooldown / (1 + 0.1f)) << "node 2";
    EXPECT_THAT(log.Failures(), IsEmpty());
}

struct Challenge {
    const char* name;
    bool BattleFixture::RoleState::*flag;
    bool cycle;
};

class WholeShotChallengeTest : public WholeShotTest, public testing::WithParamInterface<Challenge> {
protected:
    void Enter() {
        GameMapManager& maps = *Game().Get<GameMapManager>();
        (*battle.state).*GetParam().flag = true;
        if (GetParam().cycle) {
            maps.StartCycleChallenge(2, 1);
        } else {
            maps.StartChallengeWorldBoss(2, 5, Value(1000.0));
        }
        Monsters().ClearAndStopSpawn();
    }

    /// Kills the bosses that open the cycle challenge's panel and raises the skill it offers.
    static void RaiseTheCycleSkill() {
        CycleSkillManager& cycle = *Game().Get<CycleSkillManager>();
        for (unsigned boss = 0; boss < CycleSkillManager::BOSSES_PER_PANEL; ++boss) {
            const Ref<MonsterBehavior> monster =
                Monsters().Spawn(BOSS, Game().Get<GameMapManager>()->GetMonsterPath(0, 0), 15,
                                 MonsterManager::ESpawnMonsterType::Manual);
            ASSERT_TRUE(monster);
            Monsters().GetAllMonster().push_back(monster);
            monster->m_health->Lose(monster->m_health->MaxHealth());
        }
        const std::vector<Ref<UCycleChangeSkillDataStore>> offered = cycle.ActivateSkillList();
        ASSERT_EQ(offered.size(), 1u);
        cycle.TryUpgradeSkillLevel(offered.front());
        Monsters().ClearAndStopSpawn();
    }

    void Leave() {
        GameMapManager& maps = *Game().Get<GameMapManager>();
        (*battle.state).*GetParam().flag = false;
        if (GetParam().cycle) {
            maps.EndCycleChallenge();
        } else {
            maps.EndChallengeWorldBoss();
        }
        Monsters().ClearAndStopSpawn();
    }
};

TEST_P(WholeShotChallengeTest, TakesEveryBonusAwayButTheItemsAtLevelOneAndTheStonesAtLevelOneAndLeavingRestoresThem) {
    LogCapture log;
    LogInWithEverything();
    ExpectShot(ALL_ACTIVE, "before");

    Enter();
    ExpectShot(IN_CHALLENGE, "inside");
    const TowerData& row = *StageTower().Data();
    RelictorManager& relics = *Game().Get<RelictorManager>();
    EXPECT_EQ(relics.GetRelictorDamagePercentAdditive().ToDouble(), 0);
    EXPECT_EQ(relics.GetStarDamageAmplify(), 0);
    EXPECT_EQ(relics.GetEnchantDamageByTowerData(row), 1);
    EXPECT_EQ(relics.GetEnchantDamageByDamageType(EDamageType::Sharp), 1);
    EXPECT_EQ(relics.GetTowerAdditive(row)->m_critDamage, 0);
    EXPECT_EQ(Game().Get<ScienceTreeManager>()->GetTowerAdditive(row)->m_damagePercent, 0);
    EXPECT_EQ(Game().Get<CycleSkillManager>()->GetTowerAdditive(row)->m_damagePercent, 0)
        << "no cycle skill is raised yet";
    EXPECT_EQ(Game().Get<PetManager>()->GetDamagePercent(row.m_iClass), 0);
    EXPECT_EQ(BigValueCacheManager::s_petLevelDamageCache.ToDouble(), 1);
    EXPECT_FLOAT_EQ(StageTower().m_attacker->Cooldown(), row.m_fCooldown) << "no cooldown node";
    EXPECT_EQ(Game().Get<RuneStoneManager>()->GetRuneStoneByTowerId(TOWER, 0)->Level, 2)
        << "the stone shows its own level";
    if (GetParam().cycle) {
        // A raised skill of 5 % tower damage is the one record that grows here: × 1.05.
        RaiseTheCycleSkill();
        EXPECT_NEAR(StageTower().m_attacker->SelfDamage().ToDouble() / (IN_CHALLENGE.selfDamage * double{1.0f + 0.05f}),
                    1, 1e-5);
    }

    Leave();
    ExpectShot(ALL_ACTIVE, "after");
    EXPECT_THAT(log.Failures(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeShotChallengeTest,
                         testing::Values(Challenge{"WorldBoss", &BattleFixture::RoleState::inWorldBoss, false},
                                         Challenge{"CycleChallenge", &BattleFixture::RoleState::inCycleChallenge,
                                                   true}),
                         [](const testing::TestParamInfo<Challenge>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace OrvixLogic
