// What the CDN serves an update from: the version text and the resource list, set against the installed list.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "boot/update/auto_update_mgr.h"
#include "boot/update/files/res_list_file.h"
#include "support/fuzz_entry.h"

namespace {

bool SameEntries(const ResListFile& one, const ResListFile& other) {
    return std::ranges::equal(one.GetIter(), other.GetIter(), [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.fileContentMd5 == b.second.fileContentMd5 &&
               a.second.fileSize == b.second.fileSize && a.second.isFirstDown == b.second.isFirstDown;
    });
}

}  // namespace

// Zero bytes part the input into the version text, the CDN's list and the installed list.
ORVIX_FUZZ_TARGET(boot, cdn_files) {
    UseFuzzFolders();
    const std::string_view whole(reinterpret_cast<const char*>(input.data()), input.size());
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; parts.size() < 3;) {
        const std::size_t end = std::min(whole.find('\0', start), whole.size());
        parts.push_back(whole.substr(std::min(start, whole.size()), end - std::min(start, whole.size())));
        start = end + 1;
    }

    auto& manager = AutoUpdate::AutoUpdateMgr::Instance();
    std::string version, listMd5, zipMd5;
    AutoUpdate::AutoUpdateMgr::GetResVer(parts[0], version, listMd5, zipMd5);
    manager.LoadServerResVer(parts[0]);
    manager.GetResZipFileMd5(parts[0], zipMd5);
    manager.IsVersionTxtNoUpdate();

    const auto served = Make<ResListFile>();
    const auto installed = Make<ResListFile>();
    served->Load(parts[1]);
    installed->Load(parts[2]);
    if (const auto diff = installed->GetDiffInfos(served.get())) {
        FUZZ_EXPECT(diff->size() <= served->GetIter().size());
    }
    installed->AllToDiffInfos();

    // A list that was kept is saved whole and read back the same.
    const std::string file = Folders::Temporary() / "fileList.txt";
    served->SaveToFile(file);
    const auto again = Make<ResListFile>();
    again->LoadFromFile(file);
    FUZZ_EXPECT(SameEntries(*again, *served));
}
