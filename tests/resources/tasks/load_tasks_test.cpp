/*
 * Drives the loading tasks by processing them frame after frame until they are done, then checks
 * what they deliver, report and release. The file and bundle tasks come from pools, so those tests
 * keep a reference to a released task and compare it with the next one handed out. The package
 * root cases need no content, only a platform and folders. The last test runs a task manager
 * directly, one pass at a time, to see which tasks and lists survive a pass.
 */
#include <gmock/gmock.h>

#include "platform/assets/stores/bundle.h"
#include "platform/core/process_state.h"
#include "platform/frame/application.h"
#include "platform/scene/scenes.h"
#include "platform/storage/folders.h"
#include "resources/bundles/asset_info.h"
#include "resources/tasks/asset_info_task_mgr.h"
#include "resources/tasks/bundle_create_async_task.h"
#include "resources/tasks/level_load_task.h"
#include "resources/tasks/www_file_load_task.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

struct LoadTasksTest : testing::Test {
    /// Whether the task succeeded.
    static bool Finish(ITask& task) {
        // A task that never finishes fails this expectation, which is not fatal, so the caller
        // still gets the task's final verdict.
        EXPECT_TRUE(RunFramesUntil([&] {
            task.Process();
            return task.IsDone();
        }));
        return task.IsOk();
    }

    // The true asks for the platform's own folder, so under Windows "version.txt" is read from
    // "Windows/version.txt".
    static Ref<WWWFileLoadTask> Packaged(const std::string& name) {
        return WWWFileLoadTask::LoadFileAtStreamingAssetsPath(name, true, LoadPriority::Normal);
    }

    TestContent content{{"@text/note.txt", "note"}, {"builtin/Start.prax", "{}"}, {"builtin/Next.prax", "{}"}};
    LogCapture log;
};

TEST_F(LoadTasksTest, FileTaskGivesTextOrABundleAndFailsWithoutContent) {
    // The platform has to be set before a task is created, as the files below lie in its folder.
    Application::SetPlatform(PlatformKind::Windows);
    content.folders.package.Write("Windows/version.txt", "res=1");
    content.folders.package.Write("Windows/empty.txt", "");
    content.folders.package.Write("Windows/a.ab", UncheckedBundle({{"a.txt", "a"}}));

    const Ref<WWWFileLoadTask> text = Packaged("version.txt"), bundle = Packaged("a.ab");
    ASSERT_TRUE(Finish(*text) && Finish(*bundle));
    EXPECT_EQ(text->Text(), "res=1");
    EXPECT_EQ(text->ByteData(), ToBytes("res=1"));
    // A bundle file gives a bundle and no bytes, the reverse of a text file.
    EXPECT_TRUE(bundle->GetBundle() && !bundle->ByteData());
    // An empty file fails just as a missing one does, while an empty name gives no task at all.
    EXPECT_FALSE(Finish(*Packaged("empty.txt")));
    EXPECT_FALSE(Finish(*Packaged("missing.txt")));
    EXPECT_FALSE(WWWFileLoadTask::LoadFileName("", LoadPriority::Normal));

    // Releasing twice must pool the task once; two entries for one object would hand it to two
    // later loads.
    text->Release();
    text->Release();
    EXPECT_EQ(WWWFileLoadTask::GetPoolCount(), 1);
    EXPECT_EQ(Packaged("other.txt"), text);
    // The reused task starts over: it is running again and has lost the bytes of "version.txt".
    EXPECT_TRUE(text->IsDoing() && !text->ByteData());
}

TEST(PackageRootTest, DependsOnThePlatform) {
    const struct {
        PlatformKind platform;
        bool isEditor;
        const char* forRequests;
        const char* forBundles;
        const char* address;
    } cases[] = {
        {PlatformKind::Linux, false, "/data", "/data", "/a/b"},
        {PlatformKind::MacOs, false, "/data/Mac", "/data/Mac", "file:////a/b"},
        {PlatformKind::Windows, true, "Assets/StreamingAssets/Windows", "Assets/StreamingAssets/Windows",
         "file:////a/b"},
        {PlatformKind::Ios, false, "/data/IOS", "/data/IOS", "file:////a/b"},
        {PlatformKind::Android, false, "/data/Android", "/base.apk!assets/Android", "/a/b"},
    };
    // Each case starts from a reset process, so no platform or folder of the case before leaks
    // into it.
    for (const auto& [platform, isEditor, forRequests, forBundles, address] : cases) {
        ResetProcessState();
        Application::SetPlatform(platform);
        Application::SetEditor(isEditor);
        Folders::SetPackage("/data");
        Folders::SetPackageFile("/base.apk");

        EXPECT_EQ(WWWFileLoadTask::GetStreamingAssetsPath(true, false), forRequests);
        // The two roots differ on Android alone, where bundles are opened inside the package file
        // and requests go to the data folder.
        EXPECT_EQ(WWWFileLoadTask::GetStreamingAssetsPath(true, true), forBundles);
        EXPECT_EQ(WWWFileLoadTask::ConvertToWWWFileName("/a/./b"), address);
    }
    // The state of the last case, Android, still holds here: without the platform folder the root
    // is the bare package folder.
    EXPECT_EQ(WWWFileLoadTask::GetStreamingAssetsPath(false, false), "/data");
    EXPECT_EQ(WWWFileLoadTask::ConvertToWWWFileName("/jar:file:/base.apk"), "jar:file:/base.apk");
}

TEST_F(LoadTasksTest, BundleTaskMustBeStartedAndFreesABundleThatNobodyTook) {
    // Without StartLoad, processing ends in failure instead of waiting for ever.
    const auto task = BundleCreateAsyncTask::LoadFileAtStreamingAssetsPath("text.ab", true, 0);
    EXPECT_FALSE(Finish(*task));
    task->Release();

    // The released task comes back for a new path, so its failure must not stick to it.
    ASSERT_EQ(BundleCreateAsyncTask::Create(content.BundlePath("text.ab"), 0), task);
    task->StartLoad();
    // A second start must change nothing: one bundle is open afterwards.
    task->StartLoad();
    ASSERT_TRUE(Finish(*task));
    EXPECT_EQ(task->Progress(), 1);
    EXPECT_THAT(Bundle::AllOpen(), ElementsAre(task->GetBundle()));

    // GetBundle above only looked at the bundle, so the task still owns it and closes it on
    // release.
    task->Release();
    EXPECT_TRUE(Bundle::AllOpen().empty());
}

TEST_F(LoadTasksTest, LevelTaskReportsEveryStep) {
    std::vector<std::pair<float, int>> reports;
    const auto load = [&](const char* scene, bool isAsync) {
        // The list is shared by the loads, so it is emptied first and returned as a copy.
        reports.clear();
        Finish(*Make<LevelLoadTask>(scene, true, isAsync,
                                    [&](float progress, int state) { reports.emplace_back(progress, state); }));
        return reports;
    };

    // State 1 ends a load that worked and -1 one that failed. Only an asynchronous load that can
    // begin reports (0, 0) first, and an empty scene name reports nothing.
    EXPECT_THAT(load("Start", false), ElementsAre(Pair(1, 1)));
    EXPECT_THAT(load("Next", true), ElementsAre(Pair(0, 0), Pair(1, 1)));
    EXPECT_TRUE(Scenes::Find("Start") && Scenes::Find("Next"));
    EXPECT_THAT(load("Other", false), ElementsAre(Pair(0, -1)));
    EXPECT_THAT(load("Other", true), ElementsAre(Pair(0, -1)));
    EXPECT_THAT(load("", true), ElementsAre());
}

// Ends at its first processing, to stand beside a load that is still running after one pass.
struct OneStepTask : AssetInfoBaseTask {
    using AssetInfoBaseTask::AssetInfoBaseTask;

    void Process() override { TaskOk(); }
};

TEST(AssetInfoTaskMgrTest, TaskOfARecordWhoseListRanEmptyStillRuns) {
    const Ref<AssetInfoTaskMgr> tasks = Make<AssetInfoTaskMgr>();
    const Ref<AssetInfo> asset = Make<AssetInfo>("a.ab");
    tasks->FindOrCreateTaskList(asset.get());
    // A pass drops the list it finds empty; the record must still be able to get a new one.
    tasks->Process();
    EXPECT_FALSE(tasks->FindTaskList(asset.get()));

    // The null between the two tasks must neither stop the pass nor stay in the list: brief behind
    // it still runs, and only endless is left.
    const Ref<AssetInfoBaseTask> endless = Make<AssetLoadTask>(asset), brief = Make<OneStepTask>(asset);
    *tasks->FindOrCreateTaskList(asset.get()) = {endless, nullptr, brief};
    tasks->Process();
    EXPECT_TRUE(brief->IsOk());
    EXPECT_THAT(*tasks->FindTaskList(asset.get()), ElementsAre(endless));

    tasks->ClearTasks(asset.get());
    EXPECT_FALSE(tasks->FindTaskList(asset.get()));
}

}  // namespace
