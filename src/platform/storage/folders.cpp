#include "platform/storage/folders.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "platform/core/process_state.h"

namespace fs = std::filesystem;

namespace {

/// Each is empty until it is set.
struct Choices {
    fs::path persistent;
    fs::path package;
    fs::path packageFile;
    fs::path temporary;
};

std::mutex mutex;
Choices choices;

const ResetHook resetChoices(ResetStage::Platform, [] {
    const std::scoped_lock lock(mutex);
    choices = {};
});

fs::path Tidied(const fs::path& folder) {
    const fs::path normal = fs::absolute(folder).lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

void Choose(fs::path Choices::*which, const fs::path& folder) {
    const std::scoped_lock lock(mutex);
    choices.*which = Tidied(folder);
}

fs::path Chosen(fs::path Choices::*which) {
    const std::scoped_lock lock(mutex);
    return choices.*which;
}

fs::path Executable() {
    return fs::read_symlink("/proc/self/exe");
}

fs::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

fs::path Folders::Persistent() {
    fs::path folder = Chosen(&Choices::persistent);
    if (folder.empty()) throw std::logic_error("The persistent data folder has not been set");
    return folder;
}

fs::path Folders::Package() {
    const fs::path folder = Chosen(&Choices::package);
    return folder.empty() ? Executable().replace_filename("package") : folder;
}

fs::path Folders::PackageFile() {
    const fs::path file = Chosen(&Choices::packageFile);
    return file.empty() ? Executable() : file;
}

fs::path Folders::Temporary() {
    const fs::path folder = Chosen(&Choices::temporary);
    return folder.empty() ? Tidied(fs::temp_directory_path()) : folder;
}

void Folders::SetPersistent(const fs::path& folder) {
    fs::create_directories(folder);
    Choose(&Choices::persistent, folder);
}

void Folders::SetPackage(const fs::path& folder) {
    Choose(&Choices::package, folder);
}

void Folders::SetPackageFile(const fs::path& file) {
    Choose(&Choices::packageFile, file);
}

void Folders::SetTemporary(const fs::path& folder) {
    Choose(&Choices::temporary, folder);
}

fs::path Folders::UsersDataFolder() {
    if (const fs::path data = FromEnvironment("XDG_DATA_HOME"); data.is_absolute()) return Tidied(data / "orvix");
    const fs::path home = FromEnvironment("HOME");
    if (home.empty()) throw std::runtime_error("Neither XDG_DATA_HOME nor HOME names a folder for the game's data");
    return Tidied(home / ".local/share/orvix");
}
