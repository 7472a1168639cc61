#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the files of the resource update have in common.

/// The file of that name in the persistent folder. Throws `std::invalid_argument` unless it is one plain file name.
std::filesystem::path PersistentFile(std::string_view name);

/// Puts the file that was downloaded under its content MD5 in the place of each key's. Nothing when it is not there.
void InstallDownload(std::string_view contentMd5, const std::vector<std::string>& keys);

/// Whether a content MD5 is a real digest. Any other text is only a name, and says nothing about the content.
bool IsMd5Digest(std::string_view contentMd5);
/// Whether the file has that digest; true for a mere name. Reads the whole file.
bool FileMatchesMd5(const std::filesystem::path& file, std::string_view contentMd5);

double Megabytes(std::int64_t bytes);

/// Whether the text is "true", in either case of letters.
bool ParseFlag(std::string_view text);
