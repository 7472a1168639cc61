#include "server/game/sample_answers.h"

#include "server/game/game_session.h"

namespace sample {

GameAnswers SampleAnswers() {
    GameAnswers answers;
    // Gives the arguments back as the event "echo", so that a client can try its codec.
    answers.Add("echo", [](GameSession& client, const CallList& arguments) { client.Fire("echo", arguments); });
    return answers;
}

}  // namespace sample
