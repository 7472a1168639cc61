/*
 * Defines the small operations and the static state that the hot update tests replace and call.
 * Quadruple and Parade reach other operations from inside this source file, so a test can tell
 * whether a replacement also holds for calls made here. World's lists and single slots are shared
 * by whatever runs in the process, and the reset hook empties them at the Game stage.
 */
#include "playground/playground.h"

#include <numeric>
#include <stdexcept>
#include <thread>

#include "platform/core/process_state.h"

namespace Play {

std::vector<Ref<IWatcher>> World::s_watchers;
std::vector<Ref<Unit>> World::s_units;
Ref<ITicker> World::s_ticker;
Action World::s_action;
Any World::s_kept;

namespace {

const ResetHook reset(ResetStage::Game, [] {
    World::s_watchers.clear();
    World::s_units.clear();
    World::s_ticker = nullptr;
    World::s_action = nullptr;
    World::s_kept = nullptr;
});

}  // namespace

Unit::Unit() {
    ++s_alive;
}

Unit::Unit(std::string name, int health) : m_name(std::move(name)), m_health(health) {
    ++s_alive;
}

Unit::~Unit() {
    --s_alive;
}

int World::Twice(int value) {
    return 2 * value;
}

int World::Quadruple(int value) {
    return Twice(Twice(value));
}

int World::Divide(int dividend, int divisor) {
    if (divisor == 0) throw std::domain_error("division by zero");
    return dividend / divisor;
}

bool World::TryHalve(int value, int& half) {
    // Half is written for odd values too: 7 gives 3 and false, 8 gives 4 and true.
    half = value / 2;
    return value % 2 == 0;
}

int World::Sum(std::span<const int> numbers) {
    return std::accumulate(numbers.begin(), numbers.end(), 0);
}

void World::Collect(std::vector<int>& into) {
    // The size is taken before the element goes in, so an empty list gets 0 and a list of three
    // gets 3.
    into.push_back(static_cast<int>(into.size()));
}

std::string World::Greet(std::string_view name, const std::string& greeting) {
    return greeting + ", " + std::string(name);
}

Bytes World::Reversed(ByteView bytes) {
    return {bytes.rbegin(), bytes.rend()};
}

std::vector<Unit*> World::Everyone() {
    // The pointers are borrowed from s_units, and last no longer than the references that keep the
    // units alive.
    std::vector<Unit*> units;
    units.reserve(s_units.size());
    for (const Ref<Unit>& unit : s_units) {
        units.push_back(unit.get());
    }
    return units;
}

std::string World::Parade() {
    const Ref<Unit> unit = Make<Unit>("scout", 3);
    unit->SetValue(1, 2);
    return unit->m_name + " " + std::to_string(Twice(unit->Health())) + " " + unit->CryTwice() + " " + unit->m_log;
}

void World::RunOnWorker(const Action& action) {
    std::thread(action).join();
}

}  // namespace Play
