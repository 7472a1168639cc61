#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include <unistd.h>

#include "platform/storage/folders.h"

/// The bytes that a fuzz target is given.
using FuzzInput = std::span<const std::uint8_t>;

/// Declares a fuzz target: a function of any bytes that must neither crash, hang nor leak on them. Built with
/// ORVIX_FUZZER (the `fuzz` preset) it is the fuzzer's entry; otherwise a test, FuzzCases.`name`, runs it on every
/// file kept in tests/`folder`/fuzz_cases/`name`/.
///
///     ORVIX_FUZZ_TARGET(boot, version_text) {
///         ... use `input` ...
///     }
#define ORVIX_FUZZ_TARGET(folder, name)             \
    static void name##_FuzzTarget(FuzzInput input); \
    ORVIX_FUZZ_ENTRY(folder, name)                  \
    static void name##_FuzzTarget(FuzzInput input)

/// Where a target checks what must hold for any input: the fuzzer stops at a break, the test fails.
#define FUZZ_EXPECT(condition) ((condition) ? void() : FuzzBroken(#condition, __FILE__, __LINE__))

/// Takes the input's bytes from the front; zeroes once they are used up.
class FuzzCursor {
public:
    explicit FuzzCursor(FuzzInput input) : m_rest(input) {}

    bool Empty() const { return m_rest.empty(); }
    std::uint8_t Byte() { return Empty() ? 0 : Take(1)[0]; }
    /// The next `count` bytes, or what is left.
    FuzzInput Take(std::size_t count) {
        const FuzzInput taken = m_rest.first(std::min(count, m_rest.size()));
        m_rest = m_rest.subspan(taken.size());
        return taken;
    }
    /// Fills the memory from the next bytes, and with zeroes past them.
    void Fill(void* memory, std::size_t size) {
        std::memset(memory, 0, size);
        const FuzzInput taken = Take(size);
        std::memcpy(memory, taken.data(), taken.size());
    }

private:
    FuzzInput m_rest;
};

/// Points `Folders` at empty folders of this process, made on the first call and deleted at its end. A reset forgets
/// them, so a target that needs them calls this for each input.
inline void UseFuzzFolders() {
    struct Root {
        Root() {
            for (const char* folder : {"persistent", "package", "temporary"}) {
                std::filesystem::create_directories(path / folder);
            }
        }
        ~Root() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        // Memory, where one is at hand, since the game waits for the disk after each file that it writes.
        const std::filesystem::path path =
            (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path()) /
            ("orvix-fuzz-" + std::to_string(getpid()));
    };
    static const Root root;
    Folders::SetPersistent(root.path / "persistent");
    Folders::SetPackage(root.path / "package");
    Folders::SetTemporary(root.path / "temporary");
}

#ifdef ORVIX_FUZZER

#include "platform/core/log_sink.h"

/// Silences the log, which would otherwise print a line for each bad input. A reset may have restored it.
inline void QuietFuzzLog() {
    LogSink::SetWriter([](LogLevel, const std::string&) {});
}

#define ORVIX_FUZZ_ENTRY(folder, name)                                                   \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) { \
        QuietFuzzLog();                                                                  \
        name##_FuzzTarget(FuzzInput(bytes, size));                                       \
        return 0;                                                                        \
    }

/// Makes what a fuzzer keeps for all its inputs once, before the first input, so that the time it takes counts against
/// no input's time-out: packing content waits for the disk after each file, which a busy machine can make seconds.
///
///     ORVIX_FUZZ_PREPARE {
///         TheBattle();
///     }
#define ORVIX_FUZZ_PREPARE                                                 \
    static void FuzzPrepare();                                             \
    extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) { \
        QuietFuzzLog();                                                    \
        FuzzPrepare();                                                     \
        return 0;                                                          \
    }                                                                      \
    static void FuzzPrepare()

[[noreturn]] inline void FuzzBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, condition);
    std::abort();
}

#else

#include <gtest/gtest.h>

/// Runs `target` on each kept input of the target, and fails without any.
void ReplayFuzzCases(const char* folder, const char* name, void (*target)(FuzzInput));

#define ORVIX_FUZZ_ENTRY(folder, name)                       \
    TEST(FuzzCases, name) {                                  \
        ReplayFuzzCases(#folder, #name, &name##_FuzzTarget); \
    }

inline void FuzzBroken(const char* condition, const char* file, int line) {
    ADD_FAILURE_AT(file, line) << "broken: " << condition;
}

#endif
