#pragma once

#include <string>
#include <string_view>

class Stream;

// The records of the bundle index. A `FileHeader` comes first. Each bundle is then an `ABFileHeader`, its
// `SubFileInfo`s and its `DependInfo`s. Fields are stored in the order declared, in the forms of `FilePathMgr`. Counts
// are stored as decimal text, and one that is no number reads as 0.

struct FileHeader {
    std::string version;
    int abFileCount = 0;
    int Flag = 0;  ///< Not interpreted.

    void LoadFromStream(Stream& stream);
    void SaveToStream(Stream& stream) const;
};

struct ABFileHeader {
    int subFileCount = 0;
    int dependFileCount = 0;
    bool isScene = false;      ///< Not interpreted.
    bool isMainAsset = false;  ///< Not interpreted.
    int compressType = 0;      ///< An `AssetCompressType`.
    std::string abFileName;

    void LoadFromStream(Stream& stream);
    void SaveToStream(Stream& stream) const;
};

struct SubFileInfo {
    std::string fileName;    ///< A resource name, in lower case.
    std::string shaderName;  ///< Empty unless the asset is a shader.

    void LoadFromStream(Stream& stream);
    void SaveToStream(Stream& stream) const;
};

struct DependInfo {
    std::string abFileName;
    int refCount = 0;

    void LoadFromStream(Stream& stream);
    void SaveToStream(Stream& stream) const;
};

/// Reads the bundle index's records.
class DependBinaryFile {
public:
    static constexpr std::string_view CurrVersion = "_D01";
    static constexpr int FLAG_UNCOMPRESS = 0;
    static constexpr int FLAG_FLATBUFFER = 1;

    static FileHeader LoadFileHeader(Stream& stream);
    static ABFileHeader LoadABFileHeader(Stream& stream);
    static SubFileInfo LoadSubInfo(Stream& stream);
    static DependInfo LoadDependInfo(Stream& stream);

    static bool CheckFileHeader(const FileHeader& header) { return header.version == CurrVersion; }
};
