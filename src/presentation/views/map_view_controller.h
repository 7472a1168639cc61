#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/math/vector.h"

class Animator;
class ParticleSystem;
class SceneObject;
class Transform;

namespace OrvixLogic {

class GameMapManager;

/// What the map's view offers the module's interface while the player handles towers.
class IMapViewControllerInterface {
public:
    virtual ~IMapViewControllerInterface() = default;

    virtual void ShowRecoverAnimator(bool open) = 0;
    virtual void ShowSingleDragOnFactoryEffect(bool enable, int index) = 0;
};

/// Shows the map's feedback while the player handles towers: the attack-range ring of the tower or pet being dragged
/// or looked at, the highlight of the bench slot under a dragged tower, markers on the slots whose towers the dragged
/// one could merge with, and the recycle point's animation. The map manager makes it when it wakes and ends it when
/// it goes; the module's interface calls the rest, through the map manager.
///
/// A template or animator that the content lacks is logged once, and what it would show is left out.
class MapViewController : public Object, public IMapViewControllerInterface {
public:
    static constexpr const char* DRAG_ON_EFFECT = "OnClickEffect";
    static constexpr const char* SAME_EFFECT = "SameEffect";
    static constexpr const char* TOWER_RANGE_EFFECT = "AttackRangeEffect";
    static constexpr const char* PET_RANGE_EFFECT = "PetAttackRangeEffect";

    /// Takes the effects and makes both range rings, hidden.
    void Init(GameMapManager& gameMapManager);
    /// Takes the markers and the highlight away, and destroys the rings.
    void UnInit();

    /// The first animator below the recycle point.
    void SetRecoverAnimator(Transform& recover);
    void ShowRecoverAnimator(bool open) override;
    void ShowRecoverSuccess();

    /// Shows the pet's ring or the towers', unless one is shown already: switching needs a hide first.
    void ShowRangeEffect(bool isPet);
    void HideRangeEffect();
    /// The shown ring's radius, in units; its particles start again.
    void SetRange(float range);
    /// Puts the shown ring on a stage slot, unless it lies there already.
    void SetStageLocation(int index);
    void SetPosition(Vector3 position);
    /// Moves the highlight to a bench slot, or takes it away when `enable` is false.
    void ShowSingleDragOnFactoryEffect(bool enable, int index) override;
    /// One marker on each bench slot and then each stage slot listed, in place of those shown.
    void ShowSameEffect(const std::vector<int>& factoryIndexes, const std::vector<int>& stageIndexes);
    void ClearSameEffect();

    /// The shown kind's ring and its particles; null where the content has none.
    Ref<ParticleSystem> GetRangeEffect() const;
    Ref<Transform> GetRangeRoot() const;

    bool IsShow() const { return m_bIsShow; }

    Ref<Animator> m_recoverAnimator;

private:
    Ref<SceneObject> SpawnEffect(const Ref<SceneObject>& prefab, Vector3 position) const;

    GameMapManager* m_gameMapManager = nullptr;  ///< The owner, which outlives it.
    Ref<SceneObject> m_dragOnEffectPrefab;
    Ref<SceneObject> m_sameEffectPrefab;
    Ref<Transform> m_towerRangeRoot;
    Ref<ParticleSystem> m_towerRangeEffect;
    Ref<Transform> m_petRangeRoot;
    Ref<ParticleSystem> m_petRangeEffect;
    bool m_bIsShow = false;
    bool m_bIsPetEffect = false;
    int m_iLastIndex = 0;  ///< The stage slot of the ring; -1 after a free placement or a hide.
    Ref<SceneObject> m_singleDragEffect;
    int m_iDragOnFactoryIndex = 0;
    std::vector<Ref<SceneObject>> m_sameEffectList;
};

}  // namespace OrvixLogic
