#include "resources/sprites/sprite_manager.h"

#include "platform/core/ordered_map.h"
#include "platform/core/process_state.h"
#include "platform/scene/scene_object.h"
#include "resources/orvix_resource_mgr.h"
#include "resources/resource_mgr.h"
#include "resources/sprites/sprite_data.h"

std::unordered_map<std::string, Ref<SpriteData>> SpriteManager::spriteDates;

namespace {

const ResetHook forgetAtlases(ResetStage::Game, [] { SpriteManager::spriteDates.clear(); });

Ref<SpriteData> LoadAtlas(const std::string& atlName) {
    const auto prefab =
        OrvixResourceMgr::Instance().LoadResource<SceneObject>(atlName + ".prefab", ResourceCacheType::rctRefAdd);
    if (!Exists(prefab)) return nullptr;

    const Ref<SpriteData> atlas = prefab->FindComponent<SpriteData>();
    if (!atlas) ResourceMgr::Instance().UnLoadOrgObject(prefab);
    return atlas;
}

}  // namespace

Ref<Sprite> SpriteManager::LoadSprite(const std::string& atlName, const std::string& spriteName) {
    const Ref<SpriteData>* known = FindValue(spriteDates, atlName);
    if (known && Exists(*known)) return (*known)->GetSprite(spriteName);

    const Ref<SpriteData> atlas = LoadAtlas(atlName);
    if (!atlas) return nullptr;
    spriteDates[atlName] = atlas;
    return atlas->GetSprite(spriteName);
}
