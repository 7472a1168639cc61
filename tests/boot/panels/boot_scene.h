#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "support/test_content.h"

/// A boot scene "first" with the message box, the host bridge and the server selector in environment `env`, as the
/// sample has them but for their looks; and an empty scene "Main".
std::unique_ptr<TestContent> BootContent(std::string_view env);

/// Runs frames, giving the workers a moment after each, until `condition` holds. False if it never does.
[[nodiscard]] bool RunBootFramesUntil(const std::function<bool()>& condition, int maxFrames = 2000);

/// Whether the message box shows the boot text of this id.
bool BoxShows(int textId);
