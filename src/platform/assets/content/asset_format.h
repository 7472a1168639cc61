#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/assets/content/content_value.h"
#include "platform/assets/media.h"
#include "platform/scene/platform_object.h"

class ContentReader;

/// A file's main asset, and then its sub-assets: a texture's sprites.
using AssetList = std::vector<Ref<PlatformObject>>;

AssetList OnlyOfType(AssetList assets, TypeId type);

inline constexpr std::string_view SCENE_EXTENSION = ".prax";
/// Of the file beside a picture that cuts it into sprites. It is no asset by itself.
inline constexpr std::string_view SPRITE_SHEET_EXTENSION = ".sprites";

/// A file after the work that needs no main thread.
struct DecodedFile {
    using Content = std::variant<Bytes, ContentValue, Pixels, Samples, Geometry>;

    Content content;
    std::optional<ContentValue> spriteSheet;
};

/// How the files of one extension become assets. Both steps throw for a bad file.
struct AssetFormat {
    /// By the extension, ignoring case. Whatever has no format of its own is a `TextFile`.
    static const AssetFormat& Of(std::string_view path);

    /// Whether such a file can hold an asset of `wanted`.
    bool Provides(TypeId wanted) const;

    std::string_view extension;
    TypeId type;
    DecodedFile::Content (*decode)(Bytes file);  ///< On any thread.
    AssetList (*build)(DecodedFile file, const std::string& name, ContentReader& reader);
};

/// Reads an asset that is written out where it is used, or named from the stock.
using InlineReader = Ref<PlatformObject> (*)(const ContentValue& value, const std::string& name, ContentReader& reader);

/// Null for a type whose assets come only from files.
InlineReader FindInlineReader(TypeId type);
