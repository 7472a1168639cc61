/*
 * Builds materials, shaders and sprites from JSON and looks up stock shaders, meshes and sprites
 * by name. Materials, shaders and sprite cuts each have a short form, namely a colour, a stock
 * name or a rectangle, and a longer one as an object, where members left out fall back to
 * defaults. A material gets its shader and textures through the ContentReader, so they may come
 * from other files.
 */
#include "platform/assets/content/look_readers.h"

#include <fmt/format.h>

#include "platform/assets/material.h"
#include "platform/assets/plain_assets.h"
#include "platform/assets/stock_assets.h"

namespace {

template <class T>
Ref<T> ReadStock(const ContentValue& value, Ref<T> (*find)(std::string_view)) {
    // ContentReader follows file references before it calls an inline reader, so a text that it
    // passes on is left to be a stock name.
    const std::string name = value.As<std::string>();
    Ref<T> asset = find(name);
    if (!asset) value.Fail(fmt::format("\"{}\" is neither a file nor a stock {}", name, TypeId::Of<T>().Name()));
    return asset;
}

void ReadProperty(MaterialProperties& properties, std::string_view name, const ContentValue& value,
                  ContentReader& reader) {
    // The order decides the meaning: a number sets a number and not a grey, and a text is tried as
    // a file before it is read as a colour.
    if (value.IsNumber()) {
        properties.SetNumber(name, value.As<float>());
    } else if (ContentReader::IsReference(value)) {
        properties.SetTexture(name, reader.Read<Texture>(value));
    } else {
        properties.SetColor(name, value.As<Color>());
    }
}

Ref<Material> MaterialOfColor(const std::string& name, Color color) {
    // "#ff800080" has an alpha of 128/255, about 0.5, and gets the transparent shader; "#ff8000"
    // is opaque and gets the lit one.
    const Ref<Material> material = Make<Material>(name, StockShader(color.a < 1 ? "transparent" : "lit"));
    material->SetMainColor(color);
    return material;
}

/// The rectangle alone, or an object. What is not given stays as it is in `whole`.
SpriteCut ReadCut(const ContentValue& value, const SpriteCut& whole) {
    SpriteCut cut = whole;
    if (value.IsObject()) {
        value.AllowOnly({"rect", "pivot", "border", "pixelsPerUnit"});
        cut = {value.Get("rect", cut.rect), value.Get("pivot", cut.pivot), value.Get("border", cut.border),
               value.Get("pixelsPerUnit", cut.pixelsPerUnit)};
    } else {
        cut.rect = value.As<Rect>();
    }

    const Rect& rect = cut.rect;
    if (rect.width <= 0 || rect.height <= 0 || cut.pixelsPerUnit <= 0) value.Fail("the sprite has no size");
    // `whole` begins at 0, 0, so its width and height are also its far edges. In a picture 64
    // wide, a cut from 48 with a width of 32 ends at 80 and fails, while one with a width of 16
    // ends exactly at 64 and passes.
    if (!whole.rect.Contains(rect.Min()) || rect.Max().x > whole.rect.width || rect.Max().y > whole.rect.height) {
        value.Fail("the sprite lies outside its picture");
    }
    return cut;
}

}  // namespace

Ref<Material> ReadMaterial(const ContentValue& value, const std::string& name, ContentReader& reader) {
    if (!value.IsObject()) return MaterialOfColor(name, value.As<Color>());

    value.AllowOnly({"shader", "color", "texture", "queue", "properties"});
    const Ref<Material> material = MaterialOfColor(name, value.Get("color", Color::WHITE));
    // A shader given here replaces the one chosen by the colour's alpha.
    if (const auto shader = value.Find("shader")) material->SetShader(reader.Read<Shader>(*shader));
    if (const auto texture = value.Find("texture")) material->SetMainTexture(reader.Read<Texture>(*texture));
    if (const auto queue = value.Find("queue")) material->SetQueue(queue->As<int>());
    for (const auto& [key, property] : value.MembersOf("properties")) {
        ReadProperty(material->Properties(), key, property, reader);
    }
    return material;
}

Ref<Shader> ReadShader(const ContentValue& value, const std::string& name, ContentReader&) {
    if (!value.IsObject()) return ReadStock(value, &StockShader);

    value.AllowOnly({"name", "lit", "blending", "twoSided", "testsDepth", "writesDepth", "writesColor", "queue"});
    ShaderSettings settings;
    if (const auto blending = value.Find("blending")) {
        // The position is cast to the enumerator, so these names must keep the order of Blending.
        settings.blending = static_cast<Blending>(blending->AsChoice({"opaque", "alpha", "additive"}));
    }
    // Sets two defaults: what is not opaque writes no depth and goes to the transparent queue,
    // unless the JSON says otherwise.
    const bool opaque = settings.blending == Blending::Opaque;
    settings.lit = value.Get("lit", settings.lit);
    settings.twoSided = value.Get("twoSided", settings.twoSided);
    settings.testsDepth = value.Get("testsDepth", settings.testsDepth);
    settings.writesDepth = value.Get("writesDepth", opaque);
    settings.writesColor = value.Get("writesColor", settings.writesColor);
    settings.queue = value.Get("queue", opaque ? OPAQUE_QUEUE : TRANSPARENT_QUEUE);
    return Make<Shader>(value.Get("name", name), settings);
}

Ref<Mesh> ReadStockMesh(const ContentValue& value, const std::string&, ContentReader&) {
    return ReadStock(value, &StockMesh);
}

Ref<Sprite> ReadStockSprite(const ContentValue& value, const std::string&, ContentReader&) {
    return ReadStock(value, &StockSprite);
}

std::vector<Ref<Sprite>> ReadSprites(const Ref<Texture>& texture, const std::optional<ContentValue>& sheet) {
    SpriteCut whole;
    // Serves as the default cut and as the limit that ReadCut holds the others to.
    whole.rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    if (!sheet) return {Make<Sprite>(texture->Name(), texture, whole)};

    std::vector<Ref<Sprite>> sprites;
    // The key becomes the sprite's name. An empty sheet gives no sprites at all, unlike a missing
    // one.
    for (const auto& [name, cut] : sheet->Members()) {
        sprites.push_back(Make<Sprite>(name, texture, ReadCut(cut, whole)));
    }
    return sprites;
}
