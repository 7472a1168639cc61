#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/assets/content/content_reader.h"

class Material;
class Mesh;
class Shader;
class Sprite;
class Texture;

// The JSON of what things look like; docs/content.md describes it. All throw for a bad value.

Ref<Material> ReadMaterial(const ContentValue& value, const std::string& name, ContentReader& reader);
Ref<Shader> ReadShader(const ContentValue& value, const std::string& name, ContentReader& reader);
Ref<Mesh> ReadStockMesh(const ContentValue& value, const std::string& name, ContentReader& reader);
Ref<Sprite> ReadStockSprite(const ContentValue& value, const std::string& name, ContentReader& reader);

/// Without a sheet, one sprite of the whole texture.
std::vector<Ref<Sprite>> ReadSprites(const Ref<Texture>& texture, const std::optional<ContentValue>& sheet);
