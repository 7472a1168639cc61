/*
 * Stages changes to a folder and swaps them in under a journal. The staging methods gather
 * m_Changes and m_Drops and touch no installed file; Commit then writes the journal, moves the
 * files and deletes the dropped ones. Recover reads a journal left on disk and goes by its first
 * line, either undoing the changes or finishing the drops. The constructor calls Recover first, so
 * an install starts from an empty staging folder.
 */
#include "boot/update/files/res_install.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "platform/storage/files.h"
#include "platform/text/strings.h"

namespace fs = std::filesystem;

namespace {

// The staging folder holds the journal, the new files under "new" and what they replace under "old".
constexpr std::string_view STAGING = ".install";
constexpr std::string_view JOURNAL = "journal";
constexpr std::string_view NEW = "new";
constexpr std::string_view OLD = "old";

// The journal's first line, then one line for each change and each file to drop.
constexpr std::string_view INSTALLING = "installing";
constexpr std::string_view INSTALLED = "installed";
constexpr std::string_view PUT = "put";
constexpr std::string_view REPLACE = "replace";
constexpr std::string_view REMOVE = "remove";
constexpr std::string_view DROP = "drop";

/// A file's path in the folder: plain names joined by "/", outside the staging folder, and no line break for the
/// journal.
bool IsInstallName(std::string_view name) {
    if (name.empty() || name.find_first_of("\r\n") != name.npos) return false;
    const std::vector<std::string> parts = Split(name, '/');
    // Only the first part is compared with the staging folder's name, as only there would the path
    // lead into it.
    return parts.front() != STAGING &&
           std::ranges::all_of(parts, [](const std::string& part) { return IsPlainFileName(part); });
}

/// Makes the folders that `file` goes in.
void MakeFoldersFor(const fs::path& file) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
}

// The journal in memory. JournalText and ReadJournal must agree on its keywords and on what they
// say about the flags.
struct Journal {
    bool installed = false;
    std::vector<ResInstall::Change> changes;
    std::vector<std::string> drops;
};

std::string JournalText(const Journal& journal) {
    std::string text = fmt::format("{}\n", journal.installed ? INSTALLED : INSTALLING);
    for (const ResInstall::Change& change : journal.changes) {
        // A new file alone is a put, a new one over an old one a replace, and an old one alone a
        // remove. A change with neither flag would come out as a put, but Commit has erased those.
        const std::string_view kind = !change.hadOld ? PUT : change.hasNew ? REPLACE : REMOVE;
        text += fmt::format("{} {}\n", kind, change.name);
    }
    for (const std::string& name : journal.drops) {
        text += fmt::format("{} {}\n", DROP, name);
    }
    return text;
}

Journal ReadJournal(const fs::path& file) {
    const std::vector<std::string> lines = SplitNonEmpty(ReadTextFile(file), '\n');
    Journal journal;
    journal.installed = !lines.empty() && lines.front() == INSTALLED;
    if (lines.empty() || (!journal.installed && lines.front() != INSTALLING)) {
        LogSink::Error(fmt::format("The install journal {} says neither \"{}\" nor \"{}\", and is undone",
                                   file.string(), INSTALLING, INSTALLED));
    }
    for (const std::string& line : lines | std::views::drop(1)) {
        // Splits at the first space only, so "put a b.txt" names the file "a b.txt". A line
        // without a space gets an empty name, which IsInstallName refuses.
        const std::size_t space = line.find(' ');
        const std::string_view kind = std::string_view(line).substr(0, space);
        const std::string name = space == line.npos ? "" : line.substr(space + 1);
        if (!IsInstallName(name) || (kind != PUT && kind != REPLACE && kind != REMOVE && kind != DROP)) {
            LogSink::Error(fmt::format("The install journal {} has a line that is no change: {}", file.string(), line));
        } else if (kind == DROP) {
            journal.drops.push_back(name);
        } else {
            // The reverse of the choice in JournalText: "replace x" gives both flags, "put x" only
            // hasNew, "remove x" only hadOld.
            journal.changes.push_back({name, kind != REMOVE, kind != PUT});
        }
    }
    return journal;
}

/// Puts back what was moved aside, and takes away what was new. Can be repeated after a failure or a kill.
void RollBack(const fs::path& folder, const fs::path& staging, const std::vector<ResInstall::Change>& changes) {
    for (const ResInstall::Change& change : std::views::reverse(changes)) {
        const fs::path installed = folder / change.name;
        const fs::path old = staging / OLD / change.name;
        // The copy under "old" shows that this file was moved aside. Without one it was not moved
        // yet or is already back, so the installed file must be left alone.
        if (change.hadOld && FileExists(old)) {
            MoveFileOver(old, installed);
        } else if (!change.hadOld && change.hasNew) {
            RemoveRegularFile(installed);
        }
    }
}

void Drop(const fs::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        RemoveRegularFile(folder / name);
    }
}

}  // namespace

void ResInstall::Recover(const fs::path& folder) {
    const fs::path staging = folder / STAGING;
    std::error_code ignored;
    // symlink_status does not follow links, so a link in place of the staging folder is not
    // entered. A missing folder ends here too, without an exception.
    if (!fs::is_directory(fs::symlink_status(staging, ignored))) return;
    if (const fs::path file = staging / JOURNAL; FileExists(file)) {
        const Journal journal = ReadJournal(file);
        if (journal.installed) {
            Drop(folder, journal.drops);
        } else {
            LogSink::Warning(fmt::format("An install in {} was cut short, and is undone", folder.string()));
            RollBack(folder, staging, journal.changes);
        }
        // The journal goes first. A staging folder without one is mere leftovers, so after a kill
        // between these two steps the next Recover just deletes it.
        RemoveRegularFile(file);
    }
    fs::remove_all(staging);
}

// m_Staging is built from the member, since the parameter has been moved from by then. This relies
// on m_Folder being declared before m_Staging.
ResInstall::ResInstall(fs::path folder) : m_Folder(std::move(folder)), m_Staging(m_Folder / STAGING) {
    // Must come before anything is staged: what an earlier install moved aside may be the only
    // copy of an installed file.
    Recover(m_Folder);
    fs::create_directories(m_Staging / NEW);
    fs::create_directories(m_Staging / OLD);
}

ResInstall::~ResInstall() {
    std::error_code ignored;
    // m_Swapping stays set when undoing has failed. The staging folder may then hold the only
    // copies of installed files, and has to survive for Recover.
    if (!m_Committed && !m_Swapping) fs::remove_all(m_Staging, ignored);
}

// The staging methods call this before they change anything, so a bad name throws with the disk
// and the lists untouched.
fs::path ResInstall::Staged(const std::string& name) const {
    if (!IsInstallName(name)) {
        throw std::invalid_argument(fmt::format("\"{}\" is no name of a file in {}", name, m_Folder.string()));
    }
    return m_Staging / NEW / name;
}

ResInstall::Change& ResInstall::ChangeOf(const std::string& name) {
    // One name has one entry, so the last call for it decides: PutText and then Remove of "a"
    // leave a single change without hasNew, in its first place in the order. The reference holds
    // only until the next entry is added.
    const auto known = std::ranges::find(m_Changes, name, &Change::name);
    return known != m_Changes.end() ? *known : m_Changes.emplace_back(Change{name});
}

void ResInstall::PutFile(const std::string& name, const fs::path& source) {
    const fs::path staged = Staged(name);
    MakeFoldersFor(staged);
    std::error_code noLinks;
    // A hard link cannot be made over an existing file, so one staged earlier goes first. Where
    // linking fails the content is copied. With a link, writing into the source in place would
    // change the staged file too.
    RemoveRegularFile(staged);
    fs::create_hard_link(source, staged, noLinks);
    if (noLinks) CopyFileOver(source, staged);
    ChangeOf(name).hasNew = true;
}

fs::path ResInstall::Stage(const std::string& name) {
    const fs::path staged = Staged(name);
    MakeFoldersFor(staged);
    // Deleted rather than emptied, because it may be a hard link from PutFile, and writing through
    // that would change its source.
    RemoveRegularFile(staged);
    ChangeOf(name).hasNew = true;
    return staged;
}

void ResInstall::PutText(const std::string& name, std::string_view content) {
    ReplaceFile(Staged(name), content);
    ChangeOf(name).hasNew = true;
}

void ResInstall::Remove(const std::string& name) {
    RemoveRegularFile(Staged(name));
    ChangeOf(name).hasNew = false;
}

void ResInstall::DropAfter(const std::string& name) {
    Staged(name);  // Only checks the name.
    m_Drops.push_back(name);
}

void ResInstall::Commit() {
    Journal journal{false, m_Changes, m_Drops};
    for (Change& change : journal.changes) {
        // Settled before the journal is written, because RollBack tells from this flag whether to
        // put a file back or take one away.
        change.hadOld = FileExists(m_Folder / change.name);
    }
    std::erase_if(journal.changes, [](const Change& change) { return !change.hasNew && !change.hadOld; });

    const fs::path file = m_Staging / JOURNAL;
    // Has to be saved before the first move, or a kill would leave files moved aside with no
    // record of where they belong.
    ReplaceFile(file, JournalText(journal));
    m_Swapping = true;
    try {
        for (const Change& change : journal.changes) {
            const fs::path installed = m_Folder / change.name;
            if (change.hadOld) {
                const fs::path old = m_Staging / OLD / change.name;
                MakeFoldersFor(old);
                // A kill after this line leaves the name empty and its copy under "old", which is
                // just what RollBack looks for.
                fs::rename(installed, old);
            }
            if (change.hasNew) {
                MakeFoldersFor(installed);
                MoveFileOver(Staged(change.name), installed);
            }
        }
        // The turning point: until this is saved a failure undoes the changes, and afterwards
        // Recover only repeats the drops.
        journal.installed = true;
        ReplaceFile(file, JournalText(journal));
    } catch (const std::exception&) {
        // Left as it is when this fails too, for `Recover` to try again.
        m_Swapping = !RunGuarded([&] {
            RollBack(m_Folder, m_Staging, journal.changes);
            RemoveRegularFile(file);
        });
        throw;
    }
    m_Committed = true;
    // The journal is removed only after the drops, so when they are cut short the next Recover can
    // do them again.
    Drop(m_Folder, m_Drops);
    RemoveRegularFile(file);
    fs::remove_all(m_Staging);
}
