/*
 * Records calls made to the UI receiver as readable lines, and keeps the last call's raw arguments
 * for tests that need more than text.
 */
#include "support/ui_requests.h"

#include <fmt/format.h>

namespace {

// Types are tried one by one; whatever is not an int, unsigned, float or string becomes "action".
std::string ToText(const Any& argument) {
    if (const auto* number = argument.Get<int>()) return fmt::to_string(*number);
    if (const auto* number = argument.Get<unsigned>()) return fmt::to_string(*number);
    if (const auto* number = argument.Get<float>()) return fmt::to_string(*number);
    if (const auto* text = argument.Get<std::string>()) return *text;
    return "action";
}

}  // namespace

Ref<UiRequests> UiRequests::Connect() {
    const Ref<UiRequests> requests = Make<UiRequests>();
    ConnectUiReceiver(requests);
    return requests;
}

void UiRequests::InvokeMethod(std::string_view name, const std::vector<Any>& arguments) {
    std::vector<std::string> texts;
    texts.reserve(arguments.size());
    for (const Any& argument : arguments) {
        texts.push_back(ToText(argument));
    }
    m_lines.push_back(fmt::format("{}({})", name, fmt::join(texts, ", ")));
    // Overwritten by each call, and `Take` does not clear it.
    lastArguments = arguments;
}
