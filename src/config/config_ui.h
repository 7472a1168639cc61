#pragma once

#include <cstdint>
#include <string>

/// What the configuration needs of the user interface, which lies in a later layer and connects itself.
class IConfigUi {
public:
    virtual ~IConfigUi() = default;

    /// The text in the current language.
    virtual std::string Text(std::uint32_t textId) = 0;
    virtual void ShowTip(std::uint32_t textId) = 0;
};

/// Returns the one that was connected before. The connection outlasts a reset of the process state.
IConfigUi* ConnectConfigUi(IConfigUi* ui);

/// Asks anew at every call, since the language can change. Empty while no user interface is connected.
std::string LocalizedText(std::uint32_t textId);

void ShowLocalizedTip(std::uint32_t textId);
