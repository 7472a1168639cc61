#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// The game's small saved values: texts, ints and floats by key. Main thread only.
///
/// Reads and writes touch only memory. Once a file is open, changes reach it within a second, from a worker thread, and
/// at the reset that ends the process. They go between frames and in one transaction, so a crash never leaves half of
/// a frame's changes. A write that fails is logged and tried again; the file keeps what it had.
class Preferences {
public:
    // A key that is missing, or holds a value of another kind, gives `otherwise`.
    static int GetInt(std::string_view key, int otherwise = 0);
    static float GetFloat(std::string_view key, float otherwise = 0);
    static std::string GetText(std::string_view key, std::string_view otherwise = "");

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetText(std::string_view key, std::string_view value);

    static bool Has(std::string_view key);
    static void Remove(std::string_view key);

    /// Loads the file, or makes it; what was set before holds over what it has. A damaged file is logged and renamed
    /// to its name plus ".damaged-1" (or the next free number), and a new one is begun. Throws, naming the file, when
    /// it cannot be opened; the values then stay in memory only.
    static void Open(const std::filesystem::path& file);
    /// Opens "preferences.db" in the persistent data folder.
    static void Open();

    /// Waits until every change is on the disk. Throws, naming the file, when it cannot be written. Does nothing while
    /// no file is open.
    static void Commit();
};
