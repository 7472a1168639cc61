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

const Figure SCALING("battle.scaling", "x", [] {
    ReferenceBattle battle;
    battle.Crowd(ReferenceBattle::MONSTERS);
    const double few = battle.FrameTime();
    battle.Crowd(CROWD);
    return battle.FrameTime() / few;
});

}  // namespace
