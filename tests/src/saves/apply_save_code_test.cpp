// Applying a save code over the owners in a game folder of the test's own: the options go into
// force with the car lists rebuilt from their numbers, carried saved games land in their slots,
// rally times go into the rally lists, and the options document is written; a refused part
// writes nothing of its kind.
#include "saves/apply_save_code.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "../install/in_folder.hpp"
#include "saves/options_state.hpp"
#include "saves/slot_names.hpp"
#include "zelk/core/saves/car_lists.hpp"

namespace zelk::saves::code {
namespace {

namespace fs = std::filesystem;
namespace car_lists = saves::car_lists;

class ApplySaveCode : public test::InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        fs::create_directories("savedata/savegame");
        fs::create_directories("var");
    }
    std::vector<std::uint8_t> saved_game(std::string_view name) {
        std::vector<std::uint8_t> image(savegame_size, 0);
        std::memcpy(image.data(), "Q7SG", 4);
        std::memcpy(image.data() + 16, name.data(), name.size());
        image[savegame_size - 1] = 0x5A;
        return image;
    }
    std::string row(std::uint32_t slot) {
        return std::string(reinterpret_cast<const char*>(owners->saves->slots.savegame_names.read()->data() + slot * 32));
    }
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
};

TEST_F(ApplySaveCode, OptionsComeIntoForceAndTheCarListsFollowTheirNumbers) {
    constexpr std::uint32_t car = car_lists::handle_base;
    owners->players->handles[5] = car + 9;
    CodeContent code;
    code.options = *options_from_pieces(*owners);
    code.options->cars.first_numbers.assign(car_lists::kept_numbers, 0);
    code.options->cars.first_numbers[0] = 5;
    code.options->cars.first_numbers[1] = car_lists::end_mark;
    code.options->sound.music_volume = 17;
    ASSERT_TRUE(apply_save_code(*owners, code));
    EXPECT_EQ(*car_lists::read_list(*owners->players->car_lists, car_lists::kept_list, 60), car_lists::Entries{car + 9});
    EXPECT_EQ(options_from_pieces(*owners)->sound.music_volume, 17);
    // The options in force are stored at once.
    EXPECT_NE(read("var/zelk.toml").find("music_volume = 17"), std::string::npos);

    // A car number past the table stops the applying before the options are stored again.
    code.options->cars.first_numbers[0] = 40;
    code.options->sound.music_volume = 3;
    const Status refused = apply_save_code(*owners, code);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a car number past the car table");
    EXPECT_NE(read("var/zelk.toml").find("music_volume = 17"), std::string::npos);
}

TEST_F(ApplySaveCode, CarriedSavedGamesLandInTheirSlotsOrNoneDoes) {
    const auto seventh = saved_game("From a code");
    const auto twelfth = saved_game(std::string(40, 'N'));
    CodeContent code;
    code.saved_games = {{7, seventh}, {12, twelfth}};
    ASSERT_TRUE(apply_save_code(*owners, code));
    EXPECT_EQ(dir.read("savedata/savegame/svgame07"), seventh);
    EXPECT_EQ(dir.read("savedata/savegame/svgame12"), twelfth);
    EXPECT_EQ(row(7), "From a code");
    EXPECT_EQ(row(12), std::string(31, 'N'));  // 31 bytes and the zero
    EXPECT_FALSE(fs::exists("savedata/savegame/svgame07.tmp"));

    const std::vector<std::uint8_t> short_image(100, 0);
    struct Case {
        CarriedGame game;
        const char* text;
    } cases[] = {
        {{100, seventh}, "a save code's saved game past the 100 slots"},
        {{3, short_image}, "a save code's saved game of the wrong size"},
    };
    for (const Case& c : cases) {
        code.saved_games = {{4, seventh}, c.game};
        const Status refused = apply_save_code(*owners, code);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().text, c.text);
        EXPECT_FALSE(fs::exists("savedata/savegame/svgame04"));
    }
}

TEST_F(ApplySaveCode, RallyTimesGoIntoTheirListsBlockByBlock) {
    BestTimesStore& store = *owners->saves->best_times_store;
    std::vector<std::uint8_t> time(best_time_row_size, 0x21);
    const std::uint32_t entry_two = PlayerNameRef{0, 2, 0}.encode();
    std::memcpy(time.data() + 12, &entry_two, 4);
    const RallyList first = *store.rally_lists[2].read();
    CodeContent code;
    code.rally_times = {{time, 2, 1}};
    ASSERT_TRUE(apply_save_code(*owners, code));
    // The block's first row is row 10; the player-name reference is put back; no other row moves.
    const RallyList list = *store.rally_lists[2].read();
    for (std::size_t r = 0; r < rally_list_rows; ++r) {
        const auto got = list.bytes(r * best_time_row_size, best_time_row_size);
        const auto want = r == 10 ? std::span<const std::uint8_t>(time) : first.bytes(r * best_time_row_size, best_time_row_size);
        EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin())) << "row " << r;
    }

    // A time of a list there is not refuses the whole code's times: no list changes.
    const RallyList before = *store.rally_lists[0].read();
    code.rally_times = {{time, 0, 0}, {time, 6, 0}};
    const Status refused = apply_save_code(*owners, code);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "a rally time of a rally or list there is not");
    EXPECT_TRUE(std::equal(before.all().begin(), before.all().end(), store.rally_lists[0].read()->all().begin()));
}

}  // namespace
}  // namespace zelk::saves::code
