// Pieces of a view slot's frame step: the effects' centres by layout, the wash or fade quad, and
// the sound spots gathered around the camera.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "race/frame_draw/course_view_lists.hpp"
#include "race/frame_draw/view_frame_step.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/plain_slot.hpp"
#include "zelk/test/course_tables.hpp"

namespace zelk::race::frame_draw {
namespace {

TEST(EffectsCentre, TheLayoutMapAndItsFiveCentres) {
    struct Case {
        std::uint32_t layout, entry;
        std::array<float, 2> centre;  // on a 1600 x 1200 screen
    };
    const std::vector<Case> cases = {
        {0, 0, {800, 600}}, {1, 0, {800, 600}}, {2, 3, {400, 600}},
        {3, 4, {1200, 600}}, {4, 1, {800, 300}}, {5, 2, {800, 900}}, {6, 0, {800, 600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout_entry(c.layout), c.entry) << c.layout;
        EXPECT_EQ(effects_centre(c.layout, 1600, 1200, 800.0f, 600.0f), c.centre) << c.layout;
    }
    EXPECT_EQ(effects_centre(3, 1024, 768, 800.0f, 600.0f), (std::array<float, 2>{768.0f, 384.0f}));
}

TEST(EffectsCentre, TwoPlayersTakeTheirLayoutsCentreMoreTakeTheirRectanglesMiddle) {
    EffectsCentreInput in;
    in.screen_width = 1600, in.screen_height = 1200;
    in.left = 800, in.top = 600, in.width = 801, in.height = 599;  // a view's rectangle of its own
    // One view: the screen's middle, whatever the rectangle says.
    EXPECT_EQ(view_effects_centre(in), (std::array<float, 2>{800, 600}));
    // Two players one above the other: the second player's view is the lower half.
    in.players = 2, in.player = 1, in.split = 2;
    EXPECT_EQ(view_effects_centre(in), (std::array<float, 2>{800, 900}));
    // Side by side: the first player's view is the left half.
    in.player = 0, in.split = 1;
    EXPECT_EQ(view_effects_centre(in), (std::array<float, 2>{400, 600}));
    // Three players or more: the middle of the view's own rectangle, the halves rounded down.
    in.players = 3;
    EXPECT_EQ(view_effects_centre(in), (std::array<float, 2>{1200, 899}));
}

TEST(WashOrFade, LoadingWashFadeLevelsAndTheKeptByte) {
    struct Case {
        const char* name;
        WashInput input;
        std::optional<std::uint32_t> colour;
        std::uint8_t alpha;
        std::optional<std::uint8_t> kept;
    };
    const std::vector<Case> cases = {
        {"loading", {1, 300, 1, 2, 3, 640, 480, 9}, loading_colour, 128, std::nullopt},
        {"fade 300", {0, 300, 0x12, 0x1234, 0x56, 640, 480, 9}, 0x123456u, 255, 9},
        {"fade 100", {0, 100, 0x12, 0x34, 0x56, 640, 480, 9}, 0x123456u, 100, 9},
        {"fade 0", {0, 0, 0x12, 0x34, 0x56, 640, 480, 9}, std::nullopt, 0, 9},
        {"fade below 0", {0, -5, 0x12, 0x34, 0x56, 640, 480, 9}, std::nullopt, 0, 9},
    };
    for (const Case& c : cases) {
        const Wash wash = wash_or_fade(c.input);
        ASSERT_EQ(wash.quad.has_value(), c.colour.has_value()) << c.name;
        EXPECT_EQ(wash.fade_byte, c.kept) << c.name;
        if (!wash.quad) continue;
        EXPECT_EQ(wash.quad->colour, *c.colour) << c.name;
        EXPECT_EQ(wash.quad->alpha, c.alpha) << c.name;
        EXPECT_EQ(wash.quad->x1, 640) << c.name;
        EXPECT_EQ(wash.quad->y1, 480) << c.name;
    }
}

// A course of one record per cell, record r holding spots 10r .. 10r + count - 1, spot n of kind
// kinds[n % kinds.size()] at scene point n, which lies at (n, 2n, 3n).
struct SpotCourse {
    std::vector<std::uint32_t> cells = std::vector<std::uint32_t>(25);
    std::uint32_t spots_a_record = 2;
    std::vector<std::uint32_t> kinds{1};
    std::array<float, 16> camera{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    SpotCourse() {
        for (std::uint32_t i = 0; i < 25; ++i) cells[i] = 100 + i;
    }
    SpotSource source() {
        SpotSource s;
        s.cells = cells;
        s.record_of_cell = [](std::uint32_t cell) { return cell == 100 ? 0x0FFFFFFFu : cell - 100; };
        s.spot_range = [this](std::uint32_t r) -> Result<std::array<std::uint32_t, 2>> {
            if (r == 24) return Error::bad_input("a read outside the course faces or records");
            if (spots_a_record == 0) return std::array<std::uint32_t, 2>{0xFFFFFFFFu, 0};
            return std::array<std::uint32_t, 2>{10 * r, 10 * r + spots_a_record - 1};
        };
        s.spot = [this](std::uint32_t n) -> Result<SpotRecord> {
            return SpotRecord{kinds[n % kinds.size()], n, {0, 0, 1}};
        };
        s.scene_point = [](std::uint32_t n) -> Result<std::array<std::int32_t, 3>> {
            const auto v = static_cast<std::int32_t>(n);
            return std::array<std::int32_t, 3>{v, 2 * v, 3 * v};
        };
        s.camera = camera;
        s.scale = 0.5f;
        return s;
    }
};

TEST(SoundSpots, CellsAreCheckedBeforeAnySpotIsRead) {
    struct Case {
        std::uint32_t cell;
        bool tables;
        std::string_view text;
    };
    for (const Case& c : {Case{1057, true, spot_cell_past_grid}, Case{1024, true, cell_past_32},
                          Case{1056, true, cell_past_32}, Case{105, false, no_course_tables}}) {
        SpotCourse course;
        course.cells[24] = c.cell;
        SpotSource s = course.source();
        s.course_tables = c.tables;
        const auto got = gather_sound_spots(s);
        ASSERT_FALSE(got.ok()) << c.cell;
        EXPECT_EQ(got.error().text, c.text) << c.cell;
    }
}

TEST(SoundSpots, KindsOneToTwentyOneAtMostThirtySix) {
    SpotCourse course;
    course.cells[23] = 100;  // a cell without a record
    course.cells[24] = 100;
    course.kinds = {0, 1, 21, 22};
    auto got = gather_sound_spots(course.source());
    ASSERT_TRUE(got.ok()) << got.error().text;
    ASSERT_EQ(got.value().size(), 22u) << "one of each record's two spots counts";
    EXPECT_EQ(got.value()[0], (SoundSpot{10, 5.0f, 10.0f, 15.5f, 21})) << "record 1's spot 10: (10, 20, 31) / 2";

    course.kinds = {3};
    got = gather_sound_spots(course.source());
    ASSERT_FALSE(got.ok()) << "44 spots of a kind that counts";
    EXPECT_EQ(got.error().text, spot_past_table);

    course.spots_a_record = 0;
    got = gather_sound_spots(course.source());
    ASSERT_TRUE(got.ok());
    EXPECT_TRUE(got.value().empty()) << "first 0xFFFFFFFF: no spots";

    SpotCourse reading;
    reading.spots_a_record = 1;
    const auto failed = gather_sound_spots(reading.source());
    ASSERT_FALSE(failed.ok()) << "record 24 cannot be read";
    EXPECT_EQ(failed.error().text, "a read outside the course faces or records");
}

TEST(SoundSpots, ThirtySixFillTheTable) {
    SpotCourse course;
    course.cells.resize(18);  // 17 records of two spots and the empty cell 100
    course.kinds = {5};
    const auto got = gather_sound_spots(course.source());
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.value().size(), 34u);
    course.cells = std::vector<std::uint32_t>{101, 102, 103, 104, 105, 106, 107, 108, 109,
                                              110, 111, 112, 113, 114, 115, 116, 117, 118};
    const auto full = gather_sound_spots(course.source());
    ASSERT_TRUE(full.ok()) << "exactly 36";
    EXPECT_EQ(full.value().size(), 36u);
}


TEST(SoundSpots, TheCellsAroundTheCameraAreTheFiveByFiveSquareRowsFirst) {
    const auto cells = neighbour_cells(66);  // the centre of a grid of radius 2
    EXPECT_EQ(cells.front(), 0u);
    EXPECT_EQ(cells[4], 4u);
    EXPECT_EQ(cells[5], 32u);
    EXPECT_EQ(cells[12], 66u);
    EXPECT_EQ(cells.back(), 132u);
    // A radius of 1 leaves the first row off the grid's side: its cells wrap past it.
    EXPECT_GT(neighbour_cells(33).front(), 1056u);
}

// A course whose one record, in the camera's cell of the view's grid, names a road face (its
// texture 5 in byte 1), a contact face of kind 5 moved by its offsets, one of kind 22 and one of
// the sound-touched kind ';'.
struct SpotSession {
    std::unique_ptr<Session> session = session::build_session();
    PlainSlot slot;
    x87::Matrix4 camera{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    SpotSession() {
        test::CourseTablesBuilder course;
        const std::uint32_t a = course.add_point(0, 0, 0), b = course.add_point(10, 0, 0), c = course.add_point(0, 0, 10);
        const std::uint32_t road = course.add_triangle(a, b, c);
        course.face(road).set_u8(1, 5);
        const std::uint32_t at = course.add_point(4, 6, 5);
        for (const std::uint8_t kind : {std::uint8_t{5}, std::uint8_t{22}, std::uint8_t{';'}}) {
            const std::uint32_t face = course.add_triangle(a, b, c);
            course.face(face) = test::CourseFace::mark(kind, at);
            course.face(face).set_u32(48, 2).set_u32(52, 0).set_u32(56, 2);
        }
        course.add_cell(0, road, road + 3);
        course.load(*session);
        auto grid = slot.write<PlainCell::CourseView>();
        for (std::uint32_t i = 0; i < grid_cells; ++i) grid->set_u32(4 * i, no_record);
        grid->set_u32(4 * 66, 0);
        session::write(session->scene_vars)->set_u32(blocks::scene_grid_reach, 2);
    }
};

TEST(SoundSpots, ARaceGathersTheContactFacesOfKindsOneToTwentyOneIntoTheSessionsTable) {
    SpotSession race;
    race.camera.at(3, 0) = 10;  // the camera's translation row
    ASSERT_TRUE(gather_session_spots(*race.session, race.slot, race.camera, 0.5f).ok());
    const auto table = race.session->frame.sound_spots.read();
    ASSERT_EQ(table->count, 1u) << "neither the road's texture nor kinds 22 and ';' make a spot";
    const auto& spot = table->spots[0];
    EXPECT_EQ(spot[0], 1u) << "the spot's number is its face's";
    EXPECT_EQ(std::bit_cast<float>(spot[1]), 8.0f);  // (4 + 2 + 10) / 2
    EXPECT_EQ(std::bit_cast<float>(spot[2]), 3.0f);
    EXPECT_EQ(spot[3], 4u) << "(5 + 2) / 2, the third word a whole number as the spot voices read it";
    EXPECT_EQ(spot[4], 5u);
}

TEST(SoundSpots, ARefusedGatheringLeavesTheSessionsTableEmpty) {
    SpotSession race;
    ASSERT_TRUE(gather_session_spots(*race.session, race.slot, race.camera, 1.0f).ok());
    ASSERT_EQ(race.session->frame.sound_spots.read()->count, 1u);
    session::write(race.session->scene_vars)->set_u32(blocks::scene_grid_reach, 1);
    const Status refused = gather_session_spots(*race.session, race.slot, race.camera, 1.0f);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, spot_cell_past_grid);
    EXPECT_EQ(race.session->frame.sound_spots.read()->count, 0u);
}

}  // namespace
}  // namespace zelk::race::frame_draw
