#pragma once

#include <cstdint>

#include "platform/assets/material.h"
#include "platform/drawing/draw_list.h"
#include "platform/ui/ui_clip.h"

/// A clip that also reaches the models and effects shown in the interface, which a clip of rectangles leaves alone
/// when they lie elsewhere in the tree. An unseen quad over its rectangle writes a stencil value, and the
/// `MaskItem3D`s of that value are drawn only there. The quad's material is a stencil-writing one from the content.
class RectMask3D : public UiClip {
public:
    /// The layer of the interface's own objects.
    static constexpr int UI_LAYER = 5;

    /// Makes the quad if it is missing, fits it to the rectangle and gives its own material the stencil values. Each
    /// call adds the render queue offset to that material's queue once more.
    void Refresh();
    /// Makes the quad if it is missing.
    void Check();
    /// Puts the quad over the rectangle. (Placing it at the negated local position of the mask does the same only
    /// for a mask that fills its parent.)
    void RefreshSize();

    void DescribeFields(FieldVisitor& fields) override;

protected:
    void OnCreate() override { Refresh(); }

private:
    Ref<SceneObject> m_Mask3D;
    Ref<Material> m_Material;
    std::uint8_t m_ID = 1;
    StencilTest m_Comp = StencilTest::Always;
    StencilChange m_Operation = StencilChange::Replace;
    std::uint8_t m_WriteMask = 255;
    std::uint8_t m_ReadMask = 255;
    int m_RenderQueue = -1;
    bool m_addIgnoreLayout = false;
    Ref<Transform> m_parent;  ///< Of the quad; null for this object.
};
