#pragma once

#include <array>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "combat/towers/tower_damage_links.h"
#include "config/records/cycle_challenge_data.h"
#include "framework/value/value.h"
#include "platform/core/any.h"
#include "platform/core/object.h"
#include "platform/core/signal.h"

class TowerData;

namespace OrvixLogic {

class ICycleSkillEffector;
class MonsterBehavior;
class TowerAdditive;
class UnitEntity;

/// One skill of the cycle challenge as the manager and the skill panel see it: its record, its effect, and its level
/// in the current challenge (0: not learned). The store and its effect serve every challenge of a login.
class UCycleChangeSkillDataStore : public Object {
public:
    /// Makes the skill's effect; none for a skill that cannot have one.
    explicit UCycleChangeSkillDataStore(Ref<CycleSkillData> data);

    const Ref<CycleSkillData>& Data() const { return m_data; }
    const Ref<ICycleSkillEffector>& CycleSkillEffector() const { return m_effector; }

    /// The level shown: 1 for a skill not learned yet.
    int CurrentLevel() const;
    /// The level an upgrade gives: one more, but never past the highest.
    int NextLevel() const;
    bool IsMaxLevel() const;
    bool IsActive() const { return m_bIsActive; }

    /// A positive `level` raises the skill by that much unless it is at its highest level already, and attaches the
    /// effect at the new level; 0 or less detaches it and takes the skill back to level 0.
    void SetLevel(int level);
    /// For a learned skill, (re)attaches the effect at its level; otherwise, or when `active` is false, detaches it.
    /// A skill without effect stays inactive.
    void SetActive(bool active);

    int m_iLevelIndex = 0;  ///< 0: not learned.
    bool m_bIsActive = false;

private:
    Ref<CycleSkillData> m_data;
    Ref<ICycleSkillEffector> m_effector;
};

/// What the skill panel and the towers ask of the cycle skills.
class ICyclySkillManager {
public:
    virtual ~ICyclySkillManager() = default;

    /// The player's choice on the open panel: the one upgrade that the panel gives.
    virtual void TryUpgradeSkillLevel(const Ref<UCycleChangeSkillDataStore>& data) = 0;
    /// The one bonus record of the tower's class, 0 to 4, which every tower of the class holds; null for another
    /// class.
    virtual Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) = 0;
    /// Empties all five class records.
    virtual void ResetTowerAdditive() = 0;
    /// In a challenge, rebuilds a class record from the tower-stat skills that are offered or done.
    virtual void RefreshTowerAdditive(int towerClass) = 0;
};

/// The skills of the cycle challenge. Every third boss that dies in a challenge draws skills at random from a pool
/// of every skill of the table, three at the first draw and later one for each skill that has reached its highest
/// level, and opens the skill panel, which offers the drawn skills that are not done; the player raises one of them
/// by a level. A raised skill works through its effect on towers, monsters or buffs; the tower-stat skills feed one
/// bonus record per tower class, which every tower of the class holds. Leaving the challenge takes every skill back
/// to level 0 and empties the class records and the tower-stat skills' own totals. The effects themselves live for
/// the login: a storm still raging and the waits of the timed skills go on in the next challenge. Nothing is sent or
/// saved: the skills live only in memory.
///
/// A row whose type has no effect, whose level text does not read or whose buff has no row is logged and makes a
/// skill without effect: it is drawn, offered and raised like any other, and nothing is attached, ticked or counted.
/// The hot-update module shows the panel on `OnShowSkillPanel`, reads `ActivateSkillList` and `SelectedSkillList`,
/// and calls `TryUpgradeSkillLevel`. Ticked once a rendered frame.
class CycleSkillManager : public Object, public ICyclySkillManager, public IDynamicManager, public ITowerCycleSkills {
public:
    static constexpr int TOWER_CLASS_COUNT = 5;
    /// Every this many boss deaths of a challenge open the panel.
    static constexpr unsigned BOSSES_PER_PANEL = 3;
    /// Skills drawn at a challenge's first draw.
    static constexpr int FIRST_DRAW = 3;

    /// Nothing unless a panel is open, whose upgrade it uses up; then nothing more unless `data` is on offer.
    void TryUpgradeSkillLevel(const Ref<UCycleChangeSkillDataStore>& data) override;
    /// The same object from `Awake` to `OnDestroy`, so that a tower that holds it sees every rebuild. Empty outside a
    /// challenge.
    Ref<TowerAdditive> GetTowerAdditive(const TowerData& towerData) override;
    void ResetTowerAdditive() override;
    void RefreshTowerAdditive(int towerClass) override;

    /// In a challenge, ticks the effects of the learned skills with the frame's battle time.
    void Update(float deltaTime, float gameSpeed) override;

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    /// Makes a store for every row of the skill table, in its order, and subscribes to the map changes and the
    /// monsters' deaths.
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Detaches the learned skills, drops the subscriptions and lets go of the stores.
    void OnDestroy() override;

    /// The drawn skills, which the panel offers: the list itself.
    const std::vector<Ref<UCycleChangeSkillDataStore>>& ActivateSkillList() const { return m_activateSkillList; }
    /// The drawn skills that reached their highest level: the list itself. They go on working.
    const std::vector<Ref<UCycleChangeSkillDataStore>>& SelectedSkillList() const { return m_selectedSkillList; }
    /// Every skill of the table, in its order.
    const std::vector<Ref<UCycleChangeSkillDataStore>>& AllSkillList() const {
        return m_allCycleChallengeSkillDataList;
    }
    /// The skills not drawn yet in this challenge.
    const std::vector<Ref<UCycleChangeSkillDataStore>>& UnselectSkillList() const { return m_UnselectSkillList; }
    unsigned MonsterBossCount() const { return m_monsterBossCount; }

    /// A test aid: once, offers the skills 7, 8 and 9 that are not drawn yet.
    void TestSkill();

    /// Asks the user interface for the skill panel.
    Signal<> OnShowSkillPanel;

    void OnMapChanging(EMapChangedType mapChangedType, Any data);
    void OnMonsterDead(MonsterBehavior& monster, const Ref<UnitEntity>& murder, Value dropCoin);

private:
    bool InCycleChallenge() const;
    void EnterChallenge();
    void LeaveChallenge();
    /// Moves the skills that reached their highest level out of the offer and draws one for each; draws the first
    /// ones while nothing is on offer.
    void UpdateSkill();
    void RefreshCycleSkill();
    /// One draw from the pool, each skill equally likely; nothing from an empty pool.
    void RecurseSkill(std::vector<Ref<UCycleChangeSkillDataStore>>& list);
    static void OnUpdate(const std::vector<Ref<UCycleChangeSkillDataStore>>& list, float deltaTime);

    std::vector<Ref<UCycleChangeSkillDataStore>> m_allCycleChallengeSkillDataList;
    std::vector<Ref<UCycleChangeSkillDataStore>> m_UnselectSkillList;
    std::vector<Ref<UCycleChangeSkillDataStore>> m_activateSkillList;
    std::vector<Ref<UCycleChangeSkillDataStore>> m_selectedSkillList;
    std::array<Ref<TowerAdditive>, TOWER_CLASS_COUNT> m_towerAdditiveCacheMap;
    bool m_bIsFirstRandomSkill = false;
    unsigned m_monsterBossCount = 0;
    GameManager* m_manager = nullptr;
    Ref<IMapEvents> m_gameMapManager;  ///< While subscribed.
    bool m_bIsFirst = false;           ///< The open panel's upgrade is still to be used.
    bool test = false;
};

}  // namespace OrvixLogic
