#pragma once

#include <string>

#include "platform/scene/scene_component.h"

/// Shows the asset cache's figures in its fields. It is put into a scene by hand, and works only in the editor.
class ResourceMgrMonitor : public SceneComponent {
public:
    void DescribeFields(FieldVisitor& fields) override;

    int UsedAssetCount = 0;
    int NotUsedAssetCount = 0;
    std::string CurrentMemory;  ///< In MiB: "3M".

private:
    void OnFrame() override;
};
