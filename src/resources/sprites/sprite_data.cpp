#include "resources/sprites/sprite_data.h"

#include "platform/assets/texture.h"
#include "platform/core/ordered_map.h"
#include "platform/scene/component_types.h"
#include "platform/scene/field_visitor.h"

namespace {

const ComponentRegistration<SpriteData> registration;

}  // namespace

Ref<Sprite> SpriteData::GetSprite(const std::string& spName) {
    if (Index.empty()) BuildIndex();
    const int* position = FindValue(Index, spName);
    indexS = position ? *position : 0;
    // Anyone may have shortened `sprites` since it was indexed.
    return position && indexS < std::ssize(sprites) ? sprites[indexS] : nullptr;
}

void SpriteData::SetSetSP(std::vector<Ref<Sprite>> value) {
    sprites = std::move(value);
    Index.clear();
}

void SpriteData::DescribeFields(FieldVisitor& fields) {
    fields.Field("sprites", sprites);
}

void SpriteData::BuildIndex() {
    for (int position = 0; position < std::ssize(sprites); ++position) {
        if (Exists(sprites[position])) Index.try_emplace(sprites[position]->Name(), position);
    }
}
