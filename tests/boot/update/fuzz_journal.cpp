// The download journal that an interrupted update left in the persistent folder, in its binary or its text form.

#include <algorithm>

#include "boot/update/files/auto_update_cfg_file.h"
#include "platform/storage/files.h"
#include "support/fuzz_entry.h"

// The first byte's low bit chooses the text form; the rest is the journal.
ORVIX_FUZZ_TARGET(boot, journal) {
    if (input.empty()) return;
    UseFuzzFolders();
    // Not in the persistent folder, which is to hold no downloaded file.
    const std::string file = Folders::Temporary() / "update.txt";
    const auto journal = Make<AutoUpdateCfgFile>();
    if (input[0] & 1) {
        journal->Load(std::string_view(reinterpret_cast<const char*>(input.data() + 1), input.size() - 1));
    } else {
        ReplaceFile(file, Bytes(input.begin() + 1, input.end()));
        journal->LoadFromFile(file);
    }

    // What was kept is saved whole and read back the same.
    journal->SetSaveFileName(file);
    journal->SaveToLastFile();
    const auto again = Make<AutoUpdateCfgFile>();
    again->LoadFromFile(file);
    FUZZ_EXPECT(std::ranges::equal(again->ToArray(), journal->ToArray()));

    // Without the downloaded files every record starts afresh.
    journal->RestartLostFiles();
    for (const AutoUpdateCfgItem& item : journal->ToArray()) {
        FUZZ_EXPECT(item.readBytes == 0 && !item.isDone);
    }
}
