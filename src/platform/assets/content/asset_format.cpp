/*
 * Picks by file extension the two steps that make a file into assets. `decode` turns raw bytes
 * into one alternative of `DecodedFile::Content`, and `build` takes that alternative out again and
 * makes the assets. Small templates fit the various decoders and readers to these two function
 * pointer types. Several of the same JSON readers also serve assets written out in place, which
 * `FindInlineReader` picks by type instead of extension.
 */
#include "platform/assets/content/asset_format.h"

#include <filesystem>
#include <stdexcept>

#include "platform/animation/animation_controller.h"
#include "platform/assets/content/animation_readers.h"
#include "platform/assets/content/look_readers.h"
#include "platform/assets/content/tree_reader.h"
#include "platform/assets/material.h"
#include "platform/assets/plain_assets.h"
#include "platform/assets/scene_asset.h"
#include "platform/text/strings.h"

namespace {

using Content = DecodedFile::Content;

Content KeepBytes(Bytes file) {
    return file;
}

Content ParseJson(Bytes file) {
    return ContentValue::Parse(AsText(file));
}

Content CheckFont(Bytes file) {
    using namespace std::string_view_literals;
    // The `sv` suffix keeps the full length. As a plain C string the first signature would end at
    // its leading zero byte, and every file starts with an empty text.
    for (const std::string_view signature : {"\0\1\0\0"sv, "true"sv, "ttcf"sv, "OTTO"sv}) {
        if (AsText(file).starts_with(signature)) return file;
    }
    throw std::runtime_error("it is no TrueType or OpenType font");
}

Content DecodeMesh(Bytes file) {
    ContentValue::Parse(AsText(file));  // The glTF library sets no limit to nesting.
    return DecodeGltf(file);
}

template <auto Decoder>
Content Decode(Bytes file) {
    // The decoder's own result, such as the `Pixels` of a picture, becomes the variant here, so
    // one pointer type fits all decoders.
    return Decoder(file);
}

/// For an asset that only holds what was decoded.
template <class T, class Payload>
AssetList Wrap(DecodedFile file, const std::string& name, ContentReader&) {
    // `std::get` throws if the content holds another alternative, so a row of the table must pair
    // this payload with a `decode` that yields it.
    return {Make<T>(name, std::get<Payload>(std::move(file.content)))};
}

template <auto Read>
AssetList FromJson(DecodedFile file, const std::string& name, ContentReader& reader) {
    return {Read(std::get<ContentValue>(file.content), name, reader)};
}

// A `Ref` to a derived type converts to one of the base, but a pointer to a function returning it
// does not, hence this wrapper.
template <auto Read>
Ref<PlatformObject> Inline(const ContentValue& value, const std::string& name, ContentReader& reader) {
    return Read(value, name, reader);
}

AssetList BuildTexture(DecodedFile file, const std::string& name, ContentReader&) {
    const auto texture = Make<Texture>(name, std::get<Pixels>(std::move(file.content)));
    // The texture goes first, as an `AssetList` has its main asset in front.
    AssetList assets = {texture};
    std::ranges::move(ReadSprites(texture, file.spriteSheet), std::back_inserter(assets));
    return assets;
}

}  // namespace

// Both tables are static, so the returned reference stays valid while the program runs.
const AssetFormat& AssetFormat::Of(std::string_view path) {
    static const AssetFormat OTHER = {"", TypeId::Of<TextFile>(), &KeepBytes, &Wrap<TextFile, Bytes>};
    static const AssetFormat FORMATS[] = {
        {".prefab", TypeId::Of<SceneObject>(), &ParseJson, &FromJson<ReadTemplate>},
        {SCENE_EXTENSION, TypeId::Of<SceneAsset>(), &ParseJson, &FromJson<ReadScene>},
        {".mat", TypeId::Of<Material>(), &ParseJson, &FromJson<ReadMaterial>},
        {".shader", TypeId::Of<Shader>(), &ParseJson, &FromJson<ReadShader>},
        {".anim", TypeId::Of<AnimationClip>(), &ParseJson, &FromJson<ReadClip>},
        {".controller", TypeId::Of<AnimationController>(), &ParseJson, &FromJson<ReadController>},
        {".asset", TypeId::Of<DataAsset>(), &ParseJson, &Wrap<DataAsset, ContentValue>},
        {".png", TypeId::Of<Texture>(), &Decode<DecodePng>, &BuildTexture},
        {".wav", TypeId::Of<SoundClip>(), &Decode<DecodeWav>, &Wrap<SoundClip, Samples>},
        {".ogg", TypeId::Of<SoundClip>(), &Decode<DecodeOgg>, &Wrap<SoundClip, Samples>},
        {".gltf", TypeId::Of<Mesh>(), &DecodeMesh, &Wrap<Mesh, Geometry>},
        {".ttf", TypeId::Of<Font>(), &CheckFont, &Wrap<Font, Bytes>},
        {".ttc", TypeId::Of<Font>(), &CheckFont, &Wrap<Font, Bytes>},
        {".otf", TypeId::Of<Font>(), &CheckFont, &Wrap<Font, Bytes>},
    };

    // Only the last extension counts, in lower case: "hero.old.PNG" is looked up as ".png".
    // Entries in the table must therefore be lower case and start with the dot.
    const std::string extension = ToLower(std::filesystem::path(path).extension().string());
    const AssetFormat* found = std::ranges::find(FORMATS, extension, &AssetFormat::extension);
    return found == std::end(FORMATS) ? OTHER : *found;
}

bool AssetFormat::Provides(TypeId wanted) const {
    // No format has sprites as its main type; they come as sub-assets of a texture.
    if (wanted == TypeId::Of<Sprite>()) return type == TypeId::Of<Texture>();
    return wanted == type || wanted == TypeId::Of<Asset>() || wanted == TypeId::Of<PlatformObject>() ||
           wanted == TypeId::Of<Object>();
}

InlineReader FindInlineReader(TypeId type) {
    if (type == TypeId::Of<Material>()) return &Inline<ReadMaterial>;
    if (type == TypeId::Of<Shader>()) return &Inline<ReadShader>;
    // Meshes and sprites written in place come from the stock readers, not from the decoders that
    // their files use.
    if (type == TypeId::Of<Mesh>()) return &Inline<ReadStockMesh>;
    if (type == TypeId::Of<Sprite>()) return &Inline<ReadStockSprite>;
    if (type == TypeId::Of<AnimationClip>()) return &Inline<ReadClip>;
    if (type == TypeId::Of<AnimationController>()) return &Inline<ReadController>;
    return nullptr;
}

AssetList OnlyOfType(AssetList assets, TypeId type) {
    // The remaining assets keep their order.
    std::erase_if(assets, [&](const Ref<PlatformObject>& asset) { return !asset->IsA(type); });
    return assets;
}
