// The entry's judgement of whole command lines: the help, refusals, run switches and the log name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "system/command_line/command_line.hpp"
#include "system/command_line/switch_table.hpp"

namespace zelk::system {
namespace {

using Args = std::vector<std::string>;

Verdict judge(const Args& args) { return judge_command_line(args); }

TEST(CommandLine, HelpWinsOverEveryOtherFault) {
    // The last two cases hold faults that are refused when they stand without help: an unknown
    // switch, and a video switch with a value of 0 and no --render-replay.
    for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"-?"}, Args{"/?"}, Args{"--bogus", "--help"},
                             Args{"--fps", "0", "-h"}}) {
        const Verdict v = judge(args);
        EXPECT_EQ(v.outcome, Verdict::Outcome::Help) << args[0];
        EXPECT_EQ(v.text, help_text());
    }
}

TEST(CommandLine, HelpTextHasItsHeadColumnsAndFoot) {
    const std::string help = help_text();
    EXPECT_TRUE(help.starts_with("Oskevar (zelk 0.1.0)\n\nUsage: zelk [switches] [log file]\n\n"));
    EXPECT_NE(help.find("\nStraight into a race (a single rally and a time trial need --stage):\n"
                        "  --stage <name | rally-stage>    the stage, by name"),
              std::string::npos);
    EXPECT_NE(help.find("\n  --no-sound                      a video of --render-replay without sound\n"),
              std::string::npos);
    EXPECT_NE(help.find("\nThis list:\n  --help                          show this list and end (also -h)\n\n"
                        "Examples:\n"),
              std::string::npos);
    EXPECT_TRUE(help.ends_with("the project wiki's \"Running and options\" page.\n"));

    // Exactly the rows whose left column passes 30 characters take two lines.
    std::vector<std::string> two_line;
    std::istringstream lines(help);
    std::string line, previous;
    while (std::getline(lines, line)) {
        // The second line of a row is indented by 34: two spaces of margin, 30 of left column and
        // two between. Asking that the line before starts a switch keeps other indented lines out,
        // and a third line of one row would not count again.
        if (line.starts_with(std::string(34, ' ')) && previous.starts_with("  -")) {
            // Cuts the switch's name out of its line: in "  --mode <...>" the first space after
            // the margin is at 8, so 8 - 2 = 6 characters are taken.
            two_line.push_back(previous.substr(2, previous.find(' ', 2) - 2));
        }
        previous = line;
    }
    EXPECT_EQ(two_line, (std::vector<std::string>{"--stage-set", "--gearbox", "--mode", "--tyres", "--quality",
                                                  "--encoder"}));
    // A switch added to the table or taken out of it changes this count.
    EXPECT_EQ(switch_rows().size(), 47u);
}

// Faults are not simply judged from left to right. An unknown switch is found before a bad value,
// so "--fps 0 --bogus" is refused for --bogus.
TEST(CommandLine, RefusalsNameTheFirstFault) {
    struct Case {
        Args args;
        const char* refusal;
    };
    // Cases about a video switch's value begin with --render-replay and --out, so that the value
    // is the one fault left. A switch at the end of the line has no value, while "--fps=" has an
    // empty one, which is judged as a number and leaves a gap before the colon. Of a repeated
    // --renderer the last value is judged. An argument that is not UTF-8 is named by its place,
    // counted from 1, since its text cannot be shown as it is.
    const Case cases[] = {
        {{"--bogus"}, "--bogus: is not a switch of this program; `zelk --help` lists them"},
        {{"--bogus=1"}, "--bogus: is not a switch of this program; `zelk --help` lists them"},
        {{"--"}, "--: is not a switch of this program; `zelk --help` lists them"},
        {{"--fps", "0", "--bogus"}, "--bogus: is not a switch of this program; `zelk --help` lists them"},
        {{"--render-replay", "1", "--out", "a", "--fps"}, "--fps needs a value"},
        {{"--render-replay", "1", "--out", "a", "--fps="}, "--fps : a number from 1 to 480 is wanted"},
        {{"--render-replay", "1", "--out", "a", "--fps", "0"}, "--fps 0: a number from 1 to 480 is wanted"},
        {{"--render-replay", "1", "--out", "a", "--fps", "481"}, "--fps 481: a number from 1 to 480 is wanted"},
        {{"--render-replay", "1", "--out", "a", "--fps", " 60"}, "--fps  60: a number from 1 to 480 is wanted"},
        {{"--render-replay", "1", "--out", "a", "--from", "600"},
         "--from 600: a time in seconds, like 90 or 12.5, is wanted"},
        {{"--render-replay", "1", "--out", "a", "--to=x"}, "--to x: a time in seconds, like 90 or 12.5, is wanted"},
        {{"--hud", "31"}, "--hud 31: two numbers, like 31,0, are wanted"},
        {{"--render-replay", "1", "--out", "a", "--size", "100x100"},
         "--size 100x100: a size like 1280x720 is wanted (sides of 160 to 16384)"},
        {{"--pointer", "finger"}, "--pointer finger: mouse or touch is wanted"},
        {{"--render-replay", "1", "--out", "a", "--quality", "ultra"},
         "--quality ultra: low, medium, high or best is wanted"},
        {{"--render-replay", "1", "--out", "a", "--encoder", "gpu"}, "--encoder gpu: automatic or software is wanted"},
        {{"--instance", "9"}, "--instance 9: a number from 1 to 8 is wanted"},
        {{"--instance", "0"}, "--instance 0: a number from 1 to 8 is wanted"},
        {{"--out", "a.mp4"},
         "--out, --size, --fps, --quality, --encoder, --no-sound, --from and --to go with --render-replay"},
        {{"--no-sound"},
         "--out, --size, --fps, --quality, --encoder, --no-sound, --from and --to go with --render-replay"},
        {{"--render-replay", "3"}, "--render-replay needs --out <video file>"},
        {{"--renderer", "vulkan"}, "--renderer vulkan: not a renderer; the choices are gpu, gl or software"},
        {{"--renderer", "vulkan", "--renderer", "gl", "--renderer", "metal"},
         "--renderer metal: not a renderer; the choices are gpu, gl or software"},
        {{"caf\xe9"}, "argument 1: is not UTF-8 text"},
    };
    for (const Case& c : cases) {
        const Verdict v = judge(c.args);
        EXPECT_EQ(v.outcome, Verdict::Outcome::Refused) << c.refusal;
        EXPECT_EQ(v.text, c.refusal);
    }
}

// Some of these lie close to a refusal. "--no-sound=1" runs without --render-replay, where a plain
// --no-sound is refused. A last --stage without a value runs, where a last --fps is refused.
// Unknown arguments with a single dash, such as -c and -v, are let through, and a number may carry
// a plus.
TEST(CommandLine, CommandLinesThatRun) {
    for (const Args& args : {Args{}, Args{"--stage=x=y"}, Args{"--hud", "31,0"}, Args{"--no-sound=1"},
                             Args{"--renderer", "opengl"}, Args{"--renderer", "vulkan", "--renderer", "gl"},
                             Args{"--stage", "--bogus"},  // the value of a valued switch is not judged as one
                             Args{"-c", "1", "-v", "--instance", "+3", "--then", "quit", "--stage"},
                             Args{"--render-replay", "3", "--out", "v.mp4", "--fps", "+60", "--no-sound"}}) {
        // The first case has no arguments, so args[0] may be read only behind the check.
        EXPECT_EQ(judge(args).outcome, Verdict::Outcome::Run) << (args.empty() ? "" : args[0]);
    }
}

TEST(CommandLine, RunSwitchesKeepTheLastValueOfEach) {
    const RunSwitches s = parse_run_switches(Args{
        "--render-replay=7", "--out", "a.mp4", "--out", "b.mkv", "--size", "640x480", "--fps", "30", "--from",
        "1.5", "--to", "12", "--hud", "31,2", "--quality", " Best", "--encoder", "software", "--pointer", "touch",
        "--instance", "2", "--allow-another", "--no-sound", "--renderer", "software", "--game-data", "/x.zip"});
    EXPECT_EQ(s.render_replay, "7");
    EXPECT_EQ(s.out, "b.mkv");
    EXPECT_EQ(s.size, (switches::Size{640, 480}));
    EXPECT_EQ(s.fps, 30u);
    // Times are kept in hundredths of a second: 1.5 s is 150.
    EXPECT_EQ(s.from, 150u);
    EXPECT_EQ(s.to, 1200u);
    EXPECT_EQ(s.hud, (switches::HudBits{31, 2}));
    // The place in the list low, medium, high, best, counted from 0. The space and the capital in
    // " Best" do not matter.
    EXPECT_EQ(s.quality, 3);
    EXPECT_EQ(s.encoder, 1);
    EXPECT_EQ(s.pointer, 1);
    EXPECT_EQ(s.instance, 2u);
    EXPECT_TRUE(s.allow_another);
    EXPECT_TRUE(s.no_sound);
    EXPECT_EQ(s.renderer, "software");
    EXPECT_EQ(s.game_data, "/x.zip");

    // One fault costs the whole command line its switches: --instance 2 is good by itself but is
    // dropped along with --fps 0. The values below, 255 and 2, are what the choices hold when
    // nothing was chosen.
    const RunSwitches none = parse_run_switches(Args{"--instance", "2", "--fps", "0"});
    EXPECT_FALSE(none.instance);
    EXPECT_EQ(none.quality, 255);
    EXPECT_EQ(none.pointer, 2);
    EXPECT_EQ(none.encoder, 2);
}

TEST(CommandLine, LogNameIsTheFirstFreeArgument) {
    struct Case {
        Args args;
        const char* name;
    };
    // A switch that takes a value uses up the next argument, so "langton" is passed over, but
    // "--out=video.mp4" already carries its value and --no-sound takes none. Switches without a
    // known value, like -c, do not use up what follows, so "1" becomes the name. A name ending in
    // .exe, in capitals too, and a lone "-" are skipped. An empty argument still counts as free
    // and gives an empty name.
    const Case cases[] = {
        {{}, "zelk.log"},
        {{"--stage", "langton", "mylog.txt"}, "mylog.txt"},
        {{"--render-replay", "1", "--out", "video.mp4"}, "zelk.log"},
        {{"--out=video.mp4", "x.log"}, "x.log"},
        {{"game.EXE", "b.log"}, "b.log"},
        {{"-c", "1"}, "1"},
        {{"--no-sound", "after"}, "after"},
        {{""}, ""},
        {{"-", "x"}, "x"},
        {{"first", "second"}, "first"},
    };
    for (const Case& c : cases) EXPECT_EQ(log_file_name(c.args), c.name);
}

TEST(CommandLine, FramesComeFromZelkFrames) {
    struct Case {
        const char* value;
        std::uint32_t frames;
    };
    // The number is written as digits with an optional plus, and text that is not such a number
    // gives 0. The result is then the same as with the variable unset.
    const Case cases[] = {{"120", 120}, {"+5", 5}, {"-1", 0}, {"abc", 0}, {"", 0}, {" 5", 0}};
    for (const Case& c : cases) {
        ::setenv("ZELK_FRAMES", c.value, 1);
        EXPECT_EQ(frames_from_environment(), c.frames) << c.value;
    }
    ::unsetenv("ZELK_FRAMES");
    EXPECT_EQ(frames_from_environment(), 0u);
}

}  // namespace
}  // namespace zelk::system
