// The bundle index that the package or an update brings, read into a loader.

#include "resources/bundles/asset_loader.h"
#include "support/fuzz_entry.h"

ORVIX_FUZZ_TARGET(resources, bundle_index) {
    UseFuzzFolders();
    const auto loader = Make<AssetLoader>();
    loader->LoadBinarySync(Bytes(input.begin(), input.end()));
    // A second reading merges into what the first registered.
    loader->LoadBinarySync(Bytes(input.begin(), input.end()));
}
