#pragma once

#include <cstddef>

#include "platform/assets/media.h"
#include "platform/core/object.h"

struct WindowSettings {
    bool offscreen = false;  ///< Draws into memory, and needs no display.
    bool waitsForDisplay = true;
};

/// The game's one window. While it exists it takes part in every frame: it sizes the `Viewport`, reports the mouse to
/// `Pointer`, asks to quit when it is closed, and draws the scenes. Without it the same game runs headless.
class Window : public Object {
public:
    /// Throws `std::runtime_error` when there is no display or no OpenGL ES 3.
    static Ref<Window> Open(WindowSettings settings = {});

    /// The scenes as they are now.
    virtual Pixels Capture() = 0;

    /// How many meshes and textures the GPU holds.
    virtual std::size_t CopiedAssetCount() const = 0;
};
