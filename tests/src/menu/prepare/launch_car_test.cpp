// The command line's car and gearbox for the current player, over a menu screen harness whose
// cars carry names of the launch's fixed English table.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "game_data/players_store.hpp"
#include "menu/launch/launch_car.hpp"
#include "owners/access.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "zelk/core/scene/carousel_record.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::menu::launch {
namespace launch_car_test {

namespace cl = saves::car_lists;

// Kind 1 reads the kept list; kind 5 (every car) starts at event block 23.
constexpr std::uint8_t kept_kind = 1, every_kind = 5;
constexpr std::size_t every_block = 23;
// Text 548 is 546 + 2, so this name belongs to description 2, car number 12. It is in the list of
// every car but not in the kept list the fixture fills.
constexpr const char* third_car = "Hoshi Civara (A6)";  // text 548

// Each test starts with cars 10 and 11 in the kept list, cars 10 to 13 in the list of every car,
// player 0 current and gearing 0. The tests then call choose_launch_car and read back the shown
// car, the carousel's place and the gearing.
class LaunchCar : public ::testing::Test {
  protected:
    LaunchCar() {
        // Description d: car number 10 + d, named by text 546 + d.
        for (std::uint32_t d = 0; d < 4; ++d) {
            auto& bytes = harness.owners.players->cars.at(d);
            const std::uint32_t number = 10 + d, name = 546 + d;
            // The car number takes bytes 0 to 3 and the name's text id bytes 4 to 7; d = 1 gives
            // number 11 and text 547.
            std::memcpy(bytes.data(), &number, 4);
            std::memcpy(bytes.data() + 4, &name, 4);
        }
        kept({0, 1});
        every({0, 1, 2, 3});
        set_player(0);
        // The harness's owners serve every test of the program: the player starts at gearing 0.
        set_player_word(player_field::gearing, 0);
    }
    // The owners outlive the test, so the event block is emptied here; the kept list keeps its
    // entries until the next constructor refills it.
    ~LaunchCar() override { every({}); }
    void kept(std::initializer_list<std::uint32_t> descriptions) {
        auto entries = harness.owners.players->car_lists->store_lists.at(cl::kept_list).write();
        // End marks go over the whole list first, so a shorter list leaves no entries of a longer
        // one behind.
        std::fill(entries->begin(), entries->end(), cl::end_mark);
        std::size_t at = 0;
        for (const std::uint32_t d : descriptions) (*entries)[at++] = cl::handle_base | d;
    }
    void every(std::initializer_list<std::uint32_t> descriptions) {
        auto& block = harness.owners.players->car_lists->event_blocks.at(every_block);
        std::fill(block.begin(), block.end(), cl::end_mark);
        std::size_t at = 0;
        for (const std::uint32_t d : descriptions) block.at(at++) = cl::handle_base | d;
    }
    // Also resets the shown car to 7, a place past the end of both lists, so a test can tell a car
    // that was never chosen from one chosen at place 0.
    void set_player(std::uint32_t player) {
        system::owner::write(harness.menu.events, [&](EventStore& e) {
            e.current_player = player;
            e.shown_car = 7;
        });
    }
    // Writes to player 0 whatever the current player is.
    void set_player_word(std::size_t at, std::uint32_t value) {
        system::owner::write(harness.owners.players->players[0], [&](PlayerRecord& r) { r.set_u32(at, value); });
    }
    std::uint32_t shown() {
        return system::owner::read(harness.menu.events, [](const EventStore& e) { return e.shown_car; });
    }
    std::int32_t carousel_index() {
        return harness.menu.carousel_store.read()->record.further[scene::carousel_position];
    }
    // Built before the constructor's body and destroyed after the destructor's, so both may use
    // it.
    test::MenuScreenHarness harness;
};

TEST_F(LaunchCar, NoCarNamedKeepsTheCarouselOnThePlayersOwnCarOrTheFirst) {
    // With descriptions 0 and 1 kept, car 11 is at place 1 and car 10 at place 0; car 99 is in
    // neither list and falls back to place 0.
    for (const auto& [own, place] : {std::pair<std::uint32_t, std::uint32_t>{11, 1}, {10, 0}, {99, 0}}) {
        set_player_word(player_field::car_number, own);
        const Result<std::uint8_t> list = choose_launch_car(harness.context, Launch{}, kept_kind);
        ASSERT_TRUE(list.ok()) << list.error().text;
        EXPECT_EQ(*list, kept_kind);
        EXPECT_EQ(shown(), place) << own;
        EXPECT_EQ(carousel_index(), static_cast<std::int32_t>(place)) << own;
    }
}

TEST_F(LaunchCar, ACarOnlyInEveryCarsListIsTakenFromThereWithOneNote) {
    Launch launch;
    launch.cars[0] = std::string(third_car);
    test::ProgramLog log;
    const Result<std::uint8_t> list = choose_launch_car(harness.context, launch, kept_kind);
    ASSERT_TRUE(list.ok()) << list.error().text;
    EXPECT_EQ(*list, every_kind);
    EXPECT_EQ(shown(), 2u);
    EXPECT_EQ(carousel_index(), 2);
    const std::string note = std::string("menu::launch: ") + third_car +
                             ": not in the list shown; taken from every car's (the Unlock Cars list)";
    std::size_t notes = 0;
    // Matching lines are counted, not just looked for, so a note written twice fails the test.
    for (const std::string& line : log.lines()) notes += line.find(note) != std::string::npos ? 1 : 0;
    EXPECT_EQ(notes, 1u);
}

TEST_F(LaunchCar, TheGearboxByNumberOrNameSetsThePlayersAndTheFlowsGearing) {
    // The number 2 is stored as gearing 1 and the name "automatic" as 2. The second pass starts
    // from the first one's gearing, so each pass has to change the value.
    for (const auto& [gearbox, gearing] : {std::pair<NameOrNumber, std::uint32_t>{std::uint32_t{2}, 1},
                                           {std::string("automatic"), 2}}) {
        Launch launch;
        launch.gearbox = gearbox;
        ASSERT_TRUE(choose_launch_car(harness.context, launch, kept_kind).ok());
        EXPECT_EQ(players_store::record(harness.owners, 0).u32(player_field::gearing), gearing);
        EXPECT_EQ(harness.menu.flow_store.read()->gearing_shown, gearing);
    }
}

TEST_F(LaunchCar, ACurrentPlayerPastTheFourChangesNothing) {
    // Players run from 0 to 3, so 4 is the first index refused. The gearbox asked for must leave
    // player 0 at the constructor's gearing 0, and the shown car must stay 7.
    set_player(4);
    Launch launch;
    launch.gearbox = std::uint32_t{3};
    const Result<std::uint8_t> refused = choose_launch_car(harness.context, launch, kept_kind);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(refused.error().text, "a current player past the four");
    EXPECT_EQ(shown(), 7u);
    EXPECT_EQ(players_store::record(harness.owners, 0).u32(player_field::gearing), 0u);
}

}  // namespace launch_car_test
}  // namespace zelk::menu::launch
