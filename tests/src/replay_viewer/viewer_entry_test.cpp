// The viewer's entry: its argument decoded and the slot it opens.
#include <gtest/gtest.h>

#include <vector>

#include "menu/replay_viewer/viewer_entry.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu::replay_viewer {
namespace {

TEST(ViewerEntry, TheArgumentGivesTheSlotAndTheMode) {
    // The slot travels in the upper 32 bits and the mode flags in the low ones, so 5 << 32 | 1
    // decodes to slot 5.
    const ViewerArgument given = decode_argument(std::uint64_t{5} << 32 | 1);
    EXPECT_TRUE(given.slot_given);
    EXPECT_EQ(given.slot, 5u);
    EXPECT_EQ(given.mode, mode_given);
    EXPECT_FALSE(given.return_after_play);
    // Bit 8 beside a given slot asks for the return after play; the same bit without bit 0 selects
    // the slot in memory, as the next test shows.
    EXPECT_TRUE(decode_argument(std::uint64_t{5} << 32 | 0x101).return_after_play);
    const ViewerArgument saving = decode_argument(0x300);
    EXPECT_FALSE(saving.slot_given);
    EXPECT_EQ(saving.mode, mode_save);
}

TEST(ViewerEntry, TheSlotComesFromTheArgumentOrAScreen) {
    const std::vector<std::uint8_t> two{7, 9}, five{1, 2, 3, 4, 5};
    std::vector<std::uint8_t> loops;
    SlotScreenEnd end{SlotScreenEnd::How::Chosen, 103};
    // Captures end by reference, so each later assignment to it changes what the screen answers.
    const SlotScreen screen = [&](std::uint8_t loop) -> Result<SlotScreenEnd> {
        loops.push_back(loop);
        return end;
    };
    EXPECT_EQ(*choose_slot(decode_argument(std::uint64_t{5} << 32 | 1), screen, two), 5u);
    EXPECT_EQ(*choose_slot(decode_argument(0x100), screen, two), slot_in_memory);
    // Neither a given slot nor the one in memory may open a screen.
    EXPECT_TRUE(loops.empty());
    EXPECT_EQ(*choose_slot(decode_argument(0), screen, two), 103u);           // past the list's two entries
    // Automatic slots count from 100: 103 is index 3, whose byte 4 gives 516.
    EXPECT_EQ(*choose_slot(decode_argument(0), screen, five), 512u + 4);      // the fourth entry's byte
    EXPECT_EQ(*choose_slot(decode_argument(0x300), screen, five), 512u + 4);  // the save slot screen
    EXPECT_EQ(loops, (std::vector<std::uint8_t>{replay_slot_screen, replay_slot_screen, save_slot_screen}));
    end = {SlotScreenEnd::How::NoneChosen, 0};
    // Choosing nothing is a success holding no slot, whereas a screen that ends without a result
    // is an error.
    EXPECT_EQ(*choose_slot(decode_argument(0), screen, five), std::nullopt);
    end = {SlotScreenEnd::How::WithoutResult, 0};
    EXPECT_EQ(choose_slot(decode_argument(0), screen, five).error().text, slot_screen_without_result);
    // 99 lies below the automatic range and 120 is index 20, past five entries, so both come back
    // unchanged.
    EXPECT_EQ(automatic_slot(99, five), 99u);
    EXPECT_EQ(automatic_slot(120, five), 120u);
}

TEST(ViewerEntry, ADamagedSavedReplayIsToldWithItsNumberFromOne) {
    test::ProgramLog log;
    report_damaged_replay(5);
    EXPECT_TRUE(log.contains("notice: The replay in slot 6 is damaged or cannot be read."));
    // The first notice would otherwise satisfy the search below.
    log.clear();
    for (const std::uint32_t slot : {100u, 221u, 222u, 512u}) report_damaged_replay(slot);
    EXPECT_FALSE(log.contains("notice: ")) << "only saved replays are told";
}

}  // namespace
}  // namespace zelk::menu::replay_viewer
