#pragma once

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "boot/update/auto_update_mgr.h"
#include "support/game_folders.h"
#include "support/log_capture.h"
#include "test_web.h"

/// Contents by file name.
using FileSet = std::map<std::string, std::string>;

/// A client with empty folders, and a CDN on which the test publishes versions.
class UpdateFixture : public testing::Test {
protected:
    using State = AutoUpdate::AutoUpdateState;
    using ErrorType = AutoUpdate::AutoUpdateErrorType;

    /// What a run raised, up to its end or its first error.
    struct RunResult {
        bool Ended() const { return errors.empty() && !states.empty() && states.back() == State::auEnd; }

        std::vector<State> states;
        std::vector<std::pair<ErrorType, int>> errors;
    };

    static AutoUpdate::AutoUpdateMgr& Mgr() { return AutoUpdate::AutoUpdateMgr::Instance(); }
    static std::string ListOf(const FileSet& files);

    /// Makes these files the CDN's current version.
    void Publish(const std::string& version, const FileSet& files);
    /// The same with a list that is written by hand, and named by `listMd5` or else its real MD5.
    void PublishList(const std::string& version, const std::string& list, std::string listMd5 = "");
    /// Publishes and updates, and forgets the requests.
    void Install(const std::string& version, const FileSet& files);
    /// Lets `fault` spoil the replies for the resource with this content.
    void Spoil(const std::string& content, std::function<void(sample::WebReply&)> fault);

    /// Starts a run from `root`, or else from the test's CDN. Its events go to `result`.
    void Start(int slots = 1, const std::string& root = "");
    /// Runs frames until the run has ended or failed.
    RunResult Finish();
    RunResult Run(int slots = 1);
    /// Forgets all but what is on disk, as a new process of the same client would.
    void RestartClient();

    /// Everything in the persistent folder.
    FileSet OnDisk() const;
    /// What that is after an update to the version that was published last.
    const FileSet& Published() const { return m_published; }
    std::vector<AutoUpdateCfgItem> JournalOnDisk() const;

    LogCapture log;
    GameFolders folders;
    TestWeb cdn;
    RunResult result;

private:
    FileSet m_published;
};

/// The regular files below a folder, by their paths in it.
FileSet FilesIn(const std::filesystem::path& folder);

/// Prints names and digests, and not whole files, when two sets differ.
testing::AssertionResult SameFiles(const FileSet& actual, const FileSet& expected);
