/*
 * Compiles the module sources of one folder into one output file and reports the outcome as the
 * exit code.
 */
#include <cstdlib>

#include <fmt/format.h>

#include "platform/core/log_sink.h"
#include "platform/script/module_compiler.h"
#include "platform/storage/files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "Compiles the .lua files below FOLDER into a hot-update module.\nUsage: {} FOLDER OUTPUT\n",
                   argv[0]);
        return EXIT_FAILURE;
    }
    // Reading and compiling finish before ReplaceFile is entered, so their failure leaves an
    // earlier output as it was.
    const bool compiled = RunGuarded([&] { ReplaceFile(argv[2], CompileModule(ReadModuleSources(argv[1]))); });
    return compiled ? EXIT_SUCCESS : EXIT_FAILURE;
}
