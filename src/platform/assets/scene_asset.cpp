/*
 * Gathers the holder's children as owning references and hands them to `Scenes::Load` under the
 * asset's name.
 */
#include "platform/assets/scene_asset.h"

void SceneAsset::Open(SceneLoadMode mode) const {
    std::vector<Ref<SceneObject>> roots;
    for (const Ref<Transform>& root : m_holder->GetTransform().Children()) {
        roots.push_back(Share(&root->Owner()));
    }
    Scenes::Load(Name(), roots, mode);
}
