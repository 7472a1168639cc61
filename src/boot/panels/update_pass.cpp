/*
 * Turns the update manager's counters into a bar's fraction and a text in megabytes.
 */
#include "boot/panels/update_pass.h"

#include <limits>

#include <fmt/format.h>

#include "boot/update/auto_update_mgr.h"
#include "platform/text/number_text.h"

float ProgressOf(const AutoUpdate::AutoUpdateMgr& updates) {
    // The smallest positive float: a total of zero counts as none and is never divided by. With
    // 3.25 of 12.5 megabytes the result is 0.26.
    constexpr double SMALLEST = std::numeric_limits<float>::denorm_min();
    if (updates.TotalDownM() > SMALLEST) return static_cast<float>(updates.CurDownM() / updates.TotalDownM());
    return updates.DownProcess() > SMALLEST ? 1.0f : 0.0f;
}

std::string MegabytesOf(const AutoUpdate::AutoUpdateMgr& updates) {
    return fmt::format("{}M/{}M", FixedText(updates.CurDownM()), FixedText(updates.TotalDownM()));
}
