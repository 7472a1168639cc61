/*
 * Loads a file in rounds that pass between two threads. The loading thread decodes a round of
 * files into `m_decoded`; at the next `Advance` the main thread looks through that content for
 * references and posts the files not met before as the next round. When a round leads to nothing
 * new, the assets are made from what was decoded. `m_decoded` has no lock: the loading thread
 * writes it while work is under way, and `Advance` does not run then.
 */
#include "platform/assets/stores/asset_request.h"

#include "platform/assets/stores/asset_file.h"
#include "platform/assets/stores/loaded_assets.h"
#include "platform/core/ordered_map.h"
#include "platform/math/scalar.h"

namespace {

/// How much is left to read is not known, so each round of reading goes half of the way to this.
constexpr float READING_PROGRESS = 0.8f;

class Sweep : public BackgroundOperation {
    bool Advance() override {
        detail::LoadedAssets::UnloadUnused();
        return true;
    }
};

}  // namespace

// With a null file nothing is posted, so the first `Advance` falls through and ends the request
// with no results.
AssetRequest::AssetRequest(Ref<AssetFile> file, TypeId type) : m_file(std::move(file)), m_type(type) {
    if (m_file) ReadAhead({m_file});
}

bool AssetRequest::Advance() {
    if (m_file && m_file->Store()) {
        // Goes 0, 0.4, 0.6, 0.7 and so on: it rises with each round and stays below 0.8 until the
        // queue sets 1 at the end.
        SetProgress(Lerp(Progress(), READING_PROGRESS, 0.5f));
        if (ReadAhead(ReferencesOfLastRead())) return false;
        m_results = OnlyOfType(ContentReader::LoadOrLog(*m_file, std::move(m_decoded)), m_type);
    }
    m_file.reset();
    m_lastRead.clear();
    m_decoded.clear();
    return true;
}

bool AssetRequest::ReadAhead(const std::vector<Ref<AssetFile>>& files) {
    m_lastRead.clear();
    std::vector<std::pair<ObjectId, std::function<DecodedFile()>>> decoders;
    for (const Ref<AssetFile>& file : files) {
        // `m_seen` also ends cycles: when A refers to B and B to A, A is not read a second time. A
        // file that is loaded already is skipped, and its references with it.
        if (!m_seen.insert(file->InstanceId()).second || !file->Loaded().empty()) continue;
        m_lastRead.push_back(file);
        decoders.emplace_back(file->InstanceId(), file->Decoder());
    }
    if (decoders.empty()) return false;

    RunOnLoadingThread([this, decoders = std::move(decoders)] {
        for (const auto& [id, decode] : decoders) {
            try {
                m_decoded.emplace(id, decode());
            } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): as the comment says
                // If the file is really needed, the main thread meets the same fault and reports it.
            }
        }
    });
    return true;
}

std::vector<Ref<AssetFile>> AssetRequest::ReferencesOfLastRead() const {
    std::vector<Ref<AssetFile>> files;
    for (const Ref<AssetFile>& file : m_lastRead) {
        const DecodedFile* decoded = FindValue(m_decoded, file->InstanceId());
        const ContentValue* json = decoded ? std::get_if<ContentValue>(&decoded->content) : nullptr;
        if (!json) continue;
        for (const std::string& text : json->AllTexts()) {
            if (Ref<AssetFile> referenced = ContentReader::FindReferenced(*file, text)) files.push_back(referenced);
        }
    }
    return files;
}

Ref<BackgroundOperation> UnloadUnheldAssets() {
    return Make<Sweep>();
}
