/*
 * Reads and writes the records of the bundle index field by field through the shared
 * `FilePathMgr`. The calls pass no field names, so a value is known only by its place: each
 * record's load and save must make the same calls in the same order. The static loaders of
 * `DependBinaryFile` wrap the reading half and return a filled record by value. None of them
 * reports a stream that ends early, so the caller has to check for that after each record, as
 * `IndexReader` does.
 */
#include "resources/bundles/depend_binary_file.h"

#include "framework/file_path_mgr.h"
#include "platform/text/number_text.h"

namespace {

FilePathMgr& Fields() {
    return FilePathMgr::Instance();
}

// A text such as "12" gives 12, while an empty or non-numeric one gives 0, which a reader takes as
// no records to follow.
int ReadCount(Stream& stream) {
    return TryParseNumber<int>(Fields().ReadString(&stream)).value_or(0);
}

void WriteCount(Stream& stream, int count) {
    Fields().WriteString(&stream, std::to_string(count));
}

// Works for any type that has a default constructor and a `LoadFromStream`.
template <class Record>
Record LoadRecord(Stream& stream) {
    Record record;
    record.LoadFromStream(stream);
    return record;
}

}  // namespace

void FileHeader::LoadFromStream(Stream& stream) {
    version = Fields().ReadString(&stream);
    abFileCount = ReadCount(stream);
    // `Flag` is stored by `ReadInt` and not as decimal text like the count before it, so the two
    // calls can't be exchanged.
    Flag = Fields().ReadInt(&stream);
}

void FileHeader::SaveToStream(Stream& stream) const {
    Fields().WriteString(&stream, version);
    WriteCount(stream, abFileCount);
    Fields().WriteInt(&stream, Flag);
}

// Both counts come first and tell the caller how many `SubFileInfo` and then `DependInfo` records
// to read after this one.
void ABFileHeader::LoadFromStream(Stream& stream) {
    subFileCount = ReadCount(stream);
    dependFileCount = ReadCount(stream);
    isScene = Fields().ReadBool(&stream);
    isMainAsset = Fields().ReadBool(&stream);
    compressType = Fields().ReadInt(&stream);
    abFileName = Fields().ReadString(&stream);
}

void ABFileHeader::SaveToStream(Stream& stream) const {
    WriteCount(stream, subFileCount);
    WriteCount(stream, dependFileCount);
    Fields().WriteBool(&stream, isScene);
    Fields().WriteBool(&stream, isMainAsset);
    Fields().WriteInt(&stream, compressType);
    Fields().WriteString(&stream, abFileName);
}

void SubFileInfo::LoadFromStream(Stream& stream) {
    fileName = Fields().ReadString(&stream);
    shaderName = Fields().ReadString(&stream);
}

void SubFileInfo::SaveToStream(Stream& stream) const {
    Fields().WriteString(&stream, fileName);
    Fields().WriteString(&stream, shaderName);
}

void DependInfo::LoadFromStream(Stream& stream) {
    abFileName = Fields().ReadString(&stream);
    refCount = ReadCount(stream);
}

void DependInfo::SaveToStream(Stream& stream) const {
    Fields().WriteString(&stream, abFileName);
    WriteCount(stream, refCount);
}

FileHeader DependBinaryFile::LoadFileHeader(Stream& stream) {
    return LoadRecord<FileHeader>(stream);
}

ABFileHeader DependBinaryFile::LoadABFileHeader(Stream& stream) {
    return LoadRecord<ABFileHeader>(stream);
}

SubFileInfo DependBinaryFile::LoadSubInfo(Stream& stream) {
    return LoadRecord<SubFileInfo>(stream);
}

DependInfo DependBinaryFile::LoadDependInfo(Stream& stream) {
    return LoadRecord<DependInfo>(stream);
}
