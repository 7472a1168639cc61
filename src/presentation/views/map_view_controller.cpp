/*
 * Two range rings are made once in Init as hidden copies and later toggled, moved and scaled,
 * while the highlight and the markers are spawned from the scene pool when needed and handed back.
 * ShowRangeEffect has to come before SetRange, SetStageLocation and SetPosition, which do nothing
 * while no ring is shown. The flag for the ring's kind decides which root and particles those
 * calls reach. Missing templates leave null references, which the methods test before use, so the
 * battle goes on without that effect.
 */
#include "presentation/views/map_view_controller.h"

#include <fmt/format.h>

#include "battle/map/game_map_manager.h"
#include "framework/common_method_static.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_pool.h"
#include "presentation/views/view_helpers.h"

namespace OrvixLogic {
namespace {

constexpr const char* RECOVER_OPEN = "Open";
constexpr const char* RECOVER_SELL = "Sell";

Ref<SceneObject> Effect(const char* name) {
    Ref<SceneObject> prefab = CommonMethodStatic::GetEffect(name);
    if (!prefab) ReportMissing(fmt::format("effect \"{}\"", name));
    return prefab;
}

/// A plain copy of the effect, hidden, and the first particle system below it.
void MakeRing(const char* name, Ref<Transform>& root, Ref<ParticleSystem>& particles) {
    const Ref<SceneObject> prefab = Effect(name);
    // Both outputs stay null here, and later calls on the ring then skip it.
    if (!prefab) return;
    const Ref<SceneObject> ring = prefab->Instantiate();
    ring->SetActive(false);
    root = Share(&ring->GetTransform());
    particles = ring->FindComponentBelow<ParticleSystem>(Inactive::Include);
}

// The reference is cleared even if the object is gone already, so a second call finds nothing to
// destroy.
void Destroy(Ref<Transform>& root) {
    if (Exists(root)) root->Owner().Destroy();
    root = nullptr;
}

}  // namespace

void MapViewController::Init(GameMapManager& gameMapManager) {
    m_gameMapManager = &gameMapManager;
    m_dragOnEffectPrefab = Effect(DRAG_ON_EFFECT);
    m_sameEffectPrefab = Effect(SAME_EFFECT);
    MakeRing(TOWER_RANGE_EFFECT, m_towerRangeRoot, m_towerRangeEffect);
    MakeRing(PET_RANGE_EFFECT, m_petRangeRoot, m_petRangeEffect);
}

// The markers and the highlight came from the pool and go back to it; the rings were instantiated
// outside it and are destroyed instead.
void MapViewController::UnInit() {
    ClearSameEffect();
    if (m_singleDragEffect) ScenePool::Despawn(*m_singleDragEffect);
    m_singleDragEffect = nullptr;
    Destroy(m_towerRangeRoot);
    Destroy(m_petRangeRoot);
    m_towerRangeEffect = m_petRangeEffect = nullptr;
    m_recoverAnimator = nullptr;
}

void MapViewController::SetRecoverAnimator(Transform& recover) {
    m_recoverAnimator = recover.Owner().FindComponentBelow<Animator>(Inactive::Include);
    if (!m_recoverAnimator) ReportMissing(fmt::format("animator below the recycle point \"{}\"", recover.Name()));
}

void MapViewController::ShowRecoverAnimator(bool open) {
    if (m_recoverAnimator) m_recoverAnimator->SetBool(RECOVER_OPEN, open);
}

void MapViewController::ShowRecoverSuccess() {
    if (m_recoverAnimator) m_recoverAnimator->SetTrigger(RECOVER_SELL);
}

void MapViewController::ShowRangeEffect(bool isPet) {
    if (m_bIsShow) return;
    m_bIsShow = true;
    m_bIsPetEffect = isPet;
    // Both roots are set, so one kind's ring is switched off as the other's is switched on.
    if (m_petRangeRoot) m_petRangeRoot->Owner().SetActive(isPet);
    if (m_towerRangeRoot) m_towerRangeRoot->Owner().SetActive(!isPet);
}

void MapViewController::HideRangeEffect() {
    if (!m_bIsShow) return;
    m_bIsShow = false;
    for (const Ref<Transform>& root : {m_petRangeRoot, m_towerRangeRoot}) {
        if (root) root->Owner().SetActive(false);
    }
    // No slot has the index -1, so after a hide the next SetStageLocation places the ring even on
    // the slot where it last lay.
    m_iLastIndex = -1;
}

void MapViewController::SetRange(float range) {
    if (!m_bIsShow) return;
    const Ref<ParticleSystem> particles = GetRangeEffect();
    if (particles) particles->Stop();
    // The scale is a diameter: a range of 3 gives 6 along x and z, with the height left at 1. The
    // particles are stopped before the change and played after it.
    if (const Ref<Transform> root = GetRangeRoot()) root->SetLocalScale({2 * range, 1, 2 * range});
    if (particles) particles->Play();
}

void MapViewController::SetStageLocation(int index) {
    if (!m_bIsShow || index == m_iLastIndex) return;
    const Vector3 slot = m_gameMapManager ? m_gameMapManager->GetStageLocation(index) : Vector3::ZERO;
    if (const Ref<Transform> root = GetRangeRoot()) root->SetPosition(slot.Horizontal());
    m_iLastIndex = index;
}

void MapViewController::SetPosition(Vector3 position) {
    if (!m_bIsShow) return;
    if (const Ref<Transform> root = GetRangeRoot()) root->SetPosition(position);
    // The ring has left its slot, so a later SetStageLocation with the same index must not be
    // skipped.
    m_iLastIndex = -1;
}

void MapViewController::ShowSingleDragOnFactoryEffect(bool enable, int index) {
    // With the highlight on slot 2, a call for slot 2 keeps it, a call for slot 3 gives it back
    // and spawns another, and a call with enable false takes it away whatever the index.
    if (m_singleDragEffect && (!enable || index != m_iDragOnFactoryIndex)) {
        ScenePool::Despawn(*m_singleDragEffect);
        m_singleDragEffect = nullptr;
        m_iDragOnFactoryIndex = 0;
    }
    // A highlight that is still here lies on the requested slot already.
    if (m_singleDragEffect || !enable) return;
    m_iDragOnFactoryIndex = index;
    m_singleDragEffect = SpawnEffect(m_dragOnEffectPrefab,
                                     m_gameMapManager ? m_gameMapManager->GetFactoryLocation(index) : Vector3::ZERO);
}

void MapViewController::ShowSameEffect(const std::vector<int>& factoryIndexes, const std::vector<int>& stageIndexes) {
    // The old markers go first, so two empty lists simply clear the map.
    ClearSameEffect();
    if (!m_gameMapManager) return;
    const auto mark = [&](Vector3 position) {
        // Null results are not stored, because ClearSameEffect dereferences its entries without a
        // test.
        if (const Ref<SceneObject> marker = SpawnEffect(m_sameEffectPrefab, position))
            m_sameEffectList.push_back(marker);
    };
    for (const int index : factoryIndexes) {
        mark(m_gameMapManager->GetFactoryLocation(index));
    }
    for (const int index : stageIndexes) {
        mark(m_gameMapManager->GetStageLocation(index));
    }
}

void MapViewController::ClearSameEffect() {
    for (const Ref<SceneObject>& marker : m_sameEffectList) {
        ScenePool::Despawn(*marker);
    }
    m_sameEffectList.clear();
}

Ref<ParticleSystem> MapViewController::GetRangeEffect() const {
    return m_bIsPetEffect ? m_petRangeEffect : m_towerRangeEffect;
}

Ref<Transform> MapViewController::GetRangeRoot() const {
    return m_bIsPetEffect ? m_petRangeRoot : m_towerRangeRoot;
}

Ref<SceneObject> MapViewController::SpawnEffect(const Ref<SceneObject>& prefab, Vector3 position) const {
    return prefab ? ScenePool::Spawn(prefab, position, Rotation::IDENTITY) : nullptr;
}

}  // namespace OrvixLogic
