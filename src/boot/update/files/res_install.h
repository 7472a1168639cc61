#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// Changes several files of a folder all at once. Each new file is first made in a staging folder beside them, and a
/// journal of the changes saved; only then is each file that goes moved aside and the new one moved into its place.
/// A failure on the way puts back what was moved, and `Recover`, at the next start, does the same after a kill. Once
/// all are in, the journal says so, and the files to drop go.
///
/// Names are the paths of files in the folder, plain names joined by "/", and the folders they need are made. Every
/// failure throws; what was installed is then as it was, though a folder that was made for a new file may stay.
class ResInstall {
public:
    /// Finishes or undoes what a process that died installing left in `folder`.
    static void Recover(const std::filesystem::path& folder);

    explicit ResInstall(std::filesystem::path folder);
    ResInstall(const ResInstall&) = delete;
    ResInstall& operator=(const ResInstall&) = delete;
    /// Without a `Commit`, forgets what was staged.
    ~ResInstall();

    /// Stages the content of `source`, a file in the same file system, to go under `name`.
    void PutFile(const std::string& name, const std::filesystem::path& source);
    void PutText(const std::string& name, std::string_view content);
    /// The file to write the new content of `name` into, empty, for it to go in with the rest. Any thread may write
    /// it, as long as nothing else is called meanwhile.
    std::filesystem::path Stage(const std::string& name);
    /// The installed file of that name goes, if there is one.
    void Remove(const std::string& name);
    /// The file of that name is deleted once everything is in, as what was installed from it is no longer needed.
    void DropAfter(const std::string& name);

    const std::filesystem::path& Folder() const { return m_Folder; }

    /// Swaps the staged files in, in the order they were staged. Nothing to stage is nothing to do.
    void Commit();

    /// What becomes of one name.
    struct Change {
        std::string name;
        bool hasNew = false;  ///< Staged.
        bool hadOld = false;  ///< Moved aside, to go or to be put back.
    };

private:
    Change& ChangeOf(const std::string& name);
    std::filesystem::path Staged(const std::string& name) const;

    std::filesystem::path m_Folder;
    std::filesystem::path m_Staging;
    std::vector<Change> m_Changes;
    std::vector<std::string> m_Drops;
    bool m_Swapping = false;  ///< The journal is saved and not yet done with: only it may clear the staging folder.
    bool m_Committed = false;
};
