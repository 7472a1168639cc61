#pragma once

#include <string_view>

#include "platform/core/object.h"

class Mesh;
class Shader;
class Sprite;

// Assets that need no file. Each is shared for as long as anyone holds it; an unknown name gives null.

/// One of the shapes of `MakePrimitive`.
Ref<Mesh> StockMesh(std::string_view name);

/// "lit", "unlit", "transparent" (lit), "overlay" (transparent, unlit and two-sided) or "additive".
Ref<Shader> StockShader(std::string_view name);

/// White, one unit wide: "square", "circle" or "rounded", whose corners do not stretch.
Ref<Sprite> StockSprite(std::string_view name);
