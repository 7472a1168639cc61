#pragma once

/// How a bundle's file is stored. The index may hold any number.
enum class AssetCompressType { astNone = 0, astPraxZip = 1, astPraxLzo = 2, astZip = 3 };

/// Whether the bundle store reads such a file as it is. No other can be loaded from.
inline bool OpensFromFile(AssetCompressType type) {
    return type >= AssetCompressType::astNone && type <= AssetCompressType::astPraxLzo;
}
