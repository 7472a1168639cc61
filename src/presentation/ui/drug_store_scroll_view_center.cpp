/*
 * Keeps a horizontal list centred on one of its items. Init reads the sizes from the scroll view
 * and its grid, and RefreshChildPos turns them into a content offset for each child, stored in
 * child order. When a drag ends, FindClosestPos picks one of these offsets as the new target, and
 * OnFrame then moves the content towards it and rescales the items. RefreshChildPos has to run
 * again whenever children are added, removed, shown or hidden, because the other methods read the
 * stored offsets.
 */
#include "presentation/ui/drug_store_scroll_view_center.h"

#include <cmath>

#include <fmt/format.h>

#include "framework/logging/odebug.h"
#include "platform/core/log_sink.h"
#include "platform/frame/frame_clock.h"
#include "platform/math/scalar.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"

namespace {

const ComponentRegistration<DrugStoreScrollViewCenter> registration;

/// Closer than this, centring has arrived.
constexpr float CENTERED = 0.01f;
/// Items farther than this many scale intervals keep their scale.
constexpr float SCALED_INTERVALS = 5;

}  // namespace

void DrugStoreScrollViewCenter::Init(Ref<Transform> root) {
    m_scrollView = Exists(root) ? root->Owner().FindComponent<UiScrollView>() : nullptr;
    if (!m_scrollView) return ODebug::LogError("没有ScrollRect");
    m_container = m_scrollView->Content();
    const Ref<UiGridLayout> grid = Exists(m_container) ? m_container->Owner().FindComponent<UiGridLayout>() : nullptr;
    if (!grid) return ODebug::LogError("没有GridLayoutGroup");
    m_scrollView->SetMovement(ScrollMovement::Unrestricted);
    // These sizes are copied once and must be in place before RefreshChildPos uses them. If the
    // view or the grid changes its size later, Init has to run again.
    m_fScrollWidth = m_scrollView->GetRect().Area().width;
    m_fCellWidth = grid->CellSize().x;
    m_fCellSpacingX = grid->Spacing().x;
    RefreshChildPos();
}

void DrugStoreScrollViewCenter::RefreshChildPos() {
    m_childrenPos.clear();
    if (!Exists(m_container)) return;
    // Centring the first child takes half the view less half a cell, and each active child after
    // it needs one cell and one gap less. A view of 900 with cells of 300 and gaps of 20 gives
    // 300, -20 and -340.
    float place = m_fScrollWidth / 2 - m_fCellWidth / 2;
    for (const Ref<Transform>& child : m_container->Children()) {
        if (child->Owner().IsActive()) {
            m_childrenPos.push_back(place);
            place -= m_fCellWidth + m_fCellSpacingX;
        } else {
            // The filler keeps the indices in step with the content's children. The place does not
            // move on, so the next active child gets the slot this one would have had.
            m_childrenPos.push_back(0);
        }
    }
    LogSink::Error(fmt::format("!!! {}", m_childrenPos.size()));
}

void DrugStoreScrollViewCenter::SetCanScroll(bool canScroll) {
    if (Exists(m_scrollView)) m_scrollView->SetHorizontal(canScroll);
}

void DrugStoreScrollViewCenter::SetPos(int position) {
    if (position < 1 || position > std::ssize(m_childrenPos)) {
        return ODebug::LogError(fmt::format("The list of '{}' has no item {}", Name(), position));
    }
    // The target is stored too, because the next drag is measured from it. Clearing the centring
    // flag keeps OnFrame from moving the content any further.
    m_targetPos = m_childrenPos[static_cast<std::size_t>(position - 1)];
    SetContentX(m_targetPos);
    m_centering = false;
}

float DrugStoreScrollViewCenter::FindClosestPos(float currentX, float lastX) {
    ODebug::LogError(fmt::format("currentPos{}lasposX: {}", currentX, lastX));
    float reference = lastX;
    // A move shorter than 900 * 0.3 = 270 is measured from the old target, so the list springs
    // back to the same item. A longer one looks half a grid interval ahead: from -20 to -300 the
    // reference is -300 - 450 = -750, which picks -340 out of 300, -20 and -340.
    if (std::abs(currentX - lastX) >= m_fGridLayoutInternal * m_fOutRangeValue) {
        reference = currentX > lastX ? currentX + m_fGridLayoutInternal / 2 : currentX - m_fGridLayoutInternal / 2;
    }
    const std::vector<Ref<Transform>> children =
        Exists(m_container) ? m_container->Children() : std::vector<Ref<Transform>>();
    std::size_t closest = 0;
    float nearest = INFINITY;
    bool found = false;
    for (std::size_t i = 0; i < children.size() && i < m_childrenPos.size(); ++i) {
        const float distance = std::abs(m_childrenPos[i] - reference);
        // The comparison is strict, so of two children equally near the earlier one wins.
        if (!children[i]->Owner().IsActive() || !(distance < nearest)) continue;
        closest = i;
        nearest = distance;
        found = true;
    }
    if (children.empty()) {
        LogSink::Error("The list of '" + Name() + "' has no item to centre");
        return 0;
    }
    onCenter.Raise(children[closest]->Owner());
    return found ? m_childrenPos[closest] : 0;
}

void DrugStoreScrollViewCenter::OnDragStop([[maybe_unused]] const Touch& touch) {
    if (!Exists(m_container)) return;
    // The old target goes in as the drag's starting point and is replaced by the result, so short
    // drags in a row are each measured from the last centred item.
    m_targetPos = FindClosestPos(ContentX(), m_targetPos);
    m_centering = true;
    // A glide would go on after the centring has arrived, and leave the item off the middle.
    if (Exists(m_scrollView)) m_scrollView->StopMovement();
}

void DrugStoreScrollViewCenter::DescribeFields(FieldVisitor& fields) {
    fields.Field("centerSpeed", m_fCenterSpeed);
    fields.Field("scaleInterval", m_fScaleInterval);
    fields.Field("maxScale", m_fMaxScale);
    fields.Field("minScale", m_fMinScale);
}

void DrugStoreScrollViewCenter::Dismantle() {
    SceneComponent::Dismantle();
    onCenter.Clear();
}

void DrugStoreScrollViewCenter::OnFrame() {
    if (!Exists(m_container)) return;
    if (m_centering) {
        // Each frame covers a share of the distance that is left, so the movement slows as it
        // nears the target. At speed 9 a frame of 1/60 s covers 15% of it.
        SetContentX(Lerp(ContentX(), m_targetPos, m_fCenterSpeed * FrameClock::Delta()));
        if (std::abs(ContentX() - m_targetPos) < CENTERED) m_centering = false;
    }
    if (m_fMinScale != m_fMaxScale) ScaleChildren();
}

float DrugStoreScrollViewCenter::ContentX() const {
    return m_container->Offset().x;
}

void DrugStoreScrollViewCenter::SetContentX(float x) {
    if (Exists(m_container)) m_container->SetOffset({x, m_container->Offset().y});
}

void DrugStoreScrollViewCenter::ScaleChildren() {
    const float x = ContentX();
    // Both counts bound the loop, since children added after the last RefreshChildPos have no
    // offset yet.
    for (int i = 0; i < m_container->ChildCount() && i < std::ssize(m_childrenPos); ++i) {
        const float distance = std::abs(m_childrenPos[static_cast<std::size_t>(i)] - x);
        if (!(distance < SCALED_INTERVALS * m_fScaleInterval)) continue;
        // The scale falls evenly from the maximum at the centre to the minimum one interval away,
        // and stays there. With an interval of 200 and scales from 1 to 0.8, an item 100 away gets
        // 0.9.
        const float scale = Lerp(m_fMaxScale, m_fMinScale, std::min(distance / m_fScaleInterval, 1.0f));
        m_container->Child(i)->SetLocalScale(Vector3::ONE * scale);
    }
}
