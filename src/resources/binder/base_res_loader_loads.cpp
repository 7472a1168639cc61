/*
 * Loads resources through ResourceMgr and binds them to a variable or a component, so that their
 * references can be given back when the binding is replaced or cleared. Variable loads clear the
 * old value first and bind the asset to itself. Component loads bind under the component, the
 * resource type and, for textures, the property name. Materials and sprite sheets also keep their
 * file name as a tag, so that asking for the bound name again needs no load.
 */
#include "platform/animation/animator.h"
#include "platform/render/displays.h"
#include "resources/binder/base_res_loader.h"
#include "resources/resource_mgr.h"

namespace {

using MaterialList = std::vector<Ref<Material>>;

/// The answers of `SetMaterialResource`.
constexpr int MATERIAL_FAILED = 0;
// The file name was already bound, so no further reference was taken.
constexpr int MATERIAL_KEPT = 1;
constexpr int MATERIAL_LOADED = 2;

template <class T>
using Load = Ref<T> (ResourceMgr::*)(const std::string&, ResourceCacheType);

template <class T>
Ref<T> LoadReferenced(Load<T> load, const std::string& fileName) {
    return (ResourceMgr::Instance().*load)(fileName, ResourceCacheType::rctRefAdd);
}

template <class T>
void ClearVariable(BaseResLoader& binder, Ref<T>& variable) {
    if (Exists(variable)) binder.ClearResource<T>(std::exchange(variable, nullptr));
}

// An empty name leaves the variable and its binding as they were. Any other name clears them
// before the load, so a failed load leaves null.
template <class T>
bool LoadVariable(BaseResLoader& binder, Ref<T>& variable, Load<T> load, const std::string& fileName) {
    if (fileName.empty()) return false;
    ClearVariable(binder, variable);
    variable = LoadReferenced(load, fileName);
    // The asset serves as its own target, since a variable has no object id to bind under.
    if (Exists(variable)) binder.SetResource(variable, variable);
    return Exists(variable);
}

/// Replaces the target's binding of that kind and name. A load that fails gives null and only clears it.
template <class T>
Ref<T> Rebind(BaseResLoader& binder, const Ref<PlatformObject>& target, Load<T> load, const std::string& fileName,
              const std::string& resName = "") {
    // Loaded before the old binding goes, so the new reference is already held when the old one is
    // given back.
    const Ref<T> resource = LoadReferenced(load, fileName);
    binder.SetResource(target, resource, resName);
    return resource;
}

/// An empty name stands for the first.
Ref<Sprite> PickSprite(const std::optional<AssetList>& sprites, const std::string& name) {
    if (!sprites) return nullptr;
    const auto found = std::ranges::find_if(*sprites, [&](const Ref<PlatformObject>& sprite) {
        // With an empty name the first entry matches without a look at it; among equal names the
        // first one wins.
        return name.empty() || (Exists(sprite) && sprite->Name() == name);
    });
    return found == sprites->end() ? nullptr : As<Sprite>(*found);
}

}  // namespace

bool BaseResLoader::LoadSceneObject(Ref<SceneObject>& variable, const std::string& fileName) {
    return LoadVariable(*this, variable, &ResourceMgr::LoadPrefab, fileName);
}

bool BaseResLoader::LoadMaterial(Ref<Material>& variable, const std::string& fileName) {
    return LoadVariable(*this, variable, &ResourceMgr::LoadMaterial, fileName);
}

bool BaseResLoader::LoadTexture(Ref<Texture>& variable, const std::string& fileName) {
    return LoadVariable(*this, variable, &ResourceMgr::LoadTexture, fileName);
}

bool BaseResLoader::LoadShader(Ref<Shader>& variable, const std::string& fileName) {
    return LoadVariable(*this, variable, &ResourceMgr::LoadShader, fileName);
}

bool BaseResLoader::LoadAudioClip(Ref<SoundClip>& variable, const std::string& fileName) {
    return LoadVariable(*this, variable, &ResourceMgr::LoadAudioClip, fileName);
}

bool BaseResLoader::LoadAnimationClip(Ref<AnimationClip>& variable, const std::string& fileName) {
    return LoadVariable(*this, variable, &ResourceMgr::LoadAnimationClip, fileName);
}

void BaseResLoader::ClearSceneObject(Ref<SceneObject>& variable) {
    ClearVariable(*this, variable);
}

void BaseResLoader::ClearMaterail(Ref<Material>& variable) {
    ClearVariable(*this, variable);
}

void BaseResLoader::ClearTexture(Ref<Texture>& variable) {
    ClearVariable(*this, variable);
}

void BaseResLoader::ClearShader(Ref<Shader>& variable) {
    ClearVariable(*this, variable);
}

void BaseResLoader::ClearAudioClip(Ref<SoundClip>& variable) {
    ClearVariable(*this, variable);
}

void BaseResLoader::ClearAnimationClip(Ref<AnimationClip>& variable) {
    ClearVariable(*this, variable);
}

bool BaseResLoader::LoadMaterial(const Ref<MeshDisplay>& renderer, const std::string& fileName) {
    return ShowMaterial(renderer, fileName);
}

bool BaseResLoader::LoadMaterial(const Ref<SpriteDisplay>& renderer, const std::string& fileName) {
    return ShowMaterial(renderer, fileName);
}

bool BaseResLoader::LoadSprite(const Ref<SpriteDisplay>& renderer, const std::string& fileName) {
    return ShowSprite(renderer, fileName, "");
}

bool BaseResLoader::LoadSprite(const Ref<SpriteDisplay>& renderer, const std::string& fileName,
                               const std::string& spriteName) {
    // An empty name is refused, because ShowSprite would take it as a request for the first
    // sprite.
    return !spriteName.empty() && ShowSprite(renderer, fileName, spriteName);
}

bool BaseResLoader::LoadTexture(const Ref<MeshDisplay>& renderer, const std::string& fileName,
                                const std::string& matName) {
    if (!Exists(renderer) || fileName.empty() || matName.empty()) return false;
    const Ref<Material> material = renderer->OwnMaterial();
    if (!material) return false;

    // The property name is part of the key, so textures of two properties on one renderer are
    // bound side by side. A failed load puts null into the property and gives false.
    const Ref<Texture> texture = Rebind(*this, renderer, &ResourceMgr::LoadTexture, fileName, matName);
    material->Properties().SetTexture(matName, texture);
    return Exists(texture);
}

bool BaseResLoader::LoadMainTexture(const Ref<MeshDisplay>& renderer, const std::string& fileName) {
    return LoadTexture(renderer, fileName, std::string(_cMainTex));
}

bool BaseResLoader::LoadFont(const Ref<TextDisplay>& textMesh, const std::string& fileName) {
    if (!Exists(textMesh)) return false;
    textMesh->SetFont(Rebind(*this, textMesh, &ResourceMgr::LoadFont, fileName));
    return Exists(textMesh->GetFont());
}

bool BaseResLoader::LoadAniController(const Ref<Animator>& animator, const std::string& fileName) {
    if (!Exists(animator) || fileName.empty()) return false;
    animator->SetController(Rebind(*this, animator, &ResourceMgr::LoadAniController, fileName));
    return Exists(animator->Controller());
}

// The bindings are given up even if the renderer is gone; only the change to its display needs it
// alive. A list and a single material are bound under different types, so each is cleared by
// itself.
void BaseResLoader::ClearMaterials(const Ref<MeshDisplay>& renderer) {
    ClearResource<MaterialList>(renderer);
    ClearResource<Material>(renderer);
    if (Exists(renderer)) renderer->SetSharedMaterial(nullptr);
}

void BaseResLoader::ClearMaterial(const Ref<SpriteDisplay>& renderer) {
    ClearResource<Material>(renderer);
    if (Exists(renderer)) renderer->SetSharedMaterial(nullptr);
}

void BaseResLoader::ClearTexture(const Ref<MeshDisplay>& renderer, const std::string& matName) {
    if (!Exists(renderer)) return;
    ClearResource<Texture>(renderer, matName);
    if (const Ref<Material> material = renderer->OwnMaterial()) material->Properties().SetTexture(matName, nullptr);
}

void BaseResLoader::ClearMainTexture(const Ref<MeshDisplay>& renderer) {
    ClearResource<Texture>(renderer, std::string(_cMainTex));
}

void BaseResLoader::ClearFont(const Ref<TextDisplay>& textMesh) {
    ClearResource<Font>(textMesh);
}

void BaseResLoader::ClearAniController(const Ref<Animator>& animator) {
    ClearResource<AnimationController>(animator);
}

// Binds a material with its file name as the tag. A repeated request finds the tag and returns the
// bound material without a new reference. On failure `material` is null and the earlier binding
// stays, as it is replaced only after the load has succeeded.
int BaseResLoader::SetMaterialResource(const Ref<PlatformObject>& target, const std::string& fileName,
                                       Ref<Material>& material) {
    material = nullptr;
    if (!Exists(target) || fileName.empty()) return MATERIAL_FAILED;

    Ref<ResValue> bound;
    if (FindResValue(target, TypeId::Of<Material>(), bound) && bound->tag == fileName) {
        material = As<Material>(bound->obj);
        return MATERIAL_KEPT;
    }

    material = LoadReferenced(&ResourceMgr::LoadMaterial, fileName);
    if (!Exists(material)) return MATERIAL_FAILED;
    // A bound list has its own type, so the SetResource below would not replace it.
    ClearResource<MaterialList>(target);
    SetResource(target, material, "", fileName);
    return MATERIAL_LOADED;
}

void BaseResLoader::DestroySprite(const Ref<Sprite>& sprite) {
    ResourceMgr::Instance().DestroyObject(sprite);
}

bool BaseResLoader::ShowMaterial(const Ref<Renderable>& renderer, const std::string& fileName) {
    if (!Exists(renderer)) return false;
    Ref<Material> material;
    const bool wasBound = SetMaterialResource(renderer, fileName, material) == MATERIAL_KEPT;
    // If the binding was kept, a material already on the renderer stays, even one set by other
    // code. Otherwise the result is shown, which is null after a failed load.
    if (!wasBound || !Exists(renderer->SharedMaterial())) renderer->SetSharedMaterial(material);
    return Exists(material);
}

bool BaseResLoader::ShowSprite(const Ref<SpriteDisplay>& renderer, const std::string& fileName,
                               const std::string& spriteName) {
    if (!Exists(renderer) || fileName.empty()) return false;

    Ref<ResValue> bound;
    // The sheet is already bound, so another of its sprites is shown without a load: `b` after `a`
    // from one sheet takes no new references. An unknown name shows nothing but keeps the binding.
    if (FindResValue(renderer, TypeId::Of<SpriteList>(), bound) && bound->tag == fileName) {
        renderer->SetSprite(PickSprite(bound->objs, spriteName));
        return Exists(renderer->GetSprite());
    }

    const SpriteList loaded = ResourceMgr::Instance().LoadSprites(fileName).value_or(SpriteList());
    const AssetList sprites(loaded.begin(), loaded.end());
    const Ref<Sprite> sprite = PickSprite(sprites, spriteName);
    // Set before SetResources replaces the earlier binding, so the renderer has left the old sheet
    // by the time its references go.
    renderer->SetSprite(sprite);
    if (sprite) {
        SetResources(renderer, sprites, TypeId::Of<SpriteList>(), "", fileName);
    } else {
        // No binding will hold the loaded sprites, so they are given back here. The earlier sheet
        // is cleared too, as the renderer no longer shows any of it.
        ResourceMgr::Instance().DestroySprites(loaded);
        ClearResource<SpriteList>(renderer);
    }
    return Exists(sprite);
}
