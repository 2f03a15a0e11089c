/*
 * Ties each option to a field of Options and then parses once, so a field whose option is absent
 * keeps the value it came in with. Bad values are refused during the parse. The result is empty
 * when the program should go on and holds an exit code when it should stop.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

namespace Salon {

std::optional<int> ParseCommandLine(int argc, char** argv, Options& options) {
    CLI::App app{"Salon: a hair-salon idle-arcade game.\n"
                 "Without options it opens the game window; --headless runs the same game without one."};
    app.add_flag("--headless", options.headless, "Run without a window, at a fixed 60 Hz step, as fast as possible");
    // Zero is refused along with negatives. The default in the help text is read from the field
    // here, so options must arrive with its defaults in place.
    app.add_option("--seconds", options.seconds, "Game seconds to run headless")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--seed", options.seed, "Seed of the run's random generator")->capture_default_str();
    app.add_option("--data-dir", options.dataDirectory,
                   "Folder for saves and preferences (default: $XDG_DATA_HOME/salon)");
    // Zero is a valid index, so a missing option shows as an empty optional and not as a special
    // number.
    app.add_option("--scene", options.scene, "Build index of the scene to start from (default: the first)")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--quiet", options.quiet, "Print only the summary line");
    // Kept in a variable because --follow-arrow excludes it below; giving both is a usage error,
    // in whichever order they come.
    auto* autoplay =
        app.add_flag("--autoplay", options.autoplay, "Let the built-in player play (through joystick and finger input)");
    app.add_flag("--follow-arrow", options.followArrow,
                 "Only walk to the tutorial arrow's target (through the joystick) and wait there")
        ->excludes(autoplay);
    app.add_option("--screenshot", options.screenshot,
                   "Render the frame after --seconds game seconds to this PNG file without a visible window");
    app.add_option("--replay", options.replayFile,
                   "Play a window session's recorded input (last-session-input.json) again, headless")
        ->check(CLI::ExistingFile);
    app.add_option("--language", options.language,
                   "Play in this configured language (English, Arabic, ...), kept as the player's choice");
    auto* scenario = app.add_subcommand("scenario", "Play a scripted scenario and write its JSON trace");
    // Required only once the scenario word is given, so a plain run needs no script. The trace
    // path has no such check, as its file may not exist yet.
    scenario->add_option("file", options.scenarioFile, "The scenario script (JSON)")->required()->check(CLI::ExistingFile);
    scenario->add_option("--trace", options.traceFile, "Where to write the trace (default: standard output)");
    auto* dev = app.add_option_group("Development", "Aids for development and benchmarks; not part of a player's game");
    dev->add_flag("--dev", options.debug.development, "Switch on the developers' shortcut keys");
    dev->add_option("--grant-coins", options.debug.grantCoins, "Add this many coins once the game has started")
        ->check(CLI::NonNegativeNumber);
    dev->add_flag("--unlock-all", options.debug.unlockAll, "Open every tile and zone once the salon is built");
    dev->add_flag("--all-upgrades", options.debug.allUpgrades, "Raise every upgrade to its maximum once the salon is built");
    dev->add_flag("--render-benchmark", options.renderBenchmark,
                  "Step --seconds game seconds, painting each step off-screen at 1280x720, and print frame times");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help arrives as an exception too. The code is 0 for help and non-zero for an error, so
        // callers must test whether a value is present, not whether it is zero.
        return app.exit(e);
    }
    return std::nullopt;
}

}  // namespace Salon
