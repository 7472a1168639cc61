#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ordered_map.h"

/// A resource list, "fileList.txt": one line "key=content MD5;size;first-download flag" for each resource. In the
/// persistent folder a resource goes by its content MD5 while it is downloaded and by its key once it is installed, so
/// the list admits only plain file names for both. Several keys may have one content.
class ResListFile : public Object {
public:
    struct ResInfo {
        std::string fileContentMd5;
        std::int64_t fileSize = 0;
        bool isFirstDown = false;  ///< Carried along; nothing consults it.
    };

    /// A resource that has to be fetched.
    struct ResDiffInfo {
        std::string fileName;
        std::string fileContentMd5;
        std::int64_t fileSize = 0;
    };

    /// Skips malformed lines, an empty key or content among them. False when it also left out an entry whose names are
    /// no plain file names, which it logs.
    bool Load(std::string_view src);
    void Load(const ResListFile& other);
    /// False, and empty, when there is no such file.
    bool LoadFromFile(const std::string& fileName);
    /// False for an empty name.
    bool SaveToFile(const std::string& fileName) const;
    /// What `SaveToFile` writes.
    std::string ToText() const;
    void Clear();

    const OrderedMap<std::string, ResInfo>& GetIter() const { return m_FileMd5Map; }
    const OrderedMap<std::string, ResInfo>& GetFileNameMd5Iter() const { return m_FileMd5Map; }
    /// Each content MD5 with its keys.
    const OrderedMap<std::string, std::vector<std::string>>& GetFileContentMd5Iter() const {
        return m_ContentMd5ToNameMd5Map;
    }

    /// The first key of that content, and the content of that key; empty when unknown.
    std::string FindFileNameMd5(const std::string& contentMd5) const;
    std::string GetFileContentMd5(const std::string& key) const;
    /// Throws `std::out_of_range` for an unknown key.
    ResInfo GetResInfo(const std::string& key) const { return m_FileMd5Map.at(key); }

    /// Adds or replaces. False when a name, trimmed, is no plain file name.
    bool AddFile(std::string_view key, std::string_view contentMd5, bool isFirstDown, std::int64_t fileSize);
    void RemoveKey(const std::string& key);

    std::vector<ResDiffInfo> AllToDiffInfos() const;
    bool FileToDiffInfo(const std::string& fileName, std::vector<ResDiffInfo>& diff) const;
    /// The entries of `otherFile` that this list lacks, has with another content, or has as an error file.
    std::optional<std::vector<ResDiffInfo>> GetDiffInfos(const ResListFile* otherFile) const;

    /// Deletes each entry's file under both its names, and clears.
    void DeleteAllFiles();
    /// Installs the downloaded files of the diff under their keys.
    void WritePathChangeDstDiffFiles(const std::vector<ResDiffInfo>& diffList) const;
    /// Deletes the installed files of the diff.
    void WritePathRemoveSrcDiffFiles(const std::vector<ResDiffInfo>& diffList) const;

    /// Writes the text form of a download journal in which nothing has been fetched yet.
    bool SaveToUpdateTxt(const std::string& fileName) const;
    static bool SaveToUpdateTxt(const std::vector<ResDiffInfo>& infos, const std::string& fileName);

private:
    /// False for an entry that is refused.
    bool LoadLine(std::string_view line);
    void RemoveFromIndex(const std::string& key);

    OrderedMap<std::string, ResInfo> m_FileMd5Map;
    OrderedMap<std::string, std::vector<std::string>> m_ContentMd5ToNameMd5Map;
};
