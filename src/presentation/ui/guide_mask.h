#pragma once

#include "platform/ui/ui_graphic.h"

class SceneCamera;
class UiRect;

/// The tutorial's overlay: it covers its rectangle but for a hole over the focused control, and lets touches through
/// to the interface below as its raycast type says.
class GuideMask : public UiGraphic {
public:
    enum class ERaycastType { All, InOfTarget, OutOfTarget, NonClick };

    void SetFocusTarget(Ref<UiRect> target);
    /// The shape is made anew for every frame that is drawn, so this has nothing left to do.
    void Refresh() {}
    /// A type that needs a target, given none, logs an error and becomes `NonClick`.
    void SetRaycastTarget(Ref<UiRect> target, ERaycastType type);

    /// `InOfTarget` lets only touches on the target through, `OutOfTarget` only those off it, `NonClick` none and
    /// `All` every one.
    bool TakesTouch(Vector2 screenPoint) override;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnCreate() override;
    void FillMesh(FlatMesh& mesh) override;

private:
    void FillAround(FlatMesh& mesh, const UiRect& target);

    Ref<UiRect> m_focusTarget;
    Ref<UiRect> m_raycastTarget;
    ERaycastType m_raycastType = ERaycastType::All;
    Ref<SceneCamera> m_uiCamera;
};
