#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/scene_component.h"

class Sprite;

/// The component of an atlas template: its sprites, found by name.
class SpriteData : public SceneComponent {
public:
    /// Null for an unknown name. Of several sprites with one name, the first.
    Ref<Sprite> GetSprite(const std::string& spName);

    /// Replaces the sprites. The property's name is `SetSP`.
    void SetSetSP(std::vector<Ref<Sprite>> value);

    void DescribeFields(FieldVisitor& fields) override;

    std::vector<Ref<Sprite>> sprites;

private:
    void BuildIndex();

    std::unordered_map<std::string, int> Index;  ///< Positions in `sprites`; filled by the first lookup.
    int indexS = 0;                              ///< What the last lookup found; 0 for nothing.
};
