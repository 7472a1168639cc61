/*
 * Holds the one connected user interface as a bare pointer that nothing here deletes; while it is
 * null, tips are dropped.
 */
#include "config/config_ui.h"

#include <utility>

namespace {

constinit IConfigUi* s_ui = nullptr;

}  // namespace

IConfigUi* ConnectConfigUi(IConfigUi* ui) {
    return std::exchange(s_ui, ui);
}

std::string LocalizedText(std::uint32_t textId) {
    return s_ui ? s_ui->Text(textId) : std::string();
}

void ShowLocalizedTip(std::uint32_t textId) {
    if (s_ui) s_ui->ShowTip(textId);
}
