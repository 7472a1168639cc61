#pragma once

#include "platform/scene/scene_component.h"

namespace OrvixUI {

/// Marks the scenes of the game. Its only state tells whether any scene controller of the run has started yet.
class SceneController : public SceneComponent {
public:
    /// True until the first scene controller of the run has started.
    static inline bool m_firstStart = true;

protected:
    void OnStart() override;
};

}  // namespace OrvixUI
