#include "support/reference_battle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/path_simulation.h"
#include "battle/sample_battle.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_controller.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager.h"
#include "effects/skills/skill_manager.h"
#include "framework/timers/timer_manager.h"
#include "hotupdate/orvix_creator.h"
#include "platform/frame/frame_clock.h"
#include "platform/scene/scenes.h"
#include "platform/storage/files.h"
#include "presentation/audio/audio_player.h"
#include "progression/relics/relic_records.h"
#include "resources/resource_mgr.h"
#include "runestones/rune_stone.h"
#include "server_client/server_records.h"
#include "support/figure.h"
#include "support/paths.h"

namespace {

using namespace OrvixLogic;

constexpr float GAME_SPEED = 3;
/// Seconds of battle before a measurement, for the towers to find targets and the shots to fill the air.
constexpr float SETTLE_SECONDS = 10;
/// Seconds that the stage may take to begin its first wave.
constexpr float START_SECONDS = 30;

/// Each attack mode at least once: arrows, pierce, blast, beam, bounce and summon.
constexpr int TOWER_IDS[] = {1, 2, 3, 4, 5, 6, 7};
constexpr int SLOTS_PER_ROW = 14;
constexpr int STAGE_SLOTS = 2 * SLOTS_PER_ROW;
/// The battle tower of each class, whose items the server sends.
constexpr int BATTLE_TOWERS[] = {1, 3, 5, 7};
/// The battle pet, whose row casts two skills, and its level.
constexpr int PET = 1;
constexpr int PET_LEVEL = 3;
/// Server seconds of a skill's cooldown, as the answer to a cast gives it: at game speed 3, a cast every few seconds
/// of the bench's frames.
constexpr int SKILL_COOLDOWN = 5;
/// The stone type that fills the first three holes of each battle tower: three alike make a suit of the type.
constexpr int SUIT_STONES[] = {1, 2, 3, 5};
constexpr int STONES_PER_SUIT = 3;
/// Every relic and every science node of the sample's tables, up to these ids.
constexpr int RELICS = 30;
constexpr int RELIC_LEVEL = 3;
constexpr int SCIENCE_NODES = 25;

constexpr int FIELD_HALF_WIDTH = 13;
constexpr int ROW_Z[] = {14, 8, 2};
constexpr int SLOT_Z[] = {11, 5};
constexpr int SUMMON_STEP = 2;

/// The game scene, whose camera and sun show the battle.
constexpr char GAME_SCENE[] = "Main";
/// Where the sample's content places the map's layout, and where the fixture's does.
constexpr char SAMPLE_LAYOUT[] = "@prefab/Layout.prefab";
constexpr char BUILT_IN_LAYOUT[] = "builtin/@prefab/Layout.prefab";

/// Registers the sounds that the sample's module registers, so that the battle's shots are heard as in the game.
/// They are the module's pairs `[id] = "name"`.
void RegisterSounds() {
    const Ref<AudioPlayer> player = AudioPlayer::Instance();
    if (!player) throw std::runtime_error("the game scene has no audio player");
    const std::string module = ReadTextFile(SourcePath("sample/module/game/sounds.lua"));
    const std::regex pair(R"re(\[(\d+)\] = "(\w+)")re");
    for (auto match = std::sregex_iterator(module.begin(), module.end(), pair); match != std::sregex_iterator();
         ++match) {
        player->AddFilePathDic(std::stoi((*match)[1]), fmt::format("resources/@sound/{}.wav", (*match)[2].str()));
    }
}

/// The progression that every shot sums: the battle pet, a suit on each battle tower, relics with enchants and the
/// science tree, as the server's login delivers them.
void DeliverProgression() {
    const auto pet = Make<Drovik::PetInfo>();
    pet->pet_id = PET;
    pet->level = PET_LEVEL;
    BattleFixture::Deliver("ntfPetList", {std::vector<Ref<Drovik::PetInfo>>{pet}});

    std::vector<Ref<Drovik::RuneStoneInfo>> stones;
    for (std::size_t tower = 0; tower < std::size(BATTLE_TOWERS); ++tower) {
        for (int hole = 0; hole < STONES_PER_SUIT; ++hole) {
            const auto stone = Make<Drovik::RuneStoneInfo>();
            stone->uid = stones.size() + 1;
            stone->stone_type = static_cast<std::int8_t>(SUIT_STONES[tower]);
            stone->quality = static_cast<std::int8_t>(EItemQuality::Epic);
            stone->level = 2;
            stone->damage_type = static_cast<std::int8_t>(ERuneStoneDamageType::All);
            stone->tower = BATTLE_TOWERS[tower];
            stone->index = static_cast<std::int8_t>(hole);
            stones.push_back(stone);
        }
    }
    BattleFixture::Deliver("ntfRuneStoneInfo", {stones});

    std::vector<testing_relics::ArtifactEntry> relics;
    for (int relic = 1; relic <= RELICS; ++relic)
        relics.push_back({relic, RELIC_LEVEL, 1, 1});
    BattleFixture::Deliver("ntfAllRelictorLoad", {testing_relics::Artifacts(relics)});
    const auto enchant = Make<Drovik::ArtifactEnchant>();
    enchant->artifact_id = 1;
    enchant->attr_list = {testing_relics::EnchantAttribute(ERelictorEnchantType::TowerDamage, 500'000, 1),
                          testing_relics::EnchantAttribute(ERelictorEnchantType::SharpDamage, 1'000'000, 1),
                          testing_relics::EnchantAttribute(ERelictorEnchantType::SharpTower, 2'000'000, 1)};
    BattleFixture::Deliver("ntfArtifactEnchantInfo", {std::vector<Ref<Drovik::ArtifactEnchant>>{enchant}});

    std::vector<Ref<Drovik::Science>> sciences;
    for (unsigned node = 1; node <= SCIENCE_NODES; ++node) {
        const auto science = Make<Drovik::Science>();
        science->Id = node;
        science->Level = 1;
        sciences.push_back(science);
    }
    BattleFixture::Deliver("ntfScienceList", {sciences, std::vector<Ref<Drovik::UsedTalent>>()});
}

/// The path's waypoints: across the field at each row, down the side to the next.
std::vector<std::pair<int, int>> Waypoints() {
    std::vector<std::pair<int, int>> points;
    int side = -FIELD_HALF_WIDTH;
    for (const int z : ROW_Z) {
        points.emplace_back(side, z);
        side = -side;
        points.emplace_back(side, z);
    }
    return points;
}

/// The path through the waypoints, with a point every `step` units along it when `step` > 0.
std::string PathData(int step) {
    std::vector<std::pair<int, int>> points = Waypoints();
    if (step > 0) {
        std::vector<std::pair<int, int>> dense = {points.front()};
        for (std::size_t next = 1; next < points.size(); ++next) {
            auto [x, z] = dense.back();
            const auto [toX, toZ] = points[next];
            while (x != toX || z != toZ) {
                x += std::clamp(toX - x, -step, step);
                z += std::clamp(toZ - z, -step, step);
                dense.emplace_back(x, z);
            }
        }
        points = std::move(dense);
    }
    std::string coordinates, lengths;
    int total = 0;
    for (std::size_t point = 0; point < points.size(); ++point) {
        coordinates += fmt::format("{}[{}, 0, {}]", point == 0 ? "" : ", ", points[point].first, points[point].second);
        if (point == 0) continue;
        const int length = std::abs(points[point].first - points[point - 1].first) +
                           std::abs(points[point].second - points[point - 1].second);
        lengths += fmt::format("{}{}", point == 1 ? "" : ", ", length);
        total += length;
    }
    return fmt::format(R"({{"OrvixLogic.PathData": {{"totalLength": {}, "points": [{}], "lengths": [{}]}}}})", total,
                       coordinates, lengths);
}

/// A flat strip under each leg of the path, as the sample's layout has.
std::string Road() {
    constexpr float WIDTH = 1.6f, THICKNESS = 0.02f;
    const std::vector<std::pair<int, int>> points = Waypoints();
    std::string road;
    for (std::size_t leg = 1; leg < points.size(); ++leg) {
        const auto [fromX, fromZ] = points[leg - 1];
        const auto [toX, toZ] = points[leg];
        road += fmt::format(
            R"({}"Road{}": {{"position": [{}, {}, {}], "scale": [{}, {}, {}],
                "MeshDisplay": {{"mesh": "cube", "material": "#b08d57"}}}})",
            leg == 1 ? "" : ", ", leg, (fromX + toX) / 2.0f, THICKNESS / 2, (fromZ + toZ) / 2.0f,
            static_cast<float>(std::abs(toX - fromX)) + WIDTH, THICKNESS,
            static_cast<float>(std::abs(toZ - fromZ)) + WIDTH);
    }
    return road;
}

/// A layout of the sample's shape with more stage slots than the sample's own or the fixture's: the path winds three
/// times across the field, and the stage slots stand in the two gaps between its rows, so that each tower reaches
/// two rows.
void WriteLayout(const TestContent& content, std::string_view path) {
    std::string slots;
    for (int slot = 0; slot < STAGE_SLOTS; ++slot) {
        const float x = -12.0f + 24.0f * static_cast<float>(slot % SLOTS_PER_ROW) / (SLOTS_PER_ROW - 1);
        slots += fmt::format(R"({}"S{}": {{"position": [{}, 0, {}]}})", slot == 0 ? "" : ", ", slot, x,
                             SLOT_Z[slot / SLOTS_PER_ROW]);
    }
    content.Write(path, fmt::format(R"({{"children": {{
        "MonsterPath": {{"children": {{"0": {}}}}},
        "SummonPath": {{"children": {{"Walk": {}}}}},
        "Location": {{"children": {{"Stage": {{"children": {{{}}}}},
                                   "Custom": {{"children": {{"Pet": {{"position": [-15, 0, -4]}}}}}}}}}},
        "Road": {{"children": {{{}}}}}}}}})",
                                    PathData(0), PathData(SUMMON_STEP), slots, Road()));
    content.Pack();
}

}  // namespace

ReferenceBattle::ReferenceBattle(BattleLook look) {
    if (look == BattleLook::SampleArt) {
        UseSampleArt();
    } else {
        WriteLayout(m_battle.content, BUILT_IN_LAYOUT);
    }
    m_battle.tables.LoadSample();
    m_battle.tables.FillLookupMaps();
    m_battle.state->battlePetId = PET;
    m_battle.role->reqUseSkill = [this](std::uint8_t id, [[maybe_unused]] std::uint32_t level) {
        m_casts.push_back(id);
    };
    m_battle.Game().Login(m_battle.role);
    LoadItems({std::begin(BATTLE_TOWERS), std::end(BATTLE_TOWERS)});
    DeliverProgression();
    m_battle.Game().LoginEnd();
    PlaceTowers();
    m_battle.Game().SetGameSpeed(GAME_SPEED);
    StartCrowd();
}

void ReferenceBattle::UseSampleArt() {
    namespace fs = std::filesystem;
    const fs::path& source = m_battle.content.source.Path();
    fs::remove_all(source / "builtin");  // The fixture's map, which the sample's replaces.
    fs::copy(SourcePath("sample/content"), source, fs::copy_options::recursive);
    WriteLayout(m_battle.content, SAMPLE_LAYOUT);

    ResourceMgr::Instance().LoadConfigs(nullptr, nullptr, false);
    if (!ResourceMgr::Instance().LoadScene(GAME_SCENE, false)) throw std::runtime_error("the game scene did not load");
    // The bench logs in itself.
    for (const Ref<OrvixStatic::OrvixCreator>& creator : Scenes::FindComponents<OrvixStatic::OrvixCreator>())
        creator->DestroyNow();
    RegisterSounds();
}

void ReferenceBattle::PlaceTowers() {
    // A new player's stage waits for the first tower that is dragged onto it.
    TowerManager& towers = *m_battle.Game().Get<TowerManager>();
    if (!towers.TrySpawnAtFactory()) throw std::runtime_error("no tower was built on the bench");
    if (towers.TryMoveTowerToStage(towers.GetFactoryTowers().front(), 0) == EMoveTowerResult::Invalid) {
        throw std::runtime_error("the first tower was not placed on the stage");
    }
    for (int slot = 1; slot < STAGE_SLOTS; ++slot) {
        if (towers.SpawnAtStage(TOWER_IDS[slot % std::size(TOWER_IDS)], slot, SpawnTowerType::TrySpawn) < 0) {
            throw std::runtime_error(fmt::format("no tower on stage slot {}", slot));
        }
    }
}

/// The stage's first wave gives the monsters their health; from then on the crowd is the bench's own.
void ReferenceBattle::StartCrowd() {
    m_monsters = m_battle.Game().Get<MonsterManager>();
    for (float waited = 0; !m_monsters->IsSpawning(); waited += FRAME) {
        if (waited > START_SECONDS) throw std::runtime_error("the stage's first wave never began");
        Frame();
    }
    m_monsters->StopSpawn();
    if (m_monsters->MonsterIdToMaxHealthMap().empty()) throw std::runtime_error("the first wave has no monster");
    m_monsterId = m_monsters->MonsterIdToMaxHealthMap().begin()->first;
    m_path = m_battle.Game().Get<GameMapManager>()->GetMonsterPath(0, 0);
    m_pathLength = 0;
    for (const Ref<PathSimulation>& segment : m_path)
        m_pathLength += segment->Length();
}

void ReferenceBattle::Crowd(int count) {
    m_crowd = count;
    for (float played = 0; played < SETTLE_SECONDS; played += FRAME)
        Frame();
}

void ReferenceBattle::Frame() {
    KeepCrowd();
    CastSkills();
    m_battle.Frame(FRAME);
    InnerTimerHelper::Update(TimerManager::Instance(), FrameClock::Delta());
}

double ReferenceBattle::FrameTime() {
    return NanosecondsPerIteration([this](benchmark::State& state) {
        for (auto _ : state)
            Frame();
    });
}

void ReferenceBattle::KeepCrowd() {
    std::vector<Ref<MonsterBehavior>>& live = m_monsters->GetAllMonster();
    while (static_cast<int>(live.size()) < m_crowd) {
        constexpr double GOLDEN = 0.6180339887498949;
        m_spread = std::fmod(m_spread + GOLDEN, 1.0);
        const Ref<MonsterBehavior> monster =
            m_monsters->Spawn(m_monsterId, m_path, static_cast<float>(m_spread) * m_pathLength,
                              MonsterManager::ESpawnMonsterType::Manual);
        monster->Controller()->SetIsLoop(true);
        live.push_back(monster);
    }
}

void ReferenceBattle::CastSkills() {
    SkillManager& skills = *m_battle.Game().Get<SkillManager>();
    const std::vector<Ref<MonsterBehavior>>& live = m_monsters->GetAllMonster();
    for (int index = 0; index < static_cast<int>(skills.SkillList().size()); ++index) {
        // As the battle screen's buttons: the server refuses a skill that cools down.
        if (skills.SkillList()[static_cast<std::size_t>(index)]->m_skillController->CurrentCooldown() > 0) continue;
        if (skills.TrySpell(index) == ESkillSpellResult::InvalidTarget && !live.empty())
            skills.TrySpell(index, live.front()->position);
    }
    for (const int skill : std::exchange(m_casts, {}))
        m_battle.Deliver("respUseSkill", {std::uint32_t{0}, skill, m_battle.ServerSeconds() + SKILL_COOLDOWN});
}
