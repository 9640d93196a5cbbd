/*
 * Keeps the switches in one constant table and serves it in two ways: as a lookup by name and as
 * the help text. `find_switch` compares a name with the rows, while `help_text` walks the headings
 * and prints under each the rows whose section number is that heading's index. Both read the same
 * rows, so a row added here is found by the lookup and shown in the help at once. No value is
 * checked here; value forms and descriptions are only text to print.
 */
#include "system/command_line/switch_table.hpp"

#include <array>

#include <fmt/format.h>

namespace zelk::system {
namespace {

// A row's `section` is an index into this array, so the order here is the order of the help's
// sections. A heading put in the middle shifts those after it, and the rows' numbers have to move
// too: a new one at index 4 would otherwise collect `--then` and `--launch`.
constexpr std::array<std::string_view, 10> headings{
    "Straight into a race (a single rally and a time trial need --stage):",
    "The kind of event a launch starts (the single rally unless given):",
    "The time trial's tune, as the service area sets it (--mode time-trial; the service area is not shown):",
    "Straight into a replay:",
    "With a race, a replay or the lobby:",
    "Straight into the network lobby (no race switch goes with these):",
    "The options files:",
    "How the program runs here:",
    "The original program's switches:",
    "This list:",
};

// The size has to grow with the list. One larger than the list still compiles and leaves rows with
// an empty name and section 0, which the help would print as blank lines and `find_switch("")`
// would find. Ranges are typed by hand: `<1 .. 8>` of `--instance` and `<1 .. 480>` of `--fps`
// repeat `most_instances` and `most_fps` of command_line.hpp, and neither side follows the other.
constexpr std::array<SwitchRow, 47> rows{{
    {"--stage", "<name | rally-stage>", 0,
     "the stage, by name or as two numbers in the stage screen's order (4-5)"},
    {"--stage-set", "<simulation | arcade>", 0,
     "the stage screen's set (or 1 / 2); the arcade set runs each stage the other way"},
    {"--car", "<name | number>", 0, "player 1's car; without it, the car last chosen"},
    {"--car2", "<name | number>", 0, "player 2's car; without it, the same as --car"},
    {"--car3", "<name | number>", 0, "player 3's car (--players 3 or 4); without it, the same as --car"},
    {"--car4", "<name | number>", 0, "player 4's car (--players 4); without it, the same as --car"},
    {"--gearbox", "<manual | semi-automatic | automatic>", 0, "the gearbox (or 1 .. 3)"},
    {"--players", "<1 .. 4>", 0,
     "one player, or two on a split screen; three or four share one in the single rally"},
    {"--seed", "<number>", 0, "the race's random numbers start from it (decimal, or hexadecimal with 0x)"},
    {"--mode", "<single | time-trial | arcade | championship | a8>", 1,
     "the event: the single rally, a time trial, the arcade, or a new championship"},
    {"--level", "<1 .. 6>", 1,
     "the arcade's level as the level screen counts them (1 unless given; one not yet opened is refused)"},
    {"--tyres", "<slicks | intermediate | wets | dry-gravel | wet-gravel | snow>", 2,
     "the tyres (or 1 .. 6, in that order)"},
    {"--gear-ratio", "<1 .. 5>", 2, "the gear ratio choice, counted from the first the service area offers"},
    {"--ride-height", "<0 .. 100>", 2, "the ride height slider's position, as the set-up files count it"},
    {"--suspension", "<0 .. 100>", 2, "the suspension stiffness slider's position"},
    {"--brake-balance", "<0 .. 100>", 2, "the brake balance slider's position"},
    {"--steering", "<0 .. 100>", 2, "the steering sensitivity slider's position"},
    {"--replay", "<slot | file>", 3, "a saved replay's slot (0 .. 99), or a replay file's path"},
    {"--render-replay", "<slot | file>", 3,
     "render a replay to a video (with --out) instead of playing it, and end; headless, faster than real "
     "time"},
    {"--out", "<file>", 3,
     "the video file of --render-replay (.mp4 or .mkv); without an ffmpeg on the path, a folder of numbered "
     "PNGs named after it"},
    {"--size", "<WxH>", 3,
     "the video's size (the race screen's size for the render; default: the options' race size)"},
    {"--fps", "<1 .. 480>", 3,
     "the video's frames a second (default 60); frames between the 100 ticks a second are blended"},
    {"--quality", "<low | medium | high | best>", 3,
     "how well the encoder keeps the picture of --render-replay (default high)"},
    {"--encoder", "<automatic | software>", 3,
     "which encoder writes the picture of --render-replay: a graphics card's when one works (default), or "
     "only the software one"},
    {"--from", "<seconds>", 3,
     "where in the replay the render of --render-replay starts (seconds, like 12.5; default the start)"},
    {"--to", "<seconds>", 3,
     "where the render ends, to the whole second after it (default the replay's end)"},
    {"--hud", "<first,second>", 3,
     "the HUD pieces of the first two cars in the render of --render-replay, as bits (the replay viewer "
     "passes its own)"},
    {"--no-sound", "", 3, "a video of --render-replay without sound"},
    {"--then", "<menus | quit>", 4,
     "after the race, the replay or the lobby: the menus (the default), or the program ends"},
    {"--launch", "<file>", 4,
     "the same settings from a file of `name = value` lines; switches typed as well win"},
    {"--host", "", 5, "host a network game: the lobby, with this machine's session in it"},
    {"--join", "<host[:port]>", 5,
     "join the network game of that host (a name or an IPv4 number) and go to its lobby"},
    {"--name", "<player name>", 5,
     "your name in the lobby (up to 30 letters, digits and signs), for this run only"},
    {"--port", "<1 .. 65535>", 5,
     "the TCP/IP port, for this run only (the same on every machine; usually 47624)"},
    {"--load-old-options", "", 6,
     "read the options from the original's var/tov.dat, whatever var/zelk.toml holds"},
    {"--save-old-options", "", 6, "write the original's var/tov.dat as well when the options are saved"},
    {"--renderer", "<gpu | software>", 7,
     "what draws the 3D: the GPU (the default) or the software rasteriser; wins over ZELK_RENDERER"},
    {"--pointer", "<mouse | touch>", 7,
     "how the pages are laid out for this run: for a mouse and keys, or for a finger (taller buttons, hints "
     "that name the slides); wins over the options file's pointer"},
    {"--allow-another", "", 7,
     "start although another copy runs in this folder (the last to quit wins the options)"},
    {"--instance", "<1 .. 8>", 7,
     "run as that instance of this folder, beside the others: its own var and savedata folders "
     "(instances/<n>/, the first start copying var), log and lock; --instance 1 is the folder's own"},
    {"--game-data", "<folder | zip>", 7,
     "where to take the game's data from when this folder has none (an installed game's folder, the "
     "download / CD layout, or a zip of either); without it the first-run page asks"},
    {"-v", "", 8, "show the version and end"},
    {"-a", "", 8, "no sound"},
    {"-u", "", 8, "uninstall the game in this folder"},
    {"-p, -i", "", 8, "an installation without the installer's pages (the installer's own call)"},
    {"-c", "<1 | 2>", 8, "read and not used (it once left out a 3D card)"},
    {"--help", "", 9, "show this list and end (also -h)"},
}};

// The two widths belong together: an indent of 2, a left part padded to 30 and a gap of 2 put the
// description at column 34. Changing one alone puts the descriptions of long rows out of line with
// those of short ones.
constexpr std::size_t left_column = 30;
constexpr std::size_t description_column = 34;

}  // namespace

std::span<const SwitchRow> switch_rows() {
    return rows;
}
std::span<const std::string_view> section_headings() {
    return headings;
}

// Matches the whole name, case included, and returns a pointer into the constant table. A value
// joined with `=` has to be cut off first: `--stage` finds its row, `--stage=langton` gives null.
// `-p, -i` is a single name, so neither `-p` nor `-i` alone finds it.
const SwitchRow* find_switch(std::string_view name) {
    for (const SwitchRow& row : rows) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

std::string help_text() {
    std::string out = fmt::format(
        "Oskevar (zelk {})\n\nUsage: zelk [switches] [log file]\n\n"
        "Run it in the game's folder (the one with `files` and `var`). The log is zelk.log there\n"
        "unless another file is named. Each switch with a value also takes it after `=`\n"
        "(--stage=langton).\n",
        program_version);
    // The whole table is scanned for each heading, so the rows of a section need not stand
    // together; within it they keep the table's order. A row with section 10 or more would be
    // missing from the help, though `find_switch` would still find it.
    for (std::size_t section = 0; section < headings.size(); ++section) {
        out += fmt::format("\n{}\n", headings[section]);
        for (const SwitchRow& row : rows) {
            if (row.section != section) continue;
            const std::string left = row.value_form.empty() ? std::string(row.name)
                                                            : fmt::format("{} {}", row.name, row.value_form);
            // `--stage <name | rally-stage>` has 28 characters, so it is padded by 2 and shares
            // its line with the description. `--stage-set <simulation | arcade>` has 33 and gets a
            // line of its own.
            if (left.size() <= left_column) {
                out += fmt::format("  {:<{}}  {}\n", left, left_column, row.description);
            } else {
                // The empty string padded to `description_column` makes the 34 spaces; the width
                // argument has to follow the value it pads.
                out += fmt::format("  {}\n{:{}}{}\n", left, "", description_column, row.description);
            }
        }
    }
    // Appended without formatting, so a brace here would print as written; in the opening text it
    // would have to be doubled.
    out +=
        "\nExamples:\n"
        "  zelk --stage langton\n"
        "  zelk --stage \"hamiltons folly\" --car fidelia --gearbox manual --players 2 --seed 42\n"
        "  zelk --replay 0 --then quit\n"
        "\nEnvironment variables (ZELK_RENDERER=software and others) and the switches' details:\n"
        "the project wiki's \"Running and options\" page.\n";
    return out;
}

}  // namespace zelk::system
