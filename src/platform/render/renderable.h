#pragma once

#include "platform/assets/material.h"
#include "platform/scene/scene_component.h"

class Painter;
struct Look;

/// The base of the components that are drawn while they run: in the world, or by the canvas that they lie below.
class Renderable : public SceneComponent {
public:
    /// What it is drawn with, which others may use too. May be null.
    const Ref<Material>& SharedMaterial() const { return m_material; }
    void SetSharedMaterial(Ref<Material> material);

    /// A material that is safe to change: the first call replaces the shared one with a copy. Null without any.
    Ref<Material> OwnMaterial();
    void SetOwnMaterial(Ref<Material> material);

    /// Values that hold over the material's, for this component alone.
    MaterialProperties& Overrides() { return m_overrides; }
    const MaterialProperties& Overrides() const { return m_overrides; }

    bool CastsShadow() const { return m_castsShadow; }
    void SetCastsShadow(bool casts) { m_castsShadow = casts; }

    /// The baked lightmap that lights it in place of the running lights (see `Lightmaps`); -1 for none.
    int LightmapIndex() const { return m_lightmapIndex; }
    void SetLightmapIndex(int index) { m_lightmapIndex = index; }
    /// Its area of that lightmap: the scale in x and y, then the offset.
    Vector4 LightmapScaleOffset() const { return m_lightmapScaleOffset; }
    void SetLightmapScaleOffset(Vector4 scaleOffset) { m_lightmapScaleOffset = scaleOffset; }

    /// Within one queue, higher orders are drawn later.
    int Order() const { return m_order; }
    void SetOrder(int order) { m_order = order; }

    /// In its object's own space. Never called in a headless run.
    virtual void Draw(Painter& painter) = 0;

    void DescribeFields(FieldVisitor& fields) override;

protected:
    Look LookWith(Color color) const;

private:
    Ref<Material> m_material;
    MaterialProperties m_overrides;
    bool m_ownsMaterial = false;
    bool m_castsShadow = true;
    int m_order = 0;
    int m_lightmapIndex = -1;
    Vector4 m_lightmapScaleOffset = {1, 1, 0, 0};
};
