// The arcade's start grid: its refusals, the first placement, the taken spots, the gaps, their
// smoothing and the pace bias of the two kept cars.
#include "race/set_up/arcade_grid.hpp"

#include <gtest/gtest.h>

#include "race/set_up/race_words.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::race {
namespace {

namespace cf = car_field;
namespace su = words::setup;

class ArcadeGrid : public ::testing::Test {
  protected:
    ArcadeGrid() {
        test::place_race_cars(session, 8);
        test::set_race_variables(session, {.game_mode = 2, .checkpoints = 400});
        auto setup = session.race.setup.write();
        setup->set_u32(su::start_count, 10);
        setup->set_u32(su::start_position, 10);
        for (std::uint32_t i = 0; i < 90; ++i) setup->set_u32(su::car_types + 4 * i, 1 + i % 3);
    }
    void set_car(std::uint32_t car, std::size_t at, std::uint32_t value) {
        session::car_blocks_mut(session)->set_u32(car * blocks::car_size + at, value);
    }
    void set_car_byte(std::uint32_t car, std::size_t at, std::uint8_t value) {
        session::car_blocks_mut(session)->set_u8(car * blocks::car_size + at, value);
    }
    std::int32_t car_i32(std::uint32_t car, std::size_t at) {
        return blocks_store::car_blocks_ref(session)->i32(car * blocks::car_size + at);
    }
    float car_f32(std::uint32_t car, std::size_t at) {
        return blocks_store::car_blocks_ref(session)->f32(car * blocks::car_size + at);
    }
    // A grid whose first placement is done, kept cars 1 and 2 at the given progress.
    void placed(std::int32_t player, std::int32_t kept0, std::int32_t kept1) {
        set_car_byte(0, cf::grid_set, 1);
        set_car(0, cf::kept_cars, 1);
        set_car(0, cf::kept_cars + 4, 2);
        set_car(0, cf::progress, static_cast<std::uint32_t>(player));
        set_car(1, cf::progress, static_cast<std::uint32_t>(kept0));
        set_car(2, cf::progress, static_cast<std::uint32_t>(kept1));
    }
    std::unique_ptr<Session> owned = session::build_session();
    Session& session = *owned;
};

TEST_F(ArcadeGrid, OutsideTheArcadeNothingIsReadOrWritten) {
    test::set_race_variables(session, {.game_mode = 1});
    session.race.setup.write()->set_u32(su::start_count, 500);
    const std::uint64_t before = test::car_block_hash(session, 0);
    ASSERT_TRUE(fill_start_tables(session).ok());
    EXPECT_EQ(test::car_block_hash(session, 0), before);
}

TEST_F(ArcadeGrid, TheRefusalsOfTheTables) {
    struct Case {
        std::uint32_t count;
        std::size_t bad_entry;  // a start table entry set to car 8, 99 for none
        std::uint32_t kept;
        const char* error;
    };
    const Case cases[] = {
        {89, 99, 0, start_count_past_room},
        {10, 11, 0, start_car_past_eight},
        {10, 99, 8, kept_car_past_eight},
    };
    for (const Case& k : cases) {
        {
            auto setup = session.race.setup.write();
            setup->set_u32(su::start_count, k.count);
            for (std::uint32_t i = 0; i < 90; ++i) setup->set_u32(su::car_types + 4 * i, i == k.bad_entry ? 8 : 1);
        }
        set_car(0, cf::kept_cars, k.kept);
        Status status = fill_start_tables(session);
        ASSERT_FALSE(status.ok()) << k.count;
        EXPECT_EQ(status.error().text, k.error);
    }
    // With N = 10 the entries 0..11 are checked, entry 12 is not; N = 88 is accepted.
    {
        auto setup = session.race.setup.write();
        setup->set_u32(su::start_count, 10);
        for (std::uint32_t i = 0; i < 90; ++i) setup->set_u32(su::car_types + 4 * i, i == 12 ? 8 : 1);
    }
    set_car(0, cf::kept_cars, 0);
    placed(100, 150, 60);
    EXPECT_TRUE(fill_start_tables(session).ok());
    session.race.setup.write()->set_u32(su::start_count, 88);
    session.race.setup.write()->set_u32(su::car_types + 4 * 12, 1);
    EXPECT_TRUE(fill_start_tables(session).ok());
    // Start numbers past 0x400 are refused; 0x400 passes the check.
    Status status = place_start_car(session, 1025, 0, 0, 10, 0.0f);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, start_number_past_table);
    status = place_start_car(session, 1024, 0, 0, 10, 0.0f);
    if (!status.ok()) {
        EXPECT_NE(status.error().text, start_number_past_table);
    }
}

TEST_F(ArcadeGrid, TheFirstRunPlacesTwoStartsAheadOfThePlayer) {
    set_car(0, cf::progress, 20);
    // No course is loaded: the first car is recorded, then its placement on the course fails.
    Status status = fill_start_tables(session);
    ASSERT_FALSE(status.ok());
    const auto setup = *session.race.setup.read();
    EXPECT_EQ(setup.u32(su::first_placed), 8u);
    EXPECT_EQ(setup.u32(su::first_placed + 4), 9u);
    EXPECT_EQ(setup.u32(su::first_offsets), 80u);
    EXPECT_EQ(setup.u32(su::first_offsets + 4), 40u);
    EXPECT_EQ(setup.u32(su::last_placed), 8u);
    EXPECT_EQ(car_i32(0, cf::placed_starts), 8);
    // Start 8's car (8 % 3 + 1 = 3) is kept car 0, 80 checkpoints ahead, driven by a bot.
    EXPECT_EQ(car_i32(0, cf::kept_cars), 3);
    auto current = session.current_car.read();
    EXPECT_EQ(current->i32(cf::progress), 100);
    EXPECT_EQ(current->u8(cf::driver), 2);
}

// The car 80 checkpoints ahead must stand clear of the line's last eight, as every later car
// does: on a shorter line the grid is refused before any car is placed (a sixteen-point line
// once left both cars past the finish for the whole race).
TEST_F(ArcadeGrid, ALineTooShortForTheCarsAheadIsRefusedBeforeAnyIsPlaced) {
    struct Case {
        std::uint32_t checkpoints;
        bool refused;
    };
    const Case cases[] = {{16, true}, {108, true}, {109, false}, {400, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.checkpoints);
        test::set_race_variables(session, {.game_mode = 2, .checkpoints = k.checkpoints});
        set_car_byte(0, cf::grid_set, 0);
        set_car(0, cf::progress, 20);
        session.race.setup.write()->set_u32(su::first_offsets, 0);
        const Status status = fill_start_tables(session);
        // No course is loaded: a line long enough gets as far as the first car's placement.
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().text == line_too_short_for_grid, k.refused) << status.error().text;
        EXPECT_EQ(session.race.setup.read()->u32(su::first_offsets), k.refused ? 0u : 80u);
    }
}

TEST_F(ArcadeGrid, SpotsNearTheEndsOrARacingCarAreTaken) {
    set_car(2, cf::progress, 50);
    set_car(3, cf::progress, 200);
    set_car_byte(3, cf::driver, 0);
    set_car(0, cf::progress, 300);
    set_car(1, cf::progress, 300);
    struct Case {
        std::int32_t p;
        bool taken;
    };
    for (const Case& k : {Case{7, true}, Case{8, false}, Case{392, true}, Case{391, false}, Case{47, true},
                          Case{53, true}, Case{46, false}, Case{54, false}, Case{200, false}})
        EXPECT_EQ(start_spot_taken(session, k.p), k.taken) << k.p;
}

TEST_F(ArcadeGrid, GapsAndTheirSmoothing) {
    struct Smooth {
        std::int32_t smoothed;
        std::uint32_t gap;
        std::int32_t after;
    };
    for (const Smooth& k : {Smooth{0, 4, 1320}, Smooth{1000, 4, 1005}, Smooth{1320, 4, 1320},
                            Smooth{0, 0xFFFFFFFFu, -6}, Smooth{2000, 0xFFFFFFFFu, -330}})
        EXPECT_EQ(smooth_gap(k.smoothed, k.gap), k.after) << k.smoothed << " " << k.gap;
    {
        auto setup = session.race.setup.write();
        setup->set_i32(su::placing_distance, 40);
        setup->set_i32(su::gap_span, 84);
    }
    EXPECT_EQ(grid_gap(session, 10), 74);
    EXPECT_EQ(grid_gap(session, 60), 40);
    EXPECT_EQ(grid_gap(session, -5), 84);

    // The player level with kept car 1, lower within the checkpoint, counts as behind it.
    placed(100, 130, 100);
    set_car(0, cf::cars_behind, 2);
    set_car(0, cf::progress_within, 10);
    set_car(2, cf::progress_within, 20);
    ASSERT_TRUE(fill_start_tables(session).ok());
    EXPECT_EQ(car_i32(0, cf::grid_position), 8);
    EXPECT_EQ(car_i32(0, cf::gap_ahead), 1);
    // No car behind: it is worked out from the gap ahead (S - g within P..S).
    EXPECT_EQ(car_i32(0, cf::gap_behind), grid_gap(session, 1));
}

TEST_F(ArcadeGrid, ThePaceBiasOfTheKeptCars) {
    session.race.pace_push = 0.25f;
    struct Case {
        std::int32_t apart;
        float bias;
    };
    for (const Case& k : {Case{3, 1.25f}, Case{-3, -1.25f}, Case{8, 0.0f}, Case{0, 0.0f}, Case{7, 0.25f}}) {
        placed(300, 300 + k.apart, 300);
        set_car(0, cf::cars_behind, 3);
        ASSERT_TRUE(fill_start_tables(session).ok()) << k.apart;
        EXPECT_EQ(car_f32(1, cf::pace_bias), k.bias) << k.apart;
        EXPECT_EQ(car_f32(2, cf::pace_bias), -k.bias) << k.apart;
        EXPECT_EQ(car_i32(0, cf::kept_gap), k.apart);
        EXPECT_EQ(car_f32(0, cf::pace_bias), 0.0f);
    }
}

}  // namespace
}  // namespace zelk::race
