// The server list as the CDN serves it, from the boot's fetch to the box or the game scene that it leads to.

#include <memory>
#include <string>
#include <string_view>

#include "boot/boot_settings.h"
#include "boot/panels/orvix_server_selector.h"
#include "panels/boot_scene.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/core/process_state.h"
#include "platform/host/host.h"
#include "platform/scene/scenes.h"
#include "support/fuzz_entry.h"
#include "test_web.h"

using OrvixStatic::OrvixServerSelector;

namespace {

/// A phone that does nothing it is asked.
class SilentHost : public Host {
public:
    Any Call(std::string_view, const std::vector<Any>&) override { return {}; }
    std::string CallStatic(std::string_view) override { return {}; }
    void OpenUrl(std::string_view) override {}
};

/// The web server and the boot scene; the fuzzer makes them once for all inputs.
struct Boot {
    Boot() { Use(); }
    void Use() const {
        content->folders.Use();
        Host::SetCurrent(host);
        BootSettings::SetBaseUrl(web.Url("/"));
    }

    TestWeb web;
    std::unique_ptr<TestContent> content = BootContent("Local");
    Ref<SilentHost> host = Make<SilentHost>();
};

#ifdef ORVIX_FUZZER
Boot& TheBoot() {
    static Boot boot;
    return boot;
}
#endif

}  // namespace

#ifdef ORVIX_FUZZER
ORVIX_FUZZ_PREPARE {
    TheBoot();
}
#endif

ORVIX_FUZZ_TARGET(boot, server_list) {
#ifdef ORVIX_FUZZER
    const Boot& boot = TheBoot();
    boot.Use();
#else
    const Boot boot;
#endif
    boot.web.files.Write(std::string(OrvixServerSelector::SERVER_LIST_NAME),
                         std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
    FUZZ_EXPECT(SceneLoader::Load("first"));
    // Every list ends at a message box (none usable, a client too old) or in the game.
    FUZZ_EXPECT(RunBootFramesUntil([] { return Scenes::Find("Main") || Scenes::FindObject("MessageBox"); }, 300));
    for (int index = 0; index < 3; ++index) {
        OrvixServerSelector::GetGlobalNoticeContent(index);
    }
    ResetProcessState();
}
