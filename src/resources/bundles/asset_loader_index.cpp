// The half of `AssetLoader` that finds and reads the bundle index.

#include <filesystem>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "framework/file_path_mgr.h"
#include "framework/logging/log_mgr.h"
#include "framework/threads/loom.h"
#include "framework/timers/timer.h"
#include "platform/assets/plain_assets.h"
#include "platform/assets/stores/bundle.h"
#include "platform/core/log_sink.h"
#include "platform/core/scope_exit.h"
#include "platform/frame/frame_clock.h"
#include "platform/storage/files.h"
#include "platform/text/number_text.h"
#include "resources/bundles/asset_info.h"
#include "resources/bundles/asset_loader.h"
#include "resources/bundles/index_reader.h"
#include "resources/tasks/www_file_load_task.h"

using detail::INDEX_FILE_NAME;
using detail::IndexReader;

namespace {

// How many reader steps `LoadBinaryAsync` takes before it waits for the next frame. The
// synchronous and the threaded reading do not use it.
constexpr int ENTRIES_PER_FRAME = 1000;

std::string SecondsSince(float start) {
    return GeneralText(FrameClock::RealTime() - start);
}

// pugixml gives empty text for a missing attribute, which then ends in `otherwise` like any text
// that is no number.
int NumberOf(const pugi::xml_attribute& attribute, int otherwise) {
    return TryParseNumber<int>(attribute.value()).value_or(otherwise);
}

/// Has the main thread make all that reading the index would otherwise make on first use.
void PrepareForWorker() {
    // Both values of the second flag are asked for, because each bundle's compress type decides
    // which of the two roots its path needs.
    WWWFileLoadTask::GetStreamingAssetsPath(true, true);
    WWWFileLoadTask::GetStreamingAssetsPath(true, false);
    FilePathMgr::Instance().WritePath();
    LogMgr::CreateInstance();
}

}  // namespace

void AssetLoader::LoadConfigs(Completion OnFinishEvent, SceneComponent* async, bool isThreadMode) {
    SetLoadConfigProcess(0);
    const float openStart = FrameClock::RealTime();
    const std::string path = GetXmlFileName();
    LogSink::Error("fileName:" + path);  // No failure: at this level it shows in every device's log.

    const Ref<Bundle> bundle = Bundle::Open(path);
    if (!bundle) {
        LogSink::Error(fmt::format("[LoadConfig]加載 {} bundle失敗", path));
        FinishConfigs(OnFinishEvent, false);
        return;
    }
    LogSink::Info("加载XML AB时间：" + SecondsSince(openStart));

    const float readStart = FrameClock::RealTime();
    const Ref<TextFile> text = bundle->Load<TextFile>(INDEX_FILE_NAME);
    // Taken before the bundle closes, because closing unloads the text asset too. The bundle is
    // closed whether or not the text was found.
    Bytes bytes = text ? text->Content() : Bytes();
    bundle->CloseAndUnloadAssets();
    if (!text) {
        LogSink::Error(fmt::format("[LoadConfig]读取TextAsset {} 失敗", INDEX_FILE_NAME));
        FinishConfigs(OnFinishEvent, false);
        return;
    }
    LoadBinary(std::move(bytes), std::move(OnFinishEvent), async, isThreadMode, ENTRIES_PER_FRAME);
    // With a routine or a worker thread this can be logged before the index has been read to its
    // end.
    LogSink::Info("解析XML时间：" + SecondsSince(readStart));
}

void AssetLoader::LoadBinary(Bytes bytes, Completion onFinish, SceneComponent* async, bool isThreadMode,
                             int maxAsyncCnt) {
    // Thread mode wins over `async`. With neither, the index is complete and `onFinish` has run by
    // the time this returns.
    if (isThreadMode) {
        LoadBinaryLoomAsync(std::move(bytes), std::move(onFinish));
    } else if (Exists(async)) {
        async->StartRoutine(LoadBinaryAsync(std::move(bytes), std::move(onFinish), maxAsyncCnt));
    } else {
        LoadBinarySync(std::move(bytes));
        FinishConfigs(onFinish, true);
    }
}

void AssetLoader::LoadBinarySync(Bytes bytes) {
    IndexReader reader(*this, std::move(bytes));
    while (reader.Step()) {
    }
}

// The parameters are values because the routine outlives the call that starts it, and references
// could dangle after the first wait. With `maxAsyncCnt` at 1000, the first 999 steps go straight
// on and the 1000th resets the count and waits for the end of the frame.
Routine AssetLoader::LoadBinaryAsync(Bytes bytes, Completion onFinish, int maxAsyncCnt) {
    IndexReader reader(*this, std::move(bytes));
    int doneThisFrame = 0;
    while (reader.Step()) {
        if (++doneThisFrame < maxAsyncCnt) continue;
        doneThisFrame = 0;
        co_await Wait::EndOfFrame();
    }
    FinishConfigs(onFinish, true);
}

void AssetLoader::LoadBinaryLoomAsync(Bytes bytes, Completion onFinish) {
    // Must run on the calling thread before the worker starts, since the worker resolves paths and
    // may log.
    PrepareForWorker();
    Loom::RunAsync(Action(this, [this, bytes = std::move(bytes), onFinish = std::move(onFinish)]() mutable {
        // `AutoUpdateClear` takes the same lock, so it cannot empty the maps while this fills
        // them.
        const std::scoped_lock lock(m_BinaryLoomLock);
        IndexReader reader(*this, std::move(bytes));
        while (reader.Step()) {
            SetLoadConfigProcess(reader.Progress());
        }
        // Sends the end back to the main thread, so `onFinish` never runs on the worker.
        Loom::QueueOnMainThread(
            Action(this, [this, onFinish = std::move(onFinish)] { FinishConfigs(onFinish, true); }));
    }));
}

void AssetLoader::LoadXml(const std::string& text) {
    pugi::xml_document document;
    if (const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size()); !result) {
        LogMgr::Instance().LogError(
            fmt::format("The bundle index {} is no XML: {}", INDEX_FILE_NAME, result.description()));
        return;
    }

    PathMap paths;
    for (const pugi::xml_node& bundle : document.child("AssetBundles").children("AssetBundle")) {
        const auto subFiles = bundle.child("SubFiles").children("SubFile");
        // A bundle without assets gets no record, and its dependencies are not read either.
        if (subFiles.empty()) continue;

        const auto compressType = static_cast<AssetCompressType>(NumberOf(bundle.attribute("compressType"), 0));
        // All names of this reading share `paths`. A bundle therefore gets the same path as a
        // dependency and as an entry of its own, and that path is the key of its record.
        const auto pathOf = [&](const pugi::xml_node& node) {
            return GetCheckFileName(paths, node.attribute("fileName").value(), false, OpensFromFile(compressType));
        };
        const Ref<AssetInfo> asset = AddBundle(pathOf(bundle), compressType);
        for (const pugi::xml_node& file : subFiles) {
            AddSubFile(asset, {file.attribute("fileName").value(), file.attribute("shaderName").value()});
        }
        for (const pugi::xml_node& file : bundle.child("DependFiles").children("DependFile")) {
            asset->AddDependFile(pathOf(file), NumberOf(file.attribute("refCount"), 1));
        }
    }
}

void AssetLoader::AutoUpdateClear() {
    // Comes first, so that no later timer tick can read a downloaded index into the emptied maps.
    StopLoaderTask();
    const std::scoped_lock lock(m_BinaryLoomLock);
    // A bundle in its first open has no cache entry yet, so releasing the caches has not stopped it.
    for (const auto& [name, asset] : mAssetFileNameMap) {
        // A record stands in the map once for its path and once for each asset, so one with three
        // assets is cleared four times. `ClearTaskData` has to bear being repeated.
        asset->ClearTaskData();
    }
    mAssetFileNameMap.clear();
    mShaderNameMap.clear();
}

bool AssetLoader::ExistsFileName(const std::string& localFileName) const {
    const std::string name = localFileName.starts_with("Assets") ? localFileName : "Assets/" + localFileName;
    return mAssetFileNameMap.contains(std::filesystem::absolute(name).lexically_normal());
}

std::string AssetLoader::GetXmlFileName() const {
    return GetCheckFileName(INDEX_FILE_NAME, false, true);
}

// The writable copy wins whatever the flags, and `isUseABCreateFromFile` only picks the package's
// root. A path in the package is returned without a look at whether the file exists.
std::string AssetLoader::GetCheckFileName(const std::string& fileName, bool isWWW, bool isUseABCreateFromFile) const {
    if (fileName.empty()) return "";
    if (std::string copy = GetCheckWritePathFileName(fileName, isWWW); !copy.empty()) return copy;

    const std::string root = WWWFileLoadTask::GetStreamingAssetsPath(true, isUseABCreateFromFile);
    if (!PathInside(root, fileName)) {
        LogMgr::Instance().LogError(fmt::format("The bundle name {} leads out of the bundles' folder", fileName));
        return "";
    }
    const std::string path = root + "/" + fileName;
    return isWWW ? WWWFileLoadTask::ConvertToWWWFileName(path) : path;
}

std::string AssetLoader::GetCheckWritePathFileName(const std::string& fileName, bool isWWW) const {
    const std::string root = FilePathMgr::Instance().WritePath();
    const std::string path = root + "/" + fileName;
    // A name that leads out is turned down before the disk is asked. It looks the same as a
    // missing file here, and the caller logs it.
    if (!PathInside(root, fileName) || !FileExists(path)) return "";
    return isWWW ? "file:///" + path : path;
}

std::string AssetLoader::GetCheckFileName(PathMap& fileRealMap, const std::string& abFileName, bool isWWW,
                                          bool isUseABCreateFromFile) const {
    // One lookup both finds and reserves the name, so the disk is asked once however many bundles
    // depend on it. An empty result is remembered too, which keeps its error from being logged
    // again.
    const auto [entry, isNew] = fileRealMap.try_emplace(abFileName);
    if (isNew) entry->second = GetCheckFileName(abFileName, isWWW, isUseABCreateFromFile);
    return entry->second;
}

Ref<AssetInfo> AssetLoader::AddBundle(const std::string& path, AssetCompressType compressType) {
    // A bundle met again keeps its record and its first compress type; only its assets and
    // dependencies are added to.
    if (Ref<AssetInfo> known = FindAssetInfo(path)) return known;
    Ref<AssetInfo> asset = Make<AssetInfo>(path);
    asset->SetCompressType(compressType);
    AddFileAssetMap(path, asset);
    return asset;
}

void AssetLoader::AddSubFile(const Ref<AssetInfo>& asset, const SubFileInfo& info) {
    if (info.fileName.empty()) return;
    asset->AddSubFile(info.fileName);
    AddFileAssetMap(info.fileName, asset);
    if (!info.shaderName.empty() && !mShaderNameMap.try_emplace(info.shaderName, info.fileName).second) {
        LogSink::Warning(fmt::format("ShaderName: {} has exists!!!", info.shaderName));
    }
}

void AssetLoader::AddFileAssetMap(const std::string& fileName, const Ref<AssetInfo>& asset) {
    if (fileName.empty() || !asset) return;
    // Adding the same pair again is silent. If another record already has the name, that record
    // keeps it and the clash is logged, so lookups go on leading to the first bundle.
    if (mAssetFileNameMap.try_emplace(fileName, asset).first->second != asset) {
        LogMgr::Instance().LogError(fmt::format("[AssetBundle: {}] not compare!!!", fileName));
    }
}

void AssetLoader::FinishConfigs(const Completion& onFinish, bool isOk) {
    // Set on failure as well, and before the callback, so a progress display reaches its end
    // either way.
    SetLoadConfigProcess(1);
    if (onFinish) onFinish(isOk);
}

void AssetLoader::OnLoaderTimer([[maybe_unused]] Timer& timer, [[maybe_unused]] float delta) {
    if (!mXmlLoaderTask) return;
    if (mXmlLoaderTask->IsDoing()) {
        mXmlLoaderTask->Process();
        return;
    }
    // Put off to the end of the scope, because stopping clears `mConfigLoaderEvent` and releases
    // the task, and both are still needed below.
    const ScopeExit stop([this] { StopLoaderTask(); });
    const bool isOk = mXmlLoaderTask->IsOk();
    // Read synchronously and without a callback of its own, so the maps are filled before the
    // event below reports.
    if (isOk) LoadBinary(mXmlLoaderTask->ByteData().value_or(Bytes()), nullptr, nullptr, false, ENTRIES_PER_FRAME);
    if (mConfigLoaderEvent) mConfigLoaderEvent(isOk);
}

void AssetLoader::StopLoaderTask() {
    // Dropped without being called: a load stopped midway never reports to its caller.
    mConfigLoaderEvent = nullptr;
    DisposeTimer(mLoaderTimer);
    // The member is emptied before the release, so a second call finds no task to release.
    if (const Ref<WWWFileLoadTask> task = std::exchange(mXmlLoaderTask, nullptr)) task->Release();
}
