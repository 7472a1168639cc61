#pragma once

#include <vector>

#include "battle/stage/phase_callbacks.h"
#include "effects/buffs/buff_callbacks.h"
#include "effects/cycle_skills/cycle_skill_effector.h"

class BuffData;

namespace OrvixLogic {

class IMonsterManager;
class ITowerManager;
class MonsterBehavior;
class PowerCallbackBase;

// The cycle-challenge skills that act at stage-level changes or on timers: they buff the towers, or strike or buff
// the monsters. The managers they use are taken from the login when they are made, the buff rows from the buff table;
// a missing buff row leaves the skill without effect. Their timers count seconds of battle time.

/// What the skills that act at stage-level changes share: while attached, they hear of the stage levels and act at
/// `OnLevelChanged` by the chance of the first number of their level's entry. Their level text holds two numbers per
/// level, the chance in ten-thousandths first.
class CycleSkillLevelChangeEffector : public Object, public ICycleSkillEffector, public IPhaseCallback {
public:
    /// A level without entry leaves the skill off.
    void Attach(int level) override;
    void Detach() override;
    void Update(float deltaTime) override;
    float GetValue(int level) override;

    void OnLevelPrepare(int newLevel, int monsterSeq) override;
    void OnLevelStart(int newLevel, int monsterSeq) override;
    void OnLevelComplete(int oldLevel, int newLevel) override;
    void OnLevelFail(int oldLevel, int newLevel) override;
    /// `OnLevel` of the attached level's entry, when its chance comes up.
    void OnLevelChanged(int oldLevel, int newLevel) override;
    void RechallengeBoss(float difCoef) override;

protected:
    /// Throws `std::invalid_argument` for a level text that does not read.
    explicit CycleSkillLevelChangeEffector(Ref<CycleSkillData> data);

    virtual void OnLevel(const CycleSkillLevel& entry) = 0;

    Ref<CycleSkillData> m_data;
    CycleSkillLevels m_levels;
    int m_iLevel = 0;

private:
    PowerCallbackBase* m_phaseManager = nullptr;
    bool m_bRegistered = false;
};

/// BloodThirsty: at each level change, by the level's chance, every stage tower gets one of two buffs for 7 s, drawn
/// evenly: 13901 raises its critical chance, 14001 its repeat chance, by the level's bonus, in the tower's record of
/// source `CycleChallengeSkill_BloodThirsty`. That record goes whole when either buff leaves the tower.
///
/// The level text holds "chance,bonus" per level, both in ten-thousandths.
class CycleSkillEffector_BloodThirty : public CycleSkillLevelChangeEffector, public IBuffEffectCallback {
public:
    explicit CycleSkillEffector_BloodThirty(Ref<CycleSkillData> data);

    /// Also takes both buffs off every tower but the pet.
    void Detach() override;

    void OnAttach(UnitEntity& self, UBuffDataStore& data) override;
    void OnDetach(UnitEntity& self, UBuffDataStore& data) override;

protected:
    void OnLevel(const CycleSkillLevel& entry) override;

private:
    ITowerManager* m_towerManager = nullptr;
    float m_duration = 7;  ///< Seconds of each buff.
    Ref<BuffData> m_buffData1;
    Ref<BuffData> m_buffData2;
    Ref<BuffData> m_currentBuffData;  ///< Of the last roll that succeeded.
};

/// Storm: at each level change, by the level's chance, a storm rises, or goes on when one is raging. For about 5 s it
/// strikes every live monster about once a second for the level's share of its maximum health, as `Magic` damage of
/// the skill doll that no defence or coefficient changes. A detach leaves a raging storm's time as it was.
///
/// The level text holds "chance,share" per level, both in ten-thousandths.
class CycleSkillEffector_Storm : public CycleSkillLevelChangeEffector {
public:
    explicit CycleSkillEffector_Storm(Ref<CycleSkillData> data);

    /// A strike comes in the first frame in which the interval is below 0, and sets it to 1 without counting that
    /// frame; the storm ends in the first frame in which its duration is below 0.
    void Update(float deltaTime) override;

protected:
    void OnLevel(const CycleSkillLevel& entry) override;

private:
    void Strike();

    IMonsterManager* m_monsterManager = nullptr;
    float m_duration = 5;       ///< Seconds left of the storm.
    float m_skillInterval = 1;  ///< Seconds to the next strike.
    bool m_bIsBuff = false;     ///< A storm rages.
};

/// Sherbet: at each level change, by the level's chance, every live monster gets buff 14201 for the level's time.
///
/// The level text holds "chance,time" per level: the chance in ten-thousandths, the time in ten-thousandths of a
/// second (20000 is 2 s).
class CycleSkillEffector_Sherbet : public CycleSkillLevelChangeEffector {
public:
    explicit CycleSkillEffector_Sherbet(Ref<CycleSkillData> data);

    /// Also takes the buff off every live monster.
    void Detach() override;

protected:
    void OnLevel(const CycleSkillLevel& entry) override;

private:
    IMonsterManager* m_monsterManager = nullptr;
    Ref<BuffData> m_buffData;
};

/// SandStorm: every 8 s, from its first tick on, the level's number of live monsters, all different and drawn at
/// random, get buff 14301 for 3 s; all of them when there are no more. A pass with no monster still waits 8 s.
///
/// The level text holds the number of monsters per level.
class CycleSkillEffector_SandStorm : public Object, public ICycleSkillEffector {
public:
    explicit CycleSkillEffector_SandStorm(Ref<CycleSkillData> data);

    void Attach(int level) override;
    /// Also takes the buff off every live monster. The wait for the next pass stays as it was.
    void Detach() override;
    void Update(float deltaTime) override;
    float GetValue(int level) override;

private:
    /// One pass.
    void AttachBuff();
    /// Keeps `count` of the monsters, every choice equally likely, in the list's front.
    static void Recursion(std::vector<Ref<MonsterBehavior>>& monsters, int count);

    Ref<BuffData> m_buffData;
    float m_duration = 3;  ///< Seconds of each buff.
    float m_interval = 5;  ///< Seconds from the end of one buff to the next pass.
    float m_period = 0;    ///< Seconds to the next pass.
    Ref<CycleSkillData> m_data;
    int m_iLevel = 0;
    CycleSkillLevels m_count;
    IMonsterManager* m_monsterManager = nullptr;
    bool m_bIsBuff = false;  ///< Attached.
};

/// Terminate: while more than 25 monsters live, every 8 s (the first pass at once) every stage tower and every live
/// monster get buff 14401 for 3 s; on a tower it raises the cooldown percent of its record of source
/// `CycleChallengeSkill_Terminate` by 0.2 while it lasts. With 25 monsters or fewer the timer stands still.
///
/// The level text is not read.
class CycleSkillEffector_Terminate : public Object, public ICycleSkillEffector, public IBuffEffectCallback {
public:
    explicit CycleSkillEffector_Terminate(Ref<CycleSkillData> data);

    void Attach(int level) override;
    /// Also takes the buff off every live monster; the towers keep theirs until it runs out.
    void Detach() override;
    void Update(float deltaTime) override;
    float GetValue(int level) override;

    void OnAttach(UnitEntity& self, UBuffDataStore& data) override;
    void OnDetach(UnitEntity& self, UBuffDataStore& data) override;

private:
    void AttachBuff();

    Ref<CycleSkillData> m_data;
    int m_monterCount = 25;          ///< More monsters than this set the timer going.
    float m_duration = 3;            ///< Seconds of each buff.
    float m_interval = 5;            ///< Seconds from the end of one buff to the next pass.
    float m_cooldownPercent = 0.2f;  ///< What the buff adds on a tower.
    Ref<BuffData> m_buffData;
    float m_attachBuffTimer = 0;  ///< Seconds to the next pass.
    bool m_bIsBuff = false;       ///< Attached.
    IMonsterManager* m_monsterManager = nullptr;
    ITowerManager* m_towerManager = nullptr;
};

}  // namespace OrvixLogic
