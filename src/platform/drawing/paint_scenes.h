#pragma once

struct DrawList;

/// Fills `list` with what the running cameras and canvases show. A component that throws while it is drawn is logged
/// and disabled.
void PaintScenes(DrawList& list);
