#include <cstdint>

#include "support/allocations.h"
#include "support/figure.h"
#include "support/reference_battle.h"

namespace {

constexpr int CROWD = 600;

const Figure REALTIME("battle.realtime", "x", [] {
    ReferenceBattle battle;
    battle.Crowd(ReferenceBattle::MONSTERS);
    constexpr double NANOSECONDS = 1e9;
    return ReferenceBattle::FRAME * NANOSECONDS / battle.FrameTime();
});

/// The same battle's wall time per frame, which scripts/bench compares between builds.
const Figure FRAME("battle.frame", "us", [] {
    ReferenceBattle battle;
    battle.Crowd(ReferenceBattle::MONSTERS);
    constexpr double NANOSECONDS_PER_MICROSECOND = 1e3;
    return battle.FrameTime() / NANOSECONDS_PER_MICROSECOND;
});

/// Heap allocations per frame of the same battle: what the frame time pays to the allocator, without the machine's
/// noise.
const Figure ALLOCATIONS("battle.allocations", "per frame", [] {
    ReferenceBattle battle;
    battle.Crowd(ReferenceBattle::MONSTERS);
    constexpr int FRAMES = 600;
    const std::uint64_t before = AllocationCount();
    for (int frame = 0; frame < FRAMES; ++frame) {
        battle.Frame();
    }
    return static_cast<double>(AllocationCount() - before) / FRAMES;
});

const Figure SCALING("battle.scaling", "x", [] {
    ReferenceBattle battle;
    battle.Crowd(ReferenceBattle::MONSTERS);
    const double few = battle.FrameTime();
    battle.Crowd(CROWD);
    return battle.FrameTime() / few;
});

}  // namespace
