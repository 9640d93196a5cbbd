// Launch requests from whole command lines and launch files: which request, and which fault first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/launch/launch_request.hpp"
#include "standalone/process_arguments.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::menu::launch {
namespace {

using Args = std::vector<std::string>;

// An accepted command line gives "(taken)", so a case that should have been refused fails with a
// readable difference instead of asking a good result for its error.
std::string refusal(const Args& args) {
    const auto r = build_launch_request(args);
    return r.ok() ? std::string("(taken)") : r.error().text;
}

// ASSERT cannot be used in a function that returns a value, so a refusal is recorded with EXPECT
// and an empty request is handed back for the caller's own comparison.
LaunchRequest request(const Args& args) {
    auto r = build_launch_request(args);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().text);
    return r.ok() ? *r : LaunchRequest{};
}

TEST(LaunchRequest, RefusalsNameTheFirstFault) {
    struct Case {
        Args args;
        const char* refusal;
    };
    // Where a line breaks several rules, the text fixes which check comes first, and that is not
    // the order of typing: with --car before --mode, both --host and --replay name --mode. A
    // number given to --replay is read as a slot, so 100 is refused for its range and not tried as
    // a file.
    const Case cases[] = {
        {{"--stage"}, "--stage needs a value"},
        {{"--host=1"}, "--host takes no value"},
        {{"--host", "--join", "a"}, "--host and --join do not go together: one machine hosts, the others join"},
        {{"--join", "a", "--stage", "b"}, "--join does not go with --stage: a lobby chooses its own race"},
        {{"--host", "--car", "1", "--mode", "a8"}, "--host does not go with --mode: a lobby chooses its own race"},
        {{"--host", "--replay", "3"}, "--host does not go with --replay: a lobby chooses its own race"},
        {{"--host", "--render-replay", "3"}, "--host does not go with --render-replay: a lobby chooses its own race"},
        {{"--host", "--port", "0"}, "--port: `0` is not a port (1 to 65535)"},
        {{"--join", "a:5000", "--port", "6000"}, "--join names port 5000 and --port 6000: give one"},
        {{"--join", "a_b"}, "--join: `a_b` is not an address: a host name is letters, digits, hyphens and dots"},
        {{"--host", "--name", " "},
         "--name: ` ` is not a name (1 to 30 letters, digits, spaces or signs of ASCII)"},
        {{"--host", "--then", "later"}, "--then: `later` is neither `menus` nor `quit`"},
        {{"--name", "x"}, "--name goes with --host or --join (the lobby's switches)"},
        {{"--port", "1"}, "--port goes with --host or --join (the lobby's switches)"},
        {{"--replay", "3", "--render-replay", "4"}, "--render-replay and --replay do not go together: give one"},
        {{"--replay", "3", "--car", "2"},
         "--replay does not go with --car: a replay holds its own stage, cars and random numbers"},
        {{"--replay", "3", "--car", "2", "--mode", "arcade"},
         "--replay does not go with --mode: a replay holds its own stage, cars and random numbers"},
        {{"--render-replay", "3", "--seed", "2"},
         "--render-replay does not go with --seed: a replay holds its own stage, cars and random numbers"},
        {{"--replay", "100"},
         "--replay: 100 is not a slot (0 to 99); a file whose name is a number needs its folder (./100)"},
        {{"--stage", "1-1", "--then", "maybe"}, "--then: `maybe` is neither `menus` nor `quit`"},
        {{"--launch", "/no/such/file"}, "--launch /no/such/file: No such file or directory (os error 2)"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.args), c.refusal);
}

TEST(LaunchRequest, RequestsTaken) {
    EXPECT_EQ(request({}), LaunchRequest{});
    // Switches that are not the launch's, and a bare file name, leave the request empty rather
    // than being refused.
    EXPECT_EQ(request({"--instance", "2", "--renderer", "gpu", "log.txt"}), LaunchRequest{});
    // A port named twice is taken when both agree; 5000 against 6000 is refused above. The address
    // keeps its port in the text, and the number is also stored apart.
    EXPECT_EQ(request({"--join", "a:5000", "--port", "5000"}),
              LaunchRequest(NetLaunch{NetJoin{"a:5000"}, std::nullopt, 5000, AfterLaunch::Menus}));
    EXPECT_EQ(request({"--join", " a:5000 "}),
              LaunchRequest(NetLaunch{NetJoin{"a:5000"}, std::nullopt, 5000, AfterLaunch::Menus}));
    // 0x1F90 is 4096 + 3840 + 144 = 8080, so ports may be hexadecimal. The line also covers a
    // value joined with = and the trimming of the name.
    EXPECT_EQ(request({"--host", "--name", " Ana ", "--port=0x1F90", "--then", "quit"}),
              LaunchRequest(NetLaunch{NetHost{}, "Ana", 8080, AfterLaunch::Quit}));
    // Rendering a replay ends in Quit whatever --then says. Its value is not even checked, as the
    // next case shows, while with --stage an unknown word is refused.
    EXPECT_EQ(request({"--render-replay", "3", "--then", "menus"}),
              LaunchRequest(ReplayLaunch{ReplaySlot{3}, AfterLaunch::Quit}));
    EXPECT_EQ(request({"--render-replay", "3", "--then", "nonsense"}),
              LaunchRequest(ReplayLaunch{ReplaySlot{3}, AfterLaunch::Quit}));
    // The folder in front makes this a file, where a plain 100 would be a slot out of range.
    EXPECT_EQ(request({"--replay", "./100", "--then", "quit"}),
              LaunchRequest(ReplayLaunch{ReplayFile{"./100"}, AfterLaunch::Quit}));
    // The value of a switch that is not a launch switch is looked at as an argument of its own.
    EXPECT_EQ(request({"--out", "--host"}), LaunchRequest(NetLaunch{NetHost{}, {}, {}, AfterLaunch::Menus}));
    const LaunchRequest race = request({"--stage", "langton", "--then", "quit"});
    ASSERT_TRUE(std::holds_alternative<Launch>(race));
    EXPECT_EQ(std::get<Launch>(race).then, AfterLaunch::Quit);
}

TEST(LaunchRequest, LaunchFileGoesBeforeTheTypedSwitches) {
    test::TempDir dir;
    // Mixes what the reader must cope with: both kinds of line end, a blank line, comments on
    // their own and after a value, spaces around a setting, and a last line without an end.
    const std::string path =
        dir.write("it.txt", "# a launch\r\nstage = langton # first stage\r\n\n  car=fidelia  \nthen = quit").string();
    // The stage is given twice, langton in the file and hamiltons typed. The file's settings are
    // placed first and the later value wins, so the typed one stands while the car and the ending
    // still come from the file.
    const LaunchRequest race = request({"--launch", path, "--stage", "hamiltons"});
    ASSERT_TRUE(std::holds_alternative<Launch>(race));
    const Launch& launch = std::get<Launch>(race);
    EXPECT_EQ(launch.stage, std::optional<StageChoice>(StageName{"hamiltons"}));  // typed after the file
    EXPECT_EQ(launch.cars[0], std::optional<NameOrNumber>(std::string("fidelia")));
    EXPECT_EQ(launch.then, AfterLaunch::Quit);

    // The byte E9 opens a longer sequence in UTF-8, and the line end after it cannot continue one,
    // so the file is refused as a whole.
    const std::string latin = dir.write("latin.txt", "stage = caf\xe9\n").string();
    EXPECT_EQ(refusal({"--launch", latin}), "--launch " + latin + ": stream did not contain valid UTF-8");
    EXPECT_EQ(refusal({"--launch", dir.path().string()}),
              "--launch " + dir.path().string() + ": Is a directory (os error 21)");

    // Only the last --launch is read.
    const std::string lobby = dir.write("lobby.txt", "join = far.lan\n").string();
    // The first file sets a stage and a car, which do not go with join; getting a lobby request
    // shows that none of it was read.
    EXPECT_TRUE(std::holds_alternative<NetLaunch>(request({"--launch", path, "--launch", lobby})));
}

TEST(LaunchRequest, LaunchFileLinesRefused) {
    struct Case {
        const char* text;
        const char* refusal;
    };
    // Lines are counted from 1 with comments and blank lines included, so the third line is named
    // in the second case. A comment is cut off before the = is looked for, and names must match in
    // case: `Stage` is not `stage`. A launch file cannot name another one.
    const Case cases[] = {
        {"stage = a\nhost = 1\n", "f.txt, line 2: no setting `host`"},
        {"# note\n\nstage langton\n", "f.txt, line 3: not a `name = value` line"},
        {"launch = other.txt", "f.txt, line 1: no setting `launch`"},
        {"out = a.mp4", "f.txt, line 1: no setting `out`"},
        {"stage = a # x = y\n Stage = b", "f.txt, line 2: no setting `Stage`"},
    };
    for (const Case& c : cases) {
        // Takes the text itself, so no file is needed; the name given serves the refusal's prefix.
        const auto r = read_launch_file("f.txt", c.text);
        EXPECT_EQ(r.ok() ? std::string() : r.error().text, c.refusal);
    }
    // An empty file is a valid one that adds no arguments, not a refusal.
    const auto empty = read_launch_file("f.txt", "");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace zelk::menu::launch

namespace zelk::menu::launch {
namespace {

TEST(LaunchRequestDeathTest, ALaunchThatCannotStartEndsWithCode1) {
    // The statement runs in a child process, so the arguments kept there do not reach the other
    // tests. The empty pattern accepts whatever is printed; the exit code is what counts.
    EXPECT_EXIT(
        {
            system::keep_process_arguments({"--host=1"});
            (void)launch_request();
        },
        testing::ExitedWithCode(1), "");
}

TEST(LaunchRequestDeathTest, TheRequestIsTakenOnce) {
    // The first take must give the replay and the second an empty request. Both answers leave the
    // child process through its exit code, 0 when both hold and 5 otherwise.
    EXPECT_EXIT(
        {
            system::keep_process_arguments({"--replay", "4"});
            const bool first = std::holds_alternative<ReplayLaunch>(take_launch_request());
            const bool second = std::holds_alternative<std::monostate>(take_launch_request());
            std::_Exit(first && second ? 0 : 5);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zelk::menu::launch
