/*
 * Plays the game at random from a seed: each step draws a weighted operation, runs some frames and
 * calls the checks. It acts as the server too: the role's callbacks only note what the game asks
 * for, and the replies are delivered at the start of the next frame. Each frame also advances a
 * watch on the current level or challenge. Time bounds come from the loaded tables and, after each
 * login, from the paths of the map.
 */
#include "support/random_player.h"

#include <algorithm>
#include <utility>

#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"
#include "battle/map/path_simulation.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/constants/common_config.h"
#include "config/constants/common_dic_config.h"
#include "config/constants/global_value.h"
#include "config/records/spawn_data.h"
#include "config/rows/item_rows.h"
#include "config/rows/monster_rows.h"
#include "config/tables/config_finder.h"
#include "effects/cycle_skills/cycle_skill_manager.h"
#include "framework/common_method_static.h"
#include "resources/resource_mgr.h"
#include "server_client/server_records.h"
#include "support/paths.h"

namespace OrvixLogic {
namespace {

// A double, so that dividing whole milliseconds by it keeps the fraction: 1500 becomes 1.5.
constexpr double MILLISECONDS = 1000;
constexpr int ITEM_KINDS = 8;
constexpr int SPARE_ITEMS_OF_A_KIND = 2;
/// Slows and stuns keep a wave back, but only for a while: a level may take this many times its walk.
constexpr double HOLD_UP = 4;

}  // namespace

RandomPlayer::RandomPlayer(BattleFixture& battle, std::uint32_t seed, bool sampleContent)
    : m_battle(battle), m_random(seed), m_watch(Make<StageWatch>()) {
    // The numbers are weights. They add up to 85, so a build is drawn 20 times in 85.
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
    weights.reserve(m_operations.size());
    for (const WeightedOperation& operation : m_operations)
        weights.push_back(operation.weight);
    // Yields an index into m_operations, so the weights must stand in the same order.
    m_draw = std::discrete_distribution<std::size_t>(weights.begin(), weights.end());

    LoadContent(sampleContent);
    PlayTheServer();
    FillBag();
    DealStones();
    // Reads the tables, so it has to follow LoadContent.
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
    // Only noted here, as are the two requests below. A reply from inside the callback would reach
    // the game while it is still making the request.
    role.reqUseSkill = [this](std::uint8_t id, std::uint32_t /*level*/) { m_casts.push_back(id); };
    role.reqEquipWeapon = [this](std::uint64_t leaving, std::uint64_t entering, std::uint8_t tower) {
        m_equips.push_back({leaving, entering, tower});
    };
    role.reqChangePet = [this](std::uint8_t pet) { m_petChange = pet; };
    role.ntfPassStage = [this](std::uint32_t level) {
        m_bossBeaten = true;
        // Passing a lower level again must not take back the highest one reached.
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
        // Each round notes a manager and removes the one at index 0, so this relies on FindManager
        // returning the first. Adding them back in the noted order restores the list.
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
        // Towers share kinds in pairs, by whole-number division: towers 1 and 2 get 1, towers 3
        // and 4 get 3. Tower 4 thus opens with the kinds 3 and 4.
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
    // The hook captures this object, so it must not stay behind.
    GameManager::OnBeforeInitManager = nullptr;
}

void RandomPlayer::WorkOutBounds() {
    using Spawn = CommonConfig::MonsterSpawn;
    double slowest = 0;
    for (const auto& [id, row] : OrvixStatic::ConfigFinder<MonsterDataItem>::GetAll()) {
        // The column holds ten-thousandths: 5000 is a speed of 0.5.
        const double speed = row->move_speed / 10000.0;
        // The level bound divides by this speed, so rows that do not move are passed over. A
        // slowest of 0 means that none has been found yet.
        if (speed > 0 && (slowest == 0 || speed < slowest)) slowest = speed;
    }
    std::size_t longestWave = 0;
    for (const auto& [key, sequence] : CommonDicConfig::Instance().m_monsterSequenceMap)
        longestWave = std::max(longestWave, sequence->m_spawnMonsterIDArray.size());
    // Both maps count, since one bound has to cover normal levels and the cycle challenge. The
    // longer of the two intervals is taken below for the same reason.
    for (const auto& [key, sequence] : CommonDicConfig::Instance().m_cycleChallengeMonsterSequenceMap)
        longestWave = std::max(longestWave, sequence->m_spawnMonsterIDArray.size());
    const double interval =
        std::max(Spawn::s_monsterSpawnInterval, Spawn::s_cycleChallengeMonsterSpawnInterval) / MILLISECONDS;
    const double prepare = Spawn::s_prepareSpawnTime / MILLISECONDS;
    // A wave of three monsters at an interval of 0.5 seconds gives 1.5.
    m_spawnSeconds = static_cast<double>(longestWave) * interval;
    m_slowestSpeed = slowest;
    m_startBound = 2 * (prepare + CommonMethodStatic::s_openCloudTime_long / MILLISECONDS);
    m_worldBossRound = ValueConfig::Instance().Get(CommMacro::GLOBAL_TYPE::WORLD_BOSS_ROUND_DURATION);
}

/// A wave's spawn, and its slowest monster's walk along the longest path of the map, held up.
void RandomPlayer::MeasurePaths() {
    double longest = 0;
    const GameMapManager& maps = Manager<GameMapManager>();
    // The ids count up from 0, and the first one without a path ends the search.
    for (int id = 0;; ++id) {
        const std::vector<Ref<PathSimulation>> path = maps.GetMonsterPath(id, 0);
        if (path.empty()) break;
        double length = 0;
        for (const Ref<PathSimulation>& part : path)
            length += part->Length();
        longest = std::max(longest, length);
    }
    // With 1.5 seconds of spawning, a longest path of 10 and a slowest speed of 0.5, the bound is
    // 1.5 + 4 * 10 / 0.5 = 81.5 seconds.
    m_levelBound = m_spawnSeconds + HOLD_UP * longest / m_slowestSpeed;
}

std::vector<Ref<TowerBehavior>> RandomPlayer::Towers() const {
    return Manager<TowerManager>().GetAllTowers(false);
}

void RandomPlayer::LogIn() {
    Game().Login(m_battle.role);
    std::vector<Ref<Drovik::BagWeapon>> items;
    for (const ServerItem& item : m_items) {
        // Made anew for each login from m_items, which Answer keeps up to date, so a later login
        // finds the items in the towers where the play left them.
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
    // Set only after LoginEnd, because Frame uses the managers once this is true.
    m_loggedIn = true;
    m_mode = Mode::Normal;
    m_watch->Reset();
    // Needs the map manager of the running game, so it cannot be done in the constructor with the
    // other bounds.
    MeasurePaths();
    Manager<PhaseManager>().Regist<IPhaseCallback>(m_watch.get());
    CheckStep();
}

void RandomPlayer::Step() {
    ++m_figures.steps;
    const WeightedOperation& operation = m_operations[m_draw(m_random)];
    ++m_figures.operations[operation.name];
    m_lastOperation = operation.name;
    // While a drag is under way, drawing it again means letting go.
    if (m_dragged && operation.operation == &RandomPlayer::Drag) {
        Drop();
    } else {
        (this->*operation.operation)();
    }
    const float frame = Pick(std::vector<float>{FRAME, FRAME, 1.0f / 30, 1.0f / 144, 1.0f / 24});
    // The time is fixed first, at 30 to 300 usual frames, and then cut into frames of the drawn
    // length, so longer frames mean fewer of them.
    Play(static_cast<float>(Between(30, 300)) * FRAME, frame);
    // Ends a drag that no draw has ended within its count of steps.
    if (m_dragged && --m_dragSteps <= 0) Drop();
    // A pause lasts for the frames of one step. Clearing the flag here keeps a later step from
    // resuming a game that it did not pause.
    if (std::exchange(m_paused, false)) Game().ResumeGame();
    if (m_mode == Mode::WorldBoss && m_challengeSeconds > m_worldBossRound) LeaveChallenge();
    CheckStep();
}

void RandomPlayer::Frame(float delta) {
    // Comes before the frame, so what the game asks for during one frame is answered at the start
    // of the next.
    Answer();
    m_battle.Frame(delta);
    ++m_figures.frames;
    m_figures.playedSeconds += delta;
    if (!m_loggedIn) return;
    if (m_mode == Mode::CycleChallenge) {
        const std::vector<Ref<UCycleChangeSkillDataStore>> offered = Manager<CycleSkillManager>().ActivateSkillList();
        if (!offered.empty()) Manager<CycleSkillManager>().TryUpgradeSkillLevel(Pick(offered));
    }
    // A stopped game advances none of the clocks below; only the frames and the played seconds
    // above go on counting.
    if (Game().IsStopGame()) return;
    // At a game speed of 2, a frame of 1/64 second counts as 1/32.
    const double played = static_cast<double>(delta) * Game().GameSpeed();
    m_figures.gameSeconds += played;
    m_challengeSeconds += played;
    if (m_mode == Mode::WorldBoss) {
        m_watch->Reset();  // Its rounds end by the server's clock, which the player keeps.
    } else if (m_mode == Mode::CycleChallenge) {
        // Its waves come one after another, whatever lives, until too many live for the countdown.
        MonsterManager& monsters = Manager<MonsterManager>();
        // A finish time of 0 counts as a lost challenge. The return skips CheckStage, since the
        // challenge it would look at has just been left.
        if (monsters.CycleChallengeFinishTime() == 0) {
            ++m_watch->lost;
            LeaveChallenge();
            return;
        }
        // The exchange stores the new count whether it rose or fell. Only a rise, as from 5 to 6,
        // shows a new monster and restarts the watch; a fall from 6 to 5 lets it run on.
        if (monsters.MonsterCount() > std::exchange(m_monsterCount, monsters.MonsterCount())) m_watch->seconds = 0;
        m_watch->seconds += delta;
    } else if (m_watch->running) {
        // Game time here, while the wait below counts the frame's own time.
        m_watch->seconds += played;
    } else if (Manager<TowerManager>().StageTowerCount() > 0) {
        m_watch->seconds += delta;  // The wait's length is fixed by the speed at its start.
    } else {
        m_watch->seconds = 0;  // The next level waits for a tower on the stage.
    }
    CheckStage();
}

void RandomPlayer::Play(float seconds, float frame) {
    // The last frame may run past the end: 0.1 seconds in frames of 0.04 takes three.
    for (float played = 0; played < seconds; played += frame)
        Frame(frame);
}

void RandomPlayer::Answer() {
    if (std::exchange(m_bossBeaten, false))
        m_battle.Deliver("ntfBossReward", {std::uint32_t{0}, std::vector<Ref<Drovik::RewardValue>>{}});
    // The list is swapped for an empty one before any reply goes out, here and for the equips
    // below. A request that a reply sets off thus waits for the next frame instead of changing the
    // list being walked.
    for (const int skill : std::exchange(m_casts, {})) {
        m_battle.Deliver("respUseSkill", {std::uint32_t{0}, skill, m_battle.ServerSeconds() + 20});
        ++m_figures.answers;
    }
    for (const Equip& equip : std::exchange(m_equips, {})) {
        // The server's own record changes before the reply is sent. The leaving item goes to tower
        // 0, the bag, and the entering one takes the tower.
        for (ServerItem& item : m_items) {
            if (item.uid == equip.leaving) item.tower = 0;
            if (item.uid == equip.entering) item.tower = equip.tower;
        }
        m_battle.Deliver("respEquipItem", {std::uint32_t{0}, equip.leaving, equip.entering, equip.tower});
        ++m_figures.answers;
    }
    // 0 means that no change was asked for. A second request before the reply overwrites the
    // first, so only the last pet is answered.
    if (const int pet = std::exchange(m_petChange, 0)) {
        m_battle.state->battlePetId = pet;
        m_battle.Deliver("respChangeBattlePet", {std::uint32_t{0}, pet});
        ++m_figures.answers;
    }
}

}  // namespace OrvixLogic
