#pragma once

#include <optional>
#include <vector>

#include "platform/assets/texture.h"
#include "platform/math/color.h"

/// One baked lightmap of the scenes: how much light falls on what it covers.
struct LightmapData {
    Ref<Texture> color;
};

/// The baked lighting that the loaded scenes share. A renderer that names one of them by its index is drawn with the
/// light baked into its area of that picture in place of the running lights. Emptied at a reset.
class Lightmaps {
public:
    static const std::vector<LightmapData>& Get();
    static void Set(std::vector<LightmapData> lightmaps);

    /// The light at a point of a lightmap, `uv` (0, 0) being its top left; none for an index out of range or a
    /// lightmap without a picture.
    static std::optional<Color> LightAt(int index, Vector2 uv);
};
