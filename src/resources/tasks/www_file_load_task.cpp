/*
 * Reads files through pooled tasks and works out the package's root for each platform. The
 * factories lead into one another: a package name gets the root in front, the path becomes a
 * request address, and `Create` puts that address into a task. `Process` makes the request, polls
 * it, and hands it to `TakeResult` once it is done. Roots are remembered in a map that the reset
 * hook clears at the game stage.
 */
#include "resources/tasks/www_file_load_task.h"

#include <filesystem>

#include "framework/file_path_mgr.h"
#include "platform/assets/stores/file_request.h"
#include "platform/frame/application.h"
#include "platform/storage/folders.h"
#include "platform/text/strings.h"

namespace {

StructKeyMap<WWWFileLoadTask::StreamingAssetsPathKey, std::string> m_StreamingAssetsPathMap;

const ResetHook forgetRoots(ResetStage::Game, [] { m_StreamingAssetsPathMap.clear(); });

std::string PackageBase(bool isUseABCreateFromFile) {
    const PlatformKind platform = Application::Platform();
    // With a package file "/data/x.apk" this gives "/data/x.apk!assets".
    if (platform == PlatformKind::Android && isUseABCreateFromFile) return Folders::PackageFile().string() + "!assets";
    const bool hasEditor = platform == PlatformKind::MacOs || platform == PlatformKind::Windows;
    return hasEditor && Application::IsEditor() ? "Assets/StreamingAssets" : Folders::Package().string();
}

// Each name brings its own leading slash, so it can be appended to a root directly.
const char* PlatformFolder() {
    switch (Application::Platform()) {
        case PlatformKind::MacOs: return "/Mac";
        case PlatformKind::Windows: return "/Windows";
        case PlatformKind::Ios: return "/IOS";
        case PlatformKind::Android: return "/Android";
        default: return "";
    }
}

}  // namespace

int WWWFileLoadTask::StreamingAssetsPathKey::GetHashCode() const {
    int hash = FilePathMgr::InitHashValue();
    FilePathMgr::HashCode(hash, usePlatform);
    FilePathMgr::HashCode(hash, isUseABCreateFromFile);
    return hash;
}

Ref<WWWFileLoadTask> WWWFileLoadTask::Create(const std::string& wwwFileName, LoadPriority priority) {
    if (wwwFileName.empty()) return nullptr;
    Ref<WWWFileLoadTask> task = TakeFromPool();
    task->mWWWFileName = wwwFileName;
    task->mPriority = priority;
    return task;
}

Ref<WWWFileLoadTask> WWWFileLoadTask::LoadFileName(const std::string& fileName, LoadPriority priority) {
    return Create(ConvertToWWWFileName(fileName), priority);
}

Ref<WWWFileLoadTask> WWWFileLoadTask::LoadFileAtStreamingAssetsPath(const std::string& fileName, bool usePlatform,
                                                                    LoadPriority priority) {
    return LoadFileName(GetStreamingAssetsPath(usePlatform, false) + "/" + fileName, priority);
}

std::string WWWFileLoadTask::ConvertToWWWFileName(const std::string& fileName) {
    std::error_code error;
    std::string path = std::filesystem::absolute(fileName, error).lexically_normal();
    if (path.empty()) return "";
    switch (Application::Platform()) {
        case PlatformKind::MacOs:
        case PlatformKind::Windows:
        case PlatformKind::Ios: return "file:///" + path;
        // An address into the package is no absolute path, so it has just gained a slash.
        case PlatformKind::Android: return ReplaceAll(path, "/jar:file:/", "jar:file:/");
        default: return path;
    }
}

std::string WWWFileLoadTask::GetStreamingAssetsPath(bool usePlatform, bool isUseABCreateFromFile) {
    const StreamingAssetsPathKey key = {usePlatform, isUseABCreateFromFile};
    if (const std::string* root = FindValue(m_StreamingAssetsPathMap, key)) return *root;
    return m_StreamingAssetsPathMap[key] = PackageBase(isUseABCreateFromFile) + (usePlatform ? PlatformFolder() : "");
}

WWWFileLoadTask::WWWFileLoadTask(std::string wwwFileName, LoadPriority priority)
    : mWWWFileName(std::move(wwwFileName)), mPriority(priority) {
    if (mWWWFileName.empty()) TaskFail();
}

void WWWFileLoadTask::Process() {
    if (!mLoader) {
        // The same step goes on to poll the new request, so a read that is done at once ends the
        // task at once.
        mLoader = Make<FileRequest>(mWWWFileName);
        mLoader->SetPriority(static_cast<int>(mPriority));
    }
    if (mLoader->IsDone()) {
        // The exchanged reference lives until the call returns, so the request outlasts
        // `TakeResult` although `mLoader` is null already.
        TakeResult(*std::exchange(mLoader, nullptr));
    } else {
        mProgress = mLoader->Progress();
    }
    if (mOnProcess) mOnProcess(*this);
}

void WWWFileLoadTask::Release() {
    ItemPoolReset();
    InPool();
}

// A bundle comes first, and then bytes and text stay unset. A failure leaves the progress at its
// last polled value.
void WWWFileLoadTask::TakeResult(const FileRequest& request) {
    if (request.GetBundle()) {
        mBundle = request.GetBundle();
    } else if (!request.Content().empty()) {
        mByteData = request.Content();
        mText = request.Text();
    } else {
        TaskFail();
        return;
    }
    mProgress = 1;
    TaskOk();
}

void WWWFileLoadTask::ItemPoolReset() {
    ResetForReuse();
    mIsUsedCached = false;
    // Without this a reused task would report to its former user.
    mOnProcess = nullptr;
    mLoader = nullptr;
    mByteData.reset();
    mText = std::string();
    mBundle = nullptr;
    mWWWFileName.clear();
    mPriority = LoadPriority::Normal;
    mProgress = 0;
}
