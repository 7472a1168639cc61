#pragma once

#include <string_view>

struct TestContent;

/// Packs and loads a scene whose one root is a canvas, "Canvas", of the usual 540 x 960 units, with `children` (the
/// members of its "children" object) below it. Throws `std::runtime_error` when the scene does not load.
void LoadCanvasScene(TestContent& content, std::string_view children);
