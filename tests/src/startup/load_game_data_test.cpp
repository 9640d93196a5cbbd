// The game-data load step in a synthetic game folder with a lexicon of its own: the default names
// of players, computer, tyre-change holder and slots, the secret-car switch, and the order of the
// parts that a failing one stops.
#include "net/store.hpp"
#include "system/start/load_game_data.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game_data/names_store.hpp"
#include "game_data/starting_car_lists.hpp"
#include "saves/options_state.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/core/options/model.hpp"
#include "zelk/demo/files/save_files.hpp"
#include "zelk/test/scoped_env.hpp"
#include "language_folder.hpp"

namespace zelk {
namespace {

namespace fs = std::filesystem;
namespace car_lists = saves::car_lists;

// The numbers the load step asks for get names that show where they came from. Texts 396 to 399
// become Racer 1 to Racer 4, and the 180 texts from 1445 to 1624 become Driver 0 to Driver 179, so
// a holder's name gives back the number that was drawn.
std::string data_message(std::uint32_t k) {
    if (k == 333) return "The Machine";
    if (k >= 396 && k <= 399) return "Racer " + std::to_string(k - 395);
    if (k == 1248) return "Save";
    if (k == 1249) return "Setup";
    if (k == 1250) return "Replay";
    if (k >= 1445 && k <= 1624) return "Driver " + std::to_string(k - 1445);
    return test::numbered_message(k);
}

// Every driver's name begins as the holder draw passes over.
std::string andr_message(std::uint32_t k) {
    // All 180 holder names are replaced, so no draw can find one to take; the other texts stay as
    // in data_message.
    if (k >= 1445 && k <= 1624) return "andr " + std::to_string(k - 1445);
    return data_message(k);
}

// Rows are 32 bytes wide, so slot 5 starts at byte 160. The string ends at the first zero byte, so
// the row must hold one.
std::string entry(const std::uint8_t* table, std::size_t slot) {
    return std::string(reinterpret_cast<const char*>(table + 32 * slot));
}

class LoadGameData : public test::LanguageFolder {
  protected:
    // The base set-up goes first: it makes the test's folder current and resets the directories.
    // The owners then start from the default options, whose holder has no name, which is what
    // makes the load step draw one.
    void SetUp() override {
        LanguageFolder::SetUp();
        ASSERT_TRUE(saves::options_state::read_option_bytes(owners, options::model::default_options()));
    }
    // The default options go back in before the base leaves the folder. The result is dropped, so
    // a refusal here does not fail the test.
    void TearDown() override {
        (void)saves::options_state::read_option_bytes(owners, options::model::default_options());
        LanguageFolder::TearDown();
    }
    // The language chosen and loaded, then the step.
    Status load(test::MessageOf messages = data_message) {
        // The lexicon has to be on disk before the language loads, since the load compiles it and
        // the step takes its default names from the result.
        write_lexicon(messages);
        // A failed language load is recorded but does not return early, because ASSERT_TRUE cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(load_language());
        return system::load_game_data(owners);
    }
    // Writes the cars and then the end mark at the start of the list; entries beyond the mark keep
    // what they held. The list needs room for one entry more than the cars given.
    void put(std::size_t list, car_lists::Entries cars) {
        cars.push_back(car_lists::end_mark);
        std::copy(cars.begin(), cars.end(), owners.players->car_lists->store_lists[list].write()->begin());
    }
    // Gives a copy put together from the owners' pieces. A change to it reaches the game only
    // through read_option_bytes.
    options::OptionsModel model() { return *saves::options_from_pieces(owners); }

    // Set when the fixture is built, so before SetUp and every load. Without it player 1's name
    // would depend on the account that runs the tests.
    test::ScopedEnv user{"USER", "  "};
};

TEST_F(LoadGameData, EmptyNamesAndSlotsTakeTheirDefaults) {
    // One save and one replay with titles of their own, in slots 5 and 7, show that a title found
    // in a file wins over the numbered default.
    dir.write("savedata/savegame/svgame05", test::save_file({"Q7SG", test::savegame_version, "Kept", 32768}));
    dir.write("savedata/replay/replay07.zelr",
              test::save_file({"ZELR", test::replay_chunked_version, "Ridge run", test::replay_head_size}));
    game_data::place_starting_car_lists(*owners.players->car_lists);
    // The draw is foretold on a copy of the random word: next_random steps the copy, and the
    // remainder by 180 picks the driver. A remainder of 17 means text 1462, "Driver 17". The copy
    // then holds the value the session's word must have after the load.
    std::uint32_t random = owners.session->race.random_state[0];
    const std::uint32_t drawn = math::next_random(random) % 180;

    const Status loaded = load();
    ASSERT_TRUE(loaded) << debug_form(loaded.error());
    // USER of two spaces gives no name: player 1 takes text 396 like the others take theirs.
    for (std::size_t n = 0; n < 4; ++n)
        EXPECT_EQ(names_store::name_entry(owners.players->names, n).text(0), "Racer " + std::to_string(n + 1));
    // The session's name may come from the host the test runs on, so only its presence is checked.
    EXPECT_NE(net::store::session_name(*owners.network).read_byte(0), 0);

    // The holder's draw steps the session's random word once.
    EXPECT_EQ(owners.session->race.random_state[0], random);
    EXPECT_EQ(model().records.tyre_change_holder.text(0), "Driver " + std::to_string(drawn));
    EXPECT_EQ(model().records.tyre_change_time, 21000u);

    saves::SlotStore& slots = owners.saves->slots;
    const auto games = slots.savegame_names.read();
    // A default is the slot's word from the lexicon and two digits: text 1248, "Save", with 03 for
    // slot 3.
    EXPECT_EQ(entry(games->data(), 3), "Save03");
    EXPECT_EQ(entry(games->data(), 5), "Kept");
    EXPECT_EQ(entry(games->data(), 99), "Save99");
    EXPECT_EQ(entry(games->data(), 100), "Save00");  // the automatic rows count from 00 again
    EXPECT_EQ(entry(games->data(), 109), "Save09");
    const auto replays = slots.replay_names.read();
    EXPECT_EQ(entry(replays->data(), 7), "Ridge run");
    // The kind is taken from the replay file written above, along with its title.
    EXPECT_EQ(slots.replay_kinds[7], saves::ReplayKind::Extended);
    EXPECT_EQ(entry(replays->data(), 8), "Replay08");
    // Replay rows past 99 keep only the last two digits too, so 119 gives 19.
    EXPECT_EQ(entry(replays->data(), 119), "Replay19");
    EXPECT_EQ(entry(slots.setup_names.read()->data(), 42), "Setup42");
}

TEST_F(LoadGameData, ANamedHolderLeavesTheRandomWordAlone) {
    // The holder is named in a copy, which must be read back into the owners before the load.
    auto named = model();
    named.records.tyre_change_holder.put_text(0, "Kim");
    ASSERT_TRUE(saves::options_state::read_option_bytes(owners, named));
    game_data::place_starting_car_lists(*owners.players->car_lists);
    const std::uint32_t random = owners.session->race.random_state[0];
    ASSERT_TRUE(load());
    // No draw is made when the holder has a name, so the word must not move at all, not even by
    // one step.
    EXPECT_EQ(owners.session->race.random_state[0], random);
    EXPECT_EQ(model().records.tyre_change_holder.text(0), "Kim");
}

TEST_F(LoadGameData, AHolderIsNeverDrawnFromNamesBeginningAndr) {
    game_data::place_starting_car_lists(*owners.players->car_lists);
    const Status loaded = load(andr_message);
    // With no name left to take, the draw must end in an error instead of going on for ever, and
    // the holder's first byte stays zero.
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().text, "no driver's name that can be taken");
    EXPECT_EQ(model().records.tyre_change_holder.u8(0), 0u);
}

// State 0 takes the secret cars out of the lists and clears the mask. State 1 leaves the lists and
// adds 0x1FBC to the mask, and state 2 changes neither. When state 0 would leave a list with no
// car, the step refuses and both stay as they were.
TEST_F(LoadGameData, TheSecretCarSwitchDecidesWhatHappensToTheLists) {
    const std::uint32_t car = car_lists::handle_base;
    struct Case {
        std::uint32_t state;
        car_lists::Entries first;
        car_lists::Entries first_after;
        std::uint32_t mask_after;
        const char* refusal;
    } cases[] = {
        {0, {car + 5, car + 9, car + 12}, {car + 5, car + 12}, 0, nullptr},
        {1, {car + 5, car + 9, car + 12}, {car + 5, car + 9, car + 12}, 0x1FBC | 0x40000, nullptr},
        {2, {car + 5, car + 9, car + 12}, {car + 5, car + 9, car + 12}, 0x40000, nullptr},
        {0, {car + 9}, {car + 9}, 0x40000, "a list of cars with none that is not secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The step changes the lists and the mask, so each case takes its own owners; put_in fills
        // those, where the fixture's put would write to the test's.
        Owners& fresh = test::fresh_owners();
        auto& lists = *fresh.players->car_lists;
        auto put_in = [&](std::size_t list, car_lists::Entries cars) {
            cars.push_back(car_lists::end_mark);
            std::copy(cars.begin(), cars.end(), lists.store_lists[list].write()->begin());
        };
        put_in(car_lists::secret_list, {car + 9});
        put_in(car_lists::kept_list, c.first);
        // Car 1 is not secret, so the second list cannot cause the refusal; in the last case it
        // comes from the kept list.
        put_in(car_lists::second_list, {car + 1});
        fresh.players->state = c.state;
        // The mask starts with a bit set, so that clearing it, adding to it and leaving it alone
        // give three different results: 0, 0x41FBC and 0x40000.
        fresh.players->flags = 0x40000;
        const Status result = system::secret_cars_step(fresh);
        if (c.refusal) {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().text, c.refusal);
        } else {
            ASSERT_TRUE(result);
        }
        EXPECT_EQ(*car_lists::read_list(lists, car_lists::kept_list, 40), c.first_after);
        EXPECT_EQ(fresh.players->flags, c.mask_after);
    }
}

TEST_F(LoadGameData, ASecretCarRefusalEndsTheStepBeforeTheNames) {
    put(car_lists::secret_list, {car_lists::handle_base});
    game_data::place_starting_car_lists(*owners.players->car_lists);  // car 0 alone in each list, and it is secret
    const Status loaded = load();
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().text, "a list of cars with none that is not secret");
    // Both names would be filled had the step gone on: player 1's, and the one for save slot 3,
    // whose row starts at byte 96.
    EXPECT_EQ(names_store::byte_at(owners.players->names, 0), 0u);
    EXPECT_EQ(owners.saves->slots.savegame_names.read_byte(3 * 32), 0u);
}

}  // namespace
}  // namespace zelk
