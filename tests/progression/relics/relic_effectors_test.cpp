/*
 * Checks what each kind of relic effect does to a battle figure, such as a tower bonus, a new
 * monster's health or a coin coefficient. The fixture writes a relic table of one row, logs a
 * sample battle in, and leaves the test to make a relic record from that row and switch it on and
 * off. A table of cases drives one shared test, which reads a figure before the relic, at level 3,
 * at level 4 and after detaching. The single tests after it cover level limits, monster filters,
 * the listeners that an effect joins and leaves, recounts when pets or suits change, and rows that
 * yield no effect. The row has to be set before the login, and the relic record has to exist
 * before a figure that reads the relic's own record.
 */
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/economy/resource_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/sample_battle.h"
#include "combat/monsters/monster_health.h"
#include "combat/towers/pet_behavior.h"
#include "config/indexer_static.h"
#include "config/rows/pet_rows.h"
#include "config/rows/relic_rows.h"
#include "effects/bonuses/unit_additive.h"
#include "effects/pets/pet_manager.h"
#include "progression/auto_combine/auto_combine_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/relics/effectors/relictor_effector_damage_amplify_listener.h"
#include "progression/relics/effectors/relictor_effector_tower.h"
#include "progression/relics/relictor_data.h"
#include "progression/relics/relictor_manager.h"
#include "runestones/rune_stone_manager.h"
#include "support/log_capture.h"

namespace OrvixLogic {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using E = ERelictorEffect;

// The id of the table's only row, which MakeRelic looks up again to build the record.
constexpr int RELIC = 1;
constexpr int LEVEL_MAX = 10;
// Far above the few hits of 100 that a test deals, so the target outlives them, and round enough
// that a health share reads straight off the quotient.
constexpr double BIG_HEALTH = 1e6;
// Monsters of the sample: 1 walks, 3 flies, both normal.
constexpr int GROUND_MONSTER = 1;
constexpr int AIR_MONSTER = 3;
constexpr int BLAST_TOWER = 3;  ///< Of class 2; its hits are blast hits.
// Rarity Legendary in the sample's own pet table, so one pet with this id is enough for a count of
// one.
constexpr int LEGENDARY_PET = 6;

/// The one relic row of a test.
struct RelicRow {
    ERelictorEffect effect;
    // The strength per level. With 500 a relic at level 3 gives 500 / 10000 × 3 = 0.15, while the
    // effects that work in whole units take it undivided.
    int params;
    // What this selects depends on the effect: a tower class, a relic id, a damage type, a pet
    // rarity, an item quality or a monster type. For the monster effects 0 means every type.
    int params1 = 0;
    // The motion mode for the monster effects, where 0 is the ground and 1 the air. A row that
    // leaves it out therefore reaches walking monsters only.
    int params2 = 0;
    // The relic's own damage percent per level, apart from its effect: 1000 stands for 0.1.
    int damage = 1000;
    int levelMax = LEVEL_MAX;
};

/// Hears a tower's hits after every other listener, as it is registered first, and takes the critical roll away, so
/// that the factor between the two damage phases is what the other listeners of the second phase made of the hit.
class HitProbe : public Object, public ITowerAttackerCallback {
public:
    void OnBeginAttack(TowerAttacker& /*attacker*/) override {}
    void OnEndAttack(TowerAttacker& /*attacker*/) override {}
    void OnPreDamagePhase1(TowerAttacker& /*attacker*/, UnitEntity& /*source*/, MonsterBehavior& /*target*/,
                           DamageDetail& detail) override {
        // Heard last in this phase, so this is the damage with all that the first phase's
        // listeners did to it.
        before = detail.m_damage.ToDouble();
        // With no chance of a critical hit, the quotient of the two phases is the same at each
        // run.
        detail.m_fCriticalChance = 0;
    }
    void OnPreDamagePhase2(TowerAttacker& /*attacker*/, UnitEntity& /*source*/, MonsterBehavior& /*target*/,
                           DamageDetail& detail) override {
        after = detail.m_damage.ToDouble();
    }

    // Both numbers belong to the latest hit and are overwritten by the next, so a caller has to
    // read them before it strikes again.
    double before = 0;
    double after = 0;
};

/// The sample with every manager, logged in with Myth items on towers 1 and 3 and no wave, a blast tower on the bench
/// with a probe on its hits, and a monster to hit. Each test's relic table is one row, and the test makes the relic
/// record of it itself, as the relic manager does, and switches it on and off.
class RelicEffectorsTest : public SampleBattleTest {
public:
    using SampleBattleTest::Game;
    using SampleBattleTest::Monsters;
    using SampleBattleTest::Towers;

    // Runs the login in the order the game needs: table row, login, items, the optional hook, then
    // the login's end. The hook is for state that must already be there when the login's end does
    // its counting. No relic is made here, so tower and target start without any effect.
    void LogInWithRelic(const RelicRow& row, void (*beforeLoginEnd)(RelicEffectorsTest&) = nullptr) {
        // Written before the login, and with just one row, so that nothing but the effect under
        // test can move a figure.
        battle.tables.Set<RelictorDataItem>(fmt::format(
            R"({{"id": {}, "damage": {}, "effect": {}, "effect_params": {}, "level_max": {}, "effect_params1": {},
                "effect_params2": {}}})",
            RELIC, row.damage, static_cast<int>(row.effect), row.params, row.levelMax, row.params1, row.params2));
        Game().Login(battle.role);
        LoadMythItems();
        if (beforeLoginEnd) beforeLoginEnd(*this);
        Game().LoginEnd();
        Monsters().ClearAndStopSpawn();
        // Puts the tower on bench place 0. The returned 0 is that place, and the next line finds
        // the tower by it.
        ASSERT_EQ(Towers().SpawnAtFactory(BLAST_TOWER, 0, SpawnTowerType::LoadData), 0);
        blastTower = Towers().FactoryLocation2TowerMap().at(0);
        // The probe joins before the test switches its relic on, which is what makes it the first
        // registered and so the last heard. A relic attached earlier would act after the probe and
        // go unmeasured.
        blastTower->m_attacker->Regist(probe.get());
        // Spawned without a relic at work, so an effect that acts at the spawn has not touched
        // this monster.
        target = SpawnMonster(GROUND_MONSTER);
    }

    /// The two items of each of towers 1 and 3, of a quality that opens every rune-stone hole.
    static void LoadMythItems() {
        std::vector<Ref<Drovik::BagWeapon>> records;
        for (const int tower : {1, BLAST_TOWER}) {
            // Tower 1 takes the kinds 1 and 2, tower 3 the kinds 3 and 4.
            for (const int kind : {tower, tower + 1}) {
                const auto record = Make<Drovik::BagWeapon>();
                // The list grows by one per item, which gives the ids 1 to 4 without a repeat.
                record->UID = static_cast<std::uint64_t>(records.size() + 1);
                record->ResID = kind;
                record->Quality = static_cast<std::uint8_t>(EItemQuality::Myth);
                record->Level = 1;
                record->Tower = tower;
                records.push_back(record);
            }
        }
        BattleFixture::Deliver("ntfAllItemLoad", {records});
    }

    /// The record of the row, at the level, not active.
    static Ref<RelictorData> MakeRelic(int level) {
        // The effector is made together with the record, so it can be inspected before the relic
        // is ever switched on.
        return Make<RelictorData>(IndexerStatic::GetRawRelictor(RELIC), level, 0, false);
    }

    static Ref<MonsterBehavior> SpawnMonster(int monsterId) {
        // Has to be set before the spawn, which takes the monster's maximum health from it.
        Monsters().MonsterIdToMaxHealthMap()[monsterId] = Value(BIG_HEALTH);
        const Ref<MonsterBehavior> monster =
            Monsters().Spawn(monsterId, Maps().GetMonsterPath(0, 0), 0, MonsterManager::ESpawnMonsterType::Manual);
        EXPECT_TRUE(monster);
        // The list's own reference keeps the monster alive after the caller's has gone, which the
        // two helpers below depend on.
        if (monster) Monsters().GetAllMonster().push_back(monster);
        return monster;
    }
    // Returns a reference into a monster whose only local owner is a temporary. It stays good
    // because SpawnMonster also put the monster in the manager's list. Each call spawns another
    // monster, since these effects act at the spawn.
    static MonsterHealth& NewMonsterHealth(int monsterId = GROUND_MONSTER) {
        return *SpawnMonster(monsterId)->m_health;
    }
    // Defence effects are read from the buff record of a new monster, and not from a damage
    // coefficient.
    static MonsterAdditive& NewMonsterBuffRecord() {
        return *SpawnMonster(GROUND_MONSTER)->MultiAdditive().Get(EMonsterAdditiveSourceType::Buff);
    }
    static double RelicDamageCoef(MonsterHealth& health) {
        return health.GetDamageCoef(EMonsterDamageCoefSource::RelictorEffector);
    }

    /// The factor of a hit of 100 of the type by the blast tower at `levelsAbove` the builder's level.
    double HitFactor(EDamageType type = EDamageType::Blast, int levelsAbove = 3) {
        // The level is set relative to the builder's at each hit, so 3 means three levels above it
        // and a negative number below it.
        blastTower->m_attacker->SetLevel(Economy().BuilderLevel() + levelsAbove);
        // The hit runs through both damage phases inside this call, so the probe holds both
        // numbers when it returns.
        blastTower->m_attacker->DamageMonster(nullptr, *target, Value(100.0), type, EDamageBy::TowerProjectile, false);
        // Without an amplifier this is 1. With 0.05 a level, a relic at level 2 and a tower 3
        // levels above, the hit of 100 leaves the second phase as 130, which gives 1.3.
        return probe->after / probe->before;
    }

    /// The entry of the relics' amplification table; 0 when it has none.
    static const TowerAdditive& Amplification(ERelictorDamageAmplifySource key) {
        // One shared empty record, static so that the returned reference outlives the call.
        static const Ref<TowerAdditive> none = Make<TowerAdditive>();
        const auto& entries = Relics().MultiAdditive().m_map;
        const auto entry = entries.find(key);
        return entry == entries.end() ? *none : *entry->second;
    }

    // Works only for the effects whose effector keeps a single bonus record, as those for towers
    // and pets do. The fixture's relic has to be set first, though it need not be active.
    const TowerAdditive& Record() const {
        return *As<RelictorEffectorRecordBase>(relic->RelictorEffector().get())->Additive();
    }

    // The managers are looked up at each call, so no pointer to one is held across the logouts and
    // new logins inside a test.
    static ResourceManager& Economy() { return *Game().Get<ResourceManager>(); }
    static GameMapManager& Maps() { return *Game().Get<GameMapManager>(); }
    static RelictorManager& Relics() { return *Game().Get<RelictorManager>(); }
    static InventoryManager& Inventory() { return *Game().Get<InventoryManager>(); }
    static RuneStoneManager& Runes() { return *Game().Get<RuneStoneManager>(); }
    static PetManager& Pets() { return *Game().Get<PetManager>(); }

    // Sends the whole pet list as (id, level) pairs. A test that adds one pet therefore repeats
    // the others.
    static void NotifyPets(const std::vector<std::pair<int, int>>& levels) {
        std::vector<Ref<Drovik::PetInfo>> infos;
        for (const auto& [id, level] : levels) {
            const auto info = Make<Drovik::PetInfo>();
            info->pet_id = static_cast<std::uint8_t>(id);
            info->level = static_cast<std::uint8_t>(level);
            infos.push_back(info);
        }
        BattleFixture::Deliver("ntfPetList", {infos});
    }

    /// Three rare stones of type 1 in tower 1, a suit of rare quality, announced as the inventory does it.
    static void RareSuitOnTowerOne() {
        std::vector<Ref<Drovik::RuneStoneInfo>> stones;
        for (int hole = 0; hole < 3; ++hole) {
            const auto stone = Make<Drovik::RuneStoneInfo>();
            stone->uid = static_cast<std::uint64_t>(hole) + 1;
            stone->stone_type = 1;
            stone->quality = static_cast<std::int8_t>(EItemQuality::Rare);
            stone->level = 1;
            stone->damage_type = static_cast<std::int8_t>(ERuneStoneDamageType::All);
            stone->tower = 1;
            stone->index = static_cast<std::int8_t>(hole);
            stones.push_back(stone);
        }
        BattleFixture::Deliver("ntfRuneStoneInfo", {stones});
        // The suit of tower 1 is worked out here, once the three stones are in their holes, and an
        // attached suit effect counts again.
        Runes().RefreshRuneStoneSuit(1, true);
    }

    // The relic under test, null until the test makes it. Its owner here matters: the effect lives
    // as long as this record does.
    Ref<RelictorData> relic;
    Ref<TowerBehavior> blastTower;
    Ref<MonsterBehavior> target;
    // One probe serves the whole test and joins the new blast tower at each login.
    const Ref<HitProbe> probe = Make<HitProbe>();
};

/// One effect kind, and the battle's figure that it changes: by how much at levels 3 and 4, and its own figure at 3.
struct EffectCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    RelicRow row;
    // Reads the figure afresh at each call. It may spawn a monster or strike a blow to do so.
    double (*figure)(RelicEffectorsTest& test);
    // A difference from the figure before the relic, not the figure itself, so a base value in the
    // sample does not matter.
    double at3;
    double at4;
    // What the relic reports as its own value, which can differ from the change in sign or unit:
    // the build price moves by -0.03 while the value is 0.03, and a defence moves by -300.
    double value3;
    void (*prepare)(RelicEffectorsTest& test) = nullptr;  ///< Before the end of the login.
};

// GoogleTest finds this by its name and signature and prints the case's name in place of its
// bytes.
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.name;
}

class RelicEffectCaseTest : public RelicEffectorsTest, public testing::WithParamInterface<EffectCase> {};

// The relic manager upgrades a relic by switching it on again: the old level's share goes before the new one comes.
TEST_P(RelicEffectCaseTest, AttachingGivesTheFigureAnUpgradeReplacesItAndDetachingTakesItBack) {
    const EffectCase& c = GetParam();
    LogInWithRelic(c.row, c.prepare);
    // Opened after the login, so that only lines written through the relic's life are checked.
    LogCapture log;
    // Made before the first reading, because some figures are read from the relic's own record.
    relic = MakeRelic(3);
    const double before = c.figure(*this);

    relic->SetActive(true);
    EXPECT_NEAR(c.figure(*this) - before, c.at3, 1e-5) << "at level 3";
    // The new level is set while the old share is still in force, and the next call has to swap
    // the two. For 0.05 a level the result must be 0.20; adding without taking back would give
    // 0.35.
    relic->SetLevel(4);
    relic->SetActive(true);
    EXPECT_NEAR(c.figure(*this) - before, c.at4, 1e-5) << "upgraded to 4";
    relic->SetActive(false);
    // Compared with the first reading and not with 0, so whatever the figure held before must
    // still be there.
    EXPECT_NEAR(c.figure(*this), before, 1e-5) << "detached";

    // Asks for level 3 by argument, though the relic itself now stands at level 4.
    EXPECT_FLOAT_EQ(relic->GetValue(3), static_cast<float>(c.value3));
    EXPECT_THAT(log.Failures(), IsEmpty());
}

/// The battle's figures that the effects change, read afresh; a monster's figure on a monster spawned for it.
struct Figure {
    using T = RelicEffectorsTest;

    static double RecordDamage(T& t) { return t.Record().m_damagePercent; }
    static double RecordCritChance(T& t) { return t.Record().m_critChance; }
    static double RecordCritDamage(T& t) { return t.Record().m_critDamage; }
    static double DamageTaken(T&) { return T::RelicDamageCoef(T::NewMonsterHealth()); }
    // Divided by the base health, so 1000 at level 3 reads as 0.7 against 1 before, a change of
    // -0.3.
    static double HealthShare(T&) { return T::NewMonsterHealth().MaxHealth().ToDouble() / BIG_HEALTH; }
    // Whole defence points: 100 at level 3 takes away 300, while the relic's own value is the
    // fraction 0.03.
    static double SharpDefence(T&) { return T::NewMonsterBuffRecord().m_sharpDefence; }
    static double BlastDefence(T&) { return T::NewMonsterBuffRecord().m_blastDefence; }
    static double MagicDefence(T&) { return T::NewMonsterBuffRecord().m_magicDefence; }
    // The coefficient that holds only under a debuff, asked for the stun. The monster need not be
    // stunned for it.
    static double StunnedDamageTaken(T&) {
        return T::NewMonsterHealth().GetDamageCoef(EMonsterDamageCoefOfDebuff::RelictorEffector,
                                                   EMonsterDebuffType::Stun);
    }
    static double BuildBetterChance(T&) { return T::Towers().BuildBetterChance(); }
    static double MergeSeconds(T&) { return T::Game().Get<AutoCombineManager>()->DeltaTime(); }
    static double BuildPriceCoef(T&) { return T::Economy().BuildPriceIncomeCoef(); }
    static double RelicIncome(T&) { return T::Economy().GetRelicIncomeCoef(ERelicIncomeCoefSource::RelictorEffector); }
    static double DropCoin(EMonsterType type) {
        return T::Economy().GetDropCoinCoef(EDropCoinIncomeCoefSource::Relictor, type);
    }
    static double AllCoins(T&) { return DropCoin(EMonsterType::All); }
    static double StrongCoins(T&) { return DropCoin(EMonsterType::Strong); }
    static double BossCoins(T&) { return DropCoin(EMonsterType::Boss); }
    /// Every economy and map coefficient that a relic raises.
    static double EconomyAndMap(T& t) {
        // Added into one number for the effects that must leave all of these alone, where the
        // expected change is 0 at both levels.
        double sum = BuildPriceCoef(t) + T::Economy().RelicIncomeCoef() + RebirthReward(t);
        for (const EMonsterType type : {EMonsterType::All, EMonsterType::Normal, EMonsterType::Boss})
            sum += DropCoin(type);
        return sum;
    }
    static double RebirthReward(T&) { return T::Maps().HelloWorldBetterCoef(); }
    // The 2 is the relic id that the case's row names. It serves as a key here, as the table has
    // no such relic.
    static double RelicTwoAmplifier(T&) {
        return T::Relics().GetDamageAmplify(ERelictorAmplifySource::RelictorEffector, 2);
    }
    static double ItemAmplifier(T&) {
        return T::Inventory().GetDamageAmplify(EItemDamageAmplifySource::RelictorEffector, 0);
    }
    // The same effect kind serves this and the next figure: a first parameter of 2 picks this one,
    // 1 the other.
    static double NoHealDuration(T&) { return T::Relics().NoHealBuffDurationIncomeCoef(); }
    static double VisibleDuration(T&) { return T::Relics().VisibleBuffDurationIncomeCoef(); }
    static double StarIncome(T&) { return T::Relics().StarDamageAmplifyIncome(); }
    // Item quality and pet rarity are separate scales. Legendary is 3 in the row for this figure,
    // but 4 in the row for pets.
    static double LegendaryItems(T&) { return T::Inventory().GetItemQualityDamageIncomeCoef(EItemQuality::Legendary); }
    static double PetCountCritDamage(T&) {
        return T::Amplification(ERelictorDamageAmplifySource::RelictorEffector_PetQualityCount).m_critDamage;
    }
    static double SuitCountDamage(T&) {
        return T::Amplification(ERelictorDamageAmplifySource::RelictorEffector_RuneStoneSuitQualityCount)
            .m_damagePercent;
    }
    // A tower 3 levels above the builder multiplies the share, so a relic value of 0.15 at level 3
    // shows up as a change of 0.45.
    static double BlastHitFactor(T& t) { return t.HitFactor(); }

    // One matching pet makes the count 1, so the bonus is the plain 0.1 × level.
    static void OneLegendaryPet(T&) { T::NotifyPets({{LEGENDARY_PET, 1}}); }
    static void RareSuit(T&) { T::RareSuitOnTowerOne(); }
};

// p is `effect_params`: x = p / 10000 × level for most, p × level for the whole ones. Each row as (effect, p, p1, p2).
INSTANTIATE_TEST_SUITE_P(
    EveryEffectKind, RelicEffectCaseTest,
    testing::Values(
        EffectCase{"TowerDamageOfOneClass", {E::TowerDamage, 500, 2}, Figure::RecordDamage, 0.15, 0.20, 0.15},
        EffectCase{"TowerCritChance", {E::TowerCritChance, 200}, Figure::RecordCritChance, 0.06, 0.08, 0.06},
        EffectCase{"TowerCritDamage", {E::TowerCritDamage, 1000}, Figure::RecordCritDamage, 0.3, 0.4, 0.3},
        EffectCase{"MonsterDamage", {E::MonsterDamage, 300}, Figure::DamageTaken, 0.09, 0.12, 0.09},
        EffectCase{"MonsterHealth", {E::MonsterHealth, 1000, 0, 0, 1000, 5}, Figure::HealthShare, -0.3, -0.4, 0.3},
        EffectCase{"MonsterSharpDefence", {E::MonsterSharpDefence, 100}, Figure::SharpDefence, -300, -400, 0.03},
        EffectCase{"MonsterBlastDefence", {E::MonsterBlastDefence, 100}, Figure::BlastDefence, -300, -400, 0.03},
        EffectCase{"MonsterMagicDefence", {E::MonsterMagicDefence, 100}, Figure::MagicDefence, -300, -400, 0.03},
        EffectCase{"BuildBetterTower", {E::BuildBetterTower, 200}, Figure::BuildBetterChance, 0.06, 0.08, 0.06},
        EffectCase{"AutoCombineTime", {E::AutoCombineTime, 5}, Figure::MergeSeconds, 15, 20, 15},
        EffectCase{"BuildPriceIncomeCoef", {E::BuildPriceIncomeCoef, 100}, Figure::BuildPriceCoef, -0.03, -0.04, 0.03},
        EffectCase{"RelicIncomeCoef", {E::RelicIncomeCoef, 500}, Figure::RelicIncome, 0.15, 0.20, 0.15},
        EffectCase{"AllCoinIncomeCoef", {E::AllCoinIncomeCoef, 300}, Figure::AllCoins, 0.09, 0.12, 0.09},
        EffectCase{
            "OfflineCoinsChangeNoBattleFigure", {E::OfflineCoinIncomeCoef, 1000}, Figure::EconomyAndMap, 0, 0, 0.3},
        EffectCase{
            "MonsterCoinsServeStrongOnes", {E::MonsterCoinIncomeCoef, 300}, Figure::StrongCoins, 0.09, 0.12, 0.09},
        EffectCase{"BossCoinIncomeCoef", {E::BossCoinIncomeCoef, 300}, Figure::BossCoins, 0.09, 0.12, 0.09},
        EffectCase{"HelloBetterWorld", {E::HelloBetterWorld, 500}, Figure::RebirthReward, 0.15, 0.20, 0.15},
        EffectCase{"DamageOfOneRelic", {E::RelictorDamageAmplify, 500, 2}, Figure::RelicTwoAmplifier, 0.15, 0.20, 0.15},
        EffectCase{"DamageOfEveryItem", {E::ItemDamageAmplify, 400}, Figure::ItemAmplifier, 0.12, 0.16, 0.12},
        EffectCase{"PetDamage", {E::PetDamage, 500}, Figure::RecordDamage, 0.15, 0.20, 0.15},
        EffectCase{"PetCritChance", {E::PetCritChance, 200}, Figure::RecordCritChance, 0.06, 0.08, 0.06},
        EffectCase{"PetCritDamage", {E::PetCritDamage, 1000}, Figure::RecordCritDamage, 0.3, 0.4, 0.3},
        EffectCase{"NoHealDuration", {E::BuffDuration, 1000, 2}, Figure::NoHealDuration, 0.3, 0.4, 0.3},
        EffectCase{"VisibleDuration", {E::BuffDuration, 1000, 1}, Figure::VisibleDuration, 0.3, 0.4, 0.3},
        EffectCase{"StunnedVulnerable", {E::DebuffVulnerable, 500, 2}, Figure::StunnedDamageTaken, 0.15, 0.20, 0.15},
        EffectCase{"RebornSpeedUpChangesNoBattleFigure", {E::RebornSpeedUp, 2}, Figure::EconomyAndMap, 0, 0, 6},
        EffectCase{"StarDamageIncome", {E::RelictorStarDamageIncomeCoef, 100}, Figure::StarIncome, 0.03, 0.04, 0.03},
        EffectCase{
            "LegendaryItemDamage", {E::ItemQualityDamageIncomeCoef, 500, 3}, Figure::LegendaryItems, 0.15, 0.20, 0.15},
        EffectCase{"CritDamageByLegendaryPets",
                   {E::PetQualityDamageAmplify, 1000, 4},
                   Figure::PetCountCritDamage,
                   0.3,
                   0.4,
                   0.3,
                   Figure::OneLegendaryPet},
        EffectCase{"DamageByRareSuits",
                   {E::RuneStoneSuitQualityDamageAmplify, 1000, 1},
                   Figure::SuitCountDamage,
                   0.3,
                   0.4,
                   0.3,
                   Figure::RareSuit},
        EffectCase{"BlastHitsOfTowersAboveTheBuilder",
                   {E::TowerExtraLevelDamageAmplify, 500, 1},
                   Figure::BlastHitFactor,
                   0.45,
                   0.6,
                   0.15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RelicEffectorsTest, ALevelPastTheMaximumActsAsTheMaximumAndLevelZeroStillHooksTheSpawns) {
    LogInWithRelic({E::MonsterDamage, 300});
    // Five levels past the maximum of 10, so the share is 0.03 × 10 = 0.3 and not 0.45.
    relic = MakeRelic(15);
    relic->SetActive(true);
    EXPECT_NEAR(RelicDamageCoef(NewMonsterHealth()), 0.3, 1e-6);
    // A level below zero is worth nothing, and must not turn into a negative share.
    EXPECT_FLOAT_EQ(relic->GetValue(-2), 0);

    // Taken while the relic is on, so its own hook is in this number.
    const std::size_t hooks = MonsterManager::OnSpawnMonster.Count();
    relic->SetActive(false);
    EXPECT_EQ(MonsterManager::OnSpawnMonster.Count(), hooks - 1);
    relic->SetLevel(0);
    relic->SetActive(true);
    // At level 0 the relic hooks the spawns like any other level, but its share is 0, as the next
    // line checks on a new monster.
    EXPECT_EQ(MonsterManager::OnSpawnMonster.Count(), hooks);
    EXPECT_EQ(RelicDamageCoef(NewMonsterHealth()), 0);
}

TEST_F(RelicEffectorsTest, TheDamagePercentIsTheRowsDamageAtTheHeldLevelDoubledForEachStar) {
    // The effect's own parameter is 0, so only the damage column, 0.1 a level, is at work.
    LogInWithRelic({E::HelloBetterWorld, 0, 0, 0, 1000, LEVEL_MAX});
    relic = MakeRelic(5);
    struct Case {
        int level;
        int star;
        double percent;
    };
    // Level 12 is held to 10, and two stars double twice: 0.1 × 10 × 4 = 4.0. Level 0 stays 0
    // whatever the stars, and a negative star counts as none, leaving 0.3.
    for (const Case& c : {Case{5, 1, 1.0}, Case{5, 0, 0.5}, Case{12, 2, 4.0}, Case{0, 3, 0}, Case{3, -1, 0.3}}) {
        // Level and star come as arguments here, so the record's own level 5 plays no part.
        EXPECT_NEAR(relic->GetDamagePercent(c.level, c.star).ToDouble(), c.percent, 1e-6)
            << "level " << c.level << " star " << c.star;
    }
    relic->SetStar(1);
    EXPECT_NEAR(relic->DamagePercent().ToDouble(), 1.0, 1e-6) << "the relic's own level and star";
}

TEST_F(RelicEffectorsTest, LessHealthSpawnsMatchingMonstersAtFullHealthAndThoseOnTheMapKeepWhatTheyGot) {
    LogInWithRelic({E::MonsterHealth, 1000, 0, 0, 1000, 5});
    relic = MakeRelic(3);
    relic->SetActive(true);
    const Ref<MonsterBehavior> weakened = SpawnMonster(GROUND_MONSTER);
    EXPECT_NEAR(weakened->m_health->MaxHealth().ToDouble(), 0.7 * BIG_HEALTH, 1);
    EXPECT_NEAR(weakened->m_health->Health().ToDouble(), 0.7 * BIG_HEALTH, 1) << "at full health";
    EXPECT_NEAR(target->m_health->MaxHealth().ToDouble(), BIG_HEALTH, 1) << "spawned before the relic";

    // At level 5 the share is 0.5, which is for monsters spawned from now on. Neither this upgrade
    // nor the detaching may rewrite the health of one already on the map.
    relic->SetLevel(5);
    relic->SetActive(true);
    relic->SetActive(false);
    EXPECT_NEAR(weakened->m_health->MaxHealth().ToDouble(), 0.7 * BIG_HEALTH, 1);
}

TEST_F(RelicEffectorsTest, AMonsterEffectOnlyTouchesMonstersOfItsTypeAndMotionMode) {
    struct Case {
        const char* name;
        int type;
        int motionMode;
        double ground;
        double air;
    };
    // The type is 0 for every type, 1 for normal and 3 for bosses. Both sample monsters are
    // normal, so the row for bosses must leave both at 0.
    for (const Case& c : {Case{"every type in the air", 0, 1, 0, 0.09}, Case{"every type on the ground", 0, 0, 0.09, 0},
                          Case{"bosses on the ground", 3, 0, 0, 0}, Case{"normal ones in the air", 1, 1, 0, 0.09}}) {
        SCOPED_TRACE(c.name);
        LogInWithRelic({E::MonsterDamage, 300, c.type, c.motionMode});
        relic = MakeRelic(3);
        relic->SetActive(true);
        EXPECT_NEAR(RelicDamageCoef(NewMonsterHealth(GROUND_MONSTER)), c.ground, 1e-6);
        EXPECT_NEAR(RelicDamageCoef(NewMonsterHealth(AIR_MONSTER)), c.air, 1e-6);
        // Each case ends detached and logged out, so the next row's login starts with no effect of
        // this one.
        relic->SetActive(false);
        battle.Logout();
    }
}

TEST_F(RelicEffectorsTest, TwoRelicsOfOneMonsterEffectAddUpOnANewMonster) {
    LogInWithRelic({E::MonsterDamage, 300});
    relic = MakeRelic(3);
    // A second record of the same row, at level 1. Both write to the same source of the
    // coefficient, so the shares must add up, 0.09 + 0.03, and neither may replace the other.
    const Ref<RelictorData> second = MakeRelic(1);
    relic->SetActive(true);
    second->SetActive(true);
    EXPECT_NEAR(RelicDamageCoef(NewMonsterHealth()), 0.12, 1e-6);
}

TEST_F(RelicEffectorsTest, TheExtraLevelAmplifierRaisesOnlyHitsOfItsTypeByTowersAboveTheBuilder) {
    LogInWithRelic({E::TowerExtraLevelDamageAmplify, 500, static_cast<int>(EDamageType::Blast)});
    relic = MakeRelic(2);
    relic->SetActive(true);
    EXPECT_NEAR(HitFactor(EDamageType::Blast, 3), 1.3, 1e-6) << "0.05 × 3 levels × relic level 2";
    EXPECT_NEAR(HitFactor(EDamageType::Blast, 0), 1, 1e-9) << "at the builder's level";
    // A tower below the builder is not punished: the level difference counts from 0 upwards, so
    // the factor stays at 1.
    EXPECT_NEAR(HitFactor(EDamageType::Blast, -2), 1, 1e-9) << "below it";
    EXPECT_NEAR(HitFactor(EDamageType::Magic, 3), 1, 1e-9) << "a hit of another type";
}

TEST_F(RelicEffectorsTest, TheExtraLevelAmplifierHearsNoPetLetsGoOfASoldTowerAndOfEveryTowerAtAMapLoad) {
    LogInWithRelic({E::TowerExtraLevelDamageAmplify, 500, static_cast<int>(EDamageType::Blast)});
    relic = MakeRelic(2);
    relic->SetActive(true);
    // The effector doubles as the listener that towers call, which lets the test look at its list
    // of towers.
    auto& listener = *As<RelictorEffector_DamageAmplify_Listener>(relic->RelictorEffector().get());
    // Looks from the tower's side, while ValidTowers is the listener's side. Both have to agree,
    // or a tower would go on calling a listener that has forgotten it.
    const auto hears = [&listener](const TowerBehavior& tower) {
        const auto& listeners = tower.m_attacker->m_allRegistedCB;
        // The tower keeps its callbacks as pointers to this interface, so the listener has to be
        // compared as that base.
        return FindListener(listeners, static_cast<ITowerAttackerCallback*>(&listener)) != listeners.end();
    };
    // Towers already standing are joined at the moment the relic is switched on.
    EXPECT_THAT(listener.ValidTowers(), ElementsAre(blastTower));

    NotifyPets({{1, 1}});
    const Ref<PetBehavior> pet = Towers().SpawnPet(Pets().PetMap().at(1)->Pet());
    ASSERT_TRUE(pet);
    ASSERT_TRUE(Towers().TrySpawnAtFactory());
    // The newest tower is the last in the list.
    const Ref<TowerBehavior> built = Towers().GetFactoryTowers().back();
    EXPECT_THAT(listener.ValidTowers(), ElementsAre(blastTower, built)) << "no pet";

    EXPECT_FALSE(hears(*pet));
    EXPECT_TRUE(hears(*built));

    // The test's own reference keeps the sold tower alive, so its callbacks can still be looked at
    // below.
    Towers().RecoverTower(built);
    EXPECT_THAT(listener.ValidTowers(), ElementsAre(blastTower)) << "sold";
    EXPECT_FALSE(hears(*built));

    // The state has to name the new map before the answer arrives.
    battle.state->curMap = 2;
    battle.Deliver("respReborn",
                   {std::uint32_t{0}, std::uint8_t{2}, std::uint32_t{1}, std::uint32_t{0}, std::uint64_t{0}});
    // Asks only that the old tower is gone, which leaves room for towers that the new map brings
    // along.
    EXPECT_THAT(listener.ValidTowers(), Not(Contains(blastTower)));
    EXPECT_FALSE(hears(*blastTower));
    // The map load drops the towers but not the hook for new ones, so a tower built now must be
    // joined as before.
    ASSERT_TRUE(Towers().TrySpawnAtFactory());
    EXPECT_THAT(listener.ValidTowers(), Contains(Towers().GetFactoryTowers().back())) << "a tower built on the new map";

    relic->SetActive(false);
    EXPECT_THAT(listener.ValidTowers(), IsEmpty());
}

TEST_F(RelicEffectorsTest, ThePetAmplifierCountsOwnedPetsOfItsRarityAtTheLoginsEndAndAtEachUnlock) {
    // Makes pets 5 and 7 Legendary next to pet 6, so the count can grow to three. Pet 1 is there
    // as one that must not count.
    battle.tables.Put<PetDataItem>(R"([{"id": 5, "rarity": 4}, {"id": 7, "rarity": 4}])");
    LogInWithRelic({E::PetQualityDamageAmplify, 1000, static_cast<int>(EPetRarity::Legendary)},
                   [](RelicEffectorsTest& t) {
                       // The relic is on before the first pet arrives, so a count made only at the
                       // attaching would find none.
                       t.relic = MakeRelic(5);
                       t.relic->SetActive(true);
                       t.NotifyPets({{5, 1}, {6, 1}, {1, 1}});
                   });
    const auto critDamage = [] {
        return Amplification(ERelictorDamageAmplifySource::RelictorEffector_PetQualityCount).m_critDamage;
    };
    EXPECT_NEAR(critDamage(), 1.0, 1e-6) << "0.1 × 5 × 2, counted at the login's end";
    // Three matching pets now: 0.1 × 5 × 3 = 1.5.
    NotifyPets({{5, 1}, {6, 1}, {1, 1}, {7, 1}});
    EXPECT_NEAR(critDamage(), 1.5, 1e-6) << "a third unlocked";
    // Pet 5 rises to level 4, but the effect counts pets and not their levels.
    NotifyPets({{5, 4}, {6, 1}, {1, 1}, {7, 1}});
    EXPECT_NEAR(critDamage(), 1.5, 1e-6) << "a level-up";

    relic->SetActive(false);
    // The entry itself has to go. Reading the figure would not show that, as a missing entry reads
    // as 0 too.
    EXPECT_FALSE(
        Relics().MultiAdditive().m_map.contains(ERelictorDamageAmplifySource::RelictorEffector_PetQualityCount));
}

TEST_F(RelicEffectorsTest, TheSuitAmplifierCountsAgainWhenASuitChangesAndAParameterOfNoQualityCountsOnePiece) {
    LogInWithRelic({E::RuneStoneSuitQualityDamageAmplify, 1000, static_cast<int>(EItemQuality::Rare)});
    relic = MakeRelic(3);
    relic->SetActive(true);
    const auto damage = [] {
        return Amplification(ERelictorDamageAmplifySource::RelictorEffector_RuneStoneSuitQualityCount).m_damagePercent;
    };
    // The relic is on and no suit is complete, so the count and with it the bonus are 0.
    EXPECT_EQ(damage(), 0);
    RareSuitOnTowerOne();
    EXPECT_NEAR(damage(), 0.3, 1e-6);
    battle.Logout();

    // No item quality has the number 7. The effect then counts one piece with no suit in any
    // tower: 0.1 × 3 × 1 = 0.3.
    LogInWithRelic({E::RuneStoneSuitQualityDamageAmplify, 1000, 7});
    relic = MakeRelic(3);
    relic->SetActive(true);
    EXPECT_NEAR(damage(), 0.3, 1e-6);
}

// The relic manager does not detach its relics at a logout: whatever an attached effect joined must not keep it.
TEST_F(RelicEffectorsTest, AnEffectLeftAttachedAtALogoutIsFreedWithItsRelic) {
    // Each row joins the battle another way: through tower hits, pets, suits, monster spawns or
    // the build chance.
    for (const RelicRow& row :
         {RelicRow{E::TowerExtraLevelDamageAmplify, 500}, RelicRow{E::PetQualityDamageAmplify, 1000, 4},
          RelicRow{E::RuneStoneSuitQualityDamageAmplify, 1000, 1}, RelicRow{E::MonsterDamage, 300},
          RelicRow{E::BuildBetterTower, 200}}) {
        LogInWithRelic(row);
        relic = MakeRelic(3);
        relic->SetActive(true);
        // A weak reference, so that the test's own look at the effector does not keep it alive.
        const Weak<IRelictorEffector> effector = relic->RelictorEffector();
        battle.Logout();
        // The fixture's references to the relic, the tower and the monster are dropped, so
        // whatever still holds the effector after this is something it joined.
        relic = nullptr;
        blastTower = nullptr;
        target = nullptr;
        EXPECT_TRUE(effector.expired()) << "effect " << static_cast<int>(row.effect);
    }
}

TEST_F(RelicEffectorsTest, ARowThatNamesNoEffectOrTargetHasNoEffectAndALineSaysSo) {
    struct Case {
        RelicRow row;
        // A piece of text that the log line must contain, naming the value that could not be used.
        const char* line;
    };
    const std::vector<Case> cases = {
        {{static_cast<E>(30), 100}, "effect 30"},
        {{E::TowerDamage, 100, 7}, "tower class 7"},
        {{E::MonsterHealth, 100, 9}, "monster type 9"},
        {{E::MonsterDamage, 100, 0, 5}, "motion mode 5"},
    };
    for (const Case& c : cases) {
        LogInWithRelic(c.row);
        // Opened before the relic is made, because the row is read and the line written at that
        // point, not when the relic is switched on.
        LogCapture log;
        relic = MakeRelic(3);
        EXPECT_EQ(relic->RelictorEffector(), nullptr) << c.line;
        EXPECT_TRUE(log.Has(c.line)) << testing::PrintToString(log.Lines());
        // Without an effector the switch must simply do nothing, and the value must read as 0.
        relic->SetActive(true);
        EXPECT_EQ(relic->GetValue(), 0);
        battle.Logout();
    }
}

}  // namespace
}  // namespace OrvixLogic
