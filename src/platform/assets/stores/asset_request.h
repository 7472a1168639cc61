#pragma once

#include <unordered_set>
#include <vector>

#include "platform/assets/content/content_reader.h"
#include "platform/assets/stores/background_operation.h"

/// Loads one file in the background, with the files that it refers to. It ends with nothing when there is no such
/// file, when the file is bad (which is logged) and when its bundle has closed meanwhile.
class AssetRequest : public BackgroundOperation {
public:
    /// `file` may be null.
    AssetRequest(Ref<AssetFile> file, TypeId type);

    /// The first of `Results`, or null.
    Ref<PlatformObject> Result() const { return m_results.empty() ? nullptr : m_results.front(); }
    /// The file's asset and its sub-assets, as far as they are of the type asked for. Empty until done.
    const AssetList& Results() const { return m_results; }

protected:
    bool Advance() override;

private:
    /// False when there is nothing to read: these are loaded or have been read already.
    bool ReadAhead(const std::vector<Ref<AssetFile>>& files);
    std::vector<Ref<AssetFile>> ReferencesOfLastRead() const;

    Ref<AssetFile> m_file;
    TypeId m_type;
    std::unordered_set<ObjectId> m_seen;
    std::vector<Ref<AssetFile>> m_lastRead;
    ContentReader::ReadAhead m_decoded;
    AssetList m_results;
};

/// Starts a sweep, at the next frame, that unloads every asset that nothing but its store holds.
Ref<BackgroundOperation> UnloadUnheldAssets();
