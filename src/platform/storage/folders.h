#pragma once

#include <filesystem>

/// Where the game's files are. Every answer is absolute and has no trailing "/". Any thread may call it, and a reset
/// forgets what was set.
class Folders {
public:
    /// What the game writes and keeps: preferences, downloads and logs. Throws `std::logic_error` until it is set, so
    /// that no test or tool reaches a player's data by accident.
    static std::filesystem::path Persistent();
    /// The read-only data that came with the game. Unless set, "package" beside the executable.
    static std::filesystem::path Package();
    /// The one file that the game was installed from, on platforms that have one. Unless set, the executable.
    static std::filesystem::path PackageFile();
    /// Unless set, the system's.
    static std::filesystem::path Temporary();

    /// Makes the folder too; throws when it cannot.
    static void SetPersistent(const std::filesystem::path& folder);
    static void SetPackage(const std::filesystem::path& folder);
    static void SetPackageFile(const std::filesystem::path& file);
    static void SetTemporary(const std::filesystem::path& folder);

    /// The usual place for `Persistent`: "orvix" in the user's XDG data folder.
    static std::filesystem::path UsersDataFolder();
};
