#pragma once

#include <memory>

#include "server/game/game_answers.h"

namespace sample {

class SamplePlayers;

/// The answers to the item requests, kept in the player's bag: equipping, taking off and upgrading an item, and
/// dissolving items that lie in the bag. The sample has no item experience or debris, so an upgrade costs nothing
/// and a merge is always refused. A request that does not fit the bag changes nothing, is logged and is answered with
/// error 1, so that the client stops waiting.
void AddItemAnswers(GameAnswers& answers, std::shared_ptr<SamplePlayers> players);

}  // namespace sample
