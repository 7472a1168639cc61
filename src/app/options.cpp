/*
 * Turns the command line into Options with CLI11. ParseOptions fills in the built-in defaults,
 * Declare binds each option to its field, and parsing then writes straight into those fields. An
 * option that is left out keeps its default or stays an empty optional, which lets later code tell
 * "not given" from any value.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include "platform/text/number_text.h"

namespace {

constexpr int EXIT_BAD_USAGE = 2;

// The checks give what is wrong, or nothing.

std::string CheckAssignment(const std::string& text) {
    const std::size_t sign = text.find('=');
    return sign == 0 || sign == text.npos ? "expected KEY=VALUE" : "";
}

std::string CheckDuration(const std::string& text) {
    // Text that is no number counts as 0 and so fails like one.
    return TryParseNumber<double>(text).value_or(0) > 0 ? "" : "expected a number above 0";
}

std::string CheckNotEmpty(const std::string& text) {
    return text.empty() ? "expected a path" : "";
}

void Declare(CLI::App& parser, Options& options) {
    const auto path = [&](const char* name, auto& target, const char* kind, const char* help) {
        parser.add_option(name, target, help)->type_name(kind)->check(CheckNotEmpty);
    };
    const auto url = [&](const char* name, std::string& target, const char* help) {
        // The default shown in the help is captured at this moment, so the target needs its value
        // before Declare is called.
        parser.add_option(name, target, help)->type_name("URL")->capture_default_str();
    };

    parser.set_version_flag("--version", "Orvix " ORVIX_VERSION);
    parser.add_flag("--headless", options.headless, "Run without a window");
    path("--data-dir", options.dataFolder, "DIR", "Where saves and downloads go (default: the XDG data folder)");
    path("--package-dir", options.packageFolder, "DIR", "The packed content (default: package, beside the program)");
    url("--cdn-url", options.cdnRoot, "The root of the resource updates");
    url("--server-list-url", options.baseUrl, "The folder that holds the server list");
    parser.add_option("--game-id", options.gameId, "The product's id")->type_name("N")->capture_default_str();
    parser.add_option("--seed", options.seed, "Seed of the game's random numbers (default: a new one)")->type_name("N");
    parser
        .add_option("--seconds", options.seconds,
                    "Quit after N seconds of frame time. Fails if the game scene was never reached,\n"
                    "or if an exception got to the frame loop")
        ->type_name("N")
        ->check(CheckDuration);
    parser.add_flag("--fast", options.fast, "In the game scene, run frames of 1/60 s with no waiting");
    // Each --set takes one assignment, so a following argument is not swallowed as another.
    // TakeAll overrides the parser's TakeLast, which would keep only the final --set.
    parser.add_option("--set", options.preferences, "Preset a preference: an int, a float or else a text")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(CheckAssignment);
    path("--screenshot", options.screenshot, "FILE", "Save the last frame as a PNG picture");
}

}  // namespace

std::variant<Options, int> ParseOptions(int argc, const char* const* argv) {
    Options options;
    options.cdnRoot = ORVIX_CDN_ROOT;
    options.baseUrl = ORVIX_BASE_URL;
    options.gameId = ORVIX_GAME_ID;

    CLI::App parser("Orvix, an online idle tower-defence game.", "orvix");
    // So that a script's defaults give way to its caller's options.
    parser.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    Declare(parser, options);
    try {
        parser.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports help and the version by exception too. Its exit prints the text and gives
        // 0 for those; its various error codes become one status.
        return parser.exit(error) == 0 ? EXIT_SUCCESS : EXIT_BAD_USAGE;
    }
    return options;
}
