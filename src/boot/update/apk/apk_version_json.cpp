#include "boot/update/apk/apk_version_json.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "boot/update/apk/apk_update_monitor.h"
#include "framework/logging/odebug.h"
#include "platform/core/ordered_map.h"
#include "platform/storage/files.h"

namespace QvLib::ApkUpdate {

namespace {

using Json = nlohmann::ordered_json;

/// What `read` makes of the text; nothing when that is no JSON object or `read` throws.
template <class Function>
auto ReadObject(std::string_view text, const Function& read) -> std::optional<decltype(read(Json()))> {
    try {
        const Json document = Json::parse(text);
        if (document.is_object()) return read(document);
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): text that is not JSON reads as nothing
    }
    return std::nullopt;
}

bool Has(const Json& record, const char* key) {
    return record.contains(key) && !record[key].is_null();
}

std::string TextOf(const Json& record, const char* key) {
    return Has(record, key) ? record[key].get<std::string>() : "";
}

int IntOf(const Json& record, const char* key) {
    if (!Has(record, key)) return 0;
    const double number = record[key].get<double>();
    if (std::abs(number) > std::numeric_limits<int>::max()) throw std::out_of_range(key);
    return static_cast<int>(number);
}

bool IsAbsentOrPlain(const std::string& name) {
    return name.empty() || IsPlainFileName(name);
}

std::unordered_map<std::string, DiffApkInfo> ReadDiffMap(const Json& document) {
    std::unordered_map<std::string, DiffApkInfo> map;
    for (const auto& [pair, record] : document.items()) {
        const DiffApkInfo info{TextOf(record, "DiffName"), TextOf(record, "DiffZipMd5"), IntOf(record, "DiffZipSize"),
                               TextOf(record, "NewApkMd5")};
        if (IsAbsentOrPlain(info.DiffZipMd5) && IsAbsentOrPlain(info.NewApkMd5)) {
            map[pair] = info;
        } else {
            ApkUpdateMonitor::Error("the difference {0} does not name plain files", {pair});
        }
    }
    return map;
}

}  // namespace

std::optional<localDiffZipInfo> localDiffZipInfo::LoadFromFile(const std::string& fileName) {
    try {
        return ReadObject(ReadTextFile(fileName), [](const Json& record) {
            return localDiffZipInfo{TextOf(record, "Name"), TextOf(record, "Md5")};
        });
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void localDiffZipInfo::SaveToFile(const std::string& fileName) const {
    try {
        if (!fileName.empty()) ReplaceFile(fileName, Json{{"Name", Name}, {"Md5", Md5}}.dump());
    } catch (const std::exception& error) {
        ODebug::LogError(fmt::format("Cannot save {}: {}", fileName, error.what()));
    }
}

bool ApkVersionJson::LoadCurrApkVersionJson(std::string_view text) {
    m_CurrApkVer = ReadObject(text, [](const Json& document) {
        return CurrentApkVersion{IntOf(document, "VersionCode"), TextOf(document, "ObbMd5")};
    });
    return m_CurrApkVer.has_value();
}

bool ApkVersionJson::LoadApkDiffJson(std::string_view text) {
    m_DiffApkMap.clear();
    const auto map = ReadObject(text, ReadDiffMap);
    if (map) m_DiffApkMap = *map;
    return map.has_value();
}

std::optional<DiffApkInfo> ApkVersionJson::GetDiffApkInfo(int oldVersion, int newVersion) const {
    const DiffApkInfo* info = FindValue(m_DiffApkMap, fmt::format("{}-{}", oldVersion, newVersion));
    return info ? std::optional(*info) : std::nullopt;
}

}  // namespace QvLib::ApkUpdate
