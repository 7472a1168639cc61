#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/assets/content/asset_format.h"

class AssetFile;

/// Builds the assets of one file on the main thread, and on the way those of the files that it refers to.
class ContentReader {
public:
    /// Files that a worker has decoded already, by their `AssetFile`'s id.
    using ReadAhead = std::unordered_map<ObjectId, DecodedFile>;

    /// The file's assets, built unless they are loaded. Throws a `std::runtime_error` that names the file.
    static AssetList Load(AssetFile& file, ReadAhead readAhead = {});
    /// The same, but a failure is logged and gives none.
    static AssetList LoadOrLog(AssetFile& file, ReadAhead readAhead = {});

    /// Whether the value names a file: a text that begins with "@" or ends in an asset's extension.
    static bool IsReference(const ContentValue& value);
    /// The file that such a text of `from` names; null when there is none, and for any other text.
    static Ref<AssetFile> FindReferenced(const AssetFile& from, std::string_view text);

    /// The asset that `value` refers to or spells out, in which case it is called `name`; null only for JSON's null.
    /// A component type is looked for on the root of the template referred to.
    Ref<PlatformObject> ReadOfType(const ContentValue& value, TypeId type, const std::string& name = "");

    template <class T>
    Ref<T> Read(const ContentValue& value, const std::string& name = "") {
        return As<T>(ReadOfType(value, TypeId::Of<T>(), name));
    }

private:
    ContentReader(AssetFile& file, ReadAhead& readAhead, const ContentReader* referrer)
        : m_file(file), m_readAhead(readAhead), m_referrer(referrer) {}

    AssetList Assets();
    void CheckReferrers() const;
    Ref<PlatformObject> Follow(const std::string& reference, TypeId type);

    AssetFile& m_file;
    ReadAhead& m_readAhead;
    const ContentReader* m_referrer;  ///< The reader that waits for this one.
};
