#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/manager_interfaces.h"
#include "battle/map_events.h"
#include "battle/stage/phase_callbacks.h"
#include "combat/summons/summon_behavior.h"
#include "combat/summons/summon_manager.h"
#include "platform/core/ordered_map.h"
#include "presentation/animation/summon_animator.h"
#include "presentation/animation/unit_animator_component.h"
#include "presentation/views/simple_obj_pool.h"

class Animator;

namespace OrvixLogic {

class MonsterViewManager;
class PhaseManager;

/// Shows the summons that call-mode towers put on the path (traps, spells, sentries, path blocks): a view root that
/// follows each one on the fixed step, its start, disappearance and blast animations, the blast's effect on the units
/// it hits, and its sounds. It reads the battle and changes nothing in it.
///
/// A trap that blasts and a summon whose time runs out keep their view 2000 ms on the frame clock. That wait holds
/// the view's copies and not this manager, so they go back to their pools also when a map load or a logout came
/// first.
class SummonViewManager : public Object,
                          public IDynamicFixedManager,
                          public ISummonManagerCallback,
                          public IPraxAnimationCallback,
                          public ISummonBehaviorCallback,
                          public IPhaseCallback {
public:
    /// One shown summon.
    struct USummonDataStore {
        Ref<SceneObject> m_root;
        Ref<SceneObject> m_modelPrefab;
        Ref<SceneObject> m_model;  ///< A child of the root.
        Ref<Animator> m_animator;  ///< On the model itself; may be null.
        Ref<SummonBehavior> m_summon;
        int m_iDelayDestroyedTime = 0;  ///< Milliseconds; 2000 once it blasted as a trap or its time ran out.
    };

    static constexpr const char* SUMMON_ROOT = "resources/@prefab/SummonRoot.prefab";
    static constexpr int SUMMON_ROOTS_MADE = 16;
    static constexpr int SUMMON_ROOTS_CAPACITY = 64;
    static constexpr int LAST_VIEW_MILLISECONDS = 2000;

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    /// Drops its registrations and gives every view still shown back.
    void OnDestroy() override;
    void FixedUpdate(float deltaTime, float gameSpeed) override;

    void OnSpawnSummon(SummonBehavior& summon) override;

    void SetAnimationTrigger(UnitEntity& unit, const std::string& triggerName) override;
    void SetAnimationFloat(UnitEntity& unit, const std::string& floatName, float value) override;
    void SetAnimationTrigger(const UnitEntityAnimationPack& pack);

    void OnOverTime(SummonBehavior& source) override;
    void OnPreAttachEffect(SummonBehavior& source, std::vector<Ref<EffectData>>& effectDataList) override;
    void OnBlast(SummonBehavior& source, const std::vector<Ref<UnitEntity>>& targetList) override;

    void OnLevelPrepare(int newLevel, int monsterSeq) override;
    /// Forgets which blast effects are showing.
    void OnLevelStart(int newLevel, int monsterSeq) override;
    void OnLevelComplete(int oldLevel, int newLevel) override;
    void OnLevelFail(int oldLevel, int newLevel) override;
    void OnLevelChanged(int oldLevel, int newLevel) override;
    void RechallengeBoss(float difCoef) override;

    /// The summon of a view root, and the other way round; null when unknown.
    Ref<SummonBehavior> Item(const Transform& root) const;
    Ref<SceneObject> Item(const SummonBehavior& summon) const;

    int ShownCount() const { return static_cast<int>(m_summonDataStores.size()); }

private:
    void Show(SummonBehavior& summon);
    void DestroySummon(UnitEntity& unit);
    /// Ends the view of the first record of `summon` after `LAST_VIEW_MILLISECONDS`, playing `anim` meanwhile.
    void KeepLastView(SummonBehavior& summon, SummonAnim anim);
    void ShowBlastOn(SummonBehavior& summon, const Ref<SceneObject>& prefab, UnitEntity& target);
    void HideBlastOn(ObjectId target, std::uint32_t summonId);
    void OnPreLoadMap(EMapChangedType mapChangedType, int mapId);
    void Forget(const USummonDataStore& store);
    void RemoveAll();

    /// By the summon's `InstanceId`, in the order shown.
    OrderedMap<ObjectId, USummonDataStore> m_summonDataStores;
    /// View root's `InstanceId` → summon, for the indexer.
    OrderedMap<ObjectId, Ref<SummonBehavior>> m_objectToBehaviorMap;
    /// Per target unit's `InstanceId`, the summon rows whose blast effect shows on it now.
    OrderedMap<ObjectId, std::vector<std::uint32_t>> m_entityEffectCounter;
    Ref<SimpleObjPool::ObjPool> m_summonRootPool;  ///< Null when the template is missing.
    GameManager* m_manager = nullptr;
    Ref<MonsterViewManager> m_monsterViewManager;
    Ref<SummonManager> m_summonManager;  ///< While registered.
    Ref<PhaseManager> m_phaseManager;    ///< While registered.
    Ref<IMapEvents> m_mapEvents;         ///< While subscribed.
};

}  // namespace OrvixLogic
