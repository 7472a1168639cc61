#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/assets/stores/bundle.h"

/// Reads a whole file in the background, by its path or its "file://" address. A file that cannot be read ends the
/// request with no content and no log line.
class FileRequest : public BackgroundOperation {
public:
    explicit FileRequest(std::string_view address);

    /// All three are empty until done. A bundle's file gives the bundle and no content.
    const Bytes& Content() const { return m_content; }
    std::string Text() const;
    const Ref<Bundle>& GetBundle() const { return m_bundle; }

private:
    void Read();
    bool Advance() override;

    std::string m_path;
    Bytes m_content;
    Ref<Bundle> m_bundle;

    // The loading thread's.
    Bytes m_readContent;
    std::optional<std::vector<FileSource>> m_bundleFiles;
};
