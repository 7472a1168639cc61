#include <filesystem>
#include <mutex>
#include <regex>

#include <gmock/gmock.h>

#include "boot/boot_settings.h"
#include "pack/packer.h"
#include "platform/assets/stores/scene_loader.h"
#include "platform/core/process_state.h"
#include "platform/frame/application.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/scenes.h"
#include "platform/script/module_compiler.h"
#include "platform/storage/files.h"
#include "platform/storage/folders.h"
#include "platform/storage/preferences.h"
#include "platform/text/strings.h"
#include "server/game/game_server.h"
#include "server/game/sample_answers.h"
#include "server/web/sample_site.h"
#include "server/web/web_server.h"
#include "support/game_folders.h"
#include "support/log_capture.h"
#include "support/paths.h"
#include "support/temp_folder.h"

namespace {

using sample::SampleSite;
using testing::UnorderedElementsAre;

constexpr float FRAME_SECONDS = 1.0f / 60;
constexpr int MAX_BOOT_FRAMES = 3000;

/// The whole sample, packed as scripts/play packs it, served on loopback, and started as a player would start it.
class BootFlowThreads : public testing::Test {
protected:
    BootFlowThreads() {
        std::filesystem::copy(SourcePath("sample/tables"), m_work / "tables");
        ReplaceFile(m_work / "orvixhotfix.bytes", CompileModule(ReadModuleSources(SourcePath("sample/module"))));
    }

    void PackSample() const {
        PackOptions options;
        options.content = SourcePath("sample/content");
        options.extras = {{m_work / "tables", "@staticjson"}, {m_work / "orvixhotfix.bytes", "@dll/orvixhotfix.bytes"}};
        options.package = m_folders.package.Path();
        options.bundlesInPackage = false;
        options.cdn = m_work / "cdn";
        Pack(options);
        ResetProcessState();
    }

    void ChangeTable(const std::string& name) const {
        const std::filesystem::path table = m_work / "tables" / name;
        ReplaceFile(table, ReadTextFile(table) + "\n");
    }

    /// Starts the game anew with the consent given, and plays until scene "Main" has run a few frames. False if it
    /// never got there, or an exception got to the frame loop.
    bool Boot() {
        m_folders.Use();
        Preferences::Open();
        Preferences::SetInt("GOT_PERMISSION_SIGN", 1);
        BootSettings::SetCdnRoot(m_server.Url(SampleSite::CDN_ROOT));
        BootSettings::SetBaseUrl(m_server.Url());
        const bool loaded = SceneLoader::Load("first");
        int framesInGame = 0;
        for (int frame = 0; loaded && frame < MAX_BOOT_FRAMES && framesInGame < 3; ++frame) {
            FrameLoop::RunFrame(FRAME_SECONDS);
            if (Scenes::Find("Main")) ++framesInGame;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // Lets the workers keep up with the frames.
        }
        const bool succeeded = framesInGame > 0 && FrameLoop::ExceptionCount() == 0;
        Application::AnnounceQuit();
        Preferences::Commit();
        ResetProcessState();
        return succeeded;
    }

    /// The names of the CDN's files that were fetched since the last call, and "fileList.txt" for each fetch of the
    /// list. The version file, which every start reads, is left out.
    std::vector<std::string> TakeDownloads() {
        const std::map<std::string, std::string> names = ListedNames();
        const std::scoped_lock lock(m_mutex);
        std::vector<std::string> downloads;
        for (const std::string& path : std::exchange(m_paths, {})) {
            std::smatch file;
            if (std::regex_match(path, file, std::regex(".*/([0-9a-f]{32})"))) downloads.push_back(names.at(file[1]));
            if (std::regex_match(path, std::regex(".*/[0-9a-f]{32}\\.txt"))) downloads.push_back("fileList.txt");
        }
        return downloads;
    }

    /// What a first start must fetch: the list and every file that it names.
    std::vector<std::string> EverythingListed() {
        std::vector<std::string> everything = {"fileList.txt"};
        for (const auto& [md5, name] : ListedNames())
            everything.push_back(name);
        return everything;
    }

    LogCapture log;

private:
    /// The names of the files in the CDN's current list, by their content's MD5.
    std::map<std::string, std::string> ListedNames() {
        std::map<std::string, std::string> names;
        const std::vector<std::string> version = Split(ReadTextFile(m_work / "cdn/version.txt"), "\r\n");
        const std::string list =
            ReadTextFile(m_work / "cdn" / version.at(0).substr(4) / (version.at(1).substr(9) + ".txt"));
        for (const std::string& line : SplitNonEmpty(list, '\n')) {
            names[line.substr(line.find('=') + 1, 32)] = line.substr(0, line.find('='));
        }
        return names;
    }

    sample::WebReply Serve(const sample::WebRequest& request) {
        {
            const std::scoped_lock lock(m_mutex);
            m_paths.push_back(request.path);
        }
        return m_site(request);
    }

    GameFolders m_folders;
    TempFolder m_work;
    const sample::GameServer m_game{sample::SampleAnswers()};
    const SampleSite m_site{m_work / "cdn", sample::GameServerAddress{"127.0.0.1", m_game.Ports()}};
    std::mutex m_mutex;
    std::vector<std::string> m_paths;
    sample::WebServer m_server{[this](const sample::WebRequest& request) { return Serve(request); }};
};

TEST_F(BootFlowThreads, AStartDownloadsOnlyWhatHasChangedAndReachesTheGame) {
    PackSample();
    ASSERT_TRUE(Boot()) << testing::PrintToString(log.Failures());
    EXPECT_THAT(TakeDownloads(), testing::UnorderedElementsAreArray(EverythingListed()));
    EXPECT_THAT(EverythingListed(),
                testing::IsSupersetOf({"AssetBundles.xml", "scene.main.ab", "staticjson.ab", "dll.ab"}));
    EXPECT_TRUE(log.Has("AutoUpdate ChangeState: 6"));
    EXPECT_TRUE(log.Has("The engine starts"));
    EXPECT_FALSE(log.Has("StartEngine"));  // No error of the module's.

    ASSERT_TRUE(Boot());
    EXPECT_THAT(TakeDownloads(), testing::IsEmpty());

    ChangeTable("TowerDataItem.json");
    PackSample();
    ASSERT_TRUE(Boot());
    EXPECT_THAT(TakeDownloads(), UnorderedElementsAre("fileList.txt", "staticjson.ab"));
}

}  // namespace
