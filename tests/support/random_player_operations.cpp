#include <utility>

#include "battle/map/game_map_manager.h"
#include "battle/stage/phase_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "effects/skills/skill_manager.h"
#include "progression/inventory/inventory_manager.h"
#include "progression/inventory/item_data.h"
#include "progression/inventory/tower_item_relative_data.h"
#include "runestones/rune_stone.h"
#include "server_client/server_records.h"
#include "support/random_player.h"

// The random player's operations: what a player does in a step.

namespace OrvixLogic {

namespace {

constexpr int STAGE_SLOTS = 5;  ///< Those that a best level of 10 opens, and the bench's.
constexpr int HOLES = 5;
constexpr int STONE_TYPES = 6;
constexpr int SPARE_STONES = 8;
constexpr std::uint8_t MAPS = 3;
constexpr float LONGEST_STALL = 5;

}  // namespace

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

}  // namespace OrvixLogic
