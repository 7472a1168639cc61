#pragma once

#include <memory>

#include "server/game/call_values.h"
#include "server/game/game_answers.h"

namespace sample {

class SamplePlayers;
struct SampleStone;

/// A stone in the fields of the client's rune stone record.
CallRecord RuneStoneRecord(const SampleStone& stone);

/// The answers to the module's rune stone requests, kept in the player's stones. "reqReplaceRuneStone" (uid, tower,
/// hole) sockets a bag stone into a tower's hole, sending any stone that was there to the bag, or with uid 0 empties
/// the hole; "reqUpgradeRuneStone" (uid) raises a socketed stone one level for the first stone of the bag, which it
/// uses up. A request that does not fit the stones changes nothing, is logged and is answered with error 1.
void AddStoneAnswers(GameAnswers& answers, std::shared_ptr<SamplePlayers> players);

}  // namespace sample
