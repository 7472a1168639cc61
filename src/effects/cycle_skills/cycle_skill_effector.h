#pragma once

#include <cstdint>
#include <vector>

#include "config/records/cycle_challenge_data.h"
#include "platform/core/object.h"

class BuffData;

namespace OrvixLogic {

/// The effect of one cycle-challenge skill on the battle: it changes tower stats, hits or buffs monsters, or buffs
/// towers. Its skill's store attaches it at the skill's level, detaches it and attaches it again at every level-up,
/// and ticks it every frame of the challenge while it is attached.
class ICycleSkillEffector {
public:
    virtual ~ICycleSkillEffector() = default;

    /// Starts the effect at `level`, 1 or more. A level for which the skill's level text has no entry is logged, and
    /// the effect stays off until the next `Attach`.
    virtual void Attach(int level) = 0;
    virtual void Detach() = 0;
    /// `deltaTime` is seconds of battle time: the frame's, the game speed applied.
    virtual void Update(float deltaTime) = 0;
    /// The skill's value at a level. Only the tower-stat skills have one, and asking adds it to their bonus record.
    virtual float GetValue(int level) = 0;
};

/// Makes the effector that a skill's type calls for.
class CycleSkillEffectorFactory {
public:
    /// Null, with a log line naming the skill, for a type that has no effector, a level text that does not read, or
    /// a buff the effector needs that the buff table lacks.
    static Ref<ICycleSkillEffector> Spawn(const Ref<CycleSkillData>& data);
};

/// The numbers of one level of a skill: the first and, for the skills that read two, the second.
struct CycleSkillLevel {
    double first = 0;
    double second = 0;
};

/// The per-level numbers of a skill, read from its level text: ";" between the levels (the first entry is level 1's)
/// and "," between the numbers of one level. An empty text has no entries.
class CycleSkillLevels {
public:
    enum class Numbers { Whole, Real };

    /// Throws `std::invalid_argument`, quoting the text, when an entry does not hold `count` numbers (1 or 2) of
    /// the kind.
    CycleSkillLevels(const CycleSkillData& data, int count, Numbers numbers);

    /// The entry of a level, or null past the entries. Logs, naming the skill, when there is none.
    const CycleSkillLevel* Find(int level) const;

private:
    std::uint32_t m_skillId;
    std::vector<CycleSkillLevel> m_entries;
};

/// The buff row of a full id. Throws `std::invalid_argument`, naming the skill, when the buff table has none.
Ref<BuffData> RequireCycleSkillBuff(const CycleSkillData& data, int buffId);

}  // namespace OrvixLogic
