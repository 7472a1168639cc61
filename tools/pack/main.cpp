/*
 * Turns the command line into PackOptions, calls Pack once, and prints the resulting version and
 * file count, or the error to stderr. Parsing comes first and can end the program by itself; the
 * process state is reset on every way out after that.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "pack/packer.h"
#include "platform/core/process_state.h"
#include "platform/core/scope_exit.h"

int main(int argc, char** argv) {
    try {
        PackOptions options;
        std::vector<std::pair<std::string, std::string>> extras;

        CLI::App app("Packs content into a package folder and a CDN tree. With neither, it only checks the content.");
        app.add_option("content", options.content, "The content folder")->required();
        // Each use takes exactly one pair; without the limit, the vector would let the option
        // swallow further arguments. Several extras need the option repeated.
        app.add_option("--add", extras, "A file or folder from elsewhere, and its place in the content")
            ->type_name("SOURCE PLACE")
            ->allow_extra_args(false);
        app.add_option("--package", options.package, "Where the game's read-only data goes");
        app.add_option("--platform-folder", options.platformFolder, "Android, IOS, Mac or Windows; none for Linux");
        // The flag is the inverse of the field, which defaults to true, hence a callback instead
        // of a bound variable.
        app.add_flag_callback(
            "--thin", [&] { options.bundlesInPackage = false; },
            "Leave the bundles out of the package, to be downloaded");
        app.add_option("--cdn", options.cdn, "Where the CDN tree goes");
        app.add_option("--res-version", options.version, "The resource version; by default derived from the content");
        // Returns from main by itself for --help or wrong arguments. The extras are filled here,
        // so they can be copied only afterwards.
        CLI11_PARSE(app, argc, argv);
        for (const auto& [source, place] : extras) {
            options.extras.push_back({source, place});
        }

        // Declared outside the inner try, so it runs after Pack has released its content, whether
        // that succeeded or threw.
        const ScopeExit reset(&ResetProcessState);
        try {
            const PackResult result = Pack(options);
            fmt::print("Resource version {}: {} files\n", result.version, result.files.size());
            return EXIT_SUCCESS;
        } catch (const std::exception& error) {
            fmt::print(stderr, "{}\n", error.what());
            return EXIT_FAILURE;
        }
    } catch (const std::exception& error) {
        // Options that cannot be set up say why rather than aborting; a failed pack is reported above.
        std::fprintf(stderr, "error: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
