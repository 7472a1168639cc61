#pragma once

#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager_callback.h"
#include "effects/skills/skill_controller.h"

namespace OrvixLogic {

class MonsterBehavior;

/// What a channelled skill adds to `ISkillController`, as the module sees it.
class ISkillController_Durative {
public:
    virtual ~ISkillController_Durative() = default;

    virtual bool IsSpelling() const = 0;
    virtual float RemainTime() const = 0;
    virtual float Duration() const = 0;
    virtual float Interval() const = 0;
    virtual void StopSkill() = 0;
};

/// Runs one channelled skill of the battle pet. An accepted cast opens a channel of `Duration` seconds, with the side
/// effect attached throughout: it casts again at once (the unit form after half a second) and then every `Interval`
/// seconds, each cast triggering after the skill's delay, and it gives its effects at once to the matching units that
/// appear meanwhile. The buffs that its effects attach to the units they reach at once end with the channel. A unit
/// form whose unit is gone ends the channel at the next cast. Everything runs on the frame's unscaled time.
class SkillController_Durative : public SkillController,
                                 public ISkillController_Durative,
                                 public ITowerManagerCallback {
public:
    /// Seconds before the first cast of the unit form.
    static constexpr float TARGET_FIRST_INTERVAL = 0.5f;

    /// `Duration` from the skill's first parameter, `Interval` from its second (milliseconds); no interval below 1.
    explicit SkillController_Durative(Ref<SkillData> data);

    /// Also listens for the units that appear, when the skill reaches every tower or every monster.
    void Attach() override;
    /// Also stops listening, and ends a running channel.
    void Detach() override;
    void Update(float deltaTime, float gameSpeed) override;
    /// Opens a channel: `Cooldown` while the skill cools down, `Spelling` while a channel runs. The unit form keeps
    /// the unit without testing it.
    ESkillSpellResult Spell() override;
    ESkillSpellResult Spell(Vector3 point) override;
    ESkillSpellResult Spell(const Ref<UnitEntity>& target) override;

    // ISkillController_Durative.
    bool IsSpelling() const override { return m_bDuringSpell; }
    /// Seconds left of the running channel; 0 when none runs.
    float RemainTime() const override { return m_fRemainTime; }
    float Duration() const override { return m_fDuration; }
    /// -1 for a channel that casts once.
    float Interval() const override { return m_fInterval; }
    /// Ends the running channel at once.
    void StopSkill() override;

    // ITowerManagerCallback: while a channel runs, the matching towers that appear or take a new row receive the
    // skill's effects.
    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) override;
    void OnSellTower(TowerBehavior& tower, Value coin) override;
    void OnDragTower(TowerBehavior& tower, EMoveTowerResult result) override;
    void OnTowerDataChanged(TowerData& towerData) override;
    void OnFinishInitTower() override;
    void OnSetStageLock(int id, bool isLock) override;
    void OnUnlockStage(int id) override;

    /// While a channel runs, a matching monster receives the skill's effects.
    void OnSpawnMonster(MonsterBehavior& monster, IMonsterManager::ESpawnMonsterType spawnType);

protected:
    /// Nothing: the channel starts the cooldown once, when it opens.
    void SpellSuccess() override;
    /// Also lets the buffs that the effects attach at once end with the channel.
    void AttachEffect(UnitEntity& target) override;

private:
    using SkillController::Spell;

    ESkillSpellResult Open(Vector3 point, const Ref<UnitEntity>& target, float firstInterval);
    /// The cast of the running channel; false when its unit is gone, which ends the channel.
    bool Recast();
    bool OfTargetType(int type) const;

    float m_fDuration = 0;
    float m_fInterval = -1;
    float m_fRemainTime = 0;
    float m_fIntervalTimer = 0;
    bool m_bDuringSpell = false;
    Vector3 m_cacheSpellPoint;
    Ref<UnitEntity> m_cacheSpellTarget;
    bool m_bListensToTowers = false;
    bool m_bListensToMonsters = false;
};

}  // namespace OrvixLogic
