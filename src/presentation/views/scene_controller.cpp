/*
 * Clears a run-wide flag when the first controller starts; a reset at the Game stage raises it
 * again.
 */
#include "presentation/views/scene_controller.h"

#include "platform/core/process_state.h"
#include "platform/scene/scene_object.h"

namespace OrvixUI {
namespace {

const ComponentRegistration<SceneController> registration;

const ResetHook resetFirstStart(ResetStage::Game, [] { SceneController::m_firstStart = true; });

}  // namespace

void SceneController::OnStart() {
    if (m_firstStart) m_firstStart = false;
}

}  // namespace OrvixUI
