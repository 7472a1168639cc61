/*
 * Checks that callbacks sent from another thread are held until the frame loop runs, and that the
 * desktop host logs its calls and gives web addresses to an opener program. Both parts read the
 * captured log for what leaves no other trace. The opener is a small script written to a temporary
 * folder, which reports back through a file.
 */
#include <thread>

#include <gmock/gmock.h>

#include "platform/host/desktop_host.h"
#include "platform/storage/files.h"
#include "support/eventually.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

TEST(HostThreads, CallbacksArriveByNameInOrderInTheNextFrame) {
    const LogCapture log;
    std::vector<std::string> received;
    Host::Listen("OnLoaded", [&](const std::string& argument) { received.push_back(argument); });
    std::jthread([] {
        Host::SendCallback("OnLoaded", "first");
        Host::SendCallback("OnOther", "");
        Host::SendCallback("OnLoaded", "second");
    }).join();

    // The sending thread has ended by now, so an empty list shows that sending only queues.
    // Listeners run within RunFrames, on this thread, and `received` needs no lock.
    EXPECT_TRUE(received.empty());
    RunFrames(2);
    EXPECT_THAT(received, testing::ElementsAre("first", "second"));
    EXPECT_EQ(log.Count("OnOther"), 1);
}

TEST(DesktopHost, LogsItsCallsAndHasNoAds) {
    const LogCapture log;
    EXPECT_FALSE(Host::Current()->Ask("hasAdReady", {"unit", 3}));
    EXPECT_TRUE(log.Has(R"(hasAdReady("unit", 3))"));
}

TEST(DesktopHost, HandsOnlyWebPagesToTheOpenerAndNeverThroughAShell) {
    const LogCapture log;
    const TempFolder folder;
    // Writes a bar after each argument. The draft is renamed once complete, so waiting for
    // opener.called cannot find it half written.
    const std::filesystem::path opener = folder.Write("opener", R"(#!/bin/sh
printf '%s|' "$@" > "$0.draft" && mv "$0.draft" "$0.called")");
    permissions(opener, std::filesystem::perms::owner_all);
    const Ref<Host> host = Make<DesktopHost>(opener);

    host->OpenUrl("file:///etc/passwd");
    host->OpenUrl("--help");
    EXPECT_EQ(log.Count("not opening"), 2);

    const std::string url = "https://store.example/a b;$(true)'\"&c";
    host->OpenUrl(url);
    ASSERT_TRUE(Eventually([&] { return FileExists(folder / "opener.called"); }));
    // A single bar at the end proves a single argument: splitting at the space would give two.
    EXPECT_EQ(folder.Read("opener.called"), url + "|");

    Make<DesktopHost>(folder / "missing")->OpenUrl(url);
    EXPECT_TRUE(log.Has("cannot run"));
}

}  // namespace
