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
    /// The same for the calls that have no answer of their own, with the call's name.
    using Fallback = std::function<void(GameSession& client, std::string_view call, const CallList& arguments)>;

    void Add(std::string call, Answer answer) { m_answers[std::move(call)] = std::move(answer); }
    /// Without one, every unanswered call is logged.
    void SetFallback(Fallback fallback) { m_fallback = std::move(fallback); }

    /// Null for a call that nobody answers.
    const Answer* Find(std::string_view call) const {
        const auto found = m_answers.find(call);
        return found == m_answers.end() ? nullptr : &found->second;
    }
    const Fallback& GetFallback() const { return m_fallback; }

private:
    std::map<std::string, Answer, std::less<>> m_answers;
    Fallback m_fallback;
};

}  // namespace sample
