#pragma once

#include "platform/scene/scene_component.h"

/// The server-button panel that the boot controller shows at the end of its pass. Each of its handlers goes straight
/// to scene "Main" and does nothing else.
///
/// At its creation it gives each handler to the button of that server below it ("TestServer", "CloudServer",
/// "BrenkServer", "FormalServer", "SorvServer"), where there is one. A button that can be pressed before the loading
/// has run would enter the game without it, so the sample's panel, whose selector ends the loading by entering the
/// game itself, has none.
class ServerSelector : public SceneComponent {
public:
    void OnResLoad([[maybe_unused]] bool isFinished) {}

    void OnTestServerClick();
    void OnCloudServerClick();
    void OnBrenkServerClick();
    void OnFormalServerClick();
    void OnSorvServerClick();

protected:
    void OnCreate() override;
};
