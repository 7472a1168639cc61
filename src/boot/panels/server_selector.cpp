/*
 * Connects a panel's buttons to their handlers through one table of child paths and member
 * functions. The table is walked once, when the component is created; after that each press asks
 * the resource manager for the same scene, whichever button it came from.
 */
#include "boot/panels/server_selector.h"

#include "platform/scene/component_types.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_button.h"
#include "resources/resource_mgr.h"

namespace {

constexpr const char* GAME_SCENE = "Main";

const ComponentRegistration<ServerSelector> registration;

// Ties a child's path to the member that its button calls, so another server needs a row in the
// table and a handler, but no change to the loop.
struct ServerButton {
    std::string_view path;
    void (ServerSelector::*handler)();
};

constexpr ServerButton SERVER_BUTTONS[] = {
    {"TestServer", &ServerSelector::OnTestServerClick},   {"CloudServer", &ServerSelector::OnCloudServerClick},
    {"BrenkServer", &ServerSelector::OnBrenkServerClick}, {"FormalServer", &ServerSelector::OnFormalServerClick},
    {"SorvServer", &ServerSelector::OnSorvServerClick},
};

}  // namespace

void ServerSelector::OnCreate() {
    for (const ServerButton& server : SERVER_BUTTONS) {
        const Ref<Transform> found = GetTransform().FindChild(server.path);
        // A missing child and a child without a button both end as null here, so a panel may have
        // only some of the buttons.
        const Ref<UiButton> button = found ? found->Owner().FindComponent<UiButton>() : nullptr;
        if (button) button->Clicked().Add({this, server.handler});
    }
}

void ServerSelector::OnTestServerClick() {
    ResourceMgr::Instance().LoadScene(GAME_SCENE, false);
}

void ServerSelector::OnCloudServerClick() {
    ResourceMgr::Instance().LoadScene(GAME_SCENE, false);
}

void ServerSelector::OnBrenkServerClick() {
    ResourceMgr::Instance().LoadScene(GAME_SCENE, false);
}

void ServerSelector::OnFormalServerClick() {
    ResourceMgr::Instance().LoadScene(GAME_SCENE, false);
}

void ServerSelector::OnSorvServerClick() {
    ResourceMgr::Instance().LoadScene(GAME_SCENE, false);
}
