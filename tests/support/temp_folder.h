#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// A new, empty folder that goes with all it holds.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_path / relative; }

    /// Makes the file's folders too. Returns its full path.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view content) const;
    /// Throws when the file is missing.
    std::string Read(const std::filesystem::path& relative) const;

private:
    std::filesystem::path m_path;
};
