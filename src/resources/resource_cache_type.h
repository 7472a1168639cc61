#pragma once

/// How a load registers its result with `AssetCacheManager`.
enum class ResourceCacheType {
    rctNone = 0,    ///< For what is read at once: an entry that the load has to make goes at the next tick.
    rctTemp = 1,    ///< Cached without a reference, and so released once it has been idle for a while.
    rctRefAdd = 2,  ///< Cached with one more reference, which the caller gives back with `ResourceMgr::DestroyObject`.
};
