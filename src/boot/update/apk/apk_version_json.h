#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/object.h"

namespace QvLib::ApkUpdate {

struct CurrentApkVersion {
    int VersionCode = 0;
    std::string ObbMd5;
};

/// The archive that turns one version of the package into another.
struct DiffApkInfo {
    std::string DiffName;
    std::string DiffZipMd5;  ///< Also the archive's name, on the server and here.
    int DiffZipSize = 0;     ///< Bytes.
    std::string NewApkMd5;   ///< Also the name of the resulting package.
};

/// Lies beside a saved archive and says which one it is.
struct localDiffZipInfo {
    /// Nothing when the file is missing or is no such record.
    static std::optional<localDiffZipInfo> LoadFromFile(const std::string& fileName);
    /// A failure is ignored: without the record the archive is only downloaded again.
    void SaveToFile(const std::string& fileName) const;

    std::string Name;
    std::string Md5;
};

/// The server's two JSON documents: the newest version, and the map from "old-new" to each difference archive.
class ApkVersionJson : public Object {
public:
    /// False, and the document forgotten, when the text is not one. A missing member reads as empty or 0.
    bool LoadCurrApkVersionJson(std::string_view text);
    /// A record whose MD5 texts are no plain file names is logged and left out.
    bool LoadApkDiffJson(std::string_view text);

    /// -1 without a document.
    int ServerVersionCode() const { return m_CurrApkVer ? m_CurrApkVer->VersionCode : -1; }
    std::optional<DiffApkInfo> GetDiffApkInfo(int oldVersion, int newVersion) const;

private:
    std::optional<CurrentApkVersion> m_CurrApkVer;
    std::unordered_map<std::string, DiffApkInfo> m_DiffApkMap;
};

}  // namespace QvLib::ApkUpdate
