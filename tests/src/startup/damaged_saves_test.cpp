// A damaged save file is set aside before anything is written into its slot: a saved game, a
// replay slot and the best times are renamed with ".bad" after their names, the options document
// is kept whole as zelk.toml.bad before the options in force are written over it, and the notice
// that tells the player of the damage says where the file was kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "error_dialog/notices.hpp"
#include "language_folder.hpp"
#include "owners/access.hpp"
#include "records/stages_store.hpp"
#include "saves/best_times_file.hpp"
#include "saves/options_file.hpp"
#include "saves/replay_slots.hpp"
#include "saves/slot_names.hpp"

namespace zelk {
namespace {

namespace fs = std::filesystem;

class DamagedSaves : public test::LanguageFolder {
  protected:
    Status read_best_times() {
        const std::vector<std::uint8_t> tables =
            records::stages_store::read_stage_records(owners.system->stage_tables.value, 0, 0);
        return saves::read_best_times_file(*owners.saves->best_times_store,
                                           {std::span(tables).first(records::championship_size),
                                            std::span(tables).subspan(records::championship_size)});
    }
};

TEST_F(DamagedSaves, EachIsSetAsideBeforeItsSlotIsWrittenAndTheNoticeSaysWhere) {
    struct Case {
        const char* name;
        const char* path;     // the damaged file, below the folder
        const char* kept;     // where it is kept
        bool moved;           // renamed (not copied): its slot is empty after
        std::function<void()> read;   // the reader that finds the damage
        std::function<void()> write;  // then a save into the slot; none where the reader is all
    };
    const std::string bytes = "these bytes are no file of the game's\n";
    const Case cases[] = {
        {"a saved game", "savedata/savegame/svgame02", "savedata/savegame/svgame02.bad", true,
         [&] { EXPECT_EQ(*saves::savegame_slot_name(owners.saves->slots, 2), saves::SlotState::Damaged); },
         [&] { EXPECT_EQ(*saves::savegame_slot_name(owners.saves->slots, 2), saves::SlotState::Empty); }},
        {"a replay slot", "savedata/replay/replay01", "savedata/replay/replay01.bad", true,
         [&] { ASSERT_TRUE(saves::read_replay_slot(owners.saves->slots, 1)); }, nullptr},
        {"the best times", "var/hst.dat", "var/hst.dat.bad", true, [&] { ASSERT_TRUE(read_best_times()); }, nullptr},
        {"the options", "var/zelk.toml", "var/zelk.toml.bad", false,
         [&] { ASSERT_TRUE(options::load_options_part(owners)); },
         [&] { ASSERT_TRUE(saves::write_old_options_file(owners)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error_dialog::forget_notices();
        const std::string damaged = c.path == std::string("var/zelk.toml") ? "version = 2\n[display\n" : bytes;
        dir.write(c.path, damaged);
        c.read();
        if (c.write) c.write();
        ASSERT_TRUE(fs::is_regular_file(c.kept));
        const std::vector<std::uint8_t> kept = dir.read(c.kept);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
        if (c.moved) {
            EXPECT_FALSE(fs::exists(c.path));
        } else {
            const std::vector<std::uint8_t> now = dir.read(c.path);
            EXPECT_NE(std::string(now.begin(), now.end()), damaged) << "the options in force are written";
        }
        const std::vector<error_dialog::Notice> notices = error_dialog::waiting_notices();
        ASSERT_EQ(notices.size(), 1u);
        const std::string text = error_dialog::notice_text(notices.front());
        EXPECT_TRUE(text.ends_with(std::string(" The damaged file was kept as ") + c.kept + ".")) << text;
    }
    error_dialog::forget_notices();
}

}  // namespace
}  // namespace zelk
