/*
 * Keeps the one connected receiver and forwards named requests to it.
 */
#include "presentation/ui_receiver.h"

#include "platform/core/process_state.h"

namespace {

Ref<IUiReceiver> s_receiver;

const ResetHook reset(ResetStage::Script, [] { s_receiver = nullptr; });

}  // namespace

void ConnectUiReceiver(Ref<IUiReceiver> receiver) {
    s_receiver = std::move(receiver);
}

void SendToUi(std::string_view name, const std::vector<Any>& arguments) {
    // The local reference keeps the receiver alive through the call, even if the call itself
    // disconnects it.
    if (const Ref<IUiReceiver> receiver = s_receiver) receiver->InvokeMethod(name, arguments);
}
