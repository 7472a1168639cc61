#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/color.h"
#include "platform/scene/scene_component.h"

namespace OrvixLogic {

/// Marks the placement roots of a template for whoever edits it, each with a shape of a size and colour around it.
/// It does nothing in the game.
class TowerEditorTool : public SceneComponent {
public:
    enum class EShape : std::int32_t { Sphere, Cube };

    struct URootData {
        float size = 1;
        Color color = Color::WHITE;
        EShape shape = EShape::Sphere;
        Ref<Transform> root;

        void DescribeFields(FieldVisitor& fields);
    };

    void DescribeFields(FieldVisitor& fields) override;

    bool EnabledGizmos = true;
    std::vector<URootData> m_rootList;
};

}  // namespace OrvixLogic
