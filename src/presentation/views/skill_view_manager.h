#pragma once

#include <vector>

#include "battle/manager_interfaces.h"
#include "effects/skills/skill_callbacks.h"
#include "platform/core/ordered_map.h"

class SceneObject;
class Transform;

namespace OrvixLogic {

class MonsterViewManager;
class SkillController;
class SkillManager;
class TowerManager;
class TowerViewManager;

/// Shows the battle pet's active skills: the pet's cast animation and flash when a skill begins, the skill's effect at
/// the aimed point, and a short effect on every unit that it reaches. Its timers run on the battle's clock, so they
/// stop in a pause and do not hurry at a higher game speed.
///
/// An aimed effect stays 3 s, a durative skill's until the skill ends. Aiming a skill again while its effect shows
/// moves and restarts that effect and flips its removal: a durative skill's effect is then removed after 3 s (unless
/// the skill ends first), and any other skill's stays from then on, to be moved by its later aims.
class SkillViewManager : public Object, public IManager, public ISkillManagerCallback, public ISkillControllerCallback {
public:
    /// The effect shown for one skill.
    struct USkillViewData {
        Ref<SceneObject> m_obj;  ///< Null for a skill without an effect.
        int m_iTimeId = 0;       ///< Of its removal, on the battle's timers; 0 for none.
    };

    /// Milliseconds that an aimed effect stays.
    static constexpr int s_iPlayEffectTime = 3000;
    static constexpr const char* PET_SKILL_EFFECT = "PetSkillEffect";
    static constexpr float PET_SKILL_EFFECT_SECONDS = 1;
    static constexpr int TARGET_EFFECT_MILLISECONDS = 2000;

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Stops listening, and gives back the effects shown, whose removals it drops.
    void OnDestroy() override;

    /// Where aimed effects hang: the map root, which the map manager sets as it wakes.
    void SetRoot(Transform& mapRoot);

    /// Listens to the controller of each skill of the battle pet, and no longer to those of the last.
    void OnSkillChanged() override;
    void OnBeginSpell(SkillData& skill) override;
    void OnBeforeSpell(SkillData& skill, Vector3 point, const Ref<UnitEntity>& target) override;
    void OnSpell(SkillData& skill, const std::vector<Ref<UnitEntity>>& targets) override;
    void OnAfterSpell(SkillData& skill) override;

    /// The effect shown for a skill now; null when none is.
    const USkillViewData* ShownFor(const SkillData& skill) const;

private:
    void RemoveAfterTime(int timer);
    int AddRemoval();
    static void GiveBack(const USkillViewData& entry);
    void StopHearingControllers();

    Ref<SkillManager> m_skillManager;
    Ref<MonsterViewManager> m_monsterViewManager;
    Ref<TowerViewManager> m_towerViewManager;
    Ref<TowerManager> m_towerManager;
    Ref<Transform> m_mapRoot;
    std::vector<Weak<SkillController>> m_heardControllers;
    /// By the skill's `InstanceId`.
    OrderedMap<ObjectId, USkillViewData> m_skillDataDic;
};

}  // namespace OrvixLogic
