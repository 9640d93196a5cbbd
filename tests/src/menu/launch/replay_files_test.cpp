// The replay a launch names: a file's head and its end index checked, a slot's file of either
// format found, the saved replays listed for a refusal, and a typed path the game's code page
// cannot hold refused before any file is opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../install/in_folder.hpp"
#include "menu/launch/replay_files.hpp"
#include "refusal_text.hpp"
#include "zelk/demo/files/save_files.hpp"

namespace zelk::menu::launch {
namespace replay_files_test {

using refusal_text::refusal_lines;
using refusal_text::refusal_logged;
using LaunchReplays = test::InFolder;

// Distances from the end of the file to its index, so the index moves with the file's size. In the
// smallest files built here both come to the same offset: 44288 - 43216 = 1072 and 15488 - 14416 =
// 1072.
constexpr std::size_t zelr_index_back = 43216, repl_index_back = 14416;

// A replay of the format's magic and version, the title at 16, `size` bytes, "ZEIB" at the index.
std::string replay_bytes(std::string_view magic, std::uint32_t version, std::string_view title, std::size_t size,
                         bool index = true) {
    std::string bytes = test::save_file({magic, version, title, size});
    const std::size_t back = magic == "ZELR" ? zelr_index_back : repl_index_back;
    // The size is checked first because the subtraction is unsigned: for a file of 47 bytes it
    // would wrap to a huge offset and replace would throw. Four bytes replace four, so the length
    // stays as asked.
    if (index && size >= back) bytes.replace(size - back, 4, "ZEIB");
    return bytes;
}
// The default is the smallest size taken; one byte less is refused below.
std::string zelr(std::string_view title, std::size_t size = 44288) {
    return replay_bytes("ZELR", test::replay_chunked_version, title, size);
}
std::string repl(std::string_view title, std::size_t size = 15488) {
    return replay_bytes("REPL", test::replay_blocks_version, title, size);
}

TEST_F(LaunchReplays, AFileIsAWholeReplayOfThisGameOrSaysWhyNot) {
    // The version is judged together with the magic, so a blocks version under "ZELR" is refused.
    // The title field starts at 16 and holds 32 characters, so a head needs 48 bytes and 47 are
    // too few. The files one byte short still carry their mark at the right distance from the end,
    // so it is their length that refuses them.
    struct Case {
        std::string bytes;
        std::string answer;  // the title, or the refusal
    } cases[] = {
        {zelr("Chunked"), "Chunked"},
        {repl("Blocks"), "Blocks"},
        {replay_bytes("REPL", 0x50401, "Newer", 15488), "Newer"},
        {replay_bytes("REPL", 0x50402, "Unknown", 15488), "not a replay of this game (no replay head)"},
        {replay_bytes("ZELR", test::replay_blocks_version, "Swapped", 44288),
         "not a replay of this game (no replay head)"},
        {zelr("Short head", 47), "not a replay of this game (no replay head)"},
        {zelr("One short", 44287), "a replay cut short (no index at its end)"},
        {repl("One short", 15487), "a replay cut short (no index at its end)"},
        {replay_bytes("ZELR", test::replay_chunked_version, "No index", 50000, false),
         "a replay cut short (no index at its end)"},
        {zelr(std::string(32, 'T')), std::string(32, 'T')},
        {zelr(""), ""},
    };
    for (const Case& c : cases) {
        dir.write("r.zelr", c.bytes);
        const auto title = open_replay_file("r.zelr");
        EXPECT_EQ(title.ok() ? *title : title.error().text, c.answer) << c.answer;
    }
    // Only the start is compared, as the text in the brackets is the system's own reason.
    EXPECT_TRUE(open_replay_file("absent").error().text.starts_with("no such file to read ("));
}

TEST_F(LaunchReplays, ASlotOpensItsNewerFileFirstAndListsItsTitle) {
    // Slot 7 has a file of each format, slot 3 a plain file beside a folder with the newer name,
    // and slot 4 a file cut to 100 bytes, which the list leaves out.
    dir.write("savedata/replay/replay07", repl("Older"));
    dir.write("savedata/replay/replay07.zelr", zelr("Newer"));
    dir.write("savedata/replay/replay03", repl("Caf\xe9"));
    dir.write("savedata/replay/replay04", repl("Cut", 100));
    std::filesystem::create_directories("savedata/replay/replay03.zelr");  // a folder is not taken
    EXPECT_EQ(replay_slot_path(7, replay_slot_plain_path(7)), "savedata\\replay\\replay07.zelr");
    EXPECT_EQ(replay_slot_path(3, replay_slot_plain_path(3)), "savedata\\replay\\replay03");
    // The title's byte \xe9 is in the game's code page and is listed as UTF-8, \xc3\xa9.
    EXPECT_EQ(saved_replays(), (std::vector<std::string>{"3 Caf\xc3\xa9", "7 Newer"}));

    // The walk starts at slot 4, passes its cut file and the empty slots 5 and 6, answers with 7
    // and leaves next at 8. The second call goes on from there and finds nothing.
    ReplaySlotRange range{4, 8};
    EXPECT_EQ(next_saved_replay(range), std::optional<std::string>("7 Newer"));
    EXPECT_EQ(range.next, 8u);
    EXPECT_EQ(next_saved_replay(range), std::nullopt);

    // A slot is described by its plain path even when, as here, the .zelr file is the one opened.
    EXPECT_EQ(describe_replay(ReplaySlot{7}), "7 (savedata\\replay\\replay07)");
    EXPECT_EQ(describe_replay(ReplayFile{"my run.zelr"}), "my run.zelr");
    EXPECT_EQ(checked_launch_replay(ReplaySlot{7}), "savedata\\replay\\replay07.zelr");
}

TEST_F(LaunchReplays, ATypedPathIsLookedForInTheGamesCodePage) {
    dir.write("caf\xc3\xa9.zelr", zelr("Typed"));
    EXPECT_EQ(launch_replay_path(ReplayFile{"caf\xc3\xa9.zelr"}).value(), "caf\xe9.zelr");
    EXPECT_EQ(checked_launch_replay(ReplayFile{"caf\xc3\xa9.zelr"}), "caf\xe9.zelr");
    // The euro sign is byte 0x80 in this code page. The typed question mark must come through
    // unchanged and not be mistaken for a character that failed to convert.
    EXPECT_EQ(launch_replay_path(ReplayFile{"\xe2\x82\xac?.zelr"}).value(), "\x80?.zelr");  // the euro sign is held
    EXPECT_EQ(launch_replay_path(ReplayFile{"snow\xe2\x98\x83.zelr"}).error().text,
              "a path with a character the game's file names cannot hold");
}

TEST_F(LaunchReplays, AReplayThatDoesNotCheckEndsTheProgramWithTheSavedReplays) {
    // This comes before the files below are written, because it needs a folder with no replays to
    // get the second form of the message.
    EXPECT_EQ(refusal_logged([] { checked_launch_replay(ReplaySlot{9}); }),
              refusal_lines("replay 9 (savedata\\replay\\replay09): no such file to read (No such file or "
                            "directory)\nthere are no saved replays (savedata\\replay)"));
    dir.write("savedata/replay/replay02", repl("Second"));
    dir.write("savedata/replay/replay11.zelr", zelr("Eleventh"));
    // The file exists under exactly the typed name, so the refusal can only come from the
    // conversion of the path.
    dir.write("snow\xe2\x98\x83.zelr", zelr("Never looked for"));
    // The list goes by slot number across both formats, and the path is shown as it was typed.
    EXPECT_EQ(refusal_logged([] { checked_launch_replay(ReplayFile{"snow\xe2\x98\x83.zelr"}); }),
              refusal_lines("replay snow\xe2\x98\x83.zelr: a path with a character the game's file names cannot "
                            "hold\nthe saved replays, by slot:\n2 Second\n11 Eleventh"));
}

}  // namespace replay_files_test
}  // namespace zelk::menu::launch
