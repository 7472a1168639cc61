#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "server/game/call_values.h"

namespace sample {

class GameSession;

/// What the game server answers to the calls that a logged-in client makes. Login and heartbeat are the server's
/// own; every other answer is one function here:
///
///     answers.Add("reqPetList", [](GameSession& client, const CallList&) { client.Fire("ntfPetList", {...}); });
class GameAnswers {
public:
    /// Runs on the client's receiving thread. An exception drops that client.
    using Answer = std::function<void(GameSession& client, const CallList& arguments)>;

    void Add(std::string call, Answer answer) { m_answers[std::move(call)] = std::move(answer); }
    /// Null for a call that nobody answers.
    const Answer* Find(std::string_view call) const {
        const auto found = m_answers.find(call);
        return found == m_answers.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Answer, std::less<>> m_answers;
};

}  // namespace sample
