/*
 * Grants or refuses casts against a fixed skill table and keeps, per account and skill, the second
 * at which the cooldown ends. Both public calls hold the one mutex while they touch that nested
 * map.
 */
#include "server/game/sample_skills.h"

#include <array>
#include <utility>

namespace sample {

namespace {

/// The sample's skill table: each skill's id and its cooldown in seconds.
constexpr std::array<std::pair<std::int64_t, std::int64_t>, 9> SKILLS = {
    {{1, 30}, {2, 60}, {3, 20}, {4, 40}, {5, 45}, {6, 50}, {7, 60}, {8, 60}, {9, 90}}};

const std::int64_t* CooldownOf(std::int64_t skillId) {
    for (const auto& [id, cooldown] : SKILLS) {
        if (id == skillId) return &cooldown;
    }
    return nullptr;
}

}  // namespace

std::vector<SampleSkillCooldown> SampleSkills::Cooldowns(const std::string& account) {
    const std::scoped_lock lock(m_mutex);
    const std::map<std::int64_t, std::int64_t>& ends = m_endTimes[account];
    std::vector<SampleSkillCooldown> cooldowns;
    for (const auto& [id, cooldown] : SKILLS) {
        const auto end = ends.find(id);
        cooldowns.push_back({id, end == ends.end() ? 0 : end->second});
    }
    return cooldowns;
}

std::optional<std::int64_t> SampleSkills::Use(const std::string& account, std::int64_t skillId, std::int64_t now) {
    const std::int64_t* cooldown = CooldownOf(skillId);
    // An unknown skill leaves before the map is touched, so it adds no entry.
    if (!cooldown) return std::nullopt;
    const std::scoped_lock lock(m_mutex);
    std::int64_t& end = m_endTimes[account][skillId];
    // The end second itself is free: skill 1 cast at 100 ends at 130, so 129 is refused and 130
    // gives 160.
    if (now < end) return std::nullopt;
    end = now + *cooldown;
    return end;
}

}  // namespace sample
