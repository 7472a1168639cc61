#pragma once

#include "resources/binder/base_res_loader.h"
#include "resources/two_stores.h"

/// A scene object with a binder and one of each component that it serves.
struct BoundObject : TwoStores {
    const Ref<SceneObject> object = SceneObject::Create("Bound");
    const Ref<BaseResLoader> binder = object->AddComponent<BaseResLoader>();
    const Ref<MeshDisplay> mesh = object->AddComponent<MeshDisplay>();
    const Ref<SpriteDisplay> sprite = object->AddComponent<SpriteDisplay>();
    const Ref<TextDisplay> text = object->AddComponent<TextDisplay>();
    const Ref<Animator> animator = object->AddComponent<Animator>();
};
