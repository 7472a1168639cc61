#pragma once

#include <vector>

#include "platform/core/object.h"

class SkillData;

namespace OrvixLogic {

class ITowerManager;
class ResourceManager;
class UnitEntity;

/// A skill's side effect: a game-wide number that the skill changes while it is active, beside the configured effects
/// that it applies to its targets. The skill's sign chooses it. The skill's controller attaches it for as long as the
/// skill is active and hands it the targets of every trigger.
///
/// Each `Attach` adds on top of what the object has added since its last `Detach`, and `Detach` takes the whole
/// amount back, so a pair of them leaves the number as it was.
class ISkillEffector {
public:
    virtual ~ISkillEffector() = default;

    virtual const Ref<SkillData>& Data() const = 0;
    virtual void Attach() = 0;
    virtual void Detach() = 0;
    virtual void Effect(const std::vector<Ref<UnitEntity>>& validTargets) = 0;
};

/// What the side effects share: the skill, and nothing done.
class SkillEffector : public Object, public ISkillEffector {
public:
    explicit SkillEffector(Ref<SkillData> data);

    const Ref<SkillData>& Data() const override { return m_data; }
    void Attach() override {}
    void Detach() override {}
    void Effect([[maybe_unused]] const std::vector<Ref<UnitEntity>>& validTargets) override {}

private:
    Ref<SkillData> m_data;
};

/// Sign `BuilderExp`: nothing beside the skill's effects.
class SkillEffector_BuilderExp : public SkillEffector {
public:
    using SkillEffector::SkillEffector;
};

/// Sign `FoundItem`: nothing beside the skill's effects.
class SkillEffector_FoundItem : public SkillEffector {
public:
    using SkillEffector::SkillEffector;
};

/// Sign `DropCoin`: raises the kill-coin coefficient of the skills' source for every monster type by the skill's third
/// parameter, in ten-thousandths.
class SkillEffector_DropCoin : public SkillEffector {
public:
    explicit SkillEffector_DropCoin(Ref<SkillData> data);

    void Attach() override;
    void Detach() override;

    /// What it has added since its last `Detach`.
    float Delta() const { return m_fDelta; }

private:
    float m_fDelta = 0;
    Weak<ResourceManager> m_resourceManager;  ///< Of the login that made it; the number goes with it.
};

/// Sign `BuilderBetterLevel`: raises the tower manager's build-better level by the skill's third parameter.
class SkillEffector_Builder : public SkillEffector {
public:
    explicit SkillEffector_Builder(Ref<SkillData> data);

    void Attach() override;
    void Detach() override;

    int Delta() const { return m_fDelta; }

private:
    int m_fDelta = 0;
    Weak<ITowerManager> m_towerManager;
};

/// Makes the side effect of a skill's sign.
class SkillEffectorFactory {
public:
    /// Null for the sign `None`, and, with a log line, for a sign that names no side effect.
    static Ref<ISkillEffector> Spawn(const Ref<SkillData>& skillData);
};

}  // namespace OrvixLogic
