#include "support/battle_fixture.h"

#include <cmath>

#include "platform/frame/frame_loop.h"
#include "server_client/event.h"

namespace {

constexpr double MILLISECONDS = 1000;

/// A getter that reads one member of the shared state.
template <class Result, class Member>
Delegate<Result()> Reading(const std::shared_ptr<BattleFixture::RoleState>& state, Member member) {
    return [state, member]() -> Result { return static_cast<Result>((*state).*member); };
}

}  // namespace

BattleFixture::BattleFixture() {
    using State = RoleState;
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
}

BattleFixture::~BattleFixture() {
    Logout();
}

void BattleFixture::Login() {
    Game().Login(role);
    Game().LoginEnd();
}

void BattleFixture::Logout() {
    if (OrvixLogic::GameManager::HasInstance()) Game().Logout();
}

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

void BattleFixture::Seconds(float seconds, float delta) {
    Frames(static_cast<int>(std::ceil(seconds / delta)), delta);
}

void BattleFixture::Deliver(std::string_view eventName, const std::vector<Any>& args) {
    Drovik::Event::fireOut(eventName, args);
    Drovik::Event::processOutEvents();
}

int BattleFixture::ServerSeconds() const {
    return static_cast<int>(role->server_ms_time() / static_cast<std::int64_t>(MILLISECONDS));
}
