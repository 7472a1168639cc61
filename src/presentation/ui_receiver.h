#pragma once

#include <string_view>
#include <vector>

#include "platform/core/any.h"

/// Whoever draws the screens, and takes the game's requests for them by name: the hot-update module's entry object.
class IUiReceiver {
public:
    virtual ~IUiReceiver() = default;

    /// Never throws.
    virtual void InvokeMethod(std::string_view name, const std::vector<Any>& arguments) = 0;
};

/// Null disconnects, as a reset of the process state does.
void ConnectUiReceiver(Ref<IUiReceiver> receiver);

/// Does nothing while no receiver is connected.
void SendToUi(std::string_view name, const std::vector<Any>& arguments);
