/*
 * Hashes and syncs one file on a worker, and publishes the outcome through an atomic verdict that
 * the owner can poll.
 */
#include "boot/update/files/download_check.h"

#include <future>
#include <utility>

#include "boot/update/files/update_folder.h"
#include "platform/core/log_sink.h"
#include "platform/net/blocking_work.h"
#include "platform/storage/disk_stream.h"

DownloadCheck::DownloadCheck(std::filesystem::path file, std::string contentMd5) {
    BlockingWork::Run([self = Share(this), file = std::move(file), contentMd5 = std::move(contentMd5)] {
        bool matches = false;
        const bool completed = RunGuarded([&] {
            // Runs beside the hashing so that the two waits overlap. get() rethrows a failed sync
            // inside RunGuarded, which turns the verdict to Bad.
            std::future<void> synced = std::async(std::launch::async, [&] { DiskStream(file).Sync(); });
            matches = FileMatchesMd5(file, contentMd5);
            synced.get();
        });
        self->m_verdict = completed && matches ? Verdict::Sound : Verdict::Bad;
    });
}
