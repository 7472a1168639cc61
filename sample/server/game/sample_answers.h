#pragma once

#include <memory>

#include "server/game/game_answers.h"
#include "server/game/sample_players.h"

namespace sample {

/// The calls that the sample's game server answers, over the players' state given. docs/protocol.md lists them. A
/// call without an answer is logged the first time it comes, and ignored.
GameAnswers SampleAnswers(std::shared_ptr<SamplePlayers> players = std::make_shared<SamplePlayers>());

}  // namespace sample
