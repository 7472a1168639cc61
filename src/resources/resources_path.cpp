#include "resources/resources_path.h"

#include <optional>

#include "platform/core/log_sink.h"
#include "platform/core/process_state.h"
#include "platform/storage/folders.h"

namespace {

struct Paths {
    std::string data = Folders::Package().string();
    std::string streamingAssets = data + "/";
    std::string localBase = Folders::Persistent().string() + "/";
    std::string localData = localBase + "Data/";
    std::string localTemp = Folders::Temporary().string() + "/";
};

std::optional<Paths> paths;

const ResetHook forgetPaths(ResetStage::Game, [] { paths.reset(); });

const Paths& FixedPaths() {
    if (paths) return *paths;
    paths.emplace();
    LogSink::Info("streamingAssetsPath:" + paths->streamingAssets);
    LogSink::Info("LocalBasePath:" + paths->localBase);
    LogSink::Info("LocalDataPath:" + paths->localData);
    LogSink::Info("LocalTempPath:" + paths->localTemp);
    return *paths;
}

}  // namespace

std::string ResourcesPath::dataPath() {
    return FixedPaths().data;
}

std::string ResourcesPath::streamingAssetsPath() {
    return FixedPaths().streamingAssets;
}

std::string ResourcesPath::WritePath() {
    return FixedPaths().localBase;
}

std::string ResourcesPath::LocalBasePath() {
    return FixedPaths().localBase;
}

std::string ResourcesPath::LocalDataPath() {
    return FixedPaths().localData;
}

std::string ResourcesPath::LocalTempPath() {
    return FixedPaths().localTemp;
}
