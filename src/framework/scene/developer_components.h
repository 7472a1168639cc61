#pragma once

#include "platform/scene/scene_component.h"

/// A developer's check of transform matrices: at its start it logs its own matrix, and `root`'s position through it.
class Test : public SceneComponent {
public:
    void DescribeFields(FieldVisitor& fields) override;

    Ref<PlatformObject> test;
    Ref<Transform> root;

protected:
    void OnStart() override;
};

/// Does nothing; scenes may carry it as a marker.
class StripDefine : public SceneComponent {};

/// Does nothing; scenes may carry it as a marker.
class FrameworkHolder : public SceneComponent {};
