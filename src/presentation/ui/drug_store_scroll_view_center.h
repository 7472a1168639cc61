#pragma once

#include <vector>

#include "platform/core/signal.h"
#include "platform/scene/scene_component.h"
#include "platform/ui/touch.h"

class UiRect;
class UiScrollView;

/// Sits on a horizontal list laid out by a grid, and when a drag ends brings the item nearest to the centre into the
/// middle, announcing it; the items shrink with their distance from the centre.
class DrugStoreScrollViewCenter : public SceneComponent, public IDragReceiver {
public:
    /// Raised with the item chosen when a drag ends.
    Signal<SceneObject&> onCenter;

    /// Takes the scroll view on `root`, with its content and the content's grid.
    void Init(Ref<Transform> root);
    /// Works out the content position that centres each child; 0 for an inactive one.
    void RefreshChildPos();
    void SetCanScroll(bool canScroll);
    /// Centres the child at `position`, counted from 1, at once.
    void SetPos(int position);
    /// Announces the active child nearest to where a drag from `lastX` to `currentX` points, and gives its position.
    float FindClosestPos(float currentX, float lastX);

    void OnDragStart([[maybe_unused]] const Touch& touch) override {}
    void OnDragMove([[maybe_unused]] const Touch& touch) override { m_centering = false; }
    void OnDragStop(const Touch& touch) override;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void Dismantle() override;

private:
    void OnFrame() override;
    float ContentX() const;
    void SetContentX(float x);
    void ScaleChildren();

    float m_fCenterSpeed = 9;
    float m_fScaleInterval = 200;
    float m_fMaxScale = 1;
    float m_fMinScale = 1;
    Ref<UiScrollView> m_scrollView;
    Ref<UiRect> m_container;
    std::vector<float> m_childrenPos;
    float m_targetPos = 0;
    bool m_centering = false;
    float m_fOutRangeValue = 0.3f;
    float m_fGridLayoutInternal = 900;
    float m_fScrollWidth = 0;
    float m_fCellWidth = 0;
    float m_fCellSpacingX = 0;
};
