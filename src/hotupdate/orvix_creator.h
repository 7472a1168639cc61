#pragma once

#include "platform/scene/scene_component.h"

namespace OrvixStatic {

/// Stands in scene "Main" and, at its first frame, hands the game over to the hot-update module.
class OrvixCreator : public SceneComponent {
protected:
    void OnStart() override;
};

}  // namespace OrvixStatic
