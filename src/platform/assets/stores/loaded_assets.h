#pragma once

#include "platform/assets/content/asset_format.h"

namespace detail {

/// Holds all that the stores have loaded, file by file, until it is unloaded or a sweep finds it unused. So an asset
/// stays loaded while nobody else holds it, and also after its bundle has closed.
class LoadedAssets {
public:
    /// Nobody else may hold any of `assets` yet. The result is the key to them.
    static ObjectId Add(AssetList assets);
    /// Null once they are unloaded.
    static const AssetList* Find(ObjectId key);
    static void Unload(ObjectId key);

    /// Unloads the files of which nothing is held elsewhere, and then those that only they held.
    static void UnloadUnused();
};

}  // namespace detail
