/*
 * Turns an asset file into its built assets and follows the texts in its content that name other
 * files. Assets gives what the file already holds, or decodes and builds it. The build step gets
 * this reader back, so a reference met on the way goes through ReadOfType and Follow to a nested
 * reader for the other file. Nested readers share one read-ahead map and are chained by their
 * referrers, which is how a loop of files is found. Failures travel up as exceptions and gain the
 * location of each file they pass.
 */
#include "platform/assets/content/content_reader.h"

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/assets/stores/asset_store.h"
#include "platform/core/log_sink.h"
#include "platform/scene/scene_object.h"

namespace {

constexpr int MAX_REFERENCE_DEPTH = 32;

/// "icons.png#coin", taken apart.
struct Reference {
    // Without a "#", find gives npos, so the path is the whole text and subAsset stays empty. Both
    // views point into the text, which must outlive this object.
    explicit Reference(std::string_view text) : path(text.substr(0, text.find('#'))) {
        if (path.size() < text.size()) subAsset = text.substr(path.size() + 1);
    }

    bool NamesFile() const { return path.starts_with('@') || !AssetFormat::Of(path).extension.empty(); }

    std::string_view path;
    std::string_view subAsset;
};

}  // namespace

AssetList ContentReader::Load(AssetFile& file, ReadAhead readAhead) {
    return ContentReader(file, readAhead, nullptr).Assets();
}

AssetList ContentReader::LoadOrLog(AssetFile& file, ReadAhead readAhead) {
    try {
        return Load(file, std::move(readAhead));
    } catch (const std::exception& error) {
        LogSink::Error(fmt::format("Cannot load {}", error.what()));
        return {};
    }
}

bool ContentReader::IsReference(const ContentValue& value) {
    return value.IsText() && Reference(value.As<std::string>()).NamesFile();
}

Ref<AssetFile> ContentReader::FindReferenced(const AssetFile& from, std::string_view text) {
    const Reference reference(text);
    const Ref<AssetStore> store = from.Store();
    if (!store || !reference.NamesFile()) return nullptr;

    // For a Path() of "ui/menu.json", the text "../icons.png#coin" becomes "ui/../icons.png" and
    // then "icons.png". A text with "@" gets no folder in front.
    const std::filesystem::path folder = text.starts_with('@') ? "" : std::filesystem::path(from.Path()).parent_path();
    return store->FindReferenced((folder / reference.path).lexically_normal().generic_string());
}

Ref<PlatformObject> ContentReader::ReadOfType(const ContentValue& value, TypeId type, const std::string& name) {
    if (value.IsNull()) return nullptr;
    if (IsReference(value)) {
        try {
            return Follow(value.As<std::string>(), type);
        } catch (const std::exception& error) {
            // Fail puts the place in this file before the other file's error, so the message shows
            // both ends of the reference.
            value.Fail(error.what());
        }
    }
    const InlineReader read = FindInlineReader(type);
    if (!read) value.Fail(fmt::format("expected the name of a {}", type.Name()));
    return read(value, name.empty() ? m_file.AssetName() : name, *this);
}

AssetList ContentReader::Assets() {
    // This comes before the check of referrers, so a file that is loaded already can be referred
    // to from anywhere.
    if (AssetList loaded = m_file.Loaded(); !loaded.empty()) return loaded;
    try {
        // The assets are set only after the build, so without this check two files that refer to
        // each other would build one another without end.
        CheckReferrers();
        // Extracting takes the entry out of the shared map, so its data can be moved. A file that
        // nobody decoded ahead is decoded here.
        auto ready = m_readAhead.extract(m_file.InstanceId());
        DecodedFile decoded = ready ? std::move(ready.mapped()) : m_file.Decoder()();
        m_file.SetLoaded(m_file.Format().build(std::move(decoded), m_file.AssetName(), *this));
        return m_file.Loaded();
    } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("{}: {}", m_file.Location(), error.what()));
    }
}

void ContentReader::CheckReferrers() const {
    int depth = 0;
    for (const ContentReader* reader = m_referrer; reader; reader = reader->m_referrer) {
        if (&reader->m_file == &m_file) throw std::runtime_error("it refers to itself");
        if (++depth > MAX_REFERENCE_DEPTH) throw std::runtime_error("too many references lead to it");
    }
}

Ref<PlatformObject> ContentReader::Follow(const std::string& reference, TypeId type) {
    const Ref<AssetFile> file = FindReferenced(m_file, reference);
    if (!file) throw std::runtime_error(fmt::format("there is no file \"{}\"", reference));
    // Noted before the other file loads, so the reference stays on record even when that load
    // throws.
    m_file.NoteReference(file->Path());

    const std::string_view subAsset = Reference(reference).subAsset;
    // The first asset that fits wins. Without a sub-asset each one is tried, so those of another
    // type are passed over.
    for (const Ref<PlatformObject>& asset : ContentReader(*file, m_readAhead, this).Assets()) {
        if (!subAsset.empty() && asset->Name() != subAsset) continue;
        if (asset->IsA(type)) return asset;
        const Ref<SceneObject> root = As<SceneObject>(asset);
        if (const Ref<SceneComponent> component = root ? root->FindComponentOfType(type) : nullptr) return component;
    }
    throw std::runtime_error(fmt::format("\"{}\" is no {}", reference, type.Name()));
}
