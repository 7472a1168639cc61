/*
 * Holds a resource list as two maps that must agree: from key to entry, and from content MD5 to
 * the keys that use it. AddFile and RemoveKey keep them in step through RemoveFromIndex.
 * GetDiffInfos compares this list with another, and its entries are what the methods at the end
 * take to write a fresh download journal and to install or delete files in the persistent folder.
 */
#include "boot/update/files/res_list_file.h"

#include <fmt/format.h>

#include "boot/update/auto_update_mgr.h"
#include "boot/update/files/update_folder.h"
#include "platform/core/log_sink.h"
#include "platform/storage/files.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"

namespace {

bool WriteFreshJournal(const std::vector<ResListFile::ResDiffInfo>& infos, const std::string& fileName) {
    if (fileName.empty()) return false;
    std::string text;
    for (const ResListFile::ResDiffInfo& info : infos) {
        // The "MD5=bytes;done" form that AutoUpdateCfgFile reads. Keys with the same content give
        // repeated lines, which its map folds into one record.
        text += info.fileContentMd5 + "=0;false\r\n";
    }
    ReplaceFile(fileName, text);
    return true;
}

// An empty local MD5 means the local list lacks the key. The error file check comes before the
// comparison, since such a content is fetched again even when both lists agree on it. Case does
// not count: "AB12" matches "ab12".
bool NeedsDownload(const std::string& localMd5, const std::string& serverMd5) {
    if (localMd5.empty()) return true;
    if (AutoUpdate::AutoUpdateMgr::Instance().CheckErrorFile(serverMd5)) {
        LogSink::Error("CheckErrorFile:" + serverMd5);
        return true;
    }
    return !EqualIgnoringCase(localMd5, serverMd5);
}

}  // namespace

bool ResListFile::Load(std::string_view src) {
    Clear();
    bool isSound = true;
    for (const std::string& line : SplitNonEmpty(src, '\n')) {
        // Uses &= because && would stop calling LoadLine after the first refused entry and lose
        // the rest of the list.
        isSound &= LoadLine(line);
    }
    return isSound;
}

bool ResListFile::LoadLine(std::string_view line) {
    // Empty sides are dropped, so "=x" and "k=" have one side and are skipped. Anything after a
    // second "=" is ignored.
    const std::vector<std::string> sides = SplitNonEmpty(TrimmedView(line), '=');
    if (sides.size() < 2) return true;
    const std::string key = Trim(sides[0]);
    const std::string value = Trim(sides[1]);
    if (key.empty() || value.empty()) return true;
    // In a loaded list the first entry for a key stays, whereas AddFile on its own would replace
    // it.
    if (m_FileMd5Map.contains(key)) {
        LogSink::Error(fmt::format("【ResListFile Load】File {} is exists!", key));
        return true;
    }

    std::vector<std::string> fields = Split(value, ';');
    // "k=abc;10" has no flag field; this adds an empty one, so that the reads below stay in range.
    // A size that does not parse becomes 0.
    fields.resize(3);
    // An empty content is a malformed line like an empty key, not a name that leads elsewhere.
    if (Trim(fields[0]).empty()) return true;
    if (AddFile(key, fields[0], ParseFlag(fields[2]), TryParseNumber<std::int64_t>(fields[1]).value_or(0))) return true;
    LogSink::Error(fmt::format("The resource list's entry {}={} does not name plain files", key, fields[0]));
    return false;
}

void ResListFile::Load(const ResListFile& other) {
    m_FileMd5Map = other.m_FileMd5Map;
    m_ContentMd5ToNameMd5Map = other.m_ContentMd5ToNameMd5Map;
}

bool ResListFile::LoadFromFile(const std::string& fileName) {
    Clear();
    if (!FileExists(fileName)) return false;
    // The result of Load is not passed on: true says only that the file was there, even if entries
    // were refused.
    Load(ReadTextFile(fileName));
    return true;
}

bool ResListFile::SaveToFile(const std::string& fileName) const {
    if (fileName.empty()) return false;
    ReplaceFile(fileName, ToText());
    return true;
}

std::string ResListFile::ToText() const {
    std::string text;
    for (const auto& [key, info] : m_FileMd5Map) {
        text += fmt::format("{}={};{};{}\r\n", key, info.fileContentMd5, info.fileSize,
                            info.isFirstDown ? "True" : "False");
    }
    return text;
}

void ResListFile::Clear() {
    m_FileMd5Map.clear();
    m_ContentMd5ToNameMd5Map.clear();
}

std::string ResListFile::FindFileNameMd5(const std::string& contentMd5) const {
    const std::vector<std::string>* keys = FindValue(m_ContentMd5ToNameMd5Map, contentMd5);
    // front() needs a list that is not empty, which holds because RemoveFromIndex erases a content
    // along with its last key.
    return keys ? keys->front() : "";
}

std::string ResListFile::GetFileContentMd5(const std::string& key) const {
    const ResInfo* info = FindValue(m_FileMd5Map, key);
    return info ? info->fileContentMd5 : "";
}

bool ResListFile::AddFile(std::string_view key, std::string_view contentMd5, bool isFirstDown, std::int64_t fileSize) {
    const std::string name = Trim(key);
    const std::string md5 = Trim(contentMd5);
    if (!IsPlainFileName(name) || !IsPlainFileName(md5)) return false;
    // Takes the key off its former content first. Otherwise a key that moves from content A to B
    // would stay listed under A, and one added again with the same content would be listed twice.
    RemoveFromIndex(name);
    m_FileMd5Map.insert_or_assign(name, {md5, fileSize, isFirstDown});
    m_ContentMd5ToNameMd5Map[md5].push_back(name);
    return true;
}

void ResListFile::RemoveKey(const std::string& key) {
    // Must precede the erase, as it looks up the key's content in m_FileMd5Map.
    RemoveFromIndex(key);
    m_FileMd5Map.erase(key);
}

void ResListFile::RemoveFromIndex(const std::string& key) {
    const auto content = m_ContentMd5ToNameMd5Map.find(GetFileContentMd5(key));
    if (content == m_ContentMd5ToNameMd5Map.end()) return;
    std::erase(content->second, key);
    if (content->second.empty()) m_ContentMd5ToNameMd5Map.erase(content);
}

std::vector<ResListFile::ResDiffInfo> ResListFile::AllToDiffInfos() const {
    std::vector<ResDiffInfo> diff;
    for (const auto& [key, info] : m_FileMd5Map) {
        diff.push_back({key, info.fileContentMd5, info.fileSize});
    }
    return diff;
}

bool ResListFile::FileToDiffInfo(const std::string& fileName, std::vector<ResDiffInfo>& diff) const {
    diff.clear();
    const ResInfo* info = FindValue(m_FileMd5Map, fileName);
    if (info) diff.push_back({fileName, info->fileContentMd5, info->fileSize});
    return info != nullptr;
}

std::optional<std::vector<ResListFile::ResDiffInfo>> ResListFile::GetDiffInfos(const ResListFile* otherFile) const {
    if (!otherFile) return std::nullopt;
    // Starts from the other list, so entries found only in this one never show up. With a=1 and
    // b=2 here and a=1, b=3 and c=4 there, b and c remain, unless a's content is an error file.
    std::vector<ResDiffInfo> diff = otherFile->AllToDiffInfos();
    std::erase_if(diff, [this](const ResDiffInfo& entry) {
        return !NeedsDownload(GetFileContentMd5(entry.fileName), entry.fileContentMd5);
    });
    LogSink::Error(fmt::format("diffList.Count:{}", diff.size()));
    return diff;
}

void ResListFile::DeleteAllFiles() {
    for (const auto& [key, info] : m_FileMd5Map) {
        RemoveRegularFile(PersistentFile(info.fileContentMd5));
        RemoveRegularFile(PersistentFile(key));
    }
    Clear();
}

void ResListFile::WritePathChangeDstDiffFiles(const std::vector<ResDiffInfo>& diffList) const {
    // Several keys may share one download, so they are grouped: a and b with content X become a
    // single call with X and both keys.
    OrderedMap<std::string, std::vector<std::string>> keysByContent;
    for (const ResDiffInfo& diff : diffList) {
        keysByContent[diff.fileContentMd5].push_back(diff.fileName);
    }
    for (const auto& [contentMd5, keys] : keysByContent) {
        InstallDownload(contentMd5, keys);
    }
}

void ResListFile::WritePathRemoveSrcDiffFiles(const std::vector<ResDiffInfo>& diffList) const {
    for (const ResDiffInfo& diff : diffList) {
        // Goes by the key alone; a download kept under its content MD5 is not addressed here.
        RemoveRegularFile(PersistentFile(diff.fileName));
    }
}

bool ResListFile::SaveToUpdateTxt(const std::string& fileName) const {
    return WriteFreshJournal(AllToDiffInfos(), fileName);
}

bool ResListFile::SaveToUpdateTxt(const std::vector<ResDiffInfo>& infos, const std::string& fileName) {
    // An empty diff writes nothing, so a journal already there stays as it is. The overload above
    // writes an empty file for an empty list.
    return !infos.empty() && WriteFreshJournal(infos, fileName);
}
