/*
 * Maintains a quad that writes stencil values over this control's rectangle. Refresh runs on
 * creation and goes through the whole chain: Check makes the quad if there is none, RefreshSize
 * fits it, and then its material gets the values. After a change of size alone, RefreshSize is
 * enough and leaves the render queue as it is.
 */
#include "presentation/ui/rect_mask_3d.h"

#include "framework/logging/odebug.h"
#include "platform/assets/stock_assets.h"
#include "platform/core/numbers.h"
#include "platform/render/displays.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"

namespace {

const ComponentRegistration<RectMask3D> registration;

}  // namespace

void RectMask3D::Refresh() {
    Check();
    RefreshSize();
    const Ref<Renderable> renderer = m_Mask3D->FindComponent<Renderable>();
    if (!renderer) return ODebug::LogError("The mask quad of '" + Name() + "' has nothing that draws it");
    const Ref<Material> material = renderer->OwnMaterial();
    if (!material) return;
    MaterialProperties& properties = material->Properties();
    properties.SetNumber("_StencilID", m_ID);
    properties.SetNumber("_StencilComp", static_cast<float>(m_Comp));
    properties.SetNumber("_StencilOperation", static_cast<float>(m_Operation));
    properties.SetNumber("_StencilWriteMask", m_WriteMask);
    properties.SetNumber("_StencilReadMask", m_ReadMask);
    // A lower queue is drawn earlier, so the default offset of -1 puts the quad ahead of what
    // shares its material's queue. From 3000 the first call gives 2999 and a second one 2998.
    material->SetQueue(WrappingAdd(material->Queue(), m_RenderQueue));
}

void RectMask3D::Check() {
    // A quad already assigned through the fields is kept as it is; the material, parent and layout
    // settings below apply only to one made here.
    if (Exists(m_Mask3D)) return;
    m_Mask3D = SceneObject::Create("Mask3D");
    m_Mask3D->SetLayer(UI_LAYER);
    const Ref<MeshDisplay> display = m_Mask3D->AddComponent<MeshDisplay>();
    display->SetMesh(StockMesh("quad"));
    display->SetSharedMaterial(m_Material);
    if (!Exists(m_Material)) {
        ODebug::LogError("The RectMask3D of '" + Name() + "' has no stencil material, and masks nothing");
        display->SetEnabled(false);
    }
    m_Mask3D->GetTransform().SetParent(Exists(m_parent) ? m_parent.get() : &GetTransform(), KeepPose::World);
    if (m_addIgnoreLayout) m_Mask3D->AddComponent<UiLayoutElement>()->SetIgnoresLayout(true);
}

void RectMask3D::RefreshSize() {
    Check();
    const Rect area = GetRect().Area();
    const Vector2 center = area.Center();
    Transform& quad = m_Mask3D->GetTransform();
    const Transform* parent = quad.Parent();
    // The quad may hang under another parent, so the middle of the rectangle goes through world
    // space into that parent's space. The depth is then set to 0, which keeps the quad in its
    // parent's plane.
    const Vector3 world = GetTransform().PointToWorld({center.x, center.y, 0});
    const Vector3 place = parent ? parent->PointToLocal(world) : world;
    quad.SetLocalPosition({place.x, place.y, 0});
    quad.SetLocalScale({area.width, area.height, 0});
}

void RectMask3D::DescribeFields(FieldVisitor& fields) {
    fields.Field("mask3D", m_Mask3D);
    fields.Field("material", m_Material);
    fields.Field("id", m_ID);
    fields.Field("comp", m_Comp);
    fields.Field("operation", m_Operation);
    fields.Field("writeMask", m_WriteMask);
    fields.Field("readMask", m_ReadMask);
    fields.Field("renderQueue", m_RenderQueue);
    fields.Field("addIgnoreLayout", m_addIgnoreLayout);
    fields.Field("parent", m_parent);
}
