#pragma once

#include <string>
#include <vector>

#include "platform/assets/stores/asset_store.h"

class BundleRequest;

inline constexpr std::uintmax_t MAX_BUNDLE_BYTES = std::uintmax_t{512} * 1024 * 1024;

/// A store over a zip archive, which it holds in memory. It names its files without their folder:
/// "towerroot.prefab". Their references lead into any bundle that is open, and else into the built-in store.
class Bundle : public AssetStore {
public:
    /// Null, with an error line that names the file, when it is missing or no bundle.
    static Ref<Bundle> Open(const std::string& path);
    /// The same in the background. Never null.
    static Ref<BundleRequest> OpenInBackground(std::string path);

    /// The latest first. A bundle is open until it is closed or nobody holds it.
    static std::vector<Ref<Bundle>> AllOpen();

    /// The files of the archive that `read` gives, for the constructor; none, with an error line that names `path`,
    /// when it throws or the archive is bad. Runs on any thread.
    static std::optional<std::vector<FileSource>> ListFiles(const std::string& path,
                                                            const std::function<Bytes()>& read);

    Bundle(std::string path, const std::vector<FileSource>& files);

    bool IsOpen() const { return m_open; }
    /// Frees the archive. What was loaded from it stays, until a sweep finds it unused.
    void Close();
    /// Also destroys what was loaded from it, whoever holds it. Instances of its templates stay.
    void CloseAndUnloadAssets();

    Ref<AssetFile> FindReferenced(std::string_view path) const override;

private:
    bool m_open = true;
};

/// Opens a bundle in the background.
class BundleRequest : public BackgroundOperation {
public:
    explicit BundleRequest(std::string path);

    /// Null until done, and when it failed.
    const Ref<Bundle>& GetBundle() const { return m_bundle; }

private:
    bool Advance() override;

    std::string m_path;
    std::optional<std::vector<FileSource>> m_files;
    Ref<Bundle> m_bundle;
};
