// The HUD pieces on an 800 x 600 screen, where the placement leaves the reference as it is: the
// countdown icon, the gear sprite, the signs, the numbers, the stage bar and its markers, and the
// map cars, each read back from the HUD batch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "hud/elements/hud_words.hpp"
#include "hud/elements/icons_signs.hpp"
#include "hud/elements/map_cars.hpp"
#include "hud/elements/numbers.hpp"
#include "hud/elements/stage_bar.hpp"
#include "zelk/test/hud_rig.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;
namespace sb = race::stage_bar;
using test::HudRig;

struct Box {
    float x0, y0, x1, y1;
};
Box box_of(const std::array<draw_calls::ScreenVertex, 4>& q) {
    return {q[0].x, q[0].y, q[2].x, q[2].y};
}
// The sprite a quad shows, by its texels' top-left corner.
std::uint32_t sprite_of(const race::HudRecord& record, const std::array<draw_calls::ScreenVertex, 4>& q) {
    for (std::uint32_t i = 0; i < hr::sprite_count; ++i) {
        const auto s = sprite_rect(record, i);
        if (q[0].u * 256 == static_cast<float>(s.u) && q[0].v * 256 == static_cast<float>(s.v) &&
            q[2].u * 256 == static_cast<float>(s.u + s.w))
            return i;
    }
    return 999;
}

TEST(HudIcons, TheCountdownIconIsASquareOfItsSizeCentredOnTheReference) {
    HudRig rig;
    const std::size_t at = words::icon_records;
    rig.state.set_i32(at + words::icon_enabled, 1);
    rig.state.set_i32(at + words::icon_size, 64);
    rig.state.set_i32(at + words::icon_alpha, 128);
    rig.state.set_i32(at + words::icon_y_offset, 80);
    set_pen_kind(rig.record, 220);
    ASSERT_TRUE(draw_icons(rig.draw, one_view_icons).ok());
    auto quads = rig.quads();
    ASSERT_EQ(quads.size(), 1u);
    const Box b = box_of(quads[0]);
    EXPECT_EQ(b.x0, 368);
    EXPECT_EQ(b.y0, 280);
    EXPECT_EQ(b.x1, 432);
    EXPECT_EQ(b.y1, 344);
    EXPECT_EQ(quads[0][0].diffuse, 0x80FFFFFFu);
    EXPECT_EQ(quads[0][2].u, 1.0f) << "the whole texture";

    // The countdown's whole second (alpha 256) shows at full strength; a disabled record draws
    // nothing, yet the second entry still takes the next texture kind.
    rig.state.set_i32(at + words::icon_alpha, 256);
    ASSERT_TRUE(draw_icons(rig.draw, one_view_icons).ok());
    EXPECT_EQ(rig.quads().back()[0].diffuse, 0xFFFFFFFFu);
    set_pen_kind(rig.record, 220);
    ASSERT_TRUE(draw_icons(rig.draw, beside_icons).ok());
    EXPECT_EQ(rig.record.i32(hr::pen_kind), 221);
    EXPECT_EQ(rig.record.f32(hr::icon_scale), 1.0f);
}

TEST(HudGear, GearsOutsideTheBoxAreShownAsTheNearestAndLoggedOnce) {
    HudRig rig;
    test::ProgramLines lines;
    const struct {
        std::int32_t gear;
        std::uint32_t sprite;
    } cases[] = {{-1, 64}, {0, 65}, {1, 66}, {7, 72}, {9, 72}, {-5, 64}};
    for (const auto& c : cases) EXPECT_EQ(gear_sprite(rig.record, c.gear), c.sprite) << c.gear;
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_EQ(lines.last(), "\nhud: gear 9 outside -1 ..= 7 (a damaged replay?), shown as 7");
}

TEST(HudSigns, SignsAreCentredInTheirCellsAndTheLateOnesMirrored) {
    HudRig rig;
    const std::int32_t ids[5] = {3, 0, 12, 0, 100};
    for (std::size_t k = 0; k < 5; ++k) rig.state.set_i32(words::sign_records + 4 * k, ids[k]);
    rig.state.set_u32(words::stage_bar_shown, 0x40);
    ASSERT_TRUE(draw_signs(rig.draw, {0, 0, 54, 32}).ok());
    auto quads = rig.quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(box_of(quads[0]).x0, 109);
    EXPECT_EQ(box_of(quads[0]).x1, 109 + 45);
    EXPECT_EQ(box_of(quads[0]).y0, 54);
    EXPECT_EQ(box_of(quads[1]).x0, 233);
    EXPECT_EQ(box_of(quads[1]).x1, 233 + 54) << "a mirrored sign is drawn by its width's magnitude";
    EXPECT_GT(quads[1][0].u, quads[1][1].u) << "sign 12 shows sign 4 mirrored";

    // Without the stage bar the row moves up by its drop.
    rig.state.set_u32(words::stage_bar_shown, 0);
    ASSERT_TRUE(draw_signs(rig.draw, {0, 0, 54, 32}).ok());
    EXPECT_EQ(box_of(rig.quads().back()).y0, 22);
}

TEST(HudNumbers, TimesAndTheReadoutPickTheirDigits) {
    const EightPlaces x{0, 10, 20, 30, 40, 50, 60, 70};
    const struct {
        const char* name;
        std::function<Status(HudDraw&)> draw;
        std::vector<std::uint32_t> sprites;
    } cases[] = {
        {"signed 0", [&](HudDraw& d) { return draw_signed_time(d, 0, x, 0); }, {34, 24, 36, 24, 24, 37, 24, 24}},
        {"signed -123456", [&](HudDraw& d) { return draw_signed_time(d, -123456, x, 0); },
         {35, 24, 36, 27, 28, 37, 29, 30}},
        {"main 123456", [&](HudDraw& d) { return draw_time(d, 123456, x, 0); }, {14, 12, 22, 15, 16, 23, 17, 18}},
        {"over an hour", [&](HudDraw& d) { return draw_time(d, 360000 + 100, x, 0); },
         {12, 12, 22, 12, 13, 23, 12, 12}},
        {"readout 7", [&](HudDraw& d) { return draw_readout(d, 7, {0, 10, 20}, 0); }, {19}},
        {"readout 1205", [&](HudDraw& d) { return draw_readout(d, 1205, {0, 10, 20}, 0); }, {14, 12, 17}},
        {"readout -42", [&](HudDraw& d) { return draw_readout(d, -42, {0, 10, 20}, 0); }, {16, 14}},
    };
    for (const auto& c : cases) {
        HudRig rig;
        ASSERT_TRUE(c.draw(rig.draw).ok()) << c.name;
        std::vector<std::uint32_t> got;
        for (const auto& q : rig.quads()) got.push_back(sprite_of(rig.record, q));
        EXPECT_EQ(got, c.sprites) << c.name;
    }
    HudRig rig;
    ASSERT_TRUE(draw_readout(rig.draw, 7, {0, 10, 20}, 5).ok());
    EXPECT_EQ(box_of(rig.quads()[0]).x0, 20) << "a lone units digit at the third place";
    EXPECT_EQ(draw_sprite(rig.draw, 97, 0, 0).error().text, sprite_past_table);
}

struct Bar : HudRig {
    // A bar of n equal parts of length 10; player 0's codes, then player 1's.
    void parts(std::uint32_t n, std::int32_t code0 = 12, std::int32_t code1 = 12) {
        bar.set_u32(sb::part_count, n);
        bar.set_f32(sb::total, 10.0f * static_cast<float>(n));
        for (std::uint32_t i = 0; i < n; ++i) {
            bar.set_f32(sb::lengths + 4 * i, 10.0f);
            bar.set_i32(sb::states_a + 4 * i, code0);
            bar.set_i32(sb::states_b + 4 * i, code1);
        }
    }
};

TEST(HudStageBar, OnePartIsAFrameAndOneOutlinedBandWithoutATick) {
    Bar rig;
    rig.parts(0);
    ASSERT_TRUE(draw_stage_bar(rig.draw, 1, 0).ok());
    EXPECT_EQ(rig.quads().size(), 5u) << "no parts: the frame only";

    Bar one;
    one.parts(1, 4);
    ASSERT_TRUE(draw_stage_bar(one.draw, 1, 0).ok());
    auto q = one.quads();
    ASSERT_EQ(q.size(), 5u + 4u + 1u);
    EXPECT_EQ(box_of(q[5]).x0, 137);
    EXPECT_EQ(box_of(q[5]).x1, 687) << "553 units from 137 end at 134 + 553";
    EXPECT_EQ(q[9][0].diffuse, 120u << 24 | 0xE12626) << "the fill in code 4's colour at alpha 120";
    EXPECT_EQ(box_of(q[9]).y0, 4);
    EXPECT_EQ(box_of(q[9]).y1, 28);
}

TEST(HudStageBar, TwoPlayersHaveTwoBandsEachInItsOwnCode) {
    Bar rig;
    rig.parts(3, 4, 12);
    ASSERT_TRUE(draw_stage_bar(rig.draw, 2, 100).ok());
    auto q = rig.quads();
    // 7 frame quads; each part 8 outline quads and 2 fills, and 2 ticks but after the last part.
    ASSERT_EQ(q.size(), 7u + 3 * 10 + 2 * 2);
    const auto& fills = std::array{q[7 + 8], q[7 + 9]};
    EXPECT_EQ(fills[0][0].diffuse & 0xFFFFFF, 0xE12626u);
    EXPECT_EQ(fills[1][0].diffuse & 0xFFFFFF, 0x227EDCu);
    EXPECT_EQ(box_of(fills[0]).y0, 103);
    EXPECT_EQ(box_of(fills[1]).y0, 117);
}

TEST(HudStageBar, BadBarsAreRefused) {
    Bar rig;
    rig.parts(2);
    rig.bar.set_u32(sb::part_count, 65);
    EXPECT_EQ(draw_stage_bar(rig.draw, 1, 0).error().text, bar_too_long);
    rig.parts(2);
    rig.bar.set_i32(sb::states_b + 4, 16);
    EXPECT_TRUE(draw_stage_bar(rig.draw, 1, 0).ok()) << "one player: the second list is not read";
    EXPECT_EQ(draw_stage_bar(rig.draw, 2, 0).error().text, bar_colour_past);
}

TEST(HudMarkers, MarkersStandOnTheBarAtTheirDistance) {
    Bar rig;
    rig.parts(2);  // total 20
    rig.state.set_f32(words::own_distance, 10.0f);
    rig.state.set_f32(words::own_distance + 4, 20.0f);
    ASSERT_TRUE(draw_pair_markers(rig.draw, 1, 14).ok());
    auto q = rig.quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(box_of(q[0]).x0, 119 + 275);
    EXPECT_EQ(box_of(q[0]).x1 - box_of(q[0]).x0, 8) << "18 x 120 / 256 rounded to even";
    EXPECT_EQ(box_of(q[1]).x0, 669);
    EXPECT_EQ(box_of(q[1]).y0, 14);
    EXPECT_EQ(q[1][0].diffuse & 0xFFFFFF, 0xFF0300u) << "car colour 1";

    // Eight cars by the car count: colours 1..7 and 1 again, the player's own car left out.
    Bar cars;
    cars.parts(2);
    cars.state.set_u32(words::marker_car_count, 8);
    cars.state.set_u32(words::unmarked_car, 2);
    ASSERT_TRUE(draw_marker(cars.draw).ok());
    std::vector<std::uint32_t> colours;
    for (const auto& m : cars.quads()) colours.push_back(m[0].diffuse & 0xFFFFFF);
    const std::vector<std::uint32_t> want{0xFF0300, 0xFF8D00, 0x00CA1B, 0x2700FF, 0x21DCDE, 0x8B00FF, 0xFF0300};
    EXPECT_EQ(colours, want);

    // Three views: the other two views' cars, the context's view left out.
    Bar views;
    views.parts(2);
    views.state.set_u32(words::marker_views, 3);
    views.context.has_view = true;
    views.context.view = 1;
    ASSERT_TRUE(draw_marker(views.draw).ok());
    ASSERT_EQ(views.quads().size(), 2u);
    EXPECT_EQ(views.quads()[1][0].diffuse & 0xFFFFFF, 0xFF8D00u);

    // The view's own marker: at its share of the stage along the bar, at the top, with the marker
    // sprite's texels, in its car's colour (car 1 of the context).
    Bar own;
    own.parts(2);
    own.state.set_f32(words::own_distance, 5.0f);
    own.context.has_car = true;
    own.context.car = 1;
    own.record.set_f32(hr::bar_start, 100.0f);
    own.record.set_f32(hr::bar_length, 200.0f);
    ASSERT_TRUE(draw_own_marker(own.draw).ok());
    const auto marks = own.quads();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(box_of(marks[0]).x0, 150);
    EXPECT_EQ(box_of(marks[0]).y0, 0);
    EXPECT_EQ(sprite_of(own.record, marks[0]), 92u);
    EXPECT_EQ(marks[0][0].diffuse & 0xFFFFFF, 0xFF0300u);
    // A quarter of the way: 100 + 200 / 4 on the reference screen, as the pair markers place theirs.
    Bar pair;
    pair.parts(2);
    pair.record.set_f32(hr::bar_start, 100.0f);
    pair.record.set_f32(hr::bar_length, 200.0f);
    pair.state.set_f32(words::own_distance, 5.0f);
    ASSERT_TRUE(draw_pair_markers(pair.draw, 1, 0).ok());
    EXPECT_EQ(box_of(marks[0]).x0, box_of(pair.quads()[0]).x0);
}

TEST(HudMapCars, CarsTurnWithTheMapAndStayInsideItsCircle) {
    HudRig rig;
    rig.state.set_u32(words::map_bits(0), 0b11);
    rig.state.set_f32(words::map_points(0), 10.0f);
    rig.state.set_f32(words::map_points(0) + 4, -20.0f);
    rig.state.set_f32(words::map_points(0) + 8, 60.0f);  // past the visible radius
    set_pen_colour(rig.record, 0x123456);
    ASSERT_TRUE(draw_map_cars(rig.draw, 0, false).ok());
    auto q = rig.quads();
    ASSERT_EQ(q.size(), 1u);
    // 13.33 right and 26.67 up of the centre (706, 504), the 14 x 14 marker centred there.
    EXPECT_EQ(box_of(q[0]).x0, std::round(706 + 13.333f - 7));
    EXPECT_EQ(box_of(q[0]).y0, std::round(504 - 26.667f - 7));
    EXPECT_EQ(q[0][0].diffuse & 0xFFFFFF, 0xFFFFFFu) << "car colour 0";
    EXPECT_EQ(rig.record.i32(hr::pen_colour), 0x123456) << "the pen's colour is put back";

    // A quarter turn of the map carries the car round by a quarter.
    HudRig turned;
    turned.state.set_u32(words::map_bits(0), 0b1);
    turned.state.set_f32(words::map_points(0) + 4, -30.0f);
    turned.record.set_f32(hr::map_rotation, -1.5707964f);
    ASSERT_TRUE(draw_map_cars(turned.draw, 0, false).ok());
    EXPECT_EQ(box_of(turned.quads()[0]).x0, std::round(706 - 40 - 7));
    EXPECT_EQ(box_of(turned.quads()[0]).y0, 504 - 7);
}

TEST(HudCarIcon, TheViewCarsCellOrTheBlockOfTheFirstFour) {
    HudRig rig;
    ASSERT_TRUE(draw_car_icon(rig.draw, 19).ok());
    rig.context.has_car = true;
    rig.context.car = 6;
    ASSERT_TRUE(draw_car_icon(rig.draw, 19).ok());
    auto q = rig.quads();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(box_of(q[1]).x1 - box_of(q[1]).x0, 82) << "the cell at twice its texel size";
    EXPECT_EQ(q[1][0].u * 256, 173.0f);
    EXPECT_EQ(q[1][0].v * 256, 169.0f);
    rig.context.car = 8;
    EXPECT_EQ(draw_car_icon(rig.draw, 19).error().text, car_icon_past);
}

}  // namespace
}  // namespace zelk::hud
