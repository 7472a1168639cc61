#pragma once

#include "platform/scene/scene_component.h"

/// The server-button panel that the boot controller shows at the end of its pass. Each of its handlers goes straight
/// to scene "Main", past the loading, so the sample's panel wires none of them to a button.
class ServerSelector : public SceneComponent {
public:
    void OnResLoad([[maybe_unused]] bool isFinished) {}

    void OnTestServerClick();
    void OnCloudServerClick();
    void OnBrenkServerClick();
    void OnFormalServerClick();
    void OnSorvServerClick();
};
