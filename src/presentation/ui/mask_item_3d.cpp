/*
 * Writes one set of stencil values into the materials of everything drawn at or below its object.
 * The values take effect only through a Refresh, which both SetMask overloads call, so fields
 * loaded through DescribeFields, or renderers added later, need another one. An image is handed to
 * its own overload.
 */
#include "presentation/ui/mask_item_3d.h"

#include "platform/render/renderable.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_image.h"

namespace {

const ComponentRegistration<MaskItem3D> registration;

}  // namespace

void MaskItem3D::SetMask(std::uint8_t id) {
    m_ID = id;
    Refresh();
}

void MaskItem3D::SetMask(std::uint8_t id, std::uint8_t operation, std::uint8_t writeMask, std::uint8_t readMask) {
    m_ID = id;
    // The number is cast without a range check, so the caller must pass one that StencilChange
    // defines.
    m_Operation = static_cast<StencilChange>(operation);
    m_WriteMask = writeMask;
    m_ReadMask = readMask;
    Refresh();
}

void MaskItem3D::Refresh() {
    for (const Ref<Renderable>& renderer : Owner().FindComponentsBelow<Renderable>(Inactive::Include)) {
        const Ref<Material> material = renderer->OwnMaterial();
        Apply(material ? material->Properties() : renderer->Overrides());
    }
}

void MaskItem3D::Refresh(UiImage& image) {
    if (!Exists(image.GetMaterial())) image.SetMaterial(Make<Material>("MaskItem3D", nullptr));
    Apply(image.GetMaterial()->Properties());
}

void MaskItem3D::DescribeFields(FieldVisitor& fields) {
    fields.Field("id", m_ID);
    fields.Field("operation", m_Operation);
    fields.Field("writeMask", m_WriteMask);
    fields.Field("readMask", m_ReadMask);
}

void MaskItem3D::Apply(MaterialProperties& properties) const {
    // These property names match the ones RectMask3D writes, which is how the two sides meet on an
    // id.
    properties.SetNumber("_StencilID", m_ID);
    properties.SetNumber("_StencilOperation", static_cast<float>(m_Operation));
    properties.SetNumber("_StencilWriteMask", m_WriteMask);
    properties.SetNumber("_StencilReadMask", m_ReadMask);
}
