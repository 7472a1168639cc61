#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "platform/core/object.h"

/// Compares a finished download with its content MD5 and waits until it is on the disk, on a worker thread, since
/// both take longer than a frame.
class DownloadCheck : public Object {
public:
    /// A file that cannot be read or synced is logged, and is `Bad`.
    enum class Verdict { Pending, Sound, Bad };

    /// Starts at once.
    DownloadCheck(std::filesystem::path file, std::string contentMd5);

    Verdict GetVerdict() const { return m_verdict; }

private:
    std::atomic<Verdict> m_verdict = Verdict::Pending;
};
