/*
 * Points the three storage folders at temporary ones, on construction and again on request.
 */
#include "support/game_folders.h"

#include "platform/storage/folders.h"

GameFolders::GameFolders() {
    Use();
}

void GameFolders::Use() const {
    Folders::SetPersistent(persistent.Path());
    Folders::SetPackage(package.Path());
    Folders::SetTemporary(temporary.Path());
}
