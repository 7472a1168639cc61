#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

// Whole files. Every failure throws a `std::system_error` that names the file.

/// Whether there is a file, and not a folder, at `path`. Never throws.
bool FileExists(const std::filesystem::path& path);

/// Nothing when there is no file. Never throws.
std::optional<std::int64_t> FileSize(const std::filesystem::path& path);

Bytes ReadFile(const std::filesystem::path& path);
/// The bytes as they are, in a string.
std::string ReadTextFile(const std::filesystem::path& path);

/// Writes beside the file, syncs and renames, so that a crash or a full disk leaves the old content or the new one.
/// Makes the file's folders too.
void ReplaceFile(const std::filesystem::path& path, ByteView content);
void ReplaceFile(const std::filesystem::path& path, std::string_view content);

/// As `ReplaceFile`, but without waiting for the disk: it outlasts a crash, while a power cut may leave anything. For
/// a file that is written every frame and can be done without.
void ReplaceFileUnsynced(const std::filesystem::path& path, ByteView content);

/// Puts a finished file in the place of `to`, on the same file system, as safely as `ReplaceFile` does.
void MoveFileOver(const std::filesystem::path& from, const std::filesystem::path& to);
/// The same with a copy, so that `from` stays.
void CopyFileOver(const std::filesystem::path& from, const std::filesystem::path& to);

/// Deletes what is at `path` if it is a regular file: never a folder or a link.
void RemoveRegularFile(const std::filesystem::path& path);
/// Deletes the half-written files that earlier processes left in the folder when they died replacing one.
void RemoveStaleDrafts(const std::filesystem::path& folder);

/// Whether a name from outside stands for one file directly in a folder: not empty, "." or "..", no separator or NUL.
bool IsPlainFileName(std::string_view name);

/// `folder` / `name` for a name from outside; nothing when the name is empty or absolute or leads out of the folder.
std::optional<std::filesystem::path> PathInside(const std::filesystem::path& folder, std::string_view name);
