#include "boot/panels/server_selector.h"

#include "platform/scene/component_types.h"
#include "resources/resource_mgr.h"

namespace {

constexpr const char* GAME_SCENE = "Main";

const ComponentRegistration<ServerSelector> registration;

}  // namespace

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
