/*
 * Tracks how far each download has got, in a map keyed by content MD5, and moves those records
 * between memory, the binary journal and a text form. The loaders clear the map first, except the
 * one that takes a stream, which adds to what is there. Records enter through AddOrSet, which
 * checks the name before it can become a path to delete. Changes stay in memory until
 * SaveToLastFile runs: Restart calls it itself, while the methods that drop records leave it to
 * the caller.
 */
#include "boot/update/files/auto_update_cfg_file.h"

#include <fmt/format.h>

#include "boot/update/files/update_folder.h"
#include "framework/file_path_mgr.h"
#include "platform/core/log_sink.h"
#include "platform/storage/files.h"
#include "platform/storage/stream.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"
#include "platform/text/unicode.h"

namespace {

constexpr std::int64_t INT_SIZE = sizeof(std::int32_t);
// What must still follow a name: the int64 byte count and the one-byte flag, 9 bytes together.
constexpr std::int64_t SIZE_AFTER_NAME = sizeof(std::int64_t) + 1;

std::int64_t BytesLeft(const Stream& stream) {
    return stream.Size() - stream.Position();
}

// A fresh record has nothing to lose. Any other needs a file of at least readBytes: with 100
// recorded, a file of 60 bytes is lost and one of 120 is not. A done record of 0 bytes still needs
// its file to exist.
bool IsLost(const AutoUpdateCfgItem& item) {
    if (item.readBytes == 0 && !item.isDone) return false;
    const std::optional<std::int64_t> size = FileSize(PersistentFile(item.fileContentMd5));
    return item.readBytes < 0 || !size || *size < item.readBytes;
}

}  // namespace

std::optional<AutoUpdateCfgItem> AutoUpdateCfgItem::LoadBinary(Stream& stream) {
    FilePathMgr& fields = FilePathMgr::Instance();
    if (BytesLeft(stream) < INT_SIZE) return std::nullopt;
    const int length = fields.ReadInt(&stream);
    // The length comes from the file, so it is checked before ReadString uses it: a 32-byte name
    // needs 32 + 9 = 41 more bytes. The sum is 64-bit, so a huge length cannot overflow it.
    if (length < 0 || BytesLeft(stream) < length + SIZE_AFTER_NAME) return std::nullopt;
    // The reads must happen in the order name, count, flag. Braces guarantee evaluation from left
    // to right, which the arguments of an ordinary call would not.
    return AutoUpdateCfgItem{fields.ReadString(&stream, length), fields.ReadLong(&stream), fields.ReadBool(&stream)};
}

bool AutoUpdateCfgItem::SaveBinary(Stream* stream) const {
    FilePathMgr& fields = FilePathMgr::Instance();
    return fields.WriteString(stream, fileContentMd5) && fields.WriteLong(stream, readBytes) &&
           fields.WriteBool(stream, isDone);
}

bool AutoUpdateCfgFile::LoadFromFile(const std::string& fileName) {
    Clear();
    if (!FileExists(fileName)) return false;
    BufferStream stream(ReadFile(fileName));
    LoadBinary(&stream);
    return true;
}

void AutoUpdateCfgFile::LoadBinary(Stream* stream) {
    if (!stream || BytesLeft(*stream) < INT_SIZE) return;
    // A count of zero or less reads nothing, and one that is too large ends at the first
    // incomplete record.
    for (int left = FilePathMgr::Instance().ReadInt(stream); left > 0; --left) {
        const std::optional<AutoUpdateCfgItem> item = AutoUpdateCfgItem::LoadBinary(*stream);
        if (!item) return LogSink::Warning("The download journal is cut short");
        AddOrSet(*item);
    }
}

void AutoUpdateCfgFile::Load(const ResListFile& listFile) {
    Clear();
    for (const auto& [key, info] : listFile.GetIter()) {
        // Keys that share a content fall together into one record, as the content is downloaded
        // once.
        AddOrSet({info.fileContentMd5});
    }
}

void AutoUpdateCfgFile::Load(std::string_view str) {
    Clear();
    for (const std::string& line : SplitNonEmpty(str, '\n')) {
        const std::size_t equals = line.find('=');
        if (equals == line.npos) continue;
        std::vector<std::string> fields = Split(line.substr(equals + 1), ';');
        // Makes both fields exist: "abc=5" has no flag field and gets an empty one, and fields
        // beyond the second are cut off.
        fields.resize(2);
        AddOrSet({Trim(line.substr(0, equals)), TryParseNumber<std::int64_t>(TrimmedView(fields[0])).value_or(0),
                  ParseFlag(fields[1])});
    }
}

void AutoUpdateCfgFile::SaveToLastFile() const {
    if (m_SaveFileName.empty()) return;
    BufferStream stream;
    FilePathMgr::Instance().WriteInt(&stream, Count());
    for (const auto& [md5, item] : m_Dict) {
        item.SaveBinary(&stream);
    }
    ReplaceFileUnsynced(m_SaveFileName, stream.Content());
}

void AutoUpdateCfgFile::AddOrSet(const AutoUpdateCfgItem& item) {
    // The saved journal reads names as UTF-8, so any other name would come back as another one.
    if (IsPlainFileName(item.fileContentMd5) && DecodeText(item.fileContentMd5) == item.fileContentMd5) {
        m_Dict.insert_or_assign(item.fileContentMd5, item);
    } else if (!item.fileContentMd5.empty()) {
        LogSink::Error(fmt::format("The download journal's record {} does not name a plain file", item.fileContentMd5));
    }
}

bool AutoUpdateCfgFile::DownloadUpdate(const AutoUpdateCfgItem& item) {
    // Changes only a record that is already there, so a name that AddOrSet refused cannot come in
    // this way.
    AutoUpdateCfgItem* record = FindValue(m_Dict, item.fileContentMd5);
    if (record) *record = item;
    return record != nullptr;
}

bool AutoUpdateCfgFile::FindItem(const std::string& fileContentMd5, AutoUpdateCfgItem& item) const {
    const AutoUpdateCfgItem* record = FindValue(m_Dict, fileContentMd5);
    item = record ? *record : AutoUpdateCfgItem();
    return record != nullptr;
}

// Returns copies, which lets RemoveAllBut erase from the map while it walks the array.
std::vector<AutoUpdateCfgItem> AutoUpdateCfgFile::ToArray() const {
    std::vector<AutoUpdateCfgItem> items;
    for (const auto& [md5, item] : m_Dict) {
        items.push_back(item);
    }
    return items;
}

void AutoUpdateCfgFile::RemoveAllDowningFiles() {
    RemoveAllBut({});
}

bool AutoUpdateCfgFile::UpdateToRemoveFiles(const std::vector<ResListFile::ResDiffInfo>& newDiffInfos) {
    const int countBefore = Count();
    std::unordered_set<std::string> needed;
    for (const ResListFile::ResDiffInfo& diff : newDiffInfos) {
        needed.insert(diff.fileContentMd5);
        if (!m_Dict.contains(diff.fileContentMd5)) AddOrSet({diff.fileContentMd5});
    }
    // Taken before anything is dropped, since one record added and one dropped would leave the
    // count unchanged. With records a and b and a diff of b and c, the count goes from 2 to 3
    // here, and then a is dropped.
    const bool added = Count() > countBefore;
    return RemoveAllBut(needed) || added || newDiffInfos.empty();
}

bool AutoUpdateCfgFile::RemoveDowningZipFiles(const std::string& noDeleteZipFile) {
    return RemoveAllBut({noDeleteZipFile});
}

void AutoUpdateCfgFile::Restart(const std::string& fileContentMd5) {
    if (!DownloadUpdate({fileContentMd5})) return;
    // The file goes before the record is saved. A kill in between leaves the old record without
    // its file, which RestartLostFiles recognises.
    RemoveRegularFile(PersistentFile(fileContentMd5));
    SaveToLastFile();
}

void AutoUpdateCfgFile::RestartLostFiles() {
    for (const AutoUpdateCfgItem& item : ToArray()) {
        if (IsLost(item)) Restart(item.fileContentMd5);
    }
}

bool AutoUpdateCfgFile::RemoveAllBut(const std::unordered_set<std::string>& kept) {
    const int countBefore = Count();
    for (const AutoUpdateCfgItem& item : ToArray()) {
        if (kept.contains(item.fileContentMd5)) continue;
        RemoveRegularFile(PersistentFile(item.fileContentMd5));
        m_Dict.erase(item.fileContentMd5);
    }
    return Count() < countBefore;
}
