/*
 * Shows the buffs of towers and monsters on their models: effects, colour tints, hiding and
 * swapped models. Spawn events make a pack for a unit, attach and detach events add and remove the
 * buff's views in that pack, and a view shared by several buffs is counted and shown once. For a
 * monster, RefreshMonsterBuff then derives materials, shadows and the visible model from the pack,
 * so it has to run after each batch of changes. A unit without a pack is passed over, and its
 * buffs are caught up when the pack is made.
 */
#include "presentation/views/buff_view_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "combat/monsters/monster_behavior.h"
#include "combat/towers/tower_behavior.h"
#include "combat/towers/tower_manager.h"
#include "config/records/buff_data.h"
#include "config/records/monster_data.h"
#include "effects/buffs/monster_buff_controller.h"
#include "effects/buffs/tower_buff_controller.h"
#include "framework/common_method_static.h"
#include "framework/logging/odebug.h"
#include "framework/timers/timer_manager.h"
#include "platform/assets/material.h"
#include "platform/core/process_state.h"
#include "platform/render/renderable.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_pool.h"
#include "presentation/views/monster_root_pack.h"
#include "presentation/views/monster_view_manager.h"
#include "presentation/views/tower_view_manager.h"
#include "presentation/views/view_helpers.h"
#include "resources/orvix_resource_mgr.h"

namespace OrvixLogic {
namespace {

// The switch is static and outlives a battle's manager, so the reset has to put it back.
const ResetHook resetSwitch(ResetStage::Game, [] { BuffViewManager::s_onTestSwitch = false; });

// The pointers own nothing, so the given list must outlive their use. Empty entries are dropped
// here because AddViews dereferences the pointers unchecked.
std::vector<const BuffData*> Views(const std::vector<Ref<BuffData>>& buffs) {
    std::vector<const BuffData*> all;
    for (const Ref<BuffData>& buff : buffs) {
        if (buff) all.push_back(buff.get());
    }
    return all;
}

// Gives one entry for each store, repeats included: a buff held by two stores is listed twice, so
// its views count 2 and need two detaches to go. A unit without a controller gives an empty list.
std::vector<Ref<BuffData>> BuffsOf(const UnitBuffController* controller) {
    std::vector<Ref<BuffData>> buffs;
    if (!controller) return buffs;
    for (const Ref<UBuffDataStore>& store : controller->BuffList()) {
        if (store) buffs.push_back(store->m_buffData);
    }
    return buffs;
}

/// A copy of a pooled template below `parent`, at its origin, unrotated and at unit scale; null with an error line
/// for a template that is missing.
Ref<SceneObject> SpawnBelow(const Ref<SceneObject>& prefab, Transform* parent, std::string_view what) {
    if (!prefab) {
        ReportMissing(what);
        return nullptr;
    }
    const Ref<SceneObject> copy = ScenePool::Spawn(prefab, parent);
    if (copy) copy->GetTransform().SetLocalScale(Vector3::ONE);
    return copy;
}

void GiveBack(const Ref<SceneObject>& copy) {
    if (copy) ScenePool::Despawn(*copy);
}

Ref<Transform> TransformOf(const Ref<Renderable>& renderer) {
    return renderer ? Share(&renderer->GetTransform()) : nullptr;
}

}  // namespace

void BuffViewManager::Login_Sycn_Phase([[maybe_unused]] RoleData& role) {}

void BuffViewManager::Login_Apply_Phase() {}

void BuffViewManager::LoginEnd() {}

void BuffViewManager::Logout() {}

void BuffViewManager::OnGameSpeedChanged([[maybe_unused]] float speed) {}

void BuffViewManager::Start() {}

void BuffViewManager::Awake(GameManager& manager) {
    m_manager = &manager;
    m_towerViewManager = Share(manager.Get<TowerViewManager>());
    m_monsterViewManager = Share(manager.Get<MonsterViewManager>());
    m_hideMaterial = OrvixResourceMgr::Instance().LoadResource<Material>(HIDE_MATERIAL, ResourceCacheType::rctRefAdd);
    if (m_hideMaterial) {
        // Kept beside the material because RefreshMaterials sets the shader and the values in two
        // steps. Without the material, a hidden monster keeps the shader and values it has.
        m_hideShader = m_hideMaterial->GetShader();
    } else {
        ReportMissing(HIDE_MATERIAL);
    }
    m_towerManager = manager.FindManager<TowerManager>();
    if (m_towerManager) m_towerManager->Regist(this);
    // This event is static and outlasts the manager, so OnDestroy has to remove the same pair of
    // object and method, or the listener would stay on after the battle.
    MonsterManager::OnSpawnMonster.Add({this, &BuffViewManager::OnSpawnMonster});
}

void BuffViewManager::OnDestroy() {
    if (m_towerManager) m_towerManager->Deregist(this);
    m_towerManager = nullptr;
    MonsterManager::OnSpawnMonster.Remove({this, &BuffViewManager::OnSpawnMonster});
    m_towerViewManager = nullptr;
    m_monsterViewManager = nullptr;
    m_towerDic.clear();
    m_monsterDic.clear();
}

void BuffViewManager::OnSpawnTower(TowerBehavior& tower, [[maybe_unused]] SpawnTowerType spawnTowerType) {
    AddTower(tower);
}

void BuffViewManager::OnSellTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] Value coin) {}

void BuffViewManager::OnDragTower([[maybe_unused]] TowerBehavior& tower, [[maybe_unused]] EMoveTowerResult result) {}

void BuffViewManager::OnTowerDataChanged([[maybe_unused]] TowerData& towerData) {}

void BuffViewManager::OnFinishInitTower() {}

void BuffViewManager::OnSetStageLock([[maybe_unused]] int id, [[maybe_unused]] bool isLock) {}

void BuffViewManager::OnUnlockStage([[maybe_unused]] int id) {}

void BuffViewManager::OnSpawnMonster(MonsterBehavior& monster,
                                     [[maybe_unused]] MonsterManager::ESpawnMonsterType spawnType) {
    AddMonster(monster);
}

void BuffViewManager::OnBuffAttached([[maybe_unused]] const Ref<UnitEntity>& source, UBuffDataStore& data,
                                     UnitEntity& target) {
    // A unit that has no pack yet is passed over in AddViews; its buffs are read from its
    // controller when AddTower or AddMonster makes the pack.
    if (data.m_buffData) AddBuff(target, *data.m_buffData);
}

void BuffViewManager::OnBuffRefresh([[maybe_unused]] const Ref<UnitEntity>& source,
                                    [[maybe_unused]] UBuffDataStore& data, [[maybe_unused]] UnitEntity& target) {}

void BuffViewManager::OnBuffTrigger([[maybe_unused]] const Ref<UnitEntity>& source,
                                    [[maybe_unused]] UBuffDataStore& data, [[maybe_unused]] UnitEntity& target) {}

void BuffViewManager::OnBuffDetached(UBuffDataStore& data, UnitEntity& target, [[maybe_unused]] EBuffDetachType type) {
    // The type of detach makes no difference here: one count comes off the buff's views whatever
    // ended it.
    if (data.m_buffData) RemoveBuff(target, *data.m_buffData);
}

// A unit that is neither a monster nor a tower is ignored.
void BuffViewManager::AddEntity(UnitEntity& unit) {
    if (auto* monster = dynamic_cast<MonsterBehavior*>(&unit)) return AddMonster(*monster);
    if (auto* tower = dynamic_cast<TowerBehavior*>(&unit)) AddTower(*tower);
}

void BuffViewManager::AddTower(TowerBehavior& tower) {
    if (!m_towerDic.contains(tower.InstanceId())) {
        TowerPack& pack = m_towerDic[tower.InstanceId()];
        pack.towerBehavior = Share(&tower);
        if (m_towerViewManager) {
            pack.viewTrans = m_towerViewManager->Item(tower);
            pack.modelObj = m_towerViewManager->GetModel(tower);
        }
        if (pack.modelObj) pack.m_instantiateBuffOriginRoot = Share(&pack.modelObj->GetTransform());
    }
    // Catches up with buffs attached before the pack existed, when OnBuffAttached found nowhere to
    // show them.
    AddAllBuff(tower, BuffsOf(tower.m_buffController.get()));
}

void BuffViewManager::AddMonster(MonsterBehavior& monster) {
    if (!m_monsterDic.contains(monster.InstanceId())) {
        MonsterPack& pack = m_monsterDic[monster.InstanceId()];
        pack.monsterBehavior = Share(&monster);
        if (m_monsterViewManager) {
            pack.modelObj = m_monsterViewManager->GetModel(monster);
            pack.viewTrans = m_monsterViewManager->Item(monster);
            // Without anchors the pack has no renderers and no hit point: effects then hang on the
            // view's own transform, and there is nothing to restyle.
            if (const Ref<MonsterRootPack> anchors = m_monsterViewManager->GetPack(monster)) {
                pack.m_instantiateBuffOriginRoot = anchors->m_hitPoint;
                for (const Ref<Renderable>& renderer : anchors->m_skinMeshRenderers) {
                    // The renderer's own material is noted beside it, since RefreshMaterials
                    // writes shader and values into that object instead of giving the renderer
                    // another.
                    if (renderer) pack.bodyRenderers.push_back({renderer, renderer->OwnMaterial()});
                }
                for (const Ref<Renderable>& renderer : anchors->m_renderers) {
                    if (renderer) pack.weaponRenderers.push_back({renderer, renderer->OwnMaterial()});
                }
                // The first renderer of each kind stands for the body and the weapon when
                // RefreshMonsterBuff sets shadows; an empty list gives a null transform, which is
                // skipped there.
                pack.bodyTrans =
                    TransformOf(anchors->m_skinMeshRenderers.empty() ? nullptr : anchors->m_skinMeshRenderers[0]);
                pack.weaponTrans = TransformOf(anchors->m_renderers.empty() ? nullptr : anchors->m_renderers[0]);
            }
        }
        // Only a model with renderers to restyle needs its origin look.
        const bool restyled = !pack.bodyRenderers.empty() || !pack.weaponRenderers.empty();
        if (const Ref<MonsterData> row = monster.Data(); row && restyled) {
            pack.m_originMaterial = CommonMethodStatic::GetOriginMaterial(row->m_sPrefab);
            if (pack.m_originMaterial) {
                // This is what a monster returns to when it is no longer hidden. The main colour
                // is also the one shown while no tint applies.
                pack.m_originShader = pack.m_originMaterial->GetShader();
                pack.m_originColor = pack.m_originMaterial->MainColor();
            } else {
                ReportMissing(fmt::format("origin material of monster model \"{}\"", row->m_sPrefab));
            }
        }
    }
    // Even with no buffs this ends in a refresh, which gives a new monster its origin look and its
    // shadows.
    AddAllBuff(monster, BuffsOf(monster.m_buffController.get()));
}

void BuffViewManager::AddBuff(UnitEntity& unit, const BuffData& buff) {
    AddViews(unit, {&buff});
}

void BuffViewManager::AddAllBuff(UnitEntity& unit, const std::vector<Ref<BuffData>>& buffs) {
    AddViews(unit, Views(buffs));
}

void BuffViewManager::AddViews(UnitEntity& unit, const std::vector<const BuffData*>& buffs) {
    EntityPack* pack = FindPack(unit);
    if (!pack) return;
    // Only a tower has a pack among the towers'.
    const bool isTower = m_towerDic.contains(unit.InstanceId());
    for (const BuffData* buff : buffs) {
        for (const Ref<BuffViewData>& view : buff->m_buffViewDatas) {
            if (!view) continue;
            // Views are counted by id. If two buffs share view 7, the first adds the item with
            // count 1, the second raises it to 2, and the view comes down when both are gone.
            const auto shown = pack->m_nowBuffDic.find(view->m_iId);
            if (shown != pack->m_nowBuffDic.end()) {
                ++shown->second.count;
                continue;
            }
            // A tower's effects hang on its view. A monster's go on the swapped model's anchor
            // during a swap, else on the hit point, else on the view. The swap flag changes in the
            // refresh after the loop, so an effect that comes in the same batch as a swap starts
            // on the old model, and RefreshSwap then moves it to the new anchor if there is one.
            Transform* parent = isTower                             ? pack->viewTrans.get()
                                : pack->isChangeObj                 ? pack->m_instantiateBuffOtherRoot.get()
                                : pack->m_instantiateBuffOriginRoot ? pack->m_instantiateBuffOriginRoot.get()
                                                                    : pack->viewTrans.get();
            AddUBuffViewItem(*pack, *view, pack->viewTrans.get(), parent);
        }
    }
    // The cast holds because FindPack gives either a tower's or a monster's pack, and isTower has
    // ruled out the first. One refresh after the loop covers the whole batch.
    if (!isTower) RefreshMonsterBuff(static_cast<MonsterPack&>(*pack));
}

void BuffViewManager::RemoveBuff(UnitEntity& unit, const BuffData& buff) {
    EntityPack* pack = FindPack(unit);
    if (!pack) return;
    for (const Ref<BuffViewData>& view : buff.m_buffViewDatas) {
        if (!view) continue;
        const auto shown = pack->m_nowBuffDic.find(view->m_iId);
        if (shown == pack->m_nowBuffDic.end()) {
            ODebug::LogWarning(
                fmt::format("you have not this buff,but you try to remove it, buff id is {}", view->m_iId));
            continue;
        }
        // A count of 2 drops to 1 and the view stays; at 0 it is taken down.
        if (--shown->second.count <= 0) RemoveWholeUBuffViewItem(*pack, view->m_iId);
    }
    // The look is derived from the views that are left, so this must follow the removals.
    if (const auto monster = m_monsterDic.find(unit.InstanceId()); monster != m_monsterDic.end())
        RefreshMonsterBuff(monster->second);
}

void BuffViewManager::RemoveAllUBuffViewItem(UnitEntity& unit) {
    EntityPack* pack = FindPack(unit);
    if (!pack) return;
    std::vector<std::uint32_t> ids;
    // The ids are copied first because RemoveWholeUBuffViewItem erases from the dictionary that
    // this loop walks.
    for (const auto& [id, item] : pack->m_nowBuffDic) {
        ids.push_back(id);
    }
    for (const std::uint32_t id : ids) {
        RemoveWholeUBuffViewItem(*pack, id);
    }
    if (const auto monster = m_monsterDic.find(unit.InstanceId()); monster != m_monsterDic.end()) {
        // The refresh needs the pack, so it comes before the erase: with no views left it brings
        // back the origin look and the monster's own model.
        RefreshMonsterBuff(monster->second);
        m_monsterDic.erase(monster);
    }
    m_towerDic.erase(unit.InstanceId());
}

// Puts up one view and records it with count 1. The item is stored even when its material, colour
// or object could not be had, so that later attaches and detaches still count correctly and the
// resource is not looked up again while the view stays.
void BuffViewManager::AddUBuffViewItem(EntityPack& pack, const BuffViewData& view, Transform* unitTrans,
                                       Transform* parent) {
    UBuffViewSingleItem item;
    item.m_eBuffViewType = view.m_eBuffViewType;
    item.count = 1;
    switch (view.m_eBuffViewType) {
        case BuffViewType::ChangeMaterial:
            item.material = CommonMethodStatic::GetMaterial(view.m_sOneParam);
            if (!item.material) ReportMissing(fmt::format("buff material \"{}\"", view.m_sOneParam));
            // A listed material, even a missing one, switches colour tints off in RefreshMaterials
            // until the list is empty again.
            pack.m_changeMaterialList.push_back(item.material);
            // The hide parameter alone clears this flag, which RefreshMonsterBuff reads to decide
            // on shadows.
            item.isShadow = view.m_sOneParam != HIDE_PARAMETER;
            break;
        case BuffViewType::ChangeMaterialColor:
            try {
                // A bad text throws before the colour is listed, so the list stays as it was.
                item.m_color = CommonMethodStatic::HexToColor(view.m_sOneParam);
                pack.m_materialColors.push_back(item.m_color);
            } catch (const std::invalid_argument&) {
                // Every listed colour is opaque, so this view's going takes no other view's colour with it.
                item.m_color = Color::TRANSPARENT;
                ODebug::LogError(
                    fmt::format("The buff view {} has no colour but \"{}\"", view.m_iId, view.m_sOneParam));
            }
            break;
        case BuffViewType::IntantiateObj:
            if (parent) {
                item.m_obj = SpawnBelow(CommonMethodStatic::GetEffect(view.m_sOneParam), parent,
                                        fmt::format("buff effect \"{}\"", view.m_sOneParam));
            }
            // While the test switch is on, a new effect is still spawned and counted but starts
            // inactive.
            if (item.m_obj) item.m_obj->SetActive(!s_onTestSwitch);
            break;
        case BuffViewType::ChangeObj:
            if (unitTrans) {
                item.m_obj = SpawnBelow(CommonMethodStatic::GetMonsterPrefab(view.m_sOneParam), unitTrans,
                                        fmt::format("buff model \"{}\"", view.m_sOneParam));
            }
            break;
        default: ODebug::LogError(fmt::format("Can't find Obj, id is {}", view.m_iId), true);
    }
    pack.m_nowBuffDic[view.m_iId] = std::move(item);
}

void BuffViewManager::RemoveWholeUBuffViewItem(EntityPack& pack, std::uint32_t viewId) {
    const auto found = pack.m_nowBuffDic.find(viewId);
    if (found == pack.m_nowBuffDic.end()) return;
    // Copied because the erase destroys the entry, while its type, material, colour and object are
    // still needed below.
    const UBuffViewSingleItem item = found->second;
    pack.m_nowBuffDic.erase(found);
    switch (item.m_eBuffViewType) {
        case BuffViewType::ChangeMaterial:
            if (const auto material = std::ranges::find(pack.m_changeMaterialList, item.material);
                material != pack.m_changeMaterialList.end())
                pack.m_changeMaterialList.erase(material);
            break;
        case BuffViewType::ChangeMaterialColor:
            // Takes out one match: if two views listed the same red, one red stays and the tint
            // holds until the second view goes.
            if (const auto color = std::ranges::find(pack.m_materialColors, item.m_color);
                color != pack.m_materialColors.end())
                pack.m_materialColors.erase(color);
            break;
        case BuffViewType::ChangeObj:
            // The effects that hang on the swapped model come down first, or they would go back to the pool with it;
            // the next refresh puts them on the model that is left, if one is.
            if (item.m_obj && pack.m_instantiateBuffOtherRoot &&
                pack.m_instantiateBuffOtherRoot->IsWithin(item.m_obj->GetTransform())) {
                // A null root also makes RefreshSwap look for a new one. With swaps A and B
                // present and A's model going, the monster stays swapped but has no root, so the
                // next refresh takes the anchor on B's model.
                pack.m_instantiateBuffOtherRoot = nullptr;
                ChangeInstantiateBuffParent(pack.m_instantiateBuffOriginRoot.get(), pack);
            }
            GiveBack(item.m_obj);
            break;
        case BuffViewType::IntantiateObj: GiveBack(item.m_obj); break;
    }
}

void BuffViewManager::RefreshMonsterBuff(MonsterPack& pack) {
    bool hidden = false;
    if (!s_onTestSwitch) {
        // Each pair ties an effect to another view: the effect is active just while the required
        // view is present too. A view that has no object is skipped.
        for (const auto& [shownId, requiredId] : m_showBuffRelative) {
            const auto shown = pack.m_nowBuffDic.find(shownId);
            if (shown != pack.m_nowBuffDic.end() && shown->second.m_obj)
                shown->second.m_obj->SetActive(pack.m_nowBuffDic.contains(requiredId));
        }
        // The monster is hidden while the hide view is present and the breaking view is not; with
        // both it can be seen. Under the test switch this stays false.
        hidden = pack.m_nowBuffDic.contains(HIDE_BUFF_VIEW_ID) && !pack.m_nowBuffDic.contains(BREAK_HIDE_BUFF_VIEW_ID);
    }
    RefreshMaterials(pack, hidden);

    const UBuffViewSingleItem* swap = nullptr;
    bool castShadows = true;
    // One shadowless material is enough to stop the shadows, but the hide view counts just while
    // hiding is in force, so a broken hide does not stop them.
    for (const auto& [id, item] : pack.m_nowBuffDic) {
        if (!swap && item.m_eBuffViewType == BuffViewType::ChangeObj) swap = &item;
        if (item.m_eBuffViewType == BuffViewType::ChangeMaterial && !item.isShadow &&
            (id != HIDE_BUFF_VIEW_ID || hidden))
            castShadows = false;
    }
    // During a swap the monster's own model is inactive, so its shadows are left as they are.
    if (!pack.isChangeObj) {
        for (const Ref<Transform>& part : {pack.bodyTrans, pack.weaponTrans}) {
            if (!part) continue;
            if (const Ref<Renderable> renderer = part->Owner().FindComponent<Renderable>())
                renderer->SetCastsShadow(castShadows);
        }
    }
    RefreshSwap(pack, swap);
}

void BuffViewManager::RefreshMaterials(MonsterPack& pack, bool hidden) {
    // A tint needs a listed colour, no listed material and the test switch off. The front is the
    // oldest colour still listed: with red and then blue, red shows, and blue takes over once red
    // is removed.
    const bool tinted = pack.m_changeMaterialList.empty() && !pack.m_materialColors.empty() && !s_onTestSwitch;
    const Color tint = tinted ? pack.m_materialColors.front() : pack.m_originColor;
    const auto refresh = [&](const Ref<Renderable>& renderer, const Ref<Material>& own) {
        if (!renderer || !own) return;
        // The renderer's own material is overwritten and not replaced, so leaving the hidden look
        // means copying the origin material's values in again.
        const Ref<Material>& look = hidden ? m_hideMaterial : pack.m_originMaterial;
        if (look) {
            own->SetShader(hidden ? m_hideShader : pack.m_originShader);
            own->TakeValuesFrom(*look);
        }
        // A tint left from before would hold over the hidden look's own colour.
        renderer->Overrides() = {};
        if (!hidden) renderer->Overrides().SetColor(MAIN_COLOR_PROPERTY, tint);
    };
    for (const auto& [renderer, own] : pack.bodyRenderers) {
        refresh(renderer, own);
    }
    for (const auto& [renderer, own] : pack.weaponRenderers) {
        refresh(renderer, own);
    }
}

void BuffViewManager::RefreshSwap(MonsterPack& pack, const UBuffViewSingleItem* swap) {
    const bool swapped = swap != nullptr;
    const bool changed = swapped != pack.isChangeObj;
    // True both on entering and on leaving a swap, so the effect plays each time, and the
    // monster's own model is shown exactly when no swap is.
    if (changed) {
        if (const Ref<SceneObject> effect = SpawnBelow(CommonMethodStatic::GetEffect(SWAP_EFFECT), pack.viewTrans.get(),
                                                       fmt::format("effect \"{}\"", SWAP_EFFECT)))
            PooledCopy::GiveBackAfter(*effect, SWAP_EFFECT_MILLISECONDS, {}, &GameTimerManager::Instance());
        if (pack.modelObj) pack.modelObj->SetActive(!swapped);
        pack.isChangeObj = swapped;
    }
    // A swap whose model went while another stays moves on to that one.
    const bool lostRoot = swapped && !pack.m_instantiateBuffOtherRoot;
    // A second swap that joins while the first still has its anchor changes neither value, so the
    // anchor in use stays.
    if (!changed && !lostRoot) return;
    // Null when the swap is over, when its model did not spawn, or when no anchor is found on it.
    // In the last two cases the effects stay where they hang.
    pack.m_instantiateBuffOtherRoot =
        swapped && swap->m_obj ? FindAnchor(swap->m_obj->GetTransform(), SWAPPED_HIT_POINT) : nullptr;
    if (m_monsterViewManager && pack.monsterBehavior)
        m_monsterViewManager->SetHitPoint(*pack.monsterBehavior, pack.m_instantiateBuffOtherRoot);
    ChangeInstantiateBuffParent(
        (pack.isChangeObj ? pack.m_instantiateBuffOtherRoot : pack.m_instantiateBuffOriginRoot).get(), pack);
}

// A null parent leaves the effects where they are. The position is zeroed after the parent is set
// because it is relative to that parent.
void BuffViewManager::ChangeInstantiateBuffParent(Transform* parent, EntityPack& pack) {
    if (!parent) return;
    for (const auto& [id, item] : pack.m_nowBuffDic) {
        if (item.m_eBuffViewType != BuffViewType::IntantiateObj || !item.m_obj) continue;
        Transform& effect = item.m_obj->GetTransform();
        effect.SetParent(parent);
        effect.SetLocalPosition(Vector3::ZERO);
    }
}

// Makes one coloured copy for each pair of material and colour and gives the same copy back on
// later calls, leaving the source material as it is. The lookup inserts an empty entry for a new
// pair, and assigning through the reference fills the cache.
Ref<Material> BuffViewManager::GetColorMaterial(const Ref<Material>& material, Color color) {
    if (!material) return nullptr;
    Ref<Material>& copy = m_colorMaterialsDic[material->InstanceId()][{color.r, color.g, color.b, color.a}];
    if (!copy) {
        copy = material->Copy();
        copy->SetMainColor(color);
    }
    return copy;
}

// The cast drops const just to reuse FindPack, which looks up and changes nothing; the caller gets
// a const pack.
const BuffViewManager::EntityPack* BuffViewManager::PackOf(const UnitEntity& unit) const {
    return const_cast<BuffViewManager*>(this)->FindPack(unit);
}

// Towers are searched before monsters. Null means that the unit was not added or has been taken
// out again, and callers treat that as nothing to do.
BuffViewManager::EntityPack* BuffViewManager::FindPack(const UnitEntity& unit) {
    if (const auto tower = m_towerDic.find(unit.InstanceId()); tower != m_towerDic.end()) return &tower->second;
    if (const auto monster = m_monsterDic.find(unit.InstanceId()); monster != m_monsterDic.end())
        return &monster->second;
    return nullptr;
}

}  // namespace OrvixLogic
