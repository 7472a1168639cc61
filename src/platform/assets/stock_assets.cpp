#include "platform/assets/stock_assets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/assets/plain_assets.h"
#include "platform/assets/primitives.h"
#include "platform/assets/shader.h"
#include "platform/assets/texture.h"

namespace {

constexpr ShaderSettings SeeThrough(Blending blending, bool lit) {
    return {.lit = lit, .blending = blending, .twoSided = !lit, .writesDepth = false, .queue = TRANSPARENT_QUEUE};
}

constexpr std::pair<std::string_view, ShaderSettings> SHADERS[] = {
    {"lit", {}},
    {"unlit", {.lit = false}},
    {"transparent", SeeThrough(Blending::Alpha, true)},
    {"overlay", SeeThrough(Blending::Alpha, false)},
    {"additive", SeeThrough(Blending::Additive, false)},
};

/// In pixels.
struct RoundedSquare {
    int side;
    float cornerRadius;
    float border;
};

constexpr std::pair<std::string_view, RoundedSquare> SPRITES[] = {
    {"square", {4, 0, 0}},
    {"circle", {128, 64, 0}},
    {"rounded", {64, 20, 22}},
};

Pixels Paint(const RoundedSquare& shape) {
    const float half = shape.side / 2.0f;
    const auto pastStraightPart = [&](int pixel) {
        return std::max(std::abs(pixel + 0.5f - half) - (half - shape.cornerRadius), 0.0f);
    };

    Pixels pixels{shape.side, shape.side, {}};
    for (int y = 0; y < shape.side; ++y) {
        for (int x = 0; x < shape.side; ++x) {
            const float distance = Vector2{pastStraightPart(x), pastStraightPart(y)}.Length();
            const float cover = distance == 0 ? 1 : Clamp01(shape.cornerRadius + 0.5f - distance);
            pixels.rgba.insert(pixels.rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(255 * cover)});
        }
    }
    return pixels;
}

/// How far, in pixels, a stand-in's outline may fall inside the full shape's: a pixel at its edge may go over to what
/// lies behind, as it would with the shape moved by as much, and the light falls a few steps otherwise inside.
constexpr float STAND_IN_TOLERANCE = 0.2f;
/// Coarsest first. A round solid small on the screen is mostly triangles smaller than a pixel, which cost as much to
/// draw as large ones and show nothing that fewer would not.
constexpr int STAND_IN_SEGMENTS[] = {8, 12, 16};

Ref<Mesh> MakeMesh(const std::string& name) {
    std::optional<Geometry> geometry = MakePrimitive(name);
    if (!geometry) return nullptr;
    const Ref<Mesh> mesh = Make<Mesh>(name, std::move(*geometry));
    if (!IsRoundSolid(name)) return mesh;
    std::vector<MeshStandIn> standIns;
    for (const int segments : STAND_IN_SEGMENTS) {
        // A polygon of n sides inside a circle of radius r misses it by r (1 - cos(pi / n)) at most; the shapes'
        // radius is half a unit.
        const float gapPerPixelOfRadius = 1 - std::cos(PI / segments);
        standIns.push_back({STAND_IN_TOLERANCE / gapPerPixelOfRadius * 2,
                            Make<Mesh>(name, std::move(*MakePrimitive(name, segments)))});
    }
    mesh->SetStandIns(std::move(standIns));
    return mesh;
}

Ref<Shader> MakeShader(const std::string& name) {
    for (const auto& [shaderName, settings] : SHADERS) {
        if (shaderName == name) return Make<Shader>(name, settings);
    }
    return nullptr;
}

Ref<Sprite> MakeSprite(const std::string& name) {
    for (const auto& [spriteName, shape] : SPRITES) {
        if (spriteName != name) continue;
        const auto side = static_cast<float>(shape.side);
        const SpriteCut cut{
            .rect = {0, 0, side, side}, .border = Vector4{1, 1, 1, 1} * shape.border, .pixelsPerUnit = side};
        return Make<Sprite>(name, Make<Texture>(name, Paint(shape)), cut);
    }
    return nullptr;
}

template <class T>
Ref<T> Shared(std::string_view name, Ref<T> (*make)(const std::string&)) {
    static std::map<std::string, Weak<T>, std::less<>> made;
    const auto found = made.find(name);
    Ref<T> asset = found == made.end() ? nullptr : found->second.lock();
    if (Exists(asset)) return asset;

    asset = make(std::string(name));
    if (asset) made[std::string(name)] = asset;
    return asset;
}

}  // namespace

Ref<Mesh> StockMesh(std::string_view name) {
    return Shared(name, &MakeMesh);
}

Ref<Shader> StockShader(std::string_view name) {
    return Shared(name, &MakeShader);
}

Ref<Sprite> StockSprite(std::string_view name) {
    return Shared(name, &MakeSprite);
}
