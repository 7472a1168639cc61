#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

using Preference = std::variant<int, float, std::string>;
using PreferenceMap = std::map<std::string, Preference, std::less<>>;
/// The new value of each key that changed, or nothing for one that was removed.
using PreferenceChanges = std::map<std::string, std::optional<Preference>, std::less<>>;

/// The database behind `Preferences`. For one thread at a time. Every failure throws an error that names the file.
class PreferenceFile {
public:
    /// The file is there, but is not a sound database of preferences.
    struct Damaged : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    /// Makes the file when it is missing, and undoes a write that a crash cut short.
    explicit PreferenceFile(std::filesystem::path path);
    ~PreferenceFile();

    PreferenceMap ReadAll();
    /// All of the changes or none. They are on the disk when this returns.
    void Write(const PreferenceChanges& changes);

    /// Moves a file that is not open, and whatever belongs to it, to a free name beside it, which it returns.
    static std::filesystem::path SetAside(const std::filesystem::path& path);

private:
    class Database;
    std::unique_ptr<Database> m_database;
};
