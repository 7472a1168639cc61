#pragma once

#include "support/temp_folder.h"

/// Points `Folders` at new, empty folders, which go with this object.
struct GameFolders {
    GameFolders();

    /// Points `Folders` at them again, as a restarted game would after `ResetProcessState`.
    void Use() const;

    TempFolder persistent;
    TempFolder package;
    TempFolder temporary;
};
