#pragma once

#include <cstdint>

#include "platform/drawing/draw_list.h"
#include "platform/scene/scene_component.h"

struct MaterialProperties;
class UiImage;

/// Sits on a model or effect shown in the interface, or on an image, and gives their materials the stencil values by
/// which a `RectMask3D` of the same id lets them be seen only over its rectangle. How they compare is the material's.
class MaskItem3D : public SceneComponent {
public:
    void SetMask(std::uint8_t id);
    /// `operation` is a `StencilChange`, by its number, as materials give it.
    void SetMask(std::uint8_t id, std::uint8_t operation, std::uint8_t writeMask, std::uint8_t readMask);

    /// Every renderer of this object and of those below it, inactive ones too, gets the values on a material of its
    /// own; one without a material gets them as its overrides.
    void Refresh();
    /// The image's material gets the values; one without gets a material of its own.
    void Refresh(UiImage& image);

    void DescribeFields(FieldVisitor& fields) override;

private:
    void Apply(MaterialProperties& properties) const;

    std::uint8_t m_ID = 1;
    StencilChange m_Operation = StencilChange::Keep;
    std::uint8_t m_WriteMask = 255;
    std::uint8_t m_ReadMask = 255;
};
