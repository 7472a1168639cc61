#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "boot/update/files/res_list_file.h"

class Stream;

/// How far one download has got.
struct AutoUpdateCfgItem {
    /// Nothing when the stream does not hold a whole record.
    static std::optional<AutoUpdateCfgItem> LoadBinary(Stream& stream);
    /// False without a stream.
    bool SaveBinary(Stream* stream) const;

    bool operator==(const AutoUpdateCfgItem& other) const = default;

    std::string fileContentMd5;  ///< Also the name of the file in the persistent folder.
    std::int64_t readBytes = 0;
    bool isDone = false;
};

/// The download journal, "update.txt", from which an interrupted update goes on: an int32 count, then for each file its
/// content MD5, the bytes on disk as an int64, and a byte that says whether it is complete. Losing it only costs the
/// downloads again.
class AutoUpdateCfgFile : public Object {
public:
    /// False, and empty, when there is no such file.
    bool LoadFromFile(const std::string& fileName);
    /// Adds the records up to the first that is cut short.
    void LoadBinary(Stream* stream);
    /// One fresh record for each entry.
    void Load(const ResListFile& listFile);
    /// The text form: lines of "content MD5=bytes;done".
    void Load(std::string_view str);

    /// Replaces the whole file; nothing while it has no name.
    void SaveToLastFile() const;
    const std::string& SaveFileName() const { return m_SaveFileName; }
    void SetSaveFileName(std::string value) { m_SaveFileName = std::move(value); }

    /// Ignores a record without a name, and logs and ignores one whose name is no plain file name in UTF-8.
    void AddOrSet(const AutoUpdateCfgItem& item);
    /// Replaces a record. False when there is none of that name.
    bool DownloadUpdate(const AutoUpdateCfgItem& item);
    bool FindItem(const std::string& fileContentMd5, AutoUpdateCfgItem& item) const;

    int Count() const { return static_cast<int>(m_Dict.size()); }
    const OrderedMap<std::string, AutoUpdateCfgItem>& GetIter() const { return m_Dict; }
    std::vector<AutoUpdateCfgItem> ToArray() const;
    /// The files stay.
    void Clear() { m_Dict.clear(); }

    // These drop records together with their files, and say whether the journal has to be saved.
    void RemoveAllDowningFiles();
    /// Keeps the records that the diff still needs, and adds fresh ones for the rest of it.
    bool UpdateToRemoveFiles(const std::vector<ResListFile::ResDiffInfo>& newDiffInfos);
    bool RemoveDowningZipFiles(const std::string& noDeleteZipFile);

    /// Deletes what has been downloaded of one file, and saves its record as fresh.
    void Restart(const std::string& fileContentMd5);
    /// Restarts each record whose file is missing or shorter than it says.
    void RestartLostFiles();

private:
    /// True when there was a record that is not `kept`.
    bool RemoveAllBut(const std::unordered_set<std::string>& kept);

    std::string m_SaveFileName;
    OrderedMap<std::string, AutoUpdateCfgItem> m_Dict;
};
