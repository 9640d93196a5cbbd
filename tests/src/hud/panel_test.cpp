// The panel's figures: the start countdown's icon, the stage bar's colour codes, the map heading's
// exact product with pi, and the panel step over a synthetic race frame's snapshots, in the single
// rally and against the neighbours of game mode 2.
#include "hud/panel/panel_figures.hpp"

#include "hud/textures/frame_textures.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "hud/elements/hud_words.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/race_frame.hpp"
#include "zelk/base/math/random.hpp"

namespace zelk::race {
namespace {

namespace w = hud::words;

TEST(PanelCountdown, TheIconFollowsTheRunTicks) {
    const struct {
        std::int32_t ticks;
        bool false_start;
        CountdownIcon icon;
    } cases[] = {
        {299, false, {}},
        {300, false, {true, 1, 0, 256, 256, 0, true}},
        {350, false, {true, 1, 0, 156, 156, 0, false}},
        {400, false, {true, 1, 1, 256, 256, 0, true}},
        {850, false, {true, 1, 5, 416, 156, -130, false}},  // from 500 on the icon grows past its alpha
        {900, false, {true, 0, 6, 682, 256, -213, false}},
        {2000, false, {true, 0, 15, 682, 256, -213, false}},
        {300, true, {}},
    };
    for (const auto& c : cases) {
        const CountdownIcon got = countdown_icon(c.ticks, c.false_start);
        EXPECT_EQ(got.written, c.icon.written) << c.ticks;
        EXPECT_EQ(got.enabled, c.icon.enabled) << c.ticks;
        EXPECT_EQ(got.digit, c.icon.digit) << c.ticks;
        EXPECT_EQ(got.alpha, c.icon.alpha) << c.ticks;
        EXPECT_EQ(got.piece_changed, c.icon.piece_changed) << c.ticks;
        if (c.ticks >= 800) {
            EXPECT_EQ(got.size, c.icon.size) << c.ticks;
            EXPECT_EQ(got.y_offset, c.icon.y_offset) << c.ticks;
        }
    }
}

TEST(PanelColours, PassedSplitsAreRedWhenSlowerThanTheOneBefore) {
    std::array<std::int32_t, 16> times{};
    times[0] = 10, times[1] = 20, times[2] = 15;
    const auto codes = stage_colour_codes(5, 3, times);
    ASSERT_TRUE(codes.ok());
    EXPECT_EQ((std::array<std::int32_t, 6>{(*codes)[0], (*codes)[1], (*codes)[2], (*codes)[3], (*codes)[4], (*codes)[5]}),
              (std::array<std::int32_t, 6>{8, 4, 8, 12, 12, 0}));
    EXPECT_EQ(stage_colour_codes(5, 17, times).error().text, splits_past_times);
}

TEST(PanelHeading, TheHeadingTakesPiExactly) {
    EXPECT_EQ(map_heading(0, 0.5f, 65536.0f), 0.0f);
    // A quarter turn back: g = 2^16, g x pi x 0.5 / 65536 = pi / 2.
    EXPECT_EQ(map_heading(0u - (1u << 30), 0.5f, 65536.0f), static_cast<float>(std::numbers::pi / 2));
    const std::uint32_t g = (1u << 18) - 1;
    const double want = std::ldexp(static_cast<double>(static_cast<unsigned __int128>(g) * 0xC90FDAA22168C235ull), -62);
    EXPECT_EQ(map_heading(0u - (g << 14), 1.0f, 1.0f), static_cast<float>(want));
}

TEST(PanelStep, TheFiguresOfTheViewCarsGoIntoTheHudValues) {
    test::RaceFrame frame{1, 2};
    frame.set_car<std::int32_t>(0, 36, 350);         // run_ticks
    frame.set_car<std::int32_t>(0, 364, 4);          // gear
    frame.set_car<std::int32_t>(0, 112, 12345);      // stage time
    frame.set_car<std::int32_t>(0, 1908 + 8, -777);  // split gap 2: the left box time
    frame.set_car<std::int32_t>(0, 3292, 2);         // two signs
    frame.set_car<std::int32_t>(0, 3260, 2);
    frame.set_car<std::int32_t>(0, 3264, 11);
    frame.set_car<std::int32_t>(0, 3300, -300);
    frame.set_car<std::int32_t>(0, 120, 1);          // one split passed
    frame.set_car<std::int32_t>(0, 228, 150);
    frame.set_car<std::int32_t>(0, 2068, 47);        // the speed readout
    frame.session->stage_bar.write()->set_u32(stage_bar::part_count, 3);
    // The needle's value of the car-parts record (its word 112); the lamp bytes after it are
    // not the revs.
    session::write(frame.session->car_parts)->set_f32(448, 6499.5f);
    session::write(frame.session->car_parts)->set_u32(464, 0x01010101u);
    frame_view::take_car_snapshots(*frame.session);
    const Status status = draw_panel(*frame.session, frame.context);
    frame_view::end_car_snapshots(*frame.session, false);
    ASSERT_TRUE(status.ok()) << status.error().text;

    const auto s = *frame.session->frame.hud_state.read();
    EXPECT_EQ(s.i32(w::player0.gear), 4);
    EXPECT_EQ(s.i32(w::player0.revs), 6500);
    EXPECT_EQ(s.i32(w::player0.readout), 47);
    EXPECT_EQ(s.i32(w::player0.main_time), 123450);
    EXPECT_EQ(s.i32(w::player0.left_time), -777);
    EXPECT_EQ(s.i32(w::player0.place_shown), 0) << "one player: no place shown";
    EXPECT_EQ(s.i32(w::icon_records + w::icon_alpha), 156);
    EXPECT_EQ(s.i32(w::sign_records), 3);
    EXPECT_EQ(s.i32(w::sign_records + 4), 12);
    EXPECT_EQ(s.i32(w::sign_records + 8), 0);
    EXPECT_EQ(s.i32(w::sign_records + 16), 100);
    const auto bar = *frame.session->stage_bar.read();
    EXPECT_EQ(bar.i32(stage_bar::states_a), 4);
    EXPECT_EQ(bar.i32(stage_bar::states_a + 8), 12);

    frame.session->race.view.write()->set_u32(view_cell::view1_car, 0);
    frame_view::take_car_snapshots(*frame.session);
    EXPECT_EQ(draw_panel(*frame.session, frame.context).error().text, view_car_missing);
    frame_view::end_car_snapshots(*frame.session, false);
    EXPECT_EQ(draw_panel(*frame.session, frame.context).error().text, view_car_missing);
}

TEST(PanelProgress, TheDistanceAlongTheStageIsTheHalvedLeadOverTheStart) {
    const struct {
        std::uint32_t distance, start;
        float s2, s4, progress;
    } cases[] = {
        {100, 20, 2.0f, 5.0f, 8.0f},    // (80 >> 1) / 2 / 5 x 2
        {101, 0, 1.0f, 1.0f, 100.0f},   // the halving drops the odd unit
        {20, 100, 2.0f, 5.0f, 0.0f},    // behind the start: none
        {0x80000010u, 0x10, 1.0f, 1.0f, 0.0f},  // a lead past the word's range reads as behind
    };
    for (const auto& c : cases)
        EXPECT_EQ(stage_progress(c.distance, c.start, c.s2, c.s4), c.progress) << c.distance << " from " << c.start;
}

// The views' distances come from their cars' checkpoints in the checkpoint tables' distances,
// counted from the split list's first place; three players give the four progress bars theirs.
TEST(PanelStep, EachViewsDistanceIsItsCarsCheckpointAlongTheStage) {
    test::RaceFrame frame{3, 4};
    frame.session->race.view.write()->set_u32(view_cell::players, 3);
    {
        auto tables = session::write(frame.session->checkpoint_tables);
        for (std::uint32_t n = 0; n < 8; ++n)
            tables->set_u32((session::checkpoints::e_first_word + n) * 4, 1000 * n);
    }
    frame.session->split_record.write()->set_u32(sections::split_record::split_list, 1);  // starts at 1000
    for (std::uint32_t car = 0; car < 4; ++car) frame.set_car<std::int32_t>(car, 128, static_cast<std::int32_t>(car + 2));
    frame_view::take_car_snapshots(*frame.session);
    const Status status = draw_panel(*frame.session, frame.context);
    frame_view::end_car_snapshots(*frame.session, false);
    ASSERT_TRUE(status.ok()) << status.error().text;
    const auto s = *frame.session->frame.hud_state.read();
    const float s2 = frame.session->physics_constants.at(4056), s4 = frame.session->physics_constants.at(3952);
    const auto expected = [&](std::uint32_t checkpoint) { return stage_progress(1000 * checkpoint, 1000, s2, s4); };
    ASSERT_TRUE(std::isfinite(expected(2)) && expected(2) > 0) << "the race's scales";
    EXPECT_EQ(s.f32(w::own_distance), expected(2)) << "the first view's car, car 0";
    EXPECT_EQ(s.f32(w::own_distance + 4), expected(3));
    EXPECT_EQ(s.u32(w::marker_views), 3u);
    for (std::uint32_t v = 0; v < 3; ++v) EXPECT_EQ(s.f32(w::car_distances + 4 * v), expected(v + 2)) << v;
}

TEST(PanelStep, TheOtherViewCarsAreMarkedOnEachViewsMap) {
    struct Case {
        const char* name;
        std::uint32_t players, map_mode;
        bool marked;
    };
    const Case cases[] = {
        {"two players", 2, 2, true},
        {"one player, one view", 1, 2, false},
        {"below map mode 2", 2, 1, false},
    };
    for (const Case& c : cases) {
        test::RaceFrame frame{1, 2};
        frame.session->race.view.write()->set_u32(view_cell::players, c.players);
        frame.context.textures.map_mode = c.map_mode;
        frame.set_car<std::int32_t>(0, 2084, 10 << 16);  // map positions
        frame.set_car<std::int32_t>(0, 2088, 20 << 16);
        frame.set_car<std::int32_t>(1, 2084, 13 << 16);
        frame.set_car<std::int32_t>(1, 2088, (16 << 16) + (1 << 15));
        frame.session->stage_bar.write()->set_u32(stage_bar::part_count, 1);
        frame_view::take_car_snapshots(*frame.session);
        const Status status = draw_panel(*frame.session, frame.context);
        frame_view::end_car_snapshots(*frame.session, false);
        ASSERT_TRUE(status.ok()) << c.name << ": " << status.error().text;
        const auto s = *frame.session->frame.hud_state.read();
        EXPECT_EQ(s.u32(w::map_bits(0)), c.marked ? 0b10u : 0u) << c.name;
        EXPECT_EQ(s.u32(w::map_bits(1)), c.marked ? 0b01u : 0u) << c.name;
        if (!c.marked) continue;
        EXPECT_EQ(s.f32(w::map_points(0) + 8), 3.0f) << "car 1 from car 0, in map texels";
        EXPECT_EQ(s.f32(w::map_points(0) + 12), -3.5f);
        EXPECT_EQ(s.f32(w::map_points(1) + 0), -3.0f) << "car 0 from car 1";
        EXPECT_EQ(s.f32(w::map_points(1) + 4), 3.5f);
    }
}

// Game mode 2 races the first view's car against its neighbours in the race order (race table 9
// at its place p and p + 1): the panel shows its place and time left, the car behind, the two
// place texts that the name plates draw, and the eased pace gaps; the time boxes and their texts
// from the car's first split point on (the start line is the first line it crosses).
struct NeighbourRace {
    test::RaceFrame frame{1, 4};
    explicit NeighbourRace(std::int32_t place, std::uint32_t lines_crossed = 2) {
        owner_shared::game_mode.set(*frame.session, 2);
        frame.set_car<std::int32_t>(0, 1436, place);  // mode2_place
        frame.set_car<std::uint32_t>(0, 120, lines_crossed);  // splits_passed
        frame.set_car<std::int32_t>(0, 116, 50);      // time left
        frame.set_car<std::int32_t>(0, 1400, 30);     // eased pace gaps 0 and 1
        frame.set_car<std::int32_t>(0, 1404, 40);
        frame.set_car<std::int32_t>(3, 48, 7);        // the car behind's kind
        frame.session->stage_bar.write()->set_u32(stage_bar::part_count, 1);
        auto setup = frame.session->race.setup.write();
        const auto order = [&](std::uint32_t index, std::uint32_t car) { setup->set_u32(2676 + 4 * index, car); };
        order(place, 1);
        order(place + 1, 3);
        setup->set_u32(3064, 5);                       // the place count
        setup->set_u32(2216 + 4 * place, 142);        // race table 12: the car behind's number
        setup->set_u32(2216 + 4 * (place - 1), 7);    // race table 11 runs on into 12
        frame.session->race.message_texts.write()->set_u8(7, 'x');
    }
    Status draw() {
        frame_view::take_car_snapshots(*frame.session);
        const Status status = draw_panel(*frame.session, frame.context);
        frame_view::end_car_snapshots(*frame.session, false);
        return status;
    }
};

TEST(PanelStep, AgainstItsNeighboursTheFirstViewShowsThePlacesAndGaps) {
    NeighbourRace race{2};
    const Status status = race.draw();
    ASSERT_TRUE(status.ok()) << status.error().text;
    const auto s = *race.frame.session->frame.hud_state.read();
    const auto& p = w::player0;
    EXPECT_EQ(s.i32(p.place_shown), 1);
    EXPECT_EQ(s.i32(p.place_shown + 4), 2);
    EXPECT_EQ(s.i32(p.main_time), 500) << "the time left";
    EXPECT_EQ(s.i32(p.place_shown + 8), 1) << "a car behind";
    EXPECT_EQ(s.i32(p.place_shown + 12), 7);
    EXPECT_EQ(s.i32(p.left_time), 40);
    EXPECT_EQ(s.i32(p.right_time), -30);
    EXPECT_EQ(s.i32(p.place_shown + 16), 1);
    const auto texts = *race.frame.session->race.message_texts.read();
    EXPECT_EQ(std::string(texts.text(0).substr(0, 8)), " CAR 42x") << "the last two digits; the eighth byte kept";
    EXPECT_EQ(texts.text(8).substr(0, 7), " CAR 07");

    // The leader (place 1) has no car ahead: its second text is blank and the third pair is off.
    NeighbourRace leader{1};
    ASSERT_TRUE(leader.draw().ok());
    EXPECT_EQ(leader.frame.session->race.message_texts.read()->text(8).substr(0, 7), "       ");
    EXPECT_EQ(leader.frame.session->frame.hud_state.read()->i32(p.place_shown + 16), 0);

    // Before the first split point (at the grid, past the start line) neither box nor text shows;
    // the place and the time left do.
    for (const std::uint32_t lines : {0u, 1u}) {
        NeighbourRace starting{2, lines};
        ASSERT_TRUE(starting.draw().ok());
        const auto state = *starting.frame.session->frame.hud_state.read();
        EXPECT_EQ(state.i32(p.place_shown + 8), 0) << lines;
        EXPECT_EQ(state.i32(p.place_shown + 16), 0) << lines;
        EXPECT_EQ(state.i32(p.place_shown), 1) << lines;
        const auto blank = *starting.frame.session->race.message_texts.read();
        EXPECT_EQ(blank.text(0).substr(0, 7), "       ") << lines;
        EXPECT_EQ(blank.text(8).substr(0, 7), "       ") << lines;
    }
}

TEST(PanelStep, ANeighbourPastTheEightOrWithoutItsBlockIsRefusedFirst) {
    const std::function<void(NeighbourRace&)> cases[] = {
        [](NeighbourRace& r) { r.frame.session->race.setup.write()->set_u32(2676 + 4 * 3, 8); },
        [](NeighbourRace& r) {
            blocks_store::borrow_blocks_store_mut(*r.frame.session)
                ->set_u32(blocks_store::word_at(blocks_store::car_places_word + 3), blocks_store::no_car);
        },
    };
    for (const auto& spoil : cases) {
        NeighbourRace race{2};
        spoil(race);
        race.frame.session->stage_bar.write()->set_u32(stage_bar::part_count, 65);  // a later refusal
        const Status status = race.draw();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().text, neighbour_past_or_null);
    }
}

TEST(MudRandom, TheGeneratorStepsAsItsBitsSay) {
    const struct {
        std::uint32_t from, to;
    } cases[] = {{0x00400000, 0x80200000}, {0x00000001, 0x80000000}, {0x80000000, 0x40000000}, {0, 0}};
    for (const auto& c : cases) {
        std::uint32_t state = c.from;
        EXPECT_EQ(math::advance_random_word(state), c.to) << std::hex << c.from;
        EXPECT_EQ(state, c.to);
    }
}

}  // namespace
}  // namespace zelk::race
