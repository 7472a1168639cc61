#pragma once

#include "platform/scene/scene_component.h"

namespace OrvixUI {

/// Data of a grid's cell, set in a template: which cell its object stands for.
class SingleBlockUI : public SceneComponent {
public:
    struct Cell {
        int x = 0;
        int y = 0;

        void DescribeFields(FieldVisitor& fields);
    };

    void DescribeFields(FieldVisitor& fields) override;

    Cell pos;
};

}  // namespace OrvixUI
