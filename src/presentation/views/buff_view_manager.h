#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/manager_interfaces.h"
#include "combat/monsters/monster_manager.h"
#include "combat/towers/tower_manager_callback.h"
#include "config/enums/buff_enums.h"
#include "effects/buffs/buff_callbacks.h"
#include "platform/core/ordered_map.h"
#include "platform/math/color.h"

class BuffData;
class BuffViewData;
class Material;
class Renderable;
class SceneObject;
class Shader;
class Transform;

namespace OrvixLogic {

class MonsterBehavior;
class MonsterViewManager;
class TowerBehavior;
class TowerManager;
class TowerViewManager;

/// Shows the buffs that sit on towers and monsters: while a unit holds a buff, each of that buff's views is on the
/// unit, as an effect attached to it, a swapped model, a tint, or a monster's hidden look. Buffs that name the same
/// view show it once. It comes after the tower and monster views, which have shown a unit before it looks at it, and
/// which take a unit's views away when they let go of the unit.
///
/// A tower's tint, material and model views are kept but change nothing on screen; only its effect views show.
class BuffViewManager : public Object, public IManager, public ITowerManagerCallback, public IUnitBuffCallback {
public:
    /// One view shown on a unit, for as many of its buffs as name it.
    struct UBuffViewSingleItem {
        BuffViewType m_eBuffViewType = BuffViewType::ChangeMaterial;
        Ref<SceneObject> m_obj;  ///< Of an effect or model view.
        Color m_color = Color::BLACK;
        Ref<Material> material;
        int count = 0;
        bool isShadow = true;  ///< False for the material view "Hide".
    };

    /// A renderer of a monster's anchor pack with the material instance that it had when the pack was made.
    struct BodyRen {
        Ref<Renderable> m_skinnedMeshRenderer;
        Ref<Material> m_originMat;
    };
    struct WeaponRen {
        Ref<Renderable> m_renderer;
        Ref<Material> m_originMat;
    };

    /// What is known of one unit's look.
    struct EntityPack {
        OrderedMap<std::uint32_t, UBuffViewSingleItem> m_nowBuffDic;
        Ref<SceneObject> modelObj;
        Ref<Transform> viewTrans;
        Ref<Transform> m_instantiateBuffOriginRoot;  ///< Where effect views hang; null where the model has none.
        Ref<Material> m_originMaterial;
        Ref<Shader> m_originShader;
        Color m_originColor = Color::WHITE;
        std::vector<Color> m_materialColors;  ///< One per colour view, in the order added.
        std::vector<Ref<Material>> m_changeMaterialList;
        bool isChangeObj = false;
        Ref<Transform> m_instantiateBuffOtherRoot;  ///< The swapped model's hit point, while swapped.
        Ref<Transform> bodyTrans;
        Ref<Transform> weaponTrans;
        std::vector<BodyRen> bodyRenderers;
        std::vector<WeaponRen> weaponRenderers;
    };
    struct TowerPack : EntityPack {
        Ref<TowerBehavior> towerBehavior;
    };
    struct MonsterPack : EntityPack {
        Ref<MonsterBehavior> monsterBehavior;
    };

    /// Debugging: effect views come inactive, and neither the relations, the hidden look nor tints apply.
    static inline bool s_onTestSwitch = false;
    static constexpr std::uint32_t BREAK_HIDE_BUFF_VIEW_ID = 16;
    static constexpr std::uint32_t HIDE_BUFF_VIEW_ID = 23;
    static constexpr const char* HIDE_MATERIAL = "resources/@MonsterMat/Hide.mat";
    static constexpr const char* HIDE_PARAMETER = "Hide";
    static constexpr const char* SWAP_EFFECT = "HitEffect17";
    static constexpr int SWAP_EFFECT_MILLISECONDS = 1000;
    static constexpr const char* SWAPPED_HIT_POINT = "Model/HitPoint";

    void Login_Sycn_Phase(RoleData& role) override;
    void Login_Apply_Phase() override;
    void LoginEnd() override;
    void Logout() override;
    void OnGameSpeedChanged(float speed) override;
    void Awake(GameManager& manager) override;
    void Start() override;
    void OnDestroy() override;

    void OnSpawnTower(TowerBehavior& tower, SpawnTowerType spawnTowerType) override;
    void OnSellTower(TowerBehavior& tower, Value coin) override;
    void OnDragTower(TowerBehavior& tower, EMoveTowerResult result) override;
    void OnTowerDataChanged(TowerData& towerData) override;
    void OnFinishInitTower() override;
    void OnSetStageLock(int id, bool isLock) override;
    void OnUnlockStage(int id) override;

    void OnBuffAttached(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) override;
    void OnBuffRefresh(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) override;
    void OnBuffTrigger(const Ref<UnitEntity>& source, UBuffDataStore& data, UnitEntity& target) override;
    void OnBuffDetached(UBuffDataStore& data, UnitEntity& target, EBuffDetachType type) override;

    /// Makes the unit's pack, if it has none, and shows the buffs that it holds now. Nothing for a unit that is no
    /// tower or monster.
    void AddEntity(UnitEntity& unit);
    void AddBuff(UnitEntity& unit, const BuffData& buff);
    void AddAllBuff(UnitEntity& unit, const std::vector<Ref<BuffData>>& buffs);
    void RemoveBuff(UnitEntity& unit, const BuffData& buff);
    /// Takes every view of the unit away and forgets its pack; the unit's view calls it as it goes.
    void RemoveAllUBuffViewItem(UnitEntity& unit);

    /// A copy of `material` in that colour, made once for each pair.
    Ref<Material> GetColorMaterial(const Ref<Material>& material, Color color);

    /// The pack of a unit; null for one without.
    const EntityPack* PackOf(const UnitEntity& unit) const;

private:
    void OnSpawnMonster(MonsterBehavior& monster, MonsterManager::ESpawnMonsterType spawnType);
    EntityPack* FindPack(const UnitEntity& unit);
    void AddMonster(MonsterBehavior& monster);
    void AddTower(TowerBehavior& tower);
    /// The views of `buffs` go onto the unit's pack; a monster's look is then worked out anew.
    void AddViews(UnitEntity& unit, const std::vector<const BuffData*>& buffs);
    void AddUBuffViewItem(EntityPack& pack, const BuffViewData& view, Transform* unitTrans, Transform* parent);
    void RemoveWholeUBuffViewItem(EntityPack& pack, std::uint32_t viewId);
    void RefreshMonsterBuff(MonsterPack& pack);
    void RefreshMaterials(MonsterPack& pack, bool hidden);
    void RefreshShadows(const MonsterPack& pack);
    void RefreshSwap(MonsterPack& pack, const UBuffViewSingleItem* swap);
    void ChangeInstantiateBuffParent(Transform* parent, EntityPack& pack);

    GameManager* m_manager = nullptr;
    Ref<TowerManager> m_towerManager;
    Ref<TowerViewManager> m_towerViewManager;
    Ref<MonsterViewManager> m_monsterViewManager;
    Ref<Material> m_hideMaterial;  ///< Null when it is missing: hidden monsters then keep their look.
    Ref<Shader> m_hideShader;
    /// By the unit's `InstanceId`.
    OrderedMap<ObjectId, TowerPack> m_towerDic;
    OrderedMap<ObjectId, MonsterPack> m_monsterDic;
    /// A shown view's effect is visible only while the required view is shown too.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_showBuffRelative = {{16, 23}, {13, 12}};
    /// The material's `InstanceId` → its copies by colour.
    std::map<ObjectId, std::map<std::array<float, 4>, Ref<Material>>> m_colorMaterialsDic;
};

}  // namespace OrvixLogic
