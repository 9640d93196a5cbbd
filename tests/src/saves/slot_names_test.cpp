/*
 * Judges slot files by their heads and copies the names of good ones into the name tables of a
 * SlotStore. Each test writes small made-up files into the fixture's folder, asks for the slots'
 * states, and then checks the names, the log and the waiting notices. Saved games and car set-ups
 * are judged by separate functions with their own sizes and limits. The order of calls matters for
 * saved games, because judging a damaged one moves its file away.
 */
#include "saves/slot_names.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "../install/in_folder.hpp"
#include "error_dialog/notices.hpp"
#include "saves/damaged_notice.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/demo/files/save_files.hpp"

namespace zelk::saves {
namespace {

using SlotNames = test::InFolder;

// The arguments are handed on in a different order: save_file takes the name's offset last, after
// the file's size.
std::string head(std::string_view magic, std::uint32_t version, std::size_t name_at, std::string_view name,
                 std::size_t size) {
    return test::save_file({magic, version, name, size, name_at});
}

// The table has 3520 / 32 = 110 rows, so slot 110 is the first one past it. Reading stops at the
// row's first zero.
std::string name_at(PlainBuffer<3520>& names, std::size_t slot) {
    return std::string(reinterpret_cast<const char*>(names.read()->data() + 32 * slot));
}

TEST_F(SlotNames, SavedGamesAreNamedEmptyOrDamaged) {
    // Notices are kept outside the store and the log, so leftovers from an earlier test would
    // spoil the exact comparison below.
    error_dialog::forget_notices();
    test::ProgramLog log;
    SlotStore store;
    dir.write("savedata/savegame/svgame03", head("Q7SG", 332066, 16, "Rally one", savegame_size));
    // One byte less than the full size is enough to count as cut short, even with a good head and
    // name.
    dir.write("savedata/savegame/svgame04", head("Q7SG", 332066, 16, "Short", savegame_size - 1));
    // The version is one below the accepted 332066, and is refused with the same reason as a wrong
    // magic.
    dir.write("savedata/savegame/svgame05", head("Q7SG", 332065, 16, "Old", savegame_size));
    // A name of 32 bytes with no zero keeps 31 of them and ends with a zero.
    dir.write("savedata/savegame/svgame06", head("Q7SG", 332066, 16, std::string(32, 'N'), savegame_size));
    EXPECT_EQ(*savegame_slot_name(store, 3), SlotState::Named);
    EXPECT_EQ(name_at(store.savegame_names, 3), "Rally one");
    EXPECT_EQ(*savegame_slot_name(store, 6), SlotState::Named);
    EXPECT_EQ(name_at(store.savegame_names, 6), std::string(31, 'N'));
    // No file was written for slot 2: an absent file is empty, not damaged, and logs nothing.
    EXPECT_EQ(*savegame_slot_name(store, 2), SlotState::Empty);
    EXPECT_EQ(*savegame_slot_name(store, 4), SlotState::Damaged);
    EXPECT_EQ(*savegame_slot_name(store, 5), SlotState::Damaged);
    // A refused file leaves its row blank, so the name "Short" from its head never shows.
    EXPECT_EQ(name_at(store.savegame_names, 4), "");
    // A damaged file is set aside before a save could be written into its slot: judged again, the
    // slot is empty.
    EXPECT_EQ(*savegame_slot_name(store, 4), SlotState::Empty);
    EXPECT_EQ(dir.read("savedata/savegame/svgame04.bad").size(), savegame_size - 1);
    // Messages count slots from 1 while file names count from 0, so svgame04 is reported as slot
    // 5. It was judged twice but appears once, since the second call found no file.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "saves: 5 is damaged: the file is cut short",
                               "saves: savedata\\savegame\\svgame04 set aside as savedata/savegame/svgame04.bad",
                               "notice: The saved game in slot 5 is damaged and was not loaded. The damaged file "
                               "was kept as savedata/savegame/svgame04.bad.",
                               "saves: 6 is damaged: the file does not begin as a file of its kind does",
                               "saves: savedata\\savegame\\svgame05 set aside as savedata/savegame/svgame05.bad",
                               "notice: The saved game in slot 6 is damaged and was not loaded. The damaged file "
                               "was kept as savedata/savegame/svgame05.bad.",
                           }));
    EXPECT_EQ(error_dialog::waiting_notices(),
              (std::vector<error_dialog::Notice>{
                  error_dialog::Notice::by_id(damaged_savegame_text, "5").then(damaged_kept_text, "savedata/savegame/svgame04.bad"),
                  error_dialog::Notice::by_id(damaged_savegame_text, "6").then(damaged_kept_text, "savedata/savegame/svgame05.bad")}));

    EXPECT_EQ(savegame_slot_name(store, 110).error().text, "slot past the name list");
    // Rows from 100 on stand for the automatic files: three entries cover 100 to 102, so 105 is
    // past them, and 102 reaches the third, whose file does not exist.
    store.auto_files = {7, 8, 9};
    EXPECT_EQ(savegame_slot_name(store, 105).error().text, "a row past the auto files");
    EXPECT_EQ(*savegame_slot_name(store, 102), SlotState::Empty);
}

TEST_F(SlotNames, SetUpsAreJudgedOnAWholeHead) {
    test::ProgramLog log;
    SlotStore store;
    dir.write("savedata/carsetup/carset00", head(setup_magic, 0x50000, 16, "Gravel soft", 72));
    // The name "Cut" lies within these 40 bytes, yet the file is refused: a readable name is not
    // enough without the whole 72-byte head.
    dir.write("savedata/carsetup/carset01", head(setup_magic, 0x50000, 16, "Cut", 40));
    dir.write("savedata/carsetup/carset02", head("XXXX", 0x50000, 16, "Wrong", 72));
    EXPECT_EQ(*carsetup_slot_name(store, 0), SlotState::Named);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(store.setup_names.read()->data())), "Gravel soft");
    // A short file after a whole one would keep the older head's bytes: it is damaged instead.
    EXPECT_EQ(*carsetup_slot_name(store, 1), SlotState::Damaged);
    EXPECT_EQ(*carsetup_slot_name(store, 2), SlotState::Damaged);
    EXPECT_EQ(*carsetup_slot_name(store, 3), SlotState::Empty);
    // This table ends at slot 99; unlike the saved games' names it has no rows for automatic
    // files.
    EXPECT_EQ(carsetup_slot_name(store, 100).error().text, "slot past the name table");
    // The magic as the menu engine writes it: the u32 0x55535243 at offset 0.
    std::uint32_t magic = 0;
    // Copying the four characters into a u32 gives this value on a little-endian machine, where
    // the first character is the low byte, 0x43.
    std::memcpy(&magic, setup_magic.data(), 4);
    EXPECT_EQ(magic, 0x55535243u);
    const auto lines = log.lines();
    // Two damaged set-ups give exactly two lines: unlike saved games, they log neither a set-aside
    // line nor a notice. Slots 0 and 3 log nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "saves: the set-up in slot 2 is damaged: the file is cut short");
    EXPECT_EQ(lines[1], "saves: the set-up in slot 3 is damaged: the file does not begin as a file of its kind does");
}

}  // namespace
}  // namespace zelk::saves
