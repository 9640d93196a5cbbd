// The demo cars' plates and the courses' trackside objects as the folder writes them: each side of
// a car's body shows its pieces in the model's own paint (glass, lights, wheels); each trackside
// piece stands in its cell of the objects' texture, keyed out round it; the folder holds every
// kind's object, names it in each course's preferences and gives its material its contact class;
// every car model's objects are still ones in the cars' kind records; the objects stand off the road, the solid ones well clear of it; the same bytes on every write.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>

#include "demo_folder.hpp"
#include "gfx/textures/upload_texture_picture.hpp"
#include "physics/course_prefs_record.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "zelk/demo/car_pictures.hpp"
#include "zelk/demo/trackside_pictures.hpp"
#include "zelk/test/pcx_colours.hpp"
#include "zelk/demo/trackside.hpp"

namespace zelk::test {
namespace car_and_trackside_test {

using Rows = std::vector<std::vector<std::uint32_t>>;

std::uint32_t rgb_word(const std::array<std::uint8_t, 3>& c) {
    return std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2];
}

// The share of a cell's texels of exactly the colour (0xRRGGBB).
double cell_share(const Rows& rows, const demo::PlateCell& cell, std::uint32_t colour) {
    std::size_t of = 0;
    for (std::size_t y = cell.y0; y < cell.y1; ++y)
        for (std::size_t x = cell.x0; x < cell.x1; ++x) of += (rows[y][x] & 0xFFFFFF) == colour ? 1 : 0;
    return static_cast<double>(of) / ((cell.x1 - cell.x0) * (cell.y1 - cell.y0));
}

TEST(DemoCarPlates, EachSideOfTheBodyShowsItsPiecesInTheModelsPaint) {
    struct Piece {
        demo::CarSide side;
        int colour;  // 0 and 1 the paints, else the shared colour
        double least, most;
    };
    constexpr int paint_0 = 0, paint_1 = 1;
    const Piece pieces[] = {
        {demo::CarSide::back, paint_0, 0.2, 1},          {demo::CarSide::back, paint_1, 0.15, 1},
        {demo::CarSide::back, demo::car_glass, 0.15, 1}, {demo::CarSide::back, demo::car_tail_light, 0.02, 1},
        {demo::CarSide::back, demo::car_head_light, 0, 0},
        {demo::CarSide::front, demo::car_glass, 0.2, 1}, {demo::CarSide::front, demo::car_head_light, 0.02, 1},
        {demo::CarSide::front, demo::car_tail_light, 0, 0},
        {demo::CarSide::flank, demo::car_glass, 0.1, 1}, {demo::CarSide::flank, demo::car_tyre, 0.05, 1},
        {demo::CarSide::flank, demo::car_rim, 0.02, 1},  {demo::CarSide::flank, paint_1, 0.1, 1},
        {demo::CarSide::roof, paint_0, 0.5, 1},          {demo::CarSide::roof, paint_1, 0.1, 1},
        {demo::CarSide::roof, demo::car_glass, 0, 0},
    };
    for (const demo::CarPaint& paint : {demo().car_paint, demo().figures_car_paint}) {
        SCOPED_TRACE(rgb_word(paint[0]));
        const Rows plate = colour_rows(demo::car_plate_picture(paint));
        ASSERT_EQ(plate.size(), demo::car_plate_side);
        for (const Piece& piece : pieces) {
            const std::uint32_t colour =
                piece.colour == paint_0 || piece.colour == paint_1 ? rgb_word(paint[static_cast<std::size_t>(piece.colour)])
                                                                   : static_cast<std::uint32_t>(piece.colour);
            const double share = cell_share(plate, demo::car_plate_cell(piece.side), colour);
            EXPECT_GE(share, piece.least) << "side " << int(piece.side) << " colour " << std::hex << colour;
            EXPECT_LE(share, piece.most) << "side " << int(piece.side) << " colour " << std::hex << colour;
        }
    }
    // The cells tile the plate without overlapping.
    std::vector<int> covered(demo::car_plate_side * demo::car_plate_side, 0);
    for (const demo::CarSide side : {demo::CarSide::front, demo::CarSide::back, demo::CarSide::flank, demo::CarSide::roof}) {
        const demo::PlateCell cell = demo::car_plate_cell(side);
        for (std::size_t y = cell.y0; y < cell.y1; ++y)
            for (std::size_t x = cell.x0; x < cell.x1; ++x) ++covered[y * demo::car_plate_side + x];
    }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), static_cast<long>(covered.size()));
}

// Every car model's first plate in the folder is its body painted in the model's own paint, the
// models whose first plate lies among another model's eight (as the model table has them for
// some) too: their first plate once held the other model's black mask, and model 32 drew black.
TEST(DemoCarPlates, EveryModelsFirstPlateIsItsOwnPaintedBody) {
    namespace cm = race::car_models;
    const auto plate_of = [](std::int32_t model) {
        std::string path = gfx::texture_picture_paths(static_cast<std::uint32_t>(cm::value(cm::first_plate, model)), false).picture;
        std::ranges::replace(path, '\\', '/');
        for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return demo().file(path).bytes;
    };
    EXPECT_EQ(plate_of(demo().car_model), demo::car_plate_picture(demo().car_paint));
    EXPECT_EQ(plate_of(33), demo::car_plate_picture(demo().figures_car_paint));
    const demo::PlateCell back = demo::car_plate_cell(demo::CarSide::back);
    const demo::PlateCell roof = demo::car_plate_cell(demo::CarSide::roof);
    for (std::int32_t model = 0; model < static_cast<std::int32_t>(cm::model_count); ++model) {
        const Rows plate = colour_rows(plate_of(model));
        EXPECT_GT(cell_share(plate, back, demo::car_glass), 0.15) << model;
        EXPECT_GT(cell_share(plate, back, demo::car_tail_light), 0.02) << model;
        // The roof in the model's first paint: the plate is the model's own, not a neighbour's.
        const std::uint32_t roof_colour = plate[roof.y0 + 4][roof.x0 + 4] & 0xFFFFFF;
        EXPECT_GT(cell_share(plate, roof, roof_colour), 0.5) << model;
        if (model > 0 && cm::value(cm::first_plate, model) != cm::value(cm::first_plate, model - 1)) {
            EXPECT_NE(plate_of(model), plate_of(model - 1)) << model;
        }
    }
    EXPECT_EQ(demo::car_plate_picture(demo().car_paint), demo::car_plate_picture(demo().car_paint));
}

TEST(DemoTracksideTexture, EachPieceStandsInItsCellKeyedOutRoundIt) {
    const Rows texels = keyed_rows(colour_rows(demo::trackside_picture()));
    ASSERT_EQ(texels.size(), demo::trackside_texture_side);
    struct Piece {
        demo::TracksidePiece piece;
        double least_opaque, most_opaque;
    };
    const Piece pieces[] = {{demo::TracksidePiece::chevrons, 0.95, 1.0}, {demo::TracksidePiece::post, 0.8, 1.0},
                            {demo::TracksidePiece::pole, 0.7, 1.0},      {demo::TracksidePiece::fir, 0.3, 0.7},
                            {demo::TracksidePiece::leafy_tree, 0.3, 0.8}};
    std::vector<bool> in_cell(texels.size() * texels.size(), false);
    for (const Piece& p : pieces) {
        const demo::PlateCell cell = demo::trackside_cell(p.piece);
        std::size_t opaque = 0;
        for (std::size_t y = cell.y0; y < cell.y1; ++y)
            for (std::size_t x = cell.x0; x < cell.x1; ++x) {
                EXPECT_FALSE(in_cell[y * texels.size() + x]) << "cells overlap at " << x << ", " << y;
                in_cell[y * texels.size() + x] = true;
                opaque += texels[y][x] >> 24 != 0 ? 1 : 0;
            }
        const double share = static_cast<double>(opaque) / ((cell.x1 - cell.x0) * (cell.y1 - cell.y0));
        EXPECT_GE(share, p.least_opaque) << int(p.piece);
        EXPECT_LE(share, p.most_opaque) << int(p.piece);
    }
    std::size_t stray = 0;
    for (std::size_t y = 0; y < texels.size(); ++y)
        for (std::size_t x = 0; x < texels.size(); ++x) stray += !in_cell[y * texels.size() + x] && texels[y][x] >> 24 != 0;
    EXPECT_EQ(stray, 0u) << "texels drawn outside every cell";
    // The trees' top corners are keyed out (the view shows round the crown); the board shows its
    // yellow and its black chevrons.
    for (const demo::TracksidePiece tree : {demo::TracksidePiece::fir, demo::TracksidePiece::leafy_tree}) {
        const demo::PlateCell cell = demo::trackside_cell(tree);
        EXPECT_EQ(texels[cell.y0][cell.x0] >> 24, 0u);
        EXPECT_EQ(texels[cell.y0][cell.x1 - 1u] >> 24, 0u);
    }
    const Rows plain = colour_rows(demo::trackside_picture());
    const demo::PlateCell board = demo::trackside_cell(demo::TracksidePiece::chevrons);
    EXPECT_GT(cell_share(plain, board, demo::board_yellow), 0.3);
    EXPECT_GT(cell_share(plain, board, demo::board_black), 0.15);
    EXPECT_EQ(demo::trackside_picture(), demo::trackside_picture());
}

std::uint32_t u32_of(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The folder holds each kind's object and the texture, every course's preferences name them, and
// each kind's record gives its material's contact class.
TEST(DemoFolderTrackside, EveryCourseNamesEachKindsObjectAndItsMaterial) {
    EXPECT_EQ(demo().file("files/a/tx0120.pcx").bytes, demo::trackside_picture());
    const std::vector<std::uint8_t>& kinds = demo().file("files/a/objsinfo").bytes;
    for (std::size_t k = 0; k < trackside_kinds.size(); ++k) {
        const TracksideKind& kind = trackside_kinds[k];
        SCOPED_TRACE(kind.object);
        EXPECT_EQ(demo().file(fmt::format("files/a/obj{:04}.ro3", kind.object)).bytes,
                  trackside_object(static_cast<Trackside>(k)));
        EXPECT_EQ(kinds.at(128 * kind.object + 28), kind.material_class);
        for (const DemoCourse& course : demo_courses) {
            if (course.road == DemoRoad::loose) continue;  // its own preferences, past the others'
            const auto& prefs = demo().file(fmt::format("files/levels/level{:02}/localdat", course.course)).bytes;
            EXPECT_EQ(u32_of(prefs, race::prefs::slot_kind_defaults + 4 * std::size_t{kind.slot}), kind.object) << course.course;
            EXPECT_EQ(u32_of(prefs, race::prefs::picture_lists_a + 8), trackside_texture) << course.course;
        }
    }
}

// Every object of every car model (the three object rows of the model table) has its kind record
// in the folder's car kind records, and each is a still object: no motion kind (byte 32: 2 flat, 4
// moving, which a screen without a course refuses to draw), swap kind (29) or fade distance (34).
TEST(DemoFolderCarKinds, EveryCarModelsObjectsAreStillObjects) {
    namespace cm = race::car_models;
    const std::vector<std::uint8_t>& kinds = demo().file("files/b/carsinfo").bytes;
    for (std::size_t row = 1; row <= 3; ++row)
        for (std::int32_t model = 0; model < static_cast<std::int32_t>(cm::model_count); ++model) {
            const auto kind = static_cast<std::size_t>(cm::value(row, model));
            SCOPED_TRACE(fmt::format("model {}, kind {}", model, kind));
            ASSERT_GE(kind, 400u);
            const std::size_t at = 128 * (kind - 400);
            ASSERT_LE(at + 128, kinds.size()) << "the record lies past the file";
            for (const std::size_t byte : std::initializer_list<std::size_t>{29, 30, 32, 34, 35}) EXPECT_EQ(kinds[at + byte], 0) << "byte " << byte;
        }
}

// How far a mark stands outside the road's edge (negative on the road).
struct Clearance {
    Trackside kind;
    double least;  // metres outside the edge
};
constexpr Clearance clearances[] = {
    {Trackside::board, 1.0}, {Trackside::post, 0.5}, {Trackside::fir, 7.0}, {Trackside::leafy_tree, 7.0}};

TEST(DemoFolderTrackside, TheObjectsStandOffTheRoadAndTheSolidOnesWellClearOfIt) {
    constexpr double metre = 65536, radius = 60, half_width = 4;
    const auto check = [](const std::vector<TracksideMark>& marks, auto outside_edge) {
        std::array<std::size_t, 4> counts{};
        for (const TracksideMark& mark : marks) {
            const double off = outside_edge(mark.x / metre, mark.z / metre);
            ++counts[static_cast<std::size_t>(mark.kind)];
            for (const Clearance& c : clearances)
                if (c.kind == mark.kind) {
                    EXPECT_GE(off, c.least) << int(mark.kind) << " at " << mark.x / metre << ", " << mark.z / metre;
                }
        }
        for (std::size_t k = 1; k < counts.size(); ++k) EXPECT_GT(counts[k], 0u) << "kind " << k;
        return counts;
    };
    // The loop: its boards on the outer edge of its bend, the trees within it.
    const std::vector<TracksideMark> loop =
        loop_trackside(static_cast<std::int32_t>(radius * metre), static_cast<std::int32_t>(half_width * metre), 16);
    const auto counts = check(loop, [&](double x, double z) { return std::abs(std::hypot(x, z) - radius) - half_width; });
    EXPECT_EQ(counts[static_cast<std::size_t>(Trackside::board)], 4u);
    for (const TracksideMark& mark : loop) {
        const bool outer = std::hypot(mark.x, mark.z) / metre > radius;
        if (mark.kind == Trackside::board) {
            EXPECT_TRUE(outer) << "a board within the bend";
        } else if (mark.kind != Trackside::post) {
            EXPECT_FALSE(outer) << "a tree outside the loop, where a car running wide goes";
        }
    }
    // The straight along x.
    check(straight_trackside(static_cast<std::int32_t>(-150 * metre), static_cast<std::int32_t>(225 * metre),
                             static_cast<std::int32_t>(half_width * metre)),
          [&](double, double z) { return std::abs(z) - half_width; });
    EXPECT_EQ(loop.size(), 40u);
}

}  // namespace car_and_trackside_test
}  // namespace zelk::test
