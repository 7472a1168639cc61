/*
 * Turns a row of the skill table into a running effector and reads the numbers that effectors work
 * with. `Spawn` picks a constructor from the type; a constructor that cannot use its row throws
 * `std::invalid_argument`, which `Spawn` turns into a log line and null, so a bad row costs that
 * one skill and not the battle. `CycleSkillLevels` parses the whole level text up front, and later
 * lookups by level only index the result.
 */
#include "effects/cycle_skills/cycle_skill_effector.h"

#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

#include "config/indexer_static.h"
#include "effects/cycle_skills/cycle_skill_hit_effectors.h"
#include "effects/cycle_skills/cycle_skill_stat_effector.h"
#include "effects/cycle_skills/cycle_skill_timed_effectors.h"
#include "framework/logging/odebug.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"

namespace OrvixLogic {

namespace {

constexpr char LEVEL_SEPARATOR = ';';
constexpr char NUMBER_SEPARATOR = ',';

using Maker = Ref<ICycleSkillEffector> (*)(const Ref<CycleSkillData>& data);

// Gives every constructor the same function type, so that they fit in one table.
template <class Effector>
Ref<ICycleSkillEffector> MakeEffector(const Ref<CycleSkillData>& data) {
    return Make<Effector>(data);
}

/// By `ECycleSkillEffectType`.
const Maker MAKERS[] = {
    &MakeEffector<CycleSkillEffector_Tower>,       &MakeEffector<CycleSkillEffector_Tower>,
    &MakeEffector<CycleSkillEffector_Tower>,       &MakeEffector<CycleSkillEffector_Tower>,
    &MakeEffector<CycleSkillEffector_Tower>,       &MakeEffector<CycleSkillEffector_Tower>,
    &MakeEffector<CycleSkillEffector_Tower>,       &MakeEffector<CycleSkillEffector_Freeze>,
    &MakeEffector<CycleSkillEffector_Slow>,        &MakeEffector<CycleSkillEffector_Slut>,
    &MakeEffector<CycleSkillEffector_BloodThirty>, &MakeEffector<CycleSkillEffector_Storm>,
    &MakeEffector<CycleSkillEffector_Sherbet>,     &MakeEffector<CycleSkillEffector_SandStorm>,
    &MakeEffector<CycleSkillEffector_Terminate>,
};

}  // namespace

Ref<ICycleSkillEffector> CycleSkillEffectorFactory::Spawn(const Ref<CycleSkillData>& data) {
    if (!data) return nullptr;
    // A negative type becomes a huge unsigned number here, so the single upper bound below catches
    // it too.
    const auto type = static_cast<std::size_t>(data->m_iSkillType);
    if (type >= std::size(MAKERS)) {
        ODebug::LogError(fmt::format("cycle skill {} has the type {}, which no effect serves", data->ID(), type));
        return nullptr;
    }
    try {
        // The type is the index, so the table's order must follow the enum: 7 gives the freeze
        // effector and 8 the slow one. A new type needs its entry at its own position.
        return MAKERS[type](data);
    } catch (const std::invalid_argument& error) {
        ODebug::LogError(fmt::format("cycle skill {} has no effect: {}", data->ID(), error.what()));
        return nullptr;
    }
}

// With a count of 2, "100,200;300,400" gives level 1 the numbers 100 and 200, and level 2 the
// numbers 300 and 400.
CycleSkillLevels::CycleSkillLevels(const CycleSkillData& data, int count, Numbers numbers) : m_skillId(data.ID()) {
    const std::string& text = data.m_sSkillLevelParams;
    if (TrimmedView(text).empty()) return;
    for (const std::string& level : Split(text, LEVEL_SEPARATOR)) {
        const std::vector<std::string> pieces = Split(level, NUMBER_SEPARATOR);
        std::vector<double> read;
        for (const std::string& piece : pieces) {
            if (numbers == Numbers::Whole) {
                // A piece that does not parse is left out, which makes `read` shorter than
                // `pieces`; the check below relies on that difference.
                if (const auto whole = TryParseNumber<int>(piece)) read.push_back(*whole);
            } else if (const auto real = TryParseNumber<double>(piece)) {
                read.push_back(*real);
            }
        }
        // Comes before `read[0]` and `read[1]` are used and guarantees that they exist.
        if (static_cast<int>(pieces.size()) != count || read.size() != pieces.size()) {
            throw std::invalid_argument(
                fmt::format("the level text \"{}\" has the entry \"{}\", which is not {} {}{}", text, level, count,
                            numbers == Numbers::Whole ? "whole number" : "number", count == 1 ? "" : "s"));
        }
        m_entries.push_back({read[0], count > 1 ? read[1] : 0});
    }
}

const CycleSkillLevel* CycleSkillLevels::Find(int level) const {
    // Levels start at 1 and indexes at 0; a level of 0 or below is logged like one past the end.
    if (level >= 1 && level <= static_cast<int>(m_entries.size()))
        return &m_entries[static_cast<std::size_t>(level - 1)];
    ODebug::LogError(fmt::format("cycle skill {} has no entry for level {} in its level text", m_skillId, level));
    return nullptr;
}

Ref<BuffData> RequireCycleSkillBuff(const CycleSkillData& data, int buffId) {
    Ref<BuffData> buff = IndexerStatic::GetBuff(buffId);
    if (!buff) {
        // The same exception type that `Spawn` catches, so an effector that calls this in its
        // constructor is not made when the buff is missing.
        throw std::invalid_argument(fmt::format("the buff {} that its type {} attaches has no row", buffId,
                                                static_cast<int>(data.m_iSkillType)));
    }
    return buff;
}

}  // namespace OrvixLogic
