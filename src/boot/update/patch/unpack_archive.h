#pragma once

#include <cstddef>
#include <filesystem>

#include "platform/core/delegate.h"

class ZipReader;
struct ZipEntry;

/// Told of each piece once it has been written. False stops the unpacking.
using UnpackProgress = Delegate<bool(const ZipEntry& entry, std::size_t pieceSize)>;

/// Writes every entry below `folder`, over what is there, in pieces of 2048 bytes. An entry that would lie outside the
/// folder is logged and left out. False when it was stopped; throws for a damaged archive and for a file error.
bool UnpackArchive(const ZipReader& archive, const std::filesystem::path& folder, const UnpackProgress& progress);
