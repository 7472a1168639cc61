/*
 * Holds back the start panel until the player has agreed, then starts the host's SDK. Agreement is
 * remembered in the preferences, so on later starts `OnCreate` goes straight to `AgreePermission`,
 * the same path the button takes.
 */
#include "boot/host/start_permission_check_panel.h"

#include "platform/frame/application.h"
#include "platform/host/host.h"
#include "platform/scene/component_types.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/ui_button.h"

namespace {

constexpr std::string_view PERMISSION_KEY = "GOT_PERMISSION_SIGN";
constexpr int AGREED = 1;

const ComponentRegistration<StartPermissionCheckPanel> registration;

}  // namespace

void StartPermissionCheckPanel::DescribeFields(FieldVisitor& fields) {
    fields.Field("startGamePanel", startGamePanel);
    fields.Field("agreeButton", agreeButton);
    fields.Field("disagreeButton", disagreeButton);
}

void StartPermissionCheckPanel::OnCreate() {
    if (agreeButton) agreeButton->Clicked().Add({this, &StartPermissionCheckPanel::AgreePermission});
    if (disagreeButton) disagreeButton->Clicked().Add({this, &StartPermissionCheckPanel::DisagreePermission});
    // Returns early, because the line after it would hide the start panel that `AgreePermission`
    // has just shown.
    if (Preferences::GetInt(PERMISSION_KEY, 0) == AGREED) return AgreePermission();
    if (startGamePanel) startGamePanel->SetActive(false);
}

void StartPermissionCheckPanel::AgreePermission() {
    // The SDK start is requested only here, so it does not happen before agreement.
    Host::Current()->Call("startSdkInit", {});
    if (startGamePanel) startGamePanel->SetActive(true);
    Owner().SetActive(false);
    Preferences::SetInt(PERMISSION_KEY, AGREED);
}

// Nothing is saved, so the question comes up again at the next start.
void StartPermissionCheckPanel::DisagreePermission() {
    Application::RequestQuit();
}
