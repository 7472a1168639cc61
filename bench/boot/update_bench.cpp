// A whole update of one large file from the sample's server, at sixty frames a second.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include "boot/update/auto_update_mgr.h"
#include "framework/timers/timer_mgr.h"
#include "platform/core/crypto.h"
#include "platform/frame/frame_loop.h"
#include "platform/storage/disk_stream.h"
#include "platform/storage/files.h"
#include "platform/storage/folders.h"
#include "server/web/sample_site.h"
#include "server/web/web_server.h"
#include "support/figure.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Also the divisor that turns bytes into MiB in the memory figure.
constexpr std::size_t MEBIBYTE = 1 << 20;
constexpr std::size_t FILE_MEBIBYTES = 256;
constexpr float FRAME_SECONDS = 1.0f / 60;
// A single run may be slowed by whatever else the machine does, so the download and longest-frame
// figures repeat the update and keep the smallest value.
constexpr int RUNS = 5;

double SecondsSince(Clock::time_point start) {
    return Seconds(Clock::now() - start).count();
}

// The kernel lists the total size first and the resident size second, both in pages, so the first
// number is read only to reach the other. With pages of 4096 bytes, 25,600 resident pages give 100
// MiB.
double ResidentMebibytes() {
    std::size_t pages = 0, residentPages = 0;
    std::ifstream("/proc/self/statm") >> pages >> residentPages;
    return static_cast<double>(residentPages * sysconf(_SC_PAGESIZE)) / MEBIBYTE;
}

struct UpdateCost {
    double seconds = 0;
    double growth = 0;        ///< MiB.
    double longestFrame = 0;  ///< Seconds.
};

/// A CDN with the one file, in a folder that goes with it.
class LargeCdn {
public:
    // Builds the tree from the bottom up, because each level is named by a hash of the one below:
    // the file by its own MD5, the list by the MD5 of its text, and version.txt by naming the
    // list. Change the list's text and both its file name and version.txt must follow, which is
    // why both are computed from `list`.
    LargeCdn() {
        fs::create_directories(m_folder / "cdn/1");
        WriteNoise(m_folder / "noise");
        m_md5 = Md5HexOfFile(m_folder / "noise");
        MoveFileOver(m_folder / "noise", m_folder / "cdn/1" / m_md5);
        const std::string list = fmt::format("large.ab={};{};True\r\n", m_md5, FILE_MEBIBYTES * MEBIBYTE);
        ReplaceFile(m_folder / "cdn/1" / (Md5Hex(list) + ".txt"), list);
        ReplaceFile(m_folder / "cdn/version.txt", "res=1\r\nfileList=" + Md5Hex(list));
    }
    ~LargeCdn() { fs::remove_all(m_folder); }

    // Plays the game's frame loop by hand until the manager reports auEnd, and samples time and
    // memory once a frame.
    UpdateCost Update() const {
        using AutoUpdate::AutoUpdateState;
        EmptyDataFolder();
        AutoUpdate::AutoUpdateMgr& mgr = AutoUpdate::AutoUpdateMgr::Instance();
        bool ended = false;
        mgr.OnStateChanged = [&](AutoUpdateState state) { ended = state == AutoUpdateState::auEnd; };
        // Throws instead of taking note, since the loop below ends only on auEnd.
        mgr.OnError = [](auto type, int) { throw std::runtime_error(std::string(NameOf(type))); };

        UpdateCost cost;
        malloc_trim(0);  // Else what earlier figures have freed would hide the growth.
        const double residentBefore = ResidentMebibytes();
        const Clock::time_point start = Clock::now();
        mgr.StartAutoUpdate(Root(), 5, 65536);
        while (!ended) {
            const Clock::time_point frameStart = Clock::now();
            FrameLoop::RunFrame(FRAME_SECONDS);
            TimerMgr::Instance().UnScaleTick(FRAME_SECONDS);
            mgr.Update();
            cost.seconds = SecondsSince(start);
            // Taken before the sleep, so a frame counts its work and not its wait. The total in
            // `seconds` does include the sleeps between frames.
            cost.longestFrame = std::max(cost.longestFrame, SecondsSince(frameStart));
            cost.growth = std::max(cost.growth, ResidentMebibytes() - residentBefore);
            // Counts from the frame's start: after 4 ms of work it sleeps about 12.7 ms, and after
            // 20 ms it does not sleep at all.
            std::this_thread::sleep_until(frameStart + Seconds(FRAME_SECONDS));
        }
        if (!FileExists(Folders::Persistent() / "large.ab")) throw std::runtime_error("Nothing was installed");
        return cost;
    }

    // The yardstick for Update(): the same file from the same server, fetched and hashed by
    // ordinary tools.
    double SecondsOfCurlAndMd5sum() const {
        EmptyDataFolder();
        // The shell reads the path from the environment, so no character in it needs escaping in
        // the command.
        setenv("ORVIX_BENCH_FILE", (Folders::Persistent() / "large.ab").c_str(), 1);
        const std::string command = fmt::format(
            R"(curl -fsS --noproxy '*' -o "$ORVIX_BENCH_FILE" {}/1/{} && md5sum "$ORVIX_BENCH_FILE" >/dev/null)",
            Root(), m_md5);
        const Clock::time_point start = Clock::now();
        if (std::system(command.c_str()) != 0) throw std::runtime_error("curl or md5sum has failed");
        return SecondsSince(start);
    }

private:
    static void WriteNoise(const fs::path& path) {
        DiskStream file(path, DiskStream::Mode::Overwrite);
        Bytes piece(MEBIBYTE);
        // The generator has its default seed, so every run of the benchmark writes the same bytes.
        // One piece is filled and then written 256 times over.
        std::ranges::generate(piece, std::minstd_rand());
        for (std::size_t written = 0; written < FILE_MEBIBYTES; ++written) {
            file.Write(piece);
        }
        file.Close();
    }

    // Takes away what the run before has installed, so that the check for large.ab can pass only
    // on this run's file.
    void EmptyDataFolder() const {
        fs::remove_all(m_folder / "data");
        Folders::SetPersistent(m_folder / "data");
    }

    std::string Root() const { return m_server.Url(sample::SampleSite::CDN_ROOT); }

    // Must stay declared before m_server, whose initialiser uses it. The process id keeps
    // benchmarks that run side by side apart.
    const fs::path m_folder = fs::temp_directory_path() / fmt::format("orvix-update-bench-{}", getpid());
    const sample::WebServer m_server{sample::SampleSite(m_folder / "cdn")};
    std::string m_md5;
};

const Figure download("update.download", "x", [] {
    const LargeCdn cdn;
    std::vector<double> ours, theirs;
    // The two take turns, so that a slow spell of the machine is likely to touch both. Best times
    // of 3 s and 2 s give 1.5.
    for (int run = 0; run < RUNS; ++run) {
        ours.push_back(cdn.Update().seconds);
        theirs.push_back(cdn.SecondsOfCurlAndMd5sum());
    }
    return std::ranges::min(ours) / std::ranges::min(theirs);
});

const Figure memory("update.memory", "MiB", [] { return LargeCdn().Update().growth; });

const Figure longestFrame("update.longest_frame", "ms", [] {
    const LargeCdn cdn;
    std::vector<double> frames(RUNS);
    // Each run yields its worst frame, and the figure is the mildest of these, in milliseconds.
    std::ranges::generate(frames, [&] { return cdn.Update().longestFrame; });
    return 1000 * std::ranges::min(frames);
});

}  // namespace
