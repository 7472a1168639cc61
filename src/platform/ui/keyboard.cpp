#include "platform/ui/keyboard.h"

#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"

namespace {

constinit std::vector<KeyboardInput> reports;

const FrameHook dropUntaken(FramePhase::Cleanup, [] { reports.clear(); });
const ResetHook resetKeyboard(ResetStage::Scenes, [] { reports.clear(); });

}  // namespace

void Keyboard::Type(std::string_view text) {
    if (!text.empty()) reports.push_back({KeyboardAction::Type, std::string(text)});
}

void Keyboard::Erase() {
    reports.push_back({KeyboardAction::Erase, {}});
}

void Keyboard::Submit() {
    reports.push_back({KeyboardAction::Submit, {}});
}

std::vector<KeyboardInput> Keyboard::Take() {
    return std::exchange(reports, {});
}
