#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sample {

/// One skill's cooldown as the game server sends it, with the fields of the client's record.
struct SampleSkillCooldown {
    std::int64_t id = 0;
    std::int64_t end = 0;  ///< When the cooldown ends, in whole seconds of the server's clock; 0 for never cast.
};

/// The pet skills' cooldowns of the sample's players, by account, for as long as the server runs. A cast is granted
/// when the skill is one of the sample's and its cooldown is over; it then cools down for as long as the sample's
/// skill table says. Each operation is atomic and may come from any thread.
class SampleSkills {
public:
    /// Every skill of the sample's skill table, in id order.
    std::vector<SampleSkillCooldown> Cooldowns(const std::string& account);
    /// The end of the new cooldown; none, with nothing changed, for a skill that the sample lacks or that still
    /// cools down at `now` (seconds).
    std::optional<std::int64_t> Use(const std::string& account, std::int64_t skillId, std::int64_t now);

private:
    std::mutex m_mutex;
    std::map<std::string, std::map<std::int64_t, std::int64_t>> m_endTimes;  ///< By account, then by skill.
};

}  // namespace sample
