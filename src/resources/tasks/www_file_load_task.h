#pragma once

#include <optional>
#include <string>

#include "framework/containers/struct_comparser.h"
#include "framework/tasks/task.h"
#include "platform/core/bytes.h"
#include "resources/class_pool.h"

class Bundle;
class FileRequest;

enum class LoadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

/// Reads one file of the package or the writable root in the background: as a bundle if it is one, else as bytes and
/// text. A missing or empty file fails the task. The class also knows where the package's data lies on each platform.
class WWWFileLoadTask : public ITask, public ClassPool<WWWFileLoadTask> {
public:
    using Listener = Delegate<void(WWWFileLoadTask&)>;

    struct StreamingAssetsPathKey {
        bool usePlatform = false;
        bool isUseABCreateFromFile = false;

        bool operator==(const StreamingAssetsPathKey& other) const = default;
        int GetHashCode() const;
    };
    struct StreamingAssetsPathComparser : StructComparser<StreamingAssetsPathKey> {};

    /// By a request's address, by a path, and by a name in the package. Null when that is empty. The read begins with
    /// the task's first step.
    static Ref<WWWFileLoadTask> Create(const std::string& wwwFileName, LoadPriority priority);
    static Ref<WWWFileLoadTask> LoadFileName(const std::string& fileName, LoadPriority priority);
    static Ref<WWWFileLoadTask> LoadFileAtStreamingAssetsPath(const std::string& fileName, bool usePlatform,
                                                              LoadPriority priority);

    /// The address under which a file request reads the path.
    static std::string ConvertToWWWFileName(const std::string& fileName);
    /// The root of the package's data, with the platform's own folder when `usePlatform`. On Android a bundle is opened
    /// under another root than a file request reads. The first answer for each pair of flags holds for the run.
    static std::string GetStreamingAssetsPath(bool usePlatform, bool isUseABCreateFromFile);

    WWWFileLoadTask() = default;
    /// With an empty address it has failed already.
    WWWFileLoadTask(std::string wwwFileName, LoadPriority priority);

    void Process() override;
    void Release() override;

    // The result, from success until `Release`.
    const std::optional<Bytes>& ByteData() const { return mByteData; }
    const std::string& Text() const { return mText; }
    const Ref<Bundle>& GetBundle() const { return mBundle; }

    float Progress() const { return mProgress; }
    /// Called at the end of every step.
    const Listener& OnProcess() const { return mOnProcess; }
    void SetOnProcess(Listener value) { mOnProcess = std::move(value); }
    /// Asks for the download cache. It changes nothing, since file requests read only local files.
    bool IsUsedCached() const { return mIsUsedCached; }
    void SetIsUsedCached(bool value) { mIsUsedCached = value; }

private:
    void TakeResult(const FileRequest& request);
    void ItemPoolReset();

    bool mIsUsedCached = false;
    Listener mOnProcess;
    Ref<FileRequest> mLoader;
    std::optional<Bytes> mByteData;
    std::string mText;
    Ref<Bundle> mBundle;
    std::string mWWWFileName;
    LoadPriority mPriority = LoadPriority::Normal;
    float mProgress = 0;
};
