/*
 * Keeps one process-wide list of baked pictures and reads single pixels from it, giving no light
 * where the index, the picture or its data falls short.
 */
#include "platform/render/lightmaps.h"

#include <algorithm>
#include <cmath>

#include "platform/core/numbers.h"
#include "platform/core/process_state.h"

namespace {

constinit std::vector<LightmapData> stored;

const ResetHook resetLightmaps(ResetStage::Scenes, [] { stored.clear(); });

/// A pixel's row or column at a fraction of a side, the edge pixels standing for what lies beyond.
int PixelAt(float fraction, int side) {
    // With a side of 4, a fraction of 0.5 gives 2, while 1.0 gives 4 and is pulled back to 3.
    return Clamp(SaturatingCast<int>(std::floor(fraction * static_cast<float>(side))), 0, side - 1);
}

}  // namespace

const std::vector<LightmapData>& Lightmaps::Get() {
    return stored;
}

void Lightmaps::Set(std::vector<LightmapData> lightmaps) {
    stored = std::move(lightmaps);
}

std::optional<Color> Lightmaps::LightAt(int index, Vector2 uv) {
    const std::vector<LightmapData>& all = stored;
    if (index < 0 || index >= std::ssize(all) || !Exists(all[static_cast<std::size_t>(index)].color)) return {};
    const Pixels& pixels = all[static_cast<std::size_t>(index)].color->GetPixels();
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    // Rows follow one another at four bytes a pixel: in a picture 4 wide, column 1 of row 2 starts
    // at (2 * 4 + 1) * 4 = 36.
    const auto at =
        (static_cast<std::size_t>(PixelAt(uv.y, pixels.height)) * pixels.width + PixelAt(uv.x, pixels.width)) * 4;
    if (at + 3 >= pixels.rgba.size()) return {};
    const auto channel = [&](std::size_t offset) { return static_cast<float>(pixels.rgba[at + offset]) / 255; };
    return Color{channel(0), channel(1), channel(2), 1};
}
