// The overlay pass over a synthetic race frame: the HUD of one view, of two players beside each
// other and above each other, of three views in a grid with the course map in the free quarter
// and of four views in rows, each placed polygon matched against a golden list kept with the
// tests; and what a refusal half-way leaves behind.
#include "hud/overlay/overlay_pass.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "hud/elements/hud_words.hpp"
#include "hud/elements/map_cars.hpp"
#include "scene/engine_tables_fill.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/golden.hpp"
#include "zelk/test/hud_rig.hpp"
#include "zelk/test/race_frame.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

namespace w = hud::words;
namespace sb = stage_bar;
namespace hr = hud_record;

// Runs the whole overlay pass on a prepared race and compares the polygons it recorded with a list
// on disk. The fixture fills the stage bar, the words of two players and the records of four
// views; flags then picks what a view shows, and run wraps the pass in the car snapshots it needs.
// Other tests check the layout arithmetic on its own, and which HUD words are put back after a
// refusal or a covered view.
const std::filesystem::path golden_dir = ZELK_HUD_GOLDEN_DIR;

struct Overlay {
    // Declared before frame, whose constructor takes this scene's recorders.
    test::DrawScene scene;
    test::RaceFrame frame;

    Overlay(std::uint32_t width, std::uint32_t height, std::uint32_t views)
        : scene(width, height), frame(views, 4, scene.recorders.get()) {
        test::plain_states(scene.recorder());
        frame.frame.screen = {width, height, 0};
        scene::build_engine_tables(*frame.session);
        {
            auto bar = frame.session->stage_bar.write();
            // Two parts of 10 make the total of 20; the distances 5 and 15 set further down fall
            // in the middle of the first and the second part.
            bar->set_u32(sb::part_count, 2);
            bar->set_f32(sb::total, 20.0f);
            for (std::size_t i = 0; i < 2; ++i) {
                bar->set_f32(sb::lengths + 4 * i, 10.0f);
                bar->set_i32(sb::states_a + 4 * i, i == 0 ? 4 : 12);
                bar->set_i32(sb::states_b + 4 * i, i == 0 ? 8 : 12);
            }
        }
        auto s = frame.session->frame.hud_state.write();
        // The two players get different places and gears, so a mix-up between them shows in the
        // lists; the side times have opposite signs.
        for (const auto* p : {&w::player0, &w::player1}) {
            s->set_i32(p->place_shown, 1);
            s->set_i32(p->place, p == &w::player0 ? 7 : 12);
            s->set_i32(p->gear, p == &w::player0 ? 3 : -1);
            s->set_i32(p->readout, 123);
            s->set_i32(p->main_time, 123450);
            s->set_i32(p->left_time, -2500);
            s->set_i32(p->right_time, 1000);
        }
        s->set_i32(w::left_box_shown, 1);
        s->set_i32(w::left_box_label, 5);
        s->set_f32(w::own_distance, 5.0f);
        s->set_f32(w::own_distance + 4, 15.0f);
        // The per-view records of a race of several views: view i at place 20 + i.
        for (std::size_t i = 0; i < 4; ++i) {
            // A view's record is laid out like player 0's words, moved to its own start. View 2
            // gets place 22, gear 2, readout 200 and car 2.
            const std::size_t at = w::view_values + w::view_values_size * i;
            s->set_i32(at + w::player0.place_shown, 1);
            s->set_i32(at + w::player0.place, static_cast<std::int32_t>(20 + i));
            s->set_i32(at + w::player0.gear, static_cast<std::int32_t>(i));
            s->set_i32(at + w::player0.readout, static_cast<std::int32_t>(100 * i));
            s->set_u32(w::view_cars + 4 * i, static_cast<std::uint32_t>(i));
        }
    }
    void flags(std::initializer_list<std::uint32_t> per_view) {
        auto s = frame.session->frame.hud_state.write();
        std::size_t i = 0;
        for (std::uint32_t f : per_view) s->set_u32(w::overlay_flags + 4 * i++, f);
        // The bar's own word follows the first view's flags: overlay_flags read without an offset
        // is view 0.
        s->set_u32(w::stage_bar_shown, s->u32(w::overlay_flags) & w::flag_stage_bar);
    }
    Status run() {
        // The snapshots must be taken before the pass, which refuses two players without them. The
        // status is held so that they are ended after a refusal too.
        frame_view::take_car_snapshots(*frame.session);
        const Status status = draw_frame_overlays(*frame.session, frame.context);
        frame_view::end_car_snapshots(*frame.session, false);
        return status;
    }
    std::vector<std::string> polygons() { return test::recorded_polygons(scene.recorder()); }
};

struct GoldenCase {
    const char* name;
    std::uint32_t width, height, views, two_view, split_layout;
    std::initializer_list<std::uint32_t> flags;
    std::uint32_t hud_box = 0;
};

TEST(OverlayPass, EveryLayoutPlacesItsHudAsTheGoldenListsSay) {
    // The two-view cases set the split mode, those with more views the split layout: setting 3
    // gives arrangement 2 for three views, and setting 1 gives arrangement 3, the rows, for four.
    const GoldenCase cases[] = {
        {"one_view_800", 800, 600, 1, 0, 0, {0x62}},
        {"one_view_1920", 1920, 1080, 1, 0, 0, {0x62}, 1},
        {"beside", 1600, 600, 2, 1, 0, {0x22, 0x62}},
        {"above", 800, 600, 2, 2, 0, {0x62, 0x20}},
        {"three_grid", 800, 600, 3, 0, 3, {0x20, 0x20, 0x20}},
        {"four_rows_1080", 1920, 1080, 4, 0, 1, {0x20, 0x20, 0x20, 0x20}},
        {"four_rows_1050", 1680, 1050, 4, 0, 1, {0x20, 0x20, 0x20, 0x20}},
    };
    for (const GoldenCase& c : cases) {
        Overlay o(c.width, c.height, c.views);
        race::owner_shared::split_mode.set(*o.frame.session, c.two_view);
        o.frame.context.settings.split_layout = c.split_layout;
        o.frame.context.settings.hud_box = c.hud_box;
        o.flags(c.flags);
        if (std::string_view(c.name) == "three_grid") {
            auto& picture = o.frame.owner->hud.map_picture;
            // Two rows of empty cells. Columns 10 to 14 of the first then hold 0x00FF01 and 15 to
            // 19 hold 0x00FF02, two colours one step apart, followed by ten cells of 0x0000FF; the
            // second row has a single cell.
            picture.cells.assign(2 * hud::map_picture_row, std::nullopt);
            for (std::size_t x = 10; x < 20; ++x) picture.cells[x] = 0x00FF00 | (x < 15 ? 0x01 : 0x02);
            for (std::size_t x = 20; x < 30; ++x) picture.cells[x] = 0x0000FF;
            picture.cells[hud::map_picture_row + 40] = 0xFFFFFF;
            auto s = o.frame.session->frame.hud_state.write();
            s->set_u32(w::map_picture_present, 1);
            s->set_f32(w::map_picture_scale, 1.0f);
            // The third point has a NaN for its y, so the list also fixes what the pass does with
            // a coordinate that is not a number.
            const float points[3][2] = {{10, 10}, {64, 64}, {200, NAN}};
            for (std::size_t i = 0; i < 3; ++i) {
                s->set_f32(w::map_player_points + 8 * i, points[i][0]);
                s->set_f32(w::map_player_points + 8 * i + 4, points[i][1]);
            }
        }
        const Status status = o.run();
        ASSERT_TRUE(status.ok()) << c.name << ": " << status.error().text;
        const auto actual = o.polygons();
        EXPECT_EQ(actual, test::golden(golden_dir / (std::string(c.name) + ".txt"), actual)) << c.name;
        EXPECT_EQ(o.frame.owner->hud.record.read()->u32(hr::vertex_count), 0u) << c.name << ": flushed";
        // The pass ends with the scene's view set for the screen: the overlay slot's place.
        const scene::ViewPlace place = scene::place_of(o.frame.owner->slots[overlay_slot].plain);
        EXPECT_EQ((std::array{place.width, place.height}), (std::array{c.width, c.height})) << c.name;
    }
}

TEST(OverlayPass, ArrangementsAndLayouts) {
    EXPECT_EQ(overlay_layout(1, 2, 0).layout, 0u);
    EXPECT_EQ(overlay_layout(2, 2, 0).layout, 2u);
    EXPECT_EQ(overlay_layout(0, 1, 0).layout, 1u);
    EXPECT_EQ(overlay_layout(2, 1, 0).arrangement, 255);
    // The setting wraps around the table: 5 gives three[1] = 3 for three views and four[2] = 4 for
    // more. A count of 7 reads the four-view table.
    const std::uint8_t three[4] = {5, 3, 4, 2}, four[3] = {2, 3, 4};
    for (std::uint32_t s = 0; s < 6; ++s) {
        EXPECT_EQ(overlay_layout(3, 0, s).arrangement, three[s % 4]) << s;
        EXPECT_EQ(overlay_layout(7, 0, s).arrangement, four[s % 3]) << s;
    }
    // A replay camera's arrangement holds for three or four views only, whatever the setting.
    EXPECT_EQ(overlay_layout(3, 0, 1, 2).arrangement, 2);
    EXPECT_EQ(overlay_layout(4, 0, 0, 5).arrangement, 5);
    EXPECT_EQ(overlay_layout(2, 1, 0, 4).arrangement, 255);
    EXPECT_EQ(overlay_layout(1, 0, 0, 4).arrangement, 255);
    using Rect = std::array<std::uint32_t, 4>;
    // 801 x 601 halves to 400 x 300 with the odd pixel dropped, so view 2 starts at (400, 300).
    EXPECT_EQ(arranged_rect(5, 3, 2, 801, 601), (Rect{400, 300, 400, 300}));
    // 1050 / 4 gives 262 whole rows; view 3 starts at 3 x 262 = 786 and ends at 1048, two rows
    // short of the screen.
    EXPECT_EQ(arranged_rect(3, 4, 3, 1920, 1050), (Rect{0, 786, 1920, 262}));
    EXPECT_FALSE(arranged_rect(0, 3, 2, 800, 600)) << "two rows hold two views";
    EXPECT_FALSE(arranged_rect(5, 4, 3, 800, 600));
}

TEST(OverlayPass, ARefusalInTheThirdOfFourViewsLeavesTheBatchAndPutsTheWordsBack) {
    Overlay o(800, 600, 4);
    o.frame.context.settings.split_layout = 0;  // a grid
    o.flags({0x02, 0x02, 0x02, 0x02});
    // View cars are 4 bytes apart, so + 8 is view 2, and car 9 is past the four cars of the race.
    // Views 0 and 1 come first and leave vertices in the batch to find afterwards.
    o.frame.session->frame.hud_state.write()->set_u32(w::view_cars + 8, 9);  // view 2's car
    // Copied after the bad car is set, so the comparison sees changes made by the pass alone.
    const HudStateRecord before = *o.frame.session->frame.hud_state.read();
    const Status status = o.run();
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().text, hud::car_icon_past);
    EXPECT_GT(o.frame.owner->hud.record.read()->u32(hr::vertex_count), 0u) << "the last run is not flushed";
    const HudStateRecord after = *o.frame.session->frame.hud_state.read();
    for (std::size_t at : {w::player0.place, w::overlay_flags, w::stage_bar_shown, w::icon_records, w::own_distance})
        EXPECT_EQ(after.u32(at), before.u32(at)) << at;
}

TEST(OverlayPass, TwoPlayersNeedTheSnapshotsAndACoveredViewShowsOnlyItsBar) {
    {
        Overlay o(800, 600, 2);
        o.flags({0x62, 0x62});
        // Called without run, so no snapshots were taken; the refusal must come before anything is
        // drawn.
        const Status status = draw_frame_overlays(*o.frame.session, o.frame.context);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().text, frame_view::snapshot_absent);
        EXPECT_TRUE(o.polygons().empty());
        EXPECT_EQ(o.frame.session->frame.hud_state.read()->u32(w::overlay_flags + 4), 0x62u);
    }
    Overlay o(800, 600, 2);
    race::owner_shared::split_mode.set(*o.frame.session, 2);
    o.flags({0x22, 0x22});
    {
        auto s = o.frame.session->frame.hud_state.write();
        // A size other than 0 is needed here, so that the 0 found at the end is a change made by
        // the pass.
        s->set_i32(w::icon_records + w::icon_record_size + w::icon_size, 64);
    }
    Overlay covered(800, 600, 2);
    race::owner_shared::split_mode.set(*covered.frame.session, 2);
    covered.flags({0x22, 0x22});
    // This byte of car 1 is the one difference between the two rigs, so the smaller polygon count
    // can be put down to it.
    covered.frame.set_car<std::uint8_t>(1, 3391, 1);
    {
        auto s = covered.frame.session->frame.hud_state.write();
        s->set_i32(w::icon_records + w::icon_record_size + w::icon_size, 64);
    }
    ASSERT_TRUE(o.run().ok());
    ASSERT_TRUE(covered.run().ok());
    EXPECT_LT(covered.polygons().size(), o.polygons().size()) << "player 1's gear and time block are cut";
    const auto s = *covered.frame.session->frame.hud_state.read();
    EXPECT_EQ(s.u32(w::overlay_flags + 4), 0x22u) << "the flags are put back";
    EXPECT_EQ(s.i32(w::icon_records + w::icon_record_size + w::icon_size), 0) << "the icon size stays 0";
}

}  // namespace
}  // namespace zelk::race
