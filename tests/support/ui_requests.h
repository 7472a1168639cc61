#pragma once

#include <string>
#include <vector>

#include "presentation/ui_receiver.h"

/// Stands in for the module's screens, and notes what `UIManager` asks of them.
class UiRequests : public Object, public IUiReceiver {
public:
    /// Connected until the next reset, or until a module starts.
    static Ref<UiRequests> Connect();

    /// The requests since the last call, as "ShowBreakMask(1004)". An action is written as "action".
    std::vector<std::string> Take() { return std::exchange(m_lines, {}); }

    void InvokeMethod(std::string_view name, const std::vector<Any>& arguments) override;

    std::vector<Any> lastArguments;

private:
    std::vector<std::string> m_lines;
};
