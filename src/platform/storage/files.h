#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

// Whole files. Every failure throws a `std::system_error` that names the file.

/// Whether there is a file, and not a folder, at `path`. Never throws.
bool FileExists(const std::filesystem::path& path);

Bytes ReadFile(const std::filesystem::path& path);
/// The bytes as they are, in a string.
std::string ReadTextFile(const std::filesystem::path& path);

/// Writes beside the file, syncs and renames, so that a crash or a full disk leaves the old content or the new one.
/// Makes the file's folders too.
void ReplaceFile(const std::filesystem::path& path, ByteView content);
void ReplaceFile(const std::filesystem::path& path, std::string_view content);

/// Puts a finished file in the place of `to`, on the same file system, as safely as `ReplaceFile` does.
void MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to);

/// `folder` / `name` for a name from outside; nothing when the name is empty or absolute or leads out of the folder.
std::optional<std::filesystem::path> PathInside(const std::filesystem::path& folder, std::string_view name);
