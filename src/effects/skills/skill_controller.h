#pragma once

#include <cstdint>
#include <vector>

#include "effects/skills/skill_callbacks.h"
#include "framework/listeners/enhance_class_static.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

class EffectData;
class SkillData;

namespace OrvixLogic {

class IMonsterManager;
class ISkillEffector;
class ISkillManager;
class TimeClock;
class TowerManager;
class UnitEntity;

/// How a cast went.
enum class ESkillSpellResult : std::int32_t {
    Success = 0,
    InvalidIndex = 1,  ///< No such skill, or none may be cast in this mode.
    InvalidTarget = 2,
    Cooldown = 3,
    Spelling = 4,  ///< A channel runs.
};

/// One skill of the battle pet as the skill manager and the module see it.
class ISkillController {
public:
    virtual ~ISkillController() = default;

    virtual const Ref<SkillData>& Data() const = 0;
    virtual float Cooldown() const = 0;
    virtual float CurrentCooldown() const = 0;
    virtual void Attach() = 0;
    virtual void Detach() = 0;
    virtual void Update(float deltaTime, float gameSpeed) = 0;
    virtual ESkillSpellResult Spell() = 0;
    virtual ESkillSpellResult Spell(Vector3 point) = 0;
    virtual ESkillSpellResult Spell(const Ref<UnitEntity>& target) = 0;
};

/// Runs one instant or passive skill of the battle pet. A cast that the server has accepted waits out the skill's
/// delay; then the skill picks its targets, applies its configured effects to each through the target's effector, with
/// the skill doll as their source, and tells its side effect and listeners. Several casts may wait at once. The
/// cooldown ends at a whole second of the server's clock, and is looked at again about once a second.
///
/// A passive skill's side effect holds from `Attach` to `Detach`, through any cast; an instant skill's from the cast to
/// its trigger, or to `Detach` when that comes first. Delays run on the frame's unscaled time. Listeners are called the
/// last registered first.
class SkillController : public EnhanceClassStatic<ISkillControllerCallback>, public ISkillController {
public:
    /// A cast waiting for its trigger.
    struct UDelayData {
        float m_timer = 0;  ///< Seconds left.
        Vector3 m_cachePoint;
        Ref<UnitEntity> m_cacheTarget;
    };

    /// The effect ids that the effect table lacks are logged and left out.
    explicit SkillController(Ref<SkillData> data);

    const Ref<SkillData>& Data() const override { return m_data; }
    /// The skill's cooldown in seconds, shortened by the skill manager's `SkillShortenCooldown`; never below 0.
    float Cooldown() const override;
    /// Seconds until the cooldown ends, as last worked out; above 0 while the skill cools down.
    float CurrentCooldown() const override { return m_fCacheCooldown; }
    bool IsDurativeSkill() const;
    bool IsPassiveSkill() const;

    void Attach() override;
    /// Drops the casts that wait, and takes the side effect back.
    void Detach() override;
    /// Triggers the casts whose delay is over, then, about once a second, works the cooldown out again.
    /// `gameSpeed` is not used.
    void Update(float deltaTime, float gameSpeed) override;
    /// The end of the cooldown, in whole seconds of the server's clock.
    virtual void SetEndTime(int endTime);

    /// Casts, as the server has accepted. `Cooldown` while the skill cools down; the unit form `InvalidTarget` for a
    /// unit that is not valid.
    ESkillSpellResult Spell() override;
    ESkillSpellResult Spell(Vector3 point) override;
    ESkillSpellResult Spell(const Ref<UnitEntity>& target) override;

    const std::vector<UDelayData>& DelayDataList() const { return m_delayDataList; }
    const Ref<ISkillEffector>& Effector() const { return m_effector; }

protected:
    /// An instant cast, with or without the cooldown test.
    ESkillSpellResult Spell(bool checkCooldown);
    ESkillSpellResult Spell(bool checkCooldown, Vector3 point);
    ESkillSpellResult Spell(bool checkCooldown, const Ref<UnitEntity>& target);

    /// The side effect of an instant or channelled skill, and `OnBeginSpell`.
    virtual void BeginSpell();
    /// Takes that side effect back, and `OnAfterSpell`.
    virtual void EndSpell();
    /// Applies the skill's effects, in order, to a unit that is still valid.
    virtual void AttachEffect(UnitEntity& target);
    /// Starts the cooldown on the local clock, until the server's end time comes.
    virtual void SpellSuccess();

    /// Applies one effect to the unit through its effector, from the skill doll. The units that received it at once;
    /// none for a unit that is no longer valid or has no effector.
    static std::vector<Ref<UnitEntity>> AttachOneEffect(UnitEntity& target, const Ref<EffectData>& effect);
    const std::vector<Ref<EffectData>>& EffectArray() const { return m_effectArray; }

    Weak<TowerManager> m_towerManager;
    Weak<IMonsterManager> m_monsterManager;

private:
    /// The cast's common steps once its target is known: `OnBeforeSpell` with the aim, and the wait for the trigger.
    ESkillSpellResult Cast(Vector3 aimPoint, const Ref<UnitEntity>& aimTarget, UDelayData delay);
    void Trigger(const UDelayData& entry);

    Ref<SkillData> m_data;
    float m_fCacheCooldown = 0;
    int m_cooldownEndTime = 0;
    std::vector<UDelayData> m_delayDataList;
    std::vector<Ref<UnitEntity>> m_validTargetList;  ///< The targets of the trigger that runs.
    float m_cooldown = 0;
    Ref<TimeClock> m_skillCooldownClock;
    Weak<ISkillManager> m_skillManager;
    std::vector<Ref<EffectData>> m_effectArray;
    Ref<ISkillEffector> m_effector;
};

}  // namespace OrvixLogic
