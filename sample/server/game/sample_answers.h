#pragma once

#include <memory>

#include "server/game/game_answers.h"
#include "server/game/sample_players.h"
#include "server/game/sample_tables.h"

namespace sample {

/// The calls that the sample's game server answers, over the players' state and the tables given. docs/protocol.md
/// lists them. A call without an answer is logged the first time it comes, and ignored.
GameAnswers SampleAnswers(std::shared_ptr<SamplePlayers> players = std::make_shared<SamplePlayers>(),
                          std::shared_ptr<const SampleTables> tables = std::make_shared<const SampleTables>());

}  // namespace sample
