// The cheat entry of the fourth player's name page: a typed cheat is applied and the name goes
// back to the fourth player's default; any other name stays as typed.
#include <gtest/gtest.h>

#include <string>

#include "game_data/cheats_store.hpp"
#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "language_folder.hpp"
#include "menu/loops/loop_context.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "owners/access.hpp"
#include "zelk/core/saves/car_lists.hpp"

namespace zelk {
namespace {

namespace car_lists = saves::car_lists;

class CheatName : public test::LanguageFolder {
  protected:
    void SetUp() override {
        LanguageFolder::SetUp();
        write_lexicon(test::numbered_message);
        ASSERT_TRUE(load_language());
    }
    // The fourth player's name slot and what stands in it.
    void type(std::uint32_t slot, const std::string& name) {
        system::owner::write(owners.players->players[3], [&](PlayerRecord& r) { r.set_u32(player_field::name_slot, slot); });
        std::string room = name;
        room.resize(32, '\0');
        ASSERT_TRUE(names_store::write_names(owners.players->names, (slot - 1) * 32, room, "a typed name"));
    }
    std::string name_in(std::uint32_t slot) {
        return std::string(names_store::name_entry(owners.players->names, slot - 1).text(0));
    }
};

TEST_F(CheatName, ATypedCheatIsAppliedAndTheNameGoesBack) {
    int sounds = 0;
    type(2, "TaterTot");
    ASSERT_TRUE(cheats_store::check_cheat_name(owners, [&sounds] { ++sounds; }));
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(*car_lists::read_list(*owners.players->car_lists, car_lists::kept_list, 40),
              (car_lists::Entries{car_lists::handle_base + 27}));
    EXPECT_EQ(name_in(2), test::numbered_message(399));

    type(2, "Tater Tot");
    ASSERT_TRUE(cheats_store::check_cheat_name(owners, [&sounds] { ++sounds; }));
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(name_in(2), "Tater Tot");
}

TEST_F(CheatName, ANameWithoutItsSlotOrItsEndIsRefused) {
    system::owner::write(owners.players->players[3], [](PlayerRecord& r) { r.set_u32(player_field::name_slot, 0); });
    EXPECT_EQ(cheats_store::check_cheat_name(owners).error().text, "a player without a name");
    // From the fourth name on to the area's end, no zero byte.
    type(4, "");
    for (std::size_t at = 96; at < names_store::length(); ++at) names_store::set_byte(owners.players->names, at, 'x');
    EXPECT_EQ(cheats_store::check_cheat_name(owners).error().text, "a text without its end in its block");
}

// Loop step 26 on the fourth player's details page: the same entry, its sound played through the
// screens' world, and a car cheat typed twice keeps its car once in the list.
TEST_F(CheatName, TheLoopStepEntersACheatOnce) {
    menu::ScreenWorld& world = menu::screen_world();
    const menu::ScreenWorld kept = world;
    static std::vector<std::uint32_t> sounds;
    sounds.clear();
    world.play_menu_sound = [](Owners&, std::uint32_t kind) { sounds.push_back(kind); };
    race::PlainSlot plain;
    menu::LoopContext context = menu::loop_context(owners, plain);
    for (int typed = 0; typed < 2; ++typed) {
        type(1, "PASTURE");
        const Result<bool> ran = menu::run_loop_step(menu::LoopStep{menu::check_cheat_name_kind}, context);
        ASSERT_TRUE(ran);
        EXPECT_FALSE(*ran);
    }
    world = kept;
    EXPECT_EQ(sounds, (std::vector<std::uint32_t>{8, 8}));
    EXPECT_EQ(*car_lists::read_list(*owners.players->car_lists, car_lists::kept_list, 40),
              (car_lists::Entries{car_lists::handle_base + 28}));
    EXPECT_EQ(cheats_store::cheat_bits(owners) & (1u << 4), 0u);
    type(1, "pastures");  // longer than the cheat: no match
    ASSERT_TRUE(menu::run_loop_step(menu::LoopStep{menu::check_cheat_name_kind}, context));
    EXPECT_EQ(name_in(1), "pastures");
}

}  // namespace
}  // namespace zelk
