#pragma once

#include <cstddef>

#include "platform/core/delegate.h"

class ResInstall;
class ZipReader;
struct ZipEntry;

/// Told of each piece once it has been written. False stops the unpacking.
using UnpackProgress = Delegate<bool(const ZipEntry& entry, std::size_t pieceSize)>;

/// Stages every entry in `install`, to go over what is installed only when it commits, written in pieces of 2048 bytes.
/// An entry that would lie outside the install's folder is logged and left out; a folder entry is made at once. False
/// when it was stopped; throws for a damaged archive, an entry that cannot be staged and a file error.
bool UnpackArchive(const ZipReader& archive, ResInstall& install, const UnpackProgress& progress);
