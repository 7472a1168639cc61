#pragma once

#include "platform/scene/scene_component.h"

class SceneObject;
class UiButton;

/// The consent panel of the first start. The host's SDK starts only once the player has agreed, and the answer is
/// kept: at every later start the panel agrees by itself, before the player sees the start panel.
class StartPermissionCheckPanel : public SceneComponent {
public:
    void DescribeFields(FieldVisitor& fields) override;

    /// Starts the host's SDK, shows the start panel, hides this one and keeps the consent.
    void AgreePermission();
    /// Quits the game.
    void DisagreePermission();

    Ref<SceneObject> startGamePanel;  ///< What the boot goes on with.
    Ref<UiButton> agreeButton;        ///< Optional, like the next.
    Ref<UiButton> disagreeButton;

protected:
    void OnCreate() override;
};
