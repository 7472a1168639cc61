#pragma once

#include "server/game/game_answers.h"

namespace sample {

/// The calls that the sample's game server answers. Each later feature adds its own here.
GameAnswers SampleAnswers();

}  // namespace sample
