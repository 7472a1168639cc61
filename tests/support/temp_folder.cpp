/*
 * Makes a folder of its own under the system's temporary directory, reads and writes whole files
 * in it as raw bytes, and deletes the tree on destruction.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    std::string pattern = fs::temp_directory_path() / "orvix-XXXXXX";
    // `mkdtemp` replaces the six X's in place, so `pattern` holds the real name only after this
    // call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make " + pattern);
    m_path = pattern;
}

TempFolder::~TempFolder() {
    // With an error code `remove_all` reports failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

fs::path TempFolder::Write(const fs::path& relative, std::string_view content) const {
    const fs::path path = m_path / relative;
    fs::create_directories(path.parent_path());
    if (!(std::ofstream(path, std::ios::binary) << content)) throw std::runtime_error("Cannot write " + path.string());
    return path;
}

std::string TempFolder::Read(const fs::path& relative) const {
    const std::ifstream file(m_path / relative, std::ios::binary);
    if (!file) throw std::runtime_error("Cannot read " + (m_path / relative).string());
    return (std::ostringstream() << file.rdbuf()).str();
}
