/*
 * Carries a test through publishing, running and inspecting an update. Publish writes files, list
 * and version file to the CDN's folder and remembers what a finished client should hold; Start and
 * Finish run the manager and collect its states and errors in one shared result; OnDisk and
 * JournalOnDisk read what is left. Start has to come before Finish, since it clears the result
 * that Finish waits on.
 */
#include "update/update_fixture.h"

#include "boot/client_version.h"
#include "platform/core/crypto.h"
#include "platform/core/process_state.h"
#include "platform/storage/files.h"
#include "platform/storage/preferences.h"

namespace {

// Takes the set by value and overwrites the copy, so that a failure message shows sizes and MD5s
// in place of long contents.
FileSet Digests(FileSet files) {
    for (auto& [name, content] : files) {
        content = fmt::format("{} bytes, {}", content.size(), Md5Hex(content));
    }
    return files;
}

}  // namespace

std::string UpdateFixture::ListOf(const FileSet& files) {
    std::string list;
    for (const auto& [name, content] : files) {
        // For a file "kept.ab" with the content "kept" the line is "kept.ab=MD5;4;True".
        list += fmt::format("{}={};{};True\r\n", name, Md5Hex(content), content.size());
    }
    return list;
}

void UpdateFixture::Publish(const std::string& version, const FileSet& files) {
    for (const auto& [name, content] : files) {
        // Files are stored under their MD5, so two names with the same content share one file on
        // the CDN.
        cdn.files.Write(version + "/" + Md5Hex(content), content);
    }
    PublishList(version, ListOf(files));
    // Has to follow PublishList, which replaces the whole expected set with the list and the
    // version file.
    m_published.insert(files.begin(), files.end());
}

void UpdateFixture::PublishList(const std::string& version, const std::string& list, std::string listMd5) {
    // A caller may give an MD5 of its own; the list is then served under that name even where the
    // two do not match.
    if (listMd5.empty()) listMd5 = Md5Hex(list);
    m_published = {{"fileList.txt", list}, {"version.txt", fmt::format("res={}\r\nfileList={}", version, listMd5)}};
    cdn.files.Write(fmt::format("{}/{}.txt", version, listMd5), list);
    cdn.files.Write("version.txt", m_published["version.txt"]);
}

void UpdateFixture::Install(const std::string& version, const FileSet& files) {
    Publish(version, files);
    ASSERT_TRUE(Run().Ended());
    // Drops the requests of the installation, so that a test sees only those of its own run.
    cdn.TakeRequests();
}

void UpdateFixture::Spoil(const std::string& content, std::function<void(sample::WebReply&)> fault) {
    cdn.SetFault([md5 = Md5Hex(content), fault](const sample::WebRequest& request, sample::WebReply& reply) {
        // Matching the end of the path covers both files under a version folder and archives at
        // the root. The fault is captured by value because it is called long after this function
        // has returned.
        if (request.path.ends_with(md5)) fault(reply);
    });
}

void UpdateFixture::Start(int slots, const std::string& root) {
    result = {};
    Mgr().OnStateChanged = [this](State state) { result.states.push_back(state); };
    Mgr().OnError = [this](ErrorType type, int status) { result.errors.emplace_back(type, status); };
    Mgr().StartMultAutoUpdate(root.empty() ? cdn.Url() : root, slots, 5, 65536);
}

UpdateFixture::RunResult UpdateFixture::Finish() {
    const auto update = [] { Mgr().Update(); };
    // The first error ends the wait too, as a failed run may never reach its end state.
    EXPECT_TRUE(TickUntil([this] { return result.Ended() || !result.errors.empty(); }, update));
    // The counter falls by one at each check, so updating goes on for a few frames more. An error
    // raised twice would show up in the result.
    int framesForStragglers = 3;
    EXPECT_TRUE(TickUntil([&] { return --framesForStragglers == 0; }, update));
    return result;
}

UpdateFixture::RunResult UpdateFixture::Run(int slots) {
    Start(slots);
    return Finish();
}

void UpdateFixture::RestartClient() {
    // The reset comes first, so that it cannot undo the folders and the client version set after
    // it. The files on disk stay, as they would between two starts.
    ResetProcessState();
    folders.Use();
    Preferences::SetInt("LocalCurVersion", CLIENT_VERSION);
}

FileSet UpdateFixture::OnDisk() const {
    return FilesIn(folders.persistent.Path());
}

std::vector<AutoUpdateCfgItem> UpdateFixture::JournalOnDisk() const {
    AutoUpdateCfgFile journal;
    journal.LoadFromFile(folders.persistent / "update.txt");
    return journal.ToArray();
}

FileSet FilesIn(const std::filesystem::path& folder) {
    FileSet files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Only regular files are entered, by their path relative to the folder. An empty folder
        // left behind therefore goes unnoticed in comparisons.
        if (entry.is_regular_file()) files[entry.path().lexically_relative(folder)] = ReadTextFile(entry.path());
    }
    return files;
}

testing::AssertionResult SameFiles(const FileSet& actual, const FileSet& expected) {
    // The full contents are compared; the digests serve the message alone.
    if (actual == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\n   there is " << testing::PrintToString(Digests(actual))
                                       << "\nin place of " << testing::PrintToString(Digests(expected));
}
