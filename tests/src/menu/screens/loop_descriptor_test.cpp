// The loop table's ids and names, the program keys and slots, and the backdrop records.
#include <gtest/gtest.h>

#include "zelk/test/menu_screen.hpp"

#include <algorithm>
#include <string>

#include "menu/loops/loop_table.hpp"
#include "menu_state/backdrops.hpp"
#include "menu_state/menu_owner.hpp"

namespace zelk::menu {
namespace {

// The sort name is what follows the last "::", less a closing "_loop", so a name such as
// player1_buttons stays whole. The name must hold a "::": without one, npos + 2 wraps to 1 and the
// first character would be lost.
std::string sort_name_of(std::string_view type_name) {
    std::string name(type_name.substr(type_name.rfind("::") + 2));
    // With the suffix kept, advanced_audio_loop would sort before advanced_loop ('a' before 'l'),
    // but the ids run the other way: advanced_loop is 0 and advanced_audio_loop is 1.
    if (name.ends_with("_loop")) name.resize(name.size() - 5);
    return name;
}

TEST(LoopTable, IdsFollowTheNamesInByteOrder) {
    EXPECT_EQ(loop_descriptor(0).type_name, "zelk_decomp::menu::advanced_loop");
    EXPECT_EQ(loop_descriptor(1).type_name, "zelk_decomp::menu::advanced_audio_loop");
    EXPECT_EQ(loop_descriptor(30).type_name, "zelk_decomp::menu::leave_question_loop");
    EXPECT_EQ(loop_descriptor(34).type_name, "zelk_decomp::menu::main_menu_loop");
    EXPECT_EQ(loop_descriptor(41).type_name, "zelk_decomp::menu::player_pages::player1_buttons");
    EXPECT_EQ(loop_descriptor(87).type_name, "zelk_decomp::menu::service_area::service_area_loop");
    EXPECT_EQ(loop_trace_name(loop_descriptor(38)), "menu::options_loop");
    // The walk ends at 86 because id 87, service_area_loop, stands outside the order:
    // "service_area" would sort well before the visual_ loops near the end.
    for (std::uint32_t id = 1; id < 87; ++id)
        EXPECT_LT(sort_name_of(loop_descriptor(id - 1).type_name), sort_name_of(loop_descriptor(id).type_name))
            << "id " << id;
    // 34 + 256 is 0x122, whose low byte is 0x22, or 34. Comparing addresses proves that both calls
    // give the same entry, not just an equal one.
    EXPECT_EQ(&loop_descriptor(34 + 256), &loop_descriptor(34)) << "only the low byte counts";
    EXPECT_DEATH(test::as_game_thread([] { (void)loop_descriptor(88); }), "past the 88 loops");
}

TEST(LoopTable, EachLoopShowsTheMenuOfItsOwnField) {
    const auto owner = build_menu_owner();
    EXPECT_EQ(loop_descriptor(34).menu_number(*owner), 5);
    EXPECT_EQ(loop_descriptor(0).menu_number(*owner), 98);
    EXPECT_EQ(loop_descriptor(30).menu_number(*owner), 89);
    EXPECT_EQ(loop_descriptor(87).menu_number(*owner), 35);
    // The write goes to the owner's field after the descriptor has already been read once, so a
    // number remembered from the first call would still give 5 here.
    owner->menu_numbers[menu_field_of(34)] = 7;
    EXPECT_EQ(loop_descriptor(34).menu_number(*owner), 7) << "a changed field is read at once";
}

TEST(ProgramKeys, SlotsHoldTheKeyPlusOneAndReadersUndoIt) {
    struct Case {
        ProgramKey key;
        std::uint32_t slot;
    };
    // The first argument fills the high half and the second the low half, then one is added: 86 is
    // 0x56 and 2 becomes 3, giving 0x00560003. Even program_key(0) has a slot other than zero.
    const Case cases[] = {
        {program_key(86, 2), 0x00560003u},
        {program_key(0), 1u},
        {program_key(303), 0x012F0001u},
        {flag_key, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(program_slot_value(c.key), c.slot) << std::hex << c.key;
        EXPECT_EQ(program_key_of_slot(c.slot), c.key) << std::hex << c.slot;
    }
}

TEST(Backdrops, EachRecordHoldsItsPathAndItsEnd) {
    const auto owner = build_menu_owner();
    Backdrops& backdrops = owner->backdrops;
    BackdropRecord* main = backdrop_of(backdrops, 30);
    ASSERT_TRUE(main);
    // The path has 36 characters, and the record's room counts the closing zero as well.
    EXPECT_EQ(main->capacity(), 37u);
    EXPECT_EQ(*main->read_text(), "files\\g\\graphics\\screens\\mainscr.png");
    std::size_t smallest = 99, largest = 0;
    for (BackdropRecord& record : backdrops.records) {
        const Result<std::string> path = record.read_text();
        ASSERT_TRUE(path.ok());
        EXPECT_EQ(record.capacity(), path->size() + 1);
        smallest = std::min(smallest, record.capacity());
        largest = std::max(largest, record.capacity());
    }
    EXPECT_EQ(smallest, 34u);
    EXPECT_EQ(largest, 38u);
    EXPECT_EQ(backdrop_of(backdrops, 34), nullptr) << "the main menu draws no backdrop of its own";
}

TEST(Backdrops, AWriteIsCheckedAgainstTheRecordsRoom) {
    const auto owner = build_menu_owner();
    BackdropRecord* opts = backdrop_of(owner->backdrops, 38);
    ASSERT_EQ(opts->capacity(), 34u);
    const std::string before = *opts->read_text();
    // Eight characters from offset 30 would end at 38, past the 34 bytes of room.
    const Status refused = opts->write_at(30, "long.png");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(*opts->read_text(), before) << "a refused write changes nothing";
    ASSERT_TRUE(opts->write_at(25, "TPTS").ok());
    EXPECT_EQ(*opts->read_text(), "files\\g\\graphics\\screens\\TPTS.png");
    // Offset 33 is the last byte, the one that held the closing zero. The write fits, so it is
    // accepted, but the text can no longer be read.
    ASSERT_TRUE(opts->write_at(33, std::string_view("x", 1)).ok());
    EXPECT_FALSE(opts->read_text().ok()) << "no end left in the buffer";
}

TEST(Backdrops, SharedRecordsShowOneChangeOnEachScreen) {
    const auto owner = build_menu_owner();
    Backdrops& b = owner->backdrops;
    EXPECT_EQ(backdrop_of(b, 0), backdrop_of(b, 84)) << "advanced_loop and visual_options_loop";
    EXPECT_NE(backdrop_of(b, 85), backdrop_of(b, 0));
    EXPECT_EQ(backdrop_of(b, 41), backdrop_of(b, 53));
    EXPECT_EQ(backdrop_of(b, 41), backdrop_of(b, 54));
    // The record of 85 holds the same path in a buffer of its own, so it must keep its small
    // letters.
    ASSERT_TRUE(backdrop_of(b, 0)->write_at(25, "VISU").ok());
    EXPECT_EQ(*backdrop_of(b, 84)->read_text(), "files\\g\\graphics\\screens\\VISUal.png");
    EXPECT_EQ(*backdrop_of(b, 85)->read_text(), "files\\g\\graphics\\screens\\visual.png");
}

}  // namespace
}  // namespace zelk::menu
