/*
 * Holds the one signal behind `PrepareAll`, made on first use and emptied of handlers at the
 * platform reset.
 */
#include "platform/assets/shader.h"

#include "platform/core/process_state.h"

namespace {

const ResetHook forgetHandlers(ResetStage::Platform, [] { Shader::Preparing().Clear(); });

}  // namespace

Signal<>& Shader::Preparing() {
    static Signal<> preparing;
    return preparing;
}
