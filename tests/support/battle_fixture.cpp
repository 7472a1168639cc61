/*
 * Plays the server and the driver of the frames around a battle. The constructor binds the role's
 * getters to the shared `state` and packs a small map; after that a test logs in, and each `Frame`
 * runs the frame loop, moves the server's clock and updates the game manager. Server messages
 * enter through `Deliver`, without a network.
 */
#include "support/battle_fixture.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/frame/frame_loop.h"
#include "server_client/event.h"
#include "server_client/server_records.h"

namespace {

constexpr double MILLISECONDS = 1000;
constexpr int BENCH_SLOTS = 5;  ///< One row, squeezed around its middle slot.
constexpr int STAGE_SLOTS = 5;
constexpr int PATH_LENGTH = 20;

/// A getter that reads one member of the shared state.
template <class Result, class Member>
Delegate<Result()> Reading(const std::shared_ptr<BattleFixture::RoleState>& state, Member member) {
    // Holds `state` by shared pointer and reads it at each call, so later changes show and a role
    // that outlives the fixture still has its values.
    return [state, member]() -> Result { return static_cast<Result>((*state).*member); };
}

}  // namespace

BattleFixture::BattleFixture() {
    using State = RoleState;
    // Fractions of a millisecond are cut off only here; the sum of the frames keeps them, so short
    // frames lose no time. With 1.5 seconds passed the default start gives 1,700,000,001,500.
    role->server_ms_time = [state = state]() -> std::int64_t {
        return state->serverMilliseconds +
               static_cast<std::int64_t>(std::floor(state->serverSecondsPassed * MILLISECONDS));
    };
    role->uid = Reading<std::uint64_t>(state, &State::uid);
    role->cur_map = Reading<int>(state, &State::curMap);
    role->cur_map_stage = Reading<int>(state, &State::curMapStage);
    role->cur_map_stage_max = Reading<int>(state, &State::curMapStageMax);
    role->max_stage = Reading<int>(state, &State::maxStage);
    role->reborn_count = Reading<int>(state, &State::rebornCount);
    role->in_world_boss = Reading<bool>(state, &State::inWorldBoss);
    role->in_cycle_challenge = Reading<bool>(state, &State::inCycleChallenge);
    role->level = Reading<int>(state, &State::level);
    role->exp = Reading<std::uint64_t>(state, &State::exp);
    role->battle_pet_id = Reading<int>(state, &State::battlePetId);
    role->battle_hero_id = Reading<int>(state, &State::battleHeroId);
    role->join_season = Reading<bool>(state, &State::joinSeason);
    role->season_max_stage = Reading<int>(state, &State::seasonMaxStage);
    role->ads_build_exp = Reading<int>(state, &State::adsBuildExp);
    role->diamond = Reading<std::uint32_t>(state, &State::diamond);
    role->prop_coin = Reading<std::uint32_t>(state, &State::propCoin);
    role->halidom = Reading<std::uint64_t>(state, &State::halidom);
    role->weapon_essences = Reading<std::uint64_t>(state, &State::weaponEssences);
    role->weapon_chips = Reading<std::uint32_t>(state, &State::weaponChips);
    role->enchant_stone = Reading<std::uint32_t>(state, &State::enchantStone);
    role->enchant_essence = Reading<std::uint64_t>(state, &State::enchantEssence);
    role->talent = Reading<int>(state, &State::talent);
    role->auto_merge_count = Reading<int>(state, &State::autoMergeCount);
    role->auto_merge_end_time = Reading<int>(state, &State::autoMergeEndTime);
    role->artifact_level = Reading<int>(state, &State::artifactLevel);
    role->research_level = Reading<std::int16_t>(state, &State::researchLevel);
    WriteMap(content);
}

void BattleFixture::WriteMap(const TestContent& into) {
    std::string bench;
    for (int slot = 0; slot < BENCH_SLOTS; ++slot) {
        // Slots lie at x = -8, -4, 0, 4, 8. Each entry ends in a comma because "Recover" follows
        // the bench in the same object.
        bench += fmt::format(R"("F{}": {{"position": [{}, 0, -6], "BoxCollider": {{"size": [2, 1, 2]}}}}, )", slot,
                             slot * 4 - 8);
    }
    into.Write("builtin/@prefab/MapRoot.prefab",
               R"({"children": {"Factory": {"children": {)" + bench + R"("Recover": {"position": [0, 0, -10]}}}}})");
    into.Write("builtin/@prefab/FactoryFoundation.prefab", R"({"children": {"Lock": {}, "Unlock": {}}})");
    into.Write("builtin/@prefab/RecoverFoundation.prefab", "{}");
    into.Write("builtin/@prefab/StageFoundation.prefab", R"({"children": {"Padlock": {}}})");
    for (const char* effect : {"FullEffect", "DoorEffect", "Gate"}) {
        into.Write(fmt::format("builtin/@effect/{}.prefab", effect), "{}");
    }
    for (const char* terrain : {"MeadowTerrain", "SnowTerrain", "DesertTerrain"}) {
        into.Write(fmt::format("builtin/@Map/{}.prefab", terrain),
                   R"({"children": {"EffectPoint": {}, "FinishPoint": {}}})");
    }
    into.Write("builtin/@Ground/Platform.prefab", "{}");
    std::string stage;
    for (int slot = 0; slot < STAGE_SLOTS; ++slot) {
        stage += fmt::format(R"({}"S{}": {{"position": [{}, 0, 6]}})", slot == 0 ? "" : ", ", slot, slot * 4);
    }
    // `PATH_LENGTH` fills the total, the end point and the single length, which must agree;
    // doubled braces are literal ones for fmt. The summon path has two steps of 1 between its
    // three points, 2 in all.
    into.Write("builtin/@prefab/Layout.prefab", fmt::format(R"({{"children": {{
        "MonsterPath": {{"children": {{"0_a": {{"OrvixLogic.PathData": {{"totalLength": {0},
            "points": [[0, 0, 0], [{0}, 0, 0]], "lengths": [{0}]}}}}}}}},
        "SummonPath": {{"children": {{"Walk": {{"OrvixLogic.PathData": {{"totalLength": 2,
            "points": [[0, 0, 2], [1, 0, 2], [2, 0, 2]], "lengths": [1, 1]}}}}}}}},
        "Location": {{"children": {{"Stage": {{"children": {{{1}}}}},
                                   "Custom": {{"children": {{"Pet": {{"position": [5, 1, 5]}}}}}}}}}}}}}})",
                                                            PATH_LENGTH, stage));
    into.Pack();
}

BattleFixture::~BattleFixture() {
    // Runs before the members are destroyed, so the logout still finds tables, content and role.
    Logout();
}

void BattleFixture::Login() {
    Game().Login(role);
    Game().LoginEnd();
}

void BattleFixture::Logout() {
    // Without an instance nothing happens, so the destructor can call this in a test that never
    // logged in.
    if (OrvixLogic::GameManager::HasInstance()) Game().Logout();
}

// The clock moves between the two calls: work in the frame loop sees the time before this frame,
// `Update` the time after it.
void BattleFixture::Frame(float delta) {
    FrameLoop::RunFrame(delta);
    state->serverSecondsPassed += delta;
    Game().Update();
}

void BattleFixture::Frames(int count, float delta) {
    for (int frame = 0; frame < count; ++frame) {
        Frame(delta);
    }
}

// Rounds up: 1 second in frames of 0.3 gives 4 frames, or 1.2 seconds. `delta` must be above zero.
void BattleFixture::Seconds(float seconds, float delta) {
    Frames(static_cast<int>(std::ceil(seconds / delta)), delta);
}

// The first call only raises the event; the second hands it on, so the listeners have run on
// return.
void BattleFixture::Deliver(std::string_view eventName, const std::vector<Any>& args) {
    Drovik::Event::fireOut(eventName, args);
    Drovik::Event::processOutEvents();
}

// Ids and level are cut to a byte, so 255 is the highest that arrives unchanged. A count of 0
// delivers an empty list.
void BattleFixture::DeliverPets(int count, int level) {
    std::vector<Ref<Drovik::PetInfo>> pets;
    for (int id = 1; id <= count; ++id) {
        const auto pet = Make<Drovik::PetInfo>();
        pet->pet_id = static_cast<std::uint8_t>(id);
        pet->level = static_cast<std::uint8_t>(level);
        pets.push_back(pet);
    }
    // The braces make the whole list one argument, not one for each pet.
    Deliver("ntfPetList", {pets});
}

// The division cuts the fraction off: 1,700,000,001,999 milliseconds give 1,700,000,001, which a
// 32-bit `int` still holds.
int BattleFixture::ServerSeconds() const {
    return static_cast<int>(role->server_ms_time() / static_cast<std::int64_t>(MILLISECONDS));
}
