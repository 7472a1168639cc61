#pragma once

#include <atomic>
#include <string>

#include "framework/threads/custom_thread.h"
#include "platform/core/delegate.h"

namespace Utils {

/// Unpacks an archive into a folder on a worker thread, and reports on the main thread whether all of it went well.
/// The files go in all at once when every entry has been unpacked, or not at all. Any thread may read the progress and
/// the status.
class UnZipThread final : public CustomThread {
public:
    enum class UnZipStatus { uzNone, uzDoing, uzOk, uzFail };
    using EndHandler = Delegate<void(bool isOk)>;

    /// Starts at once. When the archive does not exist, `onEnd` is called before this returns. With `isUnZipDelete`
    /// the archive is deleted at the end, whatever the outcome.
    UnZipThread(std::string fileName, std::string exportDir, bool isUnZipDelete, EndHandler onEnd);

    /// The share of the archive's packed bytes that is done.
    float Process() const { return m_Process; }
    void SetProcess(float value) { m_Process = value; }
    UnZipStatus Status() const { return m_UnZipStatus; }
    void SetStatus(UnZipStatus value) { m_UnZipStatus = value; }

    EndHandler OnZipedEnd;

protected:
    void End() override;
    void Execute() override;

private:
    /// False when the thread was told to stop.
    bool UnZip();

    std::string m_FileName;
    std::string m_ExportDir;
    bool m_UnZipDelete;
    double m_Cnt = 0;  ///< The packed bytes of all entries.
    double m_Cur = 0;
    std::atomic<float> m_Process = 0;
    std::atomic<UnZipStatus> m_UnZipStatus = UnZipStatus::uzNone;
};

}  // namespace Utils
