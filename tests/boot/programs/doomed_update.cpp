// Usage: doomed_update CDN_ROOT DATA_FOLDER. For each number N on its input, runs an update as the boot does, in a
// process that is killed just before its Nth file operation. Then says "killed", "ended" or "crashed". After the word
// "patch" on its input, the updates that follow take the patch path when the CDN's version names a patch index.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "boot/update/auto_update_mgr.h"
#include "framework/timers/timer_mgr.h"
#include "platform/frame/frame_loop.h"
#include "platform/storage/folders.h"

namespace {

std::atomic<int> operationsLeft = 0;

/// Calls the C library's function of that name, unless this is the fatal operation.
template <class Result, class... Args>
Result Operate(const char* name, Args... args) {
    if (operationsLeft > 0 && operationsLeft.fetch_sub(1) == 1) std::raise(SIGKILL);
    return reinterpret_cast<Result (*)(Args...)>(dlsym(RTLD_NEXT, name))(args...);
}

void Update(const std::string& root, bool patch) {
    using enum AutoUpdate::AutoUpdateState;
    constexpr float FRAME_SECONDS = 1.0f / 60;
    AutoUpdate::AutoUpdateMgr& mgr = AutoUpdate::AutoUpdateMgr::Instance();
    bool ended = false, patching = false;
    const auto start = [&] {
        patching = false;
        mgr.StartAutoUpdate(root, 5, 65536);
    };
    mgr.OnStateChanged = [&](AutoUpdate::AutoUpdateState state) {
        ended = state == auEnd;
        // Where the version decision goes file by file, the patch path starts instead, once a run.
        if (state != auGetResListReq || !patch || patching || mgr.ServerZipVerMd5.empty()) return;
        patching = true;
        mgr.Clear();
        mgr.ChangeState(auGetZipVerReq);
    };
    mgr.OnError = [&](AutoUpdate::AutoUpdateErrorType, int) { start(); };
    for (start(); !ended; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
        FrameLoop::RunFrame(FRAME_SECONDS);
        TimerMgr::Instance().UnScaleTick(FRAME_SECONDS);
        mgr.Update();
    }
}

}  // namespace

// Every change of the folder is one of these, or is followed by one before the next change: a file is made or emptied
// just before `fdopen`, and copied just before it is opened to be synced.
extern "C" {
std::FILE* fdopen(int descriptor, const char* mode) noexcept {
    return Operate<std::FILE*>("fdopen", descriptor, mode);
}
int fflush(std::FILE* file) {
    return Operate<int>("fflush", file);
}
int fclose(std::FILE* file) {
    return Operate<int>("fclose", file);
}
int rename(const char* from, const char* to) noexcept {
    return Operate<int>("rename", from, to);
}
int remove(const char* path) noexcept {
    return Operate<int>("remove", path);
}
int unlink(const char* path) noexcept {
    return Operate<int>("unlink", path);
}
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    LogSink::SetWriter([](LogLevel, const std::string&) {});
    bool patch = false;
    for (std::string word; std::cin >> word;) {
        if (word == "patch") {
            patch = true;
            continue;
        }
        const int fatalOperation = std::stoi(word);
        const pid_t client = fork();
        if (client == 0) {
            Folders::SetPersistent(argv[2]);
            operationsLeft = fatalOperation;
            Update(argv[1], patch);
            _exit(0);
        }
        int status = -1;
        waitpid(client, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        std::cout << (killed ? "killed" : status == 0 ? "ended" : "crashed") << '\n' << std::flush;
    }
}
