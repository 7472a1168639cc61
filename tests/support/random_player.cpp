#include "support/random_player.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "battle/economy/big_value_cache_manager.h"
#include "battle/economy/resource_manager.h"
#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/path_simulation.h"
#include "battle/stage/phase_manager.h"
#include "combat/attacks/tower_attack_mode_bounce.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_manager.h"
#include "combat/projectiles/projectile_behavior.h"
#include "combat/projectiles/projectile_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/constants/global_value.h"
#include "config/records/spawn_data.h"
#include "config/rows/item_rows.h"
#include "config/rows/monster_rows.h"
#include "config/tables/config_finder.h"
#include "effects/buffs/ubuff_data_store.h"
#include "effects/buffs/unit_buff_controller.h"
#include "effects/cycle_skills/cycle_skill_manager.h"
#include "effects/skills/skill_manager.h"
#include "framework/common_method_static.h"
#include "framework/timers/timer_manager.h"
#include "platform/animation/tween.h"
#include "platform/scene/scene_pool.h"
#include "presentation/views/simple_obj_pool.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/inventory/item_data.h"
#include "progression/inventory/tower_item_relative_data.h"
#include "resources/resource_mgr.h"
#include "runestones/rune_stone_effector.h"
#include "runestones/rune_stone_manager.h"
#include "server_client/server_records.h"
#include "support/paths.h"

namespace OrvixLogic {
namespace {

constexpr float FRAME = 1.0f / 60;
constexpr double MILLISECONDS = 1000;
/// Those of the sample that the items open, one of each class; the stones go into these.
constexpr int BATTLE_TOWERS[] = {1, 4, 6, 7};
constexpr int STAGE_SLOTS = 5;  ///< Those that a best level of 10 opens, and the bench's.
constexpr int HOLES = 5;
constexpr int PETS = 7;
constexpr int STONE_TYPES = 6;
constexpr int ITEM_KINDS = 8;
constexpr int SPARE_ITEMS_OF_A_KIND = 2;
constexpr int SPARE_STONES = 8;
constexpr std::uint8_t MAPS = 3;
/// Slows and stuns keep a wave back, but only for a while: a level may take this many times its walk.
constexpr double HOLD_UP = 4;
constexpr float LONGEST_STALL = 5;
constexpr float QUIET_SECONDS = 6;  ///< After a logout: long enough for every delayed give-back of the views.

GameManager& Game() {
    return GameManager::Instance();
}

template <class T>
T& Manager() {
    return *Game().Get<T>();
}

std::string Describe(const StageWatch& watch) {
    return fmt::format("level {} {}", watch.level, watch.running ? "running" : "waiting");
}

}  // namespace

void StageWatch::OnLevelStart(int newLevel, int /*monsterSeq*/) {
    running = true;
    level = newLevel;
    seconds = 0;
}

void StageWatch::OnLevelComplete(int /*oldLevel*/, int /*newLevel*/) {
    running = false;
    seconds = 0;
    ++won;
}

void StageWatch::OnLevelFail(int /*oldLevel*/, int /*newLevel*/) {
    running = false;
    seconds = 0;
    ++lost;
}

void StageWatch::Reset() {
    running = false;
    seconds = 0;
}

RandomPlayer::RandomPlayer(BattleFixture& battle, std::uint32_t seed, bool sampleContent)
    : m_battle(battle), m_random(seed), m_watch(Make<StageWatch>()) {
    m_operations = {
        {"build", 20, &RandomPlayer::Build},
        {"drag", 20, &RandomPlayer::Drag},
        {"sell", 5, &RandomPlayer::Sell},
        {"cast", 10, &RandomPlayer::Cast},
        {"change pet", 2, &RandomPlayer::ChangePet},
        {"change item", 8, &RandomPlayer::ChangeItem},
        {"change stone", 5, &RandomPlayer::ChangeStone},
        {"deal stones", 2, &RandomPlayer::DealStones},
        {"switch map", 3, &RandomPlayer::SwitchMap},
        {"pause", 3, &RandomPlayer::Pause},
        {"change speed", 4, &RandomPlayer::ChangeSpeed},
        {"log out and in", 1, &RandomPlayer::LogOutAndIn},
        {"stall", 2, &RandomPlayer::Stall},
    };
    std::vector<int> weights;
    for (const WeightedOperation& operation : m_operations)
        weights.push_back(operation.weight);
    m_draw = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());

    LoadContent(sampleContent);
    PlayTheServer();
    FillBag();
    DealStones();
    WorkOutBounds();
    m_log.Clear();  // The loading's lines, which are not the play's.
}

void RandomPlayer::LoadContent(bool sampleContent) {
    if (sampleContent) {
        for (const char* folder : {"@prefab", "@Map", "@Ground", "@monstermodel", "@towermodel", "@Pet", "@effect",
                                   "@look", "@MonsterMat", "@sound"}) {
            m_battle.content.options.extras.push_back({SourcePath("sample/content") / folder, folder});
        }
        m_battle.content.Pack();
        ResourceMgr::Instance().LoadConfigs(nullptr, nullptr, false);
    }
    m_battle.tables.LoadSample();
    m_battle.tables.FillLookupMaps();
}

/// The role's requests and reports that the login uses, answered as the server does.
void RandomPlayer::PlayTheServer() {
    BattleFixture::RoleState& state = *m_battle.state;
    state.curMapStageMax = 10;
    state.battlePetId = 2;
    RoleData& role = *m_battle.role;
    role.reqUseSkill = [this](std::uint8_t id, std::uint32_t /*level*/) { m_casts.push_back(id); };
    role.reqEquipWeapon = [this](std::uint64_t leaving, std::uint64_t entering, std::uint8_t tower) {
        m_equips.push_back({leaving, entering, tower});
    };
    role.reqChangePet = [this](std::uint8_t pet) { m_petChange = pet; };
    role.ntfPassStage = [this](std::uint32_t level) {
        m_bossBeaten = true;
        m_battle.state->curMapStageMax = std::max(m_battle.state->curMapStageMax, static_cast<int>(level));
    };
    role.ntfSycnStageInfo = [this](std::uint32_t level, std::uint32_t playerLevel, std::uint64_t exp) {
        m_battle.state->curMapStage = static_cast<int>(level);
        m_battle.state->level = static_cast<int>(playerLevel);
        m_battle.state->exp = exp;
    };
    // As the module's hook sees the login's managers; the list is left as it was.
    GameManager::OnBeforeInitManager = [this] {
        GameManager& game = Game();
        m_managers.clear();
        while (game.ManagerCount() > 0) {
            m_managers.push_back(game.FindManager<IManager>());
            game.RemoveAtManager(0);
        }
        for (const Ref<IManager>& manager : m_managers)
            game.AddManager(manager);
    };
}

/// The server's items: two of Myth quality in each battle tower, which they open, and spares of every kind in the bag.
void RandomPlayer::FillBag() {
    std::uint64_t uid = 0;
    for (const int tower : BATTLE_TOWERS) {
        const int first = (tower + 1) / 2 * 2 - 1;
        for (const int kind : {first, first + 1})
            m_items.push_back({++uid, kind, static_cast<std::uint8_t>(EItemQuality::Myth), tower});
    }
    for (int kind = 1; kind <= ITEM_KINDS; ++kind) {
        for (int spare = 0; spare < SPARE_ITEMS_OF_A_KIND; ++spare) {
            m_items.push_back({++uid, kind,
                               static_cast<std::uint8_t>(Between(static_cast<int>(EItemQuality::Normal),
                                                                 static_cast<int>(EItemQuality::Myth))),
                               0});
        }
    }
}

RandomPlayer::~RandomPlayer() {
    GameManager::OnBeforeInitManager = nullptr;
}

void RandomPlayer::WorkOutBounds() {
    using Spawn = CommonConfig::MonsterSpawn;
    double slowest = 0;
    for (const auto& [id, row] : OrvixStatic::ConfigFinder<MonsterDataItem>::GetAll()) {
        const double speed = row->move_speed / 10000.0;
        if (speed > 0 && (slowest == 0 || speed < slowest)) slowest = speed;
    }
    std::size_t longestWave = 0;
    for (const auto& [key, sequence] : CommonDicConfig::Instance().m_monsterSequenceMap)
        longestWave = std::max(longestWave, sequence->m_spawnMonsterIDArray.size());
    for (const auto& [key, sequence] : CommonDicConfig::Instance().m_cycleChallengeMonsterSequenceMap)
        longestWave = std::max(longestWave, sequence->m_spawnMonsterIDArray.size());
    const double interval =
        std::max(Spawn::s_monsterSpawnInterval, Spawn::s_cycleChallengeMonsterSpawnInterval) / MILLISECONDS;
    const double prepare = Spawn::s_prepareSpawnTime / MILLISECONDS;
    m_spawnSeconds = static_cast<double>(longestWave) * interval;
    m_slowestSpeed = slowest;
    m_startBound = 2 * (prepare + CommonMethodStatic::s_openCloudTime_long / MILLISECONDS);
    m_worldBossRound = ValueConfig::Instance().Get(CommMacro::GLOBAL_TYPE::WORLD_BOSS_ROUND_DURATION);
}

/// A wave's spawn, and its slowest monster's walk along the longest path of the map, held up.
void RandomPlayer::MeasurePaths() {
    double longest = 0;
    const GameMapManager& maps = Manager<GameMapManager>();
    for (int id = 0;; ++id) {
        const std::vector<Ref<PathSimulation>> path = maps.GetMonsterPath(id, 0);
        if (path.empty()) break;
        double length = 0;
        for (const Ref<PathSimulation>& part : path)
            length += part->Length();
        longest = std::max(longest, length);
    }
    m_levelBound = m_spawnSeconds + HOLD_UP * longest / m_slowestSpeed;
}

std::vector<Ref<TowerBehavior>> RandomPlayer::Towers() const {
    return Manager<TowerManager>().GetAllTowers(false);
}

void RandomPlayer::LogIn() {
    Game().Login(m_battle.role);
    std::vector<Ref<Drovik::BagWeapon>> items;
    for (const ServerItem& item : m_items) {
        const auto record = Make<Drovik::BagWeapon>();
        record->UID = item.uid;
        record->ResID = item.kind;
        record->Quality = item.quality;
        record->Level = 1;
        record->Tower = item.tower;
        items.push_back(record);
    }
    m_battle.Deliver("ntfAllItemLoad", {items});
    m_battle.Deliver("ntfSkillCD", {std::vector<Ref<Drovik::SkillCD>>{}});
    m_battle.DeliverPets(PETS);
    SendStones();
    m_battle.Deliver("ntfOfflineTime", {m_battle.ServerSeconds() - 600});
    Game().LoginEnd();
    m_loggedIn = true;
    m_mode = Mode::Normal;
    m_watch->Reset();
    MeasurePaths();
    Manager<PhaseManager>().Regist<IPhaseCallback>(m_watch.get());
    CheckStep();
}

void RandomPlayer::Step() {
    ++m_figures.steps;
    const WeightedOperation& operation = m_operations[m_draw(m_random)];
    ++m_figures.operations[operation.name];
    m_lastOperation = operation.name;
    if (m_dragged && operation.operation == &RandomPlayer::Drag) {
        Drop();
    } else {
        (this->*operation.operation)();
    }
    const float frame = Pick(std::vector<float>{FRAME, FRAME, 1.0f / 30, 1.0f / 144, 1.0f / 24});
    Play(static_cast<float>(Between(30, 300)) * FRAME, frame);
    if (m_dragged && --m_dragSteps <= 0) Drop();
    if (std::exchange(m_paused, false)) Game().ResumeGame();
    if (m_mode == Mode::WorldBoss && m_challengeSeconds > m_worldBossRound) LeaveChallenge();
    CheckStep();
}

void RandomPlayer::Drop() {
    const Ref<TowerBehavior> tower = std::exchange(m_dragged, nullptr);
    if (!tower->IsValid()) return;
    tower->m_bIsDragging = false;
    TowerManager& towers = Manager<TowerManager>();
    const EMoveTowerResult result = m_dropOnStage ? towers.TryMoveTowerToStage(tower, m_dropSlot)
                                                  : towers.TryMoveTowerToFactory(tower, m_dropSlot, false);
    const auto has = [result](EMoveTowerResult flag) {
        return (static_cast<std::int32_t>(result) & static_cast<std::int32_t>(flag)) != 0;
    };
    ++(has(EMoveTowerResult::Upgrade) ? m_figures.merges
       : has(EMoveTowerResult::Swap)  ? m_figures.swaps
       : has(EMoveTowerResult::Move)  ? m_figures.moves
                                      : m_figures.refusedDrops);
}

void RandomPlayer::Build() {
    Manager<TowerManager>().TrySpawnAtFactory();
}

/// Lifts a tower, to drop it a few steps on (or when the player drags again): onto an equal tower, to merge, or onto
/// a slot. Meanwhile the other operations go on, a sale of the tower itself or a logout among them.
void RandomPlayer::Drag() {
    const std::vector<Ref<TowerBehavior>> towers = Towers();
    if (towers.empty()) return;
    m_dragged = Pick(towers);
    m_dragSteps = Between(1, 3);
    m_dragged->m_bIsDragging = true;
    TowerManager& manager = Manager<TowerManager>();
    const std::vector<int> onStage = manager.GetSameTowerInStage(m_dragged);
    const std::vector<int> onBench = manager.GetSameTowerInFactory(m_dragged).value_or(std::vector<int>{});
    if ((!onStage.empty() || !onBench.empty()) && Chance(0.5)) {
        m_dropOnStage = onBench.empty() || (!onStage.empty() && Chance(0.5));
        m_dropSlot = Pick(m_dropOnStage ? onStage : onBench);
    } else {
        m_dropOnStage = Chance(0.6);
        m_dropSlot = Between(0, STAGE_SLOTS - 1);
    }
}

void RandomPlayer::Sell() {
    const std::vector<Ref<TowerBehavior>> towers = Towers();
    if (!towers.empty()) Manager<TowerManager>().RecoverTower(Pick(towers));
}

/// Each skill that does not cool down, aimed at a monster or a tower where it needs a target.
void RandomPlayer::Cast() {
    SkillManager& skills = Manager<SkillManager>();
    for (int index = 0; index < static_cast<int>(skills.SkillList().size()); ++index) {
        if (skills.SkillList()[static_cast<std::size_t>(index)]->m_cooldown() > 0) continue;
        ESkillSpellResult result = skills.TrySpell(index);
        const std::vector<Ref<MonsterBehavior>>& monsters = Manager<MonsterManager>().GetAllMonster();
        if (result == ESkillSpellResult::InvalidTarget && !monsters.empty())
            result = skills.TrySpell(index, Pick(monsters)->position);
        const std::vector<Ref<TowerBehavior>>& towers = Manager<TowerManager>().GetStageTowers();
        if (result == ESkillSpellResult::InvalidTarget && !towers.empty())
            skills.TrySpell(index, Ref<UnitEntity>(Pick(towers)));
    }
}

/// As the module asks for another battle pet.
void RandomPlayer::ChangePet() {
    m_petChange = Between(1, PETS);
}

/// Puts a bag item of the kind a slot needs into it, or takes the slot's item out.
void RandomPlayer::ChangeItem() {
    InventoryManager& inventory = Manager<InventoryManager>();
    std::vector<Ref<UTowerItemRelativeData>> records;
    for (const auto& [tower, record] : inventory.TowerItemRelativeMap())
        records.push_back(record);
    if (records.empty()) return;
    const Ref<UTowerItemRelativeData> record = Pick(records);
    if (record->SlotCount() == 0) return;
    const int slot = Between(0, record->SlotCount() - 1);
    std::vector<Ref<ItemData>> fitting;
    for (const Ref<ItemData>& item : inventory.ItemList()) {
        if (item->IsKind(record->NeededItemList()[static_cast<std::size_t>(slot)].get())) fitting.push_back(item);
    }
    if (!fitting.empty() && Chance(0.8)) {
        inventory.AddOrReplaceItem(*record, slot, Pick(fitting));
    } else {
        inventory.UnequipItem(*record, slot);
    }
}

/// Moves a bag stone into a battle tower's hole, or empties a hole, as the server answers the module's request.
void RandomPlayer::ChangeStone() {
    const std::int32_t tower = Pick(std::vector<int>(std::begin(BATTLE_TOWERS), std::end(BATTLE_TOWERS)));
    const auto hole = static_cast<std::int8_t>(Between(0, HOLES - 1));
    std::vector<std::size_t> inBag;
    for (std::size_t index = 0; index < m_stones.size(); ++index) {
        if (m_stones[index].tower == 0) inBag.push_back(index);
    }
    std::uint64_t entering = 0;
    if (!inBag.empty() && Chance(0.8)) entering = m_stones[Pick(inBag)].uid;
    for (ServerStone& stone : m_stones) {
        if (stone.tower == tower && stone.hole == hole) stone.tower = 0;
        if (stone.uid == entering) {
            stone.tower = tower;
            stone.hole = hole;
        }
    }
    m_battle.Deliver("respReplaceRuneStone", {std::uint32_t{0}, entering, tower, hole});
}

/// A new stone list from the server: three or so stones of random types in each battle tower, and some in the bag.
void RandomPlayer::DealStones() {
    m_stones.clear();
    const auto stone = [this](std::int32_t tower, int hole) {
        m_stones.push_back({++m_lastStoneUid, static_cast<std::int8_t>(Between(1, STONE_TYPES)),
                            static_cast<std::int8_t>(Between(static_cast<int>(EItemQuality::Rare),
                                                             static_cast<int>(EItemQuality::Legendary))),
                            tower, static_cast<std::int8_t>(hole)});
    };
    for (const int tower : BATTLE_TOWERS) {
        for (int hole = 0; hole < HOLES; ++hole) {
            if (hole < 3 || Chance(0.3)) stone(tower, hole);
        }
    }
    for (int spare = 0; spare < SPARE_STONES; ++spare)
        stone(0, 0);
    if (m_loggedIn) SendStones();
}

void RandomPlayer::SendStones() {
    std::vector<Ref<Drovik::RuneStoneInfo>> records;
    for (const ServerStone& stone : m_stones) {
        const auto record = Make<Drovik::RuneStoneInfo>();
        record->uid = stone.uid;
        record->stone_type = stone.type;
        record->quality = stone.quality;
        record->level = 1;
        record->damage_type = static_cast<std::int8_t>(ERuneStoneDamageType::All);
        record->tower = stone.tower;
        record->index = stone.hole;
        records.push_back(record);
    }
    m_battle.Deliver("ntfRuneStoneInfo", {records});
}

void RandomPlayer::SwitchMap() {
    if (m_mode != Mode::Normal) {
        LeaveChallenge();
    } else if (Chance(0.4)) {
        Rebirth();
    } else {
        EnterChallenge(Chance(0.5) ? Mode::WorldBoss : Mode::CycleChallenge);
    }
}

/// As the module enters a challenge: the role's flag first, the waves started once the map is there.
void RandomPlayer::EnterChallenge(Mode mode) {
    GameMapManager& maps = Manager<GameMapManager>();
    if (mode == Mode::WorldBoss) {
        m_battle.state->inWorldBoss = true;
        maps.StartChallengeWorldBoss(2, 5, Value(1000.0));
    } else {
        m_battle.state->inCycleChallenge = true;
        maps.StartCycleChallenge(2, 1);
    }
    m_mode = mode;
    m_challengeSeconds = 0;
    m_monsterCount = 0;
    Manager<PhaseManager>().SetCurrentLevelAndStartSpawn(1, 1000);
    m_watch->Reset();
    MeasurePaths();
}

void RandomPlayer::LeaveChallenge() {
    GameMapManager& maps = Manager<GameMapManager>();
    if (m_mode == Mode::WorldBoss) {
        m_battle.state->inWorldBoss = false;
        maps.EndChallengeWorldBoss();
    } else if (m_mode == Mode::CycleChallenge) {
        m_battle.state->inCycleChallenge = false;
        maps.EndCycleChallenge();
    }
    m_mode = Mode::Normal;
    m_watch->Reset();
    MeasurePaths();
}

void RandomPlayer::Rebirth() {
    std::uint8_t map = 0;
    do {
        map = static_cast<std::uint8_t>(Between(1, MAPS));
    } while (map == m_battle.state->curMap);
    m_battle.state->curMap = map;
    m_battle.Deliver("respReborn", {std::uint32_t{0}, map, static_cast<std::uint32_t>(Between(1, 30)), std::uint32_t{4},
                                    std::uint64_t{7}});
    m_watch->Reset();
    MeasurePaths();
}

/// For the step, as a player who opens a menu; the step's end resumes.
void RandomPlayer::Pause() {
    Game().StopGame();
    m_paused = true;
}

/// The player's choice, or now and then the server's timed speed-up.
void RandomPlayer::ChangeSpeed() {
    if (Chance(0.2)) {
        m_battle.Deliver("ntfRebornSpeed", {Pick(std::vector<int>{20000, 30000}), m_battle.ServerSeconds() + 120});
    } else {
        Game().SetGameSpeed(static_cast<float>(Pick(std::vector<int>{1, 2, 4})));
    }
}

/// At times from a pause.
void RandomPlayer::LogOutAndIn() {
    if (Chance(0.3)) Pause();
    LogOut();
    LogIn();
}

void RandomPlayer::Stall() {
    Frame(std::uniform_real_distribution<float>(1, LONGEST_STALL)(m_random));
}

void RandomPlayer::Frame(float delta) {
    Answer();
    m_battle.Frame(delta);
    ++m_figures.frames;
    m_figures.playedSeconds += delta;
    if (!m_loggedIn) return;
    if (m_mode == Mode::CycleChallenge) {
        const std::vector<Ref<UCycleChangeSkillDataStore>> offered = Manager<CycleSkillManager>().ActivateSkillList();
        if (!offered.empty()) Manager<CycleSkillManager>().TryUpgradeSkillLevel(Pick(offered));
    }
    if (Game().IsStopGame()) return;
    const double played = static_cast<double>(delta) * Game().GameSpeed();
    m_figures.gameSeconds += played;
    m_challengeSeconds += played;
    if (m_mode == Mode::WorldBoss) {
        m_watch->Reset();  // Its rounds end by the server's clock, which the player keeps.
    } else if (m_mode == Mode::CycleChallenge) {
        // Its waves come one after another, whatever lives, until too many live for the countdown.
        MonsterManager& monsters = Manager<MonsterManager>();
        if (monsters.CycleChallengeFinishTime() == 0) {
            ++m_watch->lost;
            LeaveChallenge();
            return;
        }
        if (monsters.MonsterCount() > std::exchange(m_monsterCount, monsters.MonsterCount())) m_watch->seconds = 0;
        m_watch->seconds += delta;
    } else if (m_watch->running) {
        m_watch->seconds += played;
    } else if (Manager<TowerManager>().StageTowerCount() > 0) {
        m_watch->seconds += delta;  // The wait's length is fixed by the speed at its start.
    } else {
        m_watch->seconds = 0;  // The next level waits for a tower on the stage.
    }
    CheckStage();
}

void RandomPlayer::Play(float seconds, float frame) {
    for (float played = 0; played < seconds; played += frame)
        Frame(frame);
}

void RandomPlayer::Answer() {
    if (std::exchange(m_bossBeaten, false))
        m_battle.Deliver("ntfBossReward", {std::uint32_t{0}, std::vector<Ref<Drovik::RewardValue>>{}});
    for (const int skill : std::exchange(m_casts, {})) {
        m_battle.Deliver("respUseSkill", {std::uint32_t{0}, skill, m_battle.ServerSeconds() + 20});
        ++m_figures.answers;
    }
    for (const Equip& equip : std::exchange(m_equips, {})) {
        for (ServerItem& item : m_items) {
            if (item.uid == equip.leaving) item.tower = 0;
            if (item.uid == equip.entering) item.tower = equip.tower;
        }
        m_battle.Deliver("respEquipItem", {std::uint32_t{0}, equip.leaving, equip.entering, equip.tower});
        ++m_figures.answers;
    }
    if (const int pet = std::exchange(m_petChange, 0)) {
        m_battle.state->battlePetId = pet;
        m_battle.Deliver("respChangeBattlePet", {std::uint32_t{0}, pet});
        ++m_figures.answers;
    }
}

void RandomPlayer::CheckStage() {
    const double bound = m_watch->running ? m_levelBound : m_startBound;
    if (m_watch->seconds <= bound) return;
    constexpr const char* MODES[] = {"", " in the world boss", " in the cycle challenge"};
    Problem(fmt::format("the stage hangs: {} for more than {:.0f} s on map {}{}, after a step of '{}'",
                        Describe(*m_watch), bound, Manager<GameMapManager>().CurrentMap(),
                        MODES[static_cast<int>(m_mode)], m_lastOperation));
    m_watch->Reset();
}

void RandomPlayer::CheckStep() {
    m_figures.levelsWon = m_watch->won;
    m_figures.levelsLost = m_watch->lost;
    if (m_loggedIn && Manager<ResourceManager>().Coin().IsNegative())
        Problem(fmt::format("coins are negative: {}", Manager<ResourceManager>().Coin().Dump()));
    for (const std::string& line : m_log.Failures()) {
        // The skill views' one line on the first aimed effect, for a map root the fixture does not have.
        if (line.find("m_mapRoot is ") == std::string::npos) Problem("logged: " + line);
    }
    m_log.Clear();
}

std::vector<Weak<const Object>> RandomPlayer::LoginObjects() const {
    std::vector<Weak<const Object>> objects;
    for (const Ref<IManager>& manager : m_managers)
        objects.push_back(Share(ObjectOf(manager.get())));
    const auto addUnit = [&objects](const Ref<UnitEntity>& unit) {
        objects.push_back(unit);
        for (int index = 0; index < unit->ComponentCount(); ++index)
            objects.push_back(unit->ComponentAt(index));
        if (const Ref<UnitBuffController> buffs = unit->GetComponent<UnitBuffController>()) {
            for (const Ref<UBuffDataStore>& buff : buffs->BuffList())
                objects.push_back(buff);
        }
    };
    for (const Ref<TowerBehavior>& tower : Manager<TowerManager>().GetAllTowers(true))
        addUnit(tower);
    for (const Ref<MonsterBehavior>& monster : Manager<MonsterManager>().GetAllMonster())
        addUnit(monster);
    for (const Ref<ProjectileBehavior>& shot : Manager<ProjectileManager>().AllProjectile())
        addUnit(shot);
    for (int type = FIRST_RUNE_STONE_EFFECT; type <= LAST_RUNE_STONE_EFFECT; ++type) {
        if (const Ref<IRuneStoneEffector> suit =
                Manager<RuneStoneManager>().GetRuneStoneEffector(static_cast<ERuneStoneEffectType>(type))) {
            objects.push_back(Share(ObjectOf(suit.get())));
        }
    }
    for (const Ref<USkill>& skill : Manager<SkillManager>().SkillList()) {
        objects.push_back(skill);
        objects.push_back(skill->m_skillController);
    }
    for (const Ref<UCycleChangeSkillDataStore>& store : Manager<CycleSkillManager>().AllSkillList())
        objects.push_back(store);
    return objects;
}

void RandomPlayer::LogOut() {
    if (!m_loggedIn) return;
    m_dragged = nullptr;  // Lifted still: the logout takes the tower from the player's hand.
    Manager<PhaseManager>().Deregist<IPhaseCallback>(m_watch.get());
    const std::vector<Weak<const Object>> objects = LoginObjects();
    m_managers.clear();
    // A logout in mid-challenge: the server has the player back on the normal map at the next login.
    m_battle.state->inWorldBoss = false;
    m_battle.state->inCycleChallenge = false;
    m_casts.clear();
    m_equips.clear();
    m_petChange = 0;
    m_bossBeaten = false;
    m_battle.Logout();
    m_loggedIn = false;
    m_paused = false;  // The logout ends every pause.
    ++m_figures.logouts;
    CheckLogout(objects);
}

void RandomPlayer::CheckLogout(const std::vector<Weak<const Object>>& objects) {
    const auto held =
        std::ranges::count_if(objects, [](const Weak<const Object>& object) { return !object.expired(); });
    if (held > 0) Problem(fmt::format("a logout left {} of the login's objects held", held));
    if (!BigValueCacheManager::onValueCacheUpdateEvent.Empty()) Problem("a logout left a growth cache listener");
    if (!MonsterManager::OnSpawnMonster.Empty() || !MonsterManager::OnMonsterDead.Empty())
        Problem("a logout left a spawn or death listener");
    if (!TowerAttackModeBounce::s_validTowerIdSet.empty() || !TowerAttackModeBounce::s_validTowerAdditiveDict.empty())
        Problem("a logout left the bounce suit's tables filled");
    for (float played = 0; played < QUIET_SECONDS; played += FRAME) {
        Frame(FRAME);
        InnerTimerHelper::Update(TimerManager::Instance(), FRAME);
    }
    int out = 0;
    for (const Ref<TemplatePool>& pool : ScenePool::Pools())
        out += pool->OutCount();
    for (const Ref<SimpleObjPool::ObjPool>& pool : SimpleObjPool::Pools())
        out += pool->OutCount();
    if (out > 0) Problem(fmt::format("a logout left {} copies of the views out of their pools", out));
    if (Tween::PlayingCount() > 0) Problem(fmt::format("a logout left {} tweens playing", Tween::PlayingCount()));
    const int timers = GameTimerManager::Instance().GetInnerTimer().TimerCount();
    if (timers > 0) Problem(fmt::format("a logout left {} battle timers", timers));
    CheckStep();
}

void RandomPlayer::Problem(const std::string& what) {
    ++m_problems[what];
}

}  // namespace OrvixLogic
