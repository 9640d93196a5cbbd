// The replay slots' names: a slot's head read under ".zelr" before its plain name, the heads of
// both replay formats accepted, damaged heads reported with the slot's number, and the automatic
// replays listed into rows 100 on with their kinds and default names.
#include "saves/replay_slots.hpp"

#include <gtest/gtest.h>

#include "../install/in_folder.hpp"
#include "error_dialog/notices.hpp"
#include "saves/auto_slots.hpp"
#include "saves/damaged_notice.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/demo/files/save_files.hpp"

namespace zelk::saves {
namespace {

using ReplaySlots = test::InFolder;

std::string replay(std::string_view name, std::string_view magic = "REPL",
                   std::uint32_t version = test::replay_blocks_version, std::size_t size = test::replay_head_size,
                   std::uint32_t time = 0) {
    return test::save_file({magic, version, name, size, 16, time});
}

std::string name_at(SlotStore& store, std::size_t slot) {
    return std::string(reinterpret_cast<const char*>(store.replay_names.read()->data() + 32 * slot));
}

TEST_F(ReplaySlots, EachSlotTakesItsNameFromAReplayHead) {
    error_dialog::forget_notices();
    test::ProgramLog log;
    SlotStore store;
    dir.write("savedata/replay/replay00", replay("Blocks"));
    dir.write("savedata/replay/replay01", replay("Newer blocks", "REPL", 0x00050401));
    dir.write("savedata/replay/replay02", replay("Chunked", "ZELR", test::replay_chunked_version));
    // Both names exist: only the one with the extension is read.
    dir.write("savedata/replay/replay07", replay("Plain"));
    dir.write("savedata/replay/replay07.zelr", replay("Extended", "ZELR", test::replay_chunked_version));
    dir.write("savedata/replay/replay03", replay("Short", "REPL", test::replay_blocks_version, 1000));
    dir.write("savedata/replay/replay04", replay("Unknown", "REPL", 0x00050402));
    dir.write("savedata/replay/replay05", replay("Swapped", "ZELR", test::replay_blocks_version));
    std::filesystem::create_directories("savedata/replay/replay06.zelr");  // a folder is no file

    struct Case {
        std::uint32_t slot;
        std::string name;
        ReplayKind kind;
    } cases[] = {
        {0, "Blocks", ReplayKind::Plain},    {1, "Newer blocks", ReplayKind::Plain}, {2, "Chunked", ReplayKind::Plain},
        {7, "Extended", ReplayKind::Extended}, {3, "", ReplayKind::None},            {4, "", ReplayKind::None},
        {5, "", ReplayKind::None},            {6, "", ReplayKind::None},              {8, "", ReplayKind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        store.replay_kinds[c.slot] = ReplayKind::Extended;  // what an earlier reading left
        ASSERT_TRUE(read_replay_slot(store, c.slot));
        EXPECT_EQ(name_at(store, c.slot), c.name);
        EXPECT_EQ(store.replay_kinds[c.slot], c.kind);
    }
    // The head buffer keeps the refused head read last.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(store.replay_head.read()->data() + 16)), "Swapped");
    // Each damaged one is set aside beside its slot, and the notice says where.
    std::vector<std::string> damaged;
    for (const auto& [number, reason] : {std::pair{3, "the file is cut short"},
                                         std::pair{4, "the file does not begin as a file of its kind does"},
                                         std::pair{5, "the file does not begin as a file of its kind does"}}) {
        const std::string kept = "savedata/replay/replay0" + std::to_string(number) + ".bad";
        damaged.push_back("saves: " + std::to_string(number + 1) + " is damaged: " + reason);
        damaged.push_back("saves: savedata\\replay\\replay0" + std::to_string(number) + " set aside as " + kept);
        damaged.push_back("notice: The replay in slot " + std::to_string(number + 1) +
                          " is damaged or cannot be read. The damaged file was kept as " + kept + ".");
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / kept)) << kept;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / kept.substr(0, kept.size() - 4))) << kept;
    }
    EXPECT_EQ(log.lines(), damaged);
    EXPECT_EQ(error_dialog::waiting_notices().front(),
              error_dialog::Notice::by_id(damaged_replay_text, "4").then(damaged_kept_text, "savedata/replay/replay03.bad"));
    error_dialog::forget_notices();

    EXPECT_EQ(read_replay_slot(store, 120).error().text, "slot past the name list");
    EXPECT_EQ(read_replay_slot(store, 100).error().text, "a row past the auto files");
}

TEST_F(ReplaySlots, TheAutomaticReplaysFillRowsFromAHundred) {
    SlotStore store;
    dir.write("savedata/replay/auto3", replay("Older", "REPL", test::replay_blocks_version, 48, 100));
    dir.write("savedata/replay/auto12.zelr", replay("Newest", "ZELR", test::replay_chunked_version, 48, 300));
    dir.write("savedata/replay/auto5", replay("Not a replay", "Q7SG", test::replay_blocks_version, 48, 900));
    ASSERT_TRUE(auto_slots::refresh_replay_rows(store, "Replay "));
    ASSERT_EQ(store.auto_replays.size(), 20u);
    EXPECT_EQ(store.auto_replays[0], 12u);
    EXPECT_EQ(store.auto_replays[1], 3u);
    EXPECT_EQ(name_at(store, 100), "Newest");
    EXPECT_EQ(store.replay_kinds[100], ReplayKind::Extended);
    EXPECT_EQ(name_at(store, 101), "Older");
    EXPECT_EQ(store.replay_kinds[101], ReplayKind::Plain);
    // The absent files' rows are named from 00 again, counted by their row.
    EXPECT_EQ(name_at(store, 102), "Replay 02");
    EXPECT_EQ(store.replay_kinds[102], ReplayKind::None);
    EXPECT_EQ(name_at(store, 119), "Replay 19");
    // A row's file read through its slot: a 48-byte file is short of a whole head.
    ASSERT_TRUE(read_replay_slot(store, 101));
    EXPECT_EQ(store.replay_kinds[101], ReplayKind::None);
}

}  // namespace
}  // namespace zelk::saves
