#pragma once

#include "platform/assets/asset.h"
#include "platform/scene/scenes.h"

/// What a scene starts with.
class SceneAsset : public Asset {
public:
    /// Takes over a template whose children are the scene's roots.
    SceneAsset(std::string name, Ref<SceneObject> holder) : Asset(std::move(name)), m_holder(std::move(holder)) {}

    /// Makes the scene, under this asset's name.
    void Open(SceneLoadMode mode) const;

private:
    void Dismantle() override { m_holder->DestroyNow(); }

    Ref<SceneObject> m_holder;
};
