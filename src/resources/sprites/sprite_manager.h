#pragma once

#include <string>
#include <unordered_map>

#include "platform/core/object.h"

class Sprite;
class SpriteData;

/// Sprites by atlas and name. An atlas is a template with a `SpriteData`, and stays loaded once it has been used.
class SpriteManager {
public:
    /// `atlName` is the template's resource name without ".prefab". Null when there is no such atlas or sprite. An
    /// atlas that could not be loaded is tried again at the next call.
    static Ref<Sprite> LoadSprite(const std::string& atlName, const std::string& spriteName);

    static std::unordered_map<std::string, Ref<SpriteData>> spriteDates;
};
