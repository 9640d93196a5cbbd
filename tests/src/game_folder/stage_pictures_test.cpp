// The demo folder's HUD sheets and stage textures as the race reads them: every sprite the HUD
// cuts from a sheet is drawn where the HUD record puts it (opaque through the textures' colour
// key), the lens flare's and the sparks' pieces lie apart from them where the marks info cuts
// them, and the rest of each sheet is keyed out, so that the view shows round the pieces; the
// plain quads' solid texel is white, the needle's columns stand where the gauge cuts them, the
// digits tell apart; the countdown's plates are outlined numerals clear round them; the road
// holds gravel between grass verges, the sky its blues above the horizon and the fields below it,
// the car's shadow a dark patch and the course's a grey disc; the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "demo_folder.hpp"
#include "gfx/textures/upload_texture_picture.hpp"
#include "zelk/base/memory/hud_record.hpp"
#include "zelk/demo/hud_pictures.hpp"
#include "zelk/demo/stage_pictures.hpp"
#include "zelk/test/hud_sheets.hpp"
#include "zelk/test/pcx_colours.hpp"
#include "zelk/test/stage_colours.hpp"

namespace zelk::test {
namespace stage_pictures_test {

namespace hr = race::hud_record;
using Rows = std::vector<std::vector<std::uint32_t>>;

// A plate's texels after the game's colour key: 0xAARRGGBB, alpha 0 where it is keyed out.
Rows keyed_texels(std::uint32_t plate) {
    const std::optional<Bytes> file = demo::hud_plate_picture(plate);
    if (!file) return {};
    return keyed_rows(colour_rows(*file));
}

bool opaque(std::uint32_t texel) { return texel >> 24 != 0; }
std::array<int, 3> rgb(std::uint32_t texel) { return rgb_of(texel & 0xFFFFFF); }

// The sprites the HUD draws from each plate (the overlay's pen kinds 192, 193 and 194), and how
// much of each one's rectangle is opaque at least: the map's frame is a ring round the map, the
// dials round, the markers a disc and a pin, the needle three columns of its five.
struct SheetSprites {
    std::uint32_t plate;
    std::vector<std::uint32_t> sprites;
    double least_opaque;
};
std::vector<std::uint32_t> run(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> sprites;
    for (std::uint32_t k = first; k <= last; ++k) sprites.push_back(k);
    return sprites;
}
const std::vector<SheetSprites> sheets{
    {demo::hud_main_plate, run(76, 83), 0.9},      // the signs (84 to 91 are their mirrors)
    {demo::hud_main_plate, {92}, 0.4},             // the stage bar's marker
    {demo::hud_main_plate, {93}, 0.6},             // the map's marker
    {demo::hud_main_plate, {94}, 0.75},            // the rev dial
    {demo::hud_main_plate, {95}, 0.15},            // the map's frame
    {demo::hud_digits_plate, run(0, 1), 0.95},     // the car icons
    {demo::hud_digits_plate, run(2, 37), 0.9},     // the digits, signs, colons and points
    {demo::hud_digits_plate, run(38, 74), 0.9},    // labels, gears, the gear's plate, the stopwatch
    {demo::hud_dial_plate, {96}, 0.75},            // the second rev dial
};

// Whether the texel lies in a sprite the HUD draws from the main sheet.
bool in_main_sprite(const std::array<hr::SpriteRect, hr::sprite_count>& sprites, std::size_t x, std::size_t y) {
    for (const SheetSprites& sheet : sheets) {
        if (sheet.plate != demo::hud_main_plate) continue;
        for (const std::uint32_t k : sheet.sprites) {
            const hr::SpriteRect& r = sprites[k];
            if (static_cast<int>(x) >= r.u && static_cast<int>(x) < r.u + r.w && static_cast<int>(y) >= r.v &&
                static_cast<int>(y) < r.v + r.h)
                return true;
        }
    }
    return false;
}

TEST(DemoHudSheets, EverySpriteTheHudCutsIsDrawnAndTheRestIsKeyedOut) {
    const auto sprites = hr::initial_sprites();
    for (const std::uint32_t plate : {demo::hud_main_plate, demo::hud_digits_plate, demo::hud_dial_plate}) {
        SCOPED_TRACE(plate);
        const Rows texels = keyed_texels(plate);
        ASSERT_EQ(texels.size(), 256u);
        std::vector<std::vector<bool>> in_sprite(256, std::vector<bool>(256, false));
        for (const SheetSprites& sheet : sheets) {
            if (sheet.plate != plate) continue;
            for (const std::uint32_t k : sheet.sprites) {
                const hr::SpriteRect r = sprites[k];
                std::size_t drawn = 0;
                for (int y = r.v; y < r.v + r.h; ++y)
                    for (int x = r.u; x < r.u + r.w; ++x) {
                        in_sprite[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
                        drawn += opaque(texels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) ? 1 : 0;
                    }
                EXPECT_GE(static_cast<double>(drawn) / (r.w * r.h), sheet.least_opaque) << "sprite " << k;
            }
        }
        // The effects' pieces on the main sheet, where the marks info's cells cut them.
        if (plate == demo::hud_main_plate) {
            std::vector<demo::SheetCell> cells(demo::flare_cells.begin(), demo::flare_cells.end());
            cells.push_back(demo::spark_cell);
            for (const demo::SheetCell& cell : cells) {
                std::size_t lit = 0;
                for (std::size_t y = cell.v; y < std::size_t{cell.v} + demo::effect_cell_side; ++y)
                    for (std::size_t x = cell.u; x < std::size_t{cell.u} + demo::effect_cell_side; ++x) {
                        in_sprite[y][x] = true;
                        const auto c = rgb(texels[y][x]);
                        lit += opaque(texels[y][x]) && std::max({c[0], c[1], c[2]}) > 0x20 ? 1 : 0;
                        EXPECT_FALSE(in_main_sprite(sprites, x, y)) << cell.u << ", " << cell.v;
                    }
                EXPECT_GT(lit, 4u) << "the piece at " << cell.u << ", " << cell.v << " gives light";
            }
        }
        // The needle's texels on the digits' sheet (the gauge cuts columns 251 to 255 of rows
        // 201 on, turning round row 242.5).
        if (plate == demo::hud_digits_plate)
            for (std::size_t y = 201; y < 256; ++y)
                for (std::size_t x = 251; x < 256; ++x) in_sprite[y][x] = true;
        std::size_t stray = 0;
        for (std::size_t y = 0; y < 256; ++y)
            for (std::size_t x = 0; x < 256; ++x) stray += !in_sprite[y][x] && opaque(texels[y][x]) ? 1 : 0;
        EXPECT_EQ(stray, 0u) << "texels drawn outside every sprite";
    }
}

TEST(DemoHudSheets, TheSolidTexelIsWhiteAndTheNeedleStandsInItsColumns) {
    const Rows main = keyed_texels(demo::hud_main_plate);
    // The plain quads (the stage bar's fill, the views' black lines) take their pen's colour from
    // it unchanged, and so do its filtered neighbours.
    for (std::size_t y = 7; y <= 9; ++y)
        for (std::size_t x = 247; x <= 249; ++x) EXPECT_EQ(main[y][x], 0xFFFFFFFFu) << x << ", " << y;
    const Rows digits = keyed_texels(demo::hud_digits_plate);
    for (std::size_t y = 202; y < 256; ++y) {
        for (std::size_t x = 252; x <= 254; ++x) EXPECT_TRUE(opaque(digits[y][x])) << x << ", " << y;
        EXPECT_FALSE(opaque(digits[y][251])) << y;
        EXPECT_FALSE(opaque(digits[y][255])) << y;
    }
}

// A sprite's ink: which of its texels are nearer the ink than the face.
std::vector<bool> ink_of(const Rows& texels, const hr::SpriteRect& r) {
    std::vector<bool> ink;
    for (int y = r.v; y < r.v + r.h; ++y)
        for (int x = r.u; x < r.u + r.w; ++x)
            ink.push_back(rgb(texels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])[1] > 160);
    return ink;
}

TEST(DemoHudSheets, TheDigitsAreInkOnTheFaceAndEachSetTellsItsTenApart) {
    const auto sprites = hr::initial_sprites();
    const Rows digits = keyed_texels(demo::hud_digits_plate);
    for (const std::uint32_t first : {2u, 12u, 24u}) {
        SCOPED_TRACE(first);
        std::set<std::vector<bool>> shapes;
        for (std::uint32_t d = 0; d < 10; ++d) {
            const hr::SpriteRect r = sprites[first + d];
            const std::vector<bool> ink = ink_of(digits, r);
            const auto inked = static_cast<double>(std::count(ink.begin(), ink.end(), true)) / ink.size();
            EXPECT_GT(inked, 0.05) << "digit " << d;
            EXPECT_LT(inked, 0.6) << "digit " << d;
            // The face round the digit: the corner texels.
            EXPECT_TRUE(hud_face(rgb(digits[static_cast<std::size_t>(r.v + 1)][static_cast<std::size_t>(r.u + 1)])))
                << "digit " << d;
            shapes.insert(ink);
        }
        EXPECT_EQ(shapes.size(), 10u);
    }
}

TEST(DemoHudSheets, ThePlatesThatAreNotTheHudsAreLeftToTheFolder) {
    // The stage's plates, the course's shadow, the plates the race paints over itself (the view
    // maps, the mirror, the tyre change's dial) or never draws from, and no plate at all.
    for (const std::uint32_t plate : {1805u, 1818u, 1960u, 1850u, 1852u, 1999u, 1792u, 1826u, 1822u, 1824u, 1820u, 100u})
        EXPECT_FALSE(demo::hud_plate_picture(plate)) << plate;
}

// The countdown's plates, which the HUD draws whole over each view, growing and fading, one a
// second before the start: each its text's light ink in the plate's middle with a dark outline
// all round it (no light texel near a clear one, so that it reads over a light sky and a dark
// road alike), a clear border and most of the plate clear (the view shows round it); the six tell
// apart, and the folder holds them where the race loads its slots 220 to 225.
TEST(DemoCountdownPlates, EachIsOutlinedInkInTheMiddleWithTheViewRoundIt) {
    constexpr int side = 256, border = 12, outline_reach = 3;
    std::set<std::vector<bool>> shapes;
    for (const demo::CountdownPlate& countdown : demo::countdown_plates) {
        SCOPED_TRACE(countdown.text);
        const Rows texels = keyed_texels(countdown.plate);
        ASSERT_EQ(texels.size(), std::size_t{side});
        const auto at = [&](int x, int y) { return texels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]; };
        const auto lightness = [&](int x, int y) {
            const auto c = rgb(at(x, y));
            return (c[0] + c[1] + c[2]) / 3;
        };
        std::vector<bool> ink;
        std::size_t clear = 0, light = 0, dark = 0, light_near_clear = 0, in_border = 0;
        int x0 = side, y0 = side, x1 = -1, y1 = -1;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                ASSERT_EQ(texels[static_cast<std::size_t>(y)].size(), std::size_t{side});
                const bool is_light = opaque(at(x, y)) && lightness(x, y) > 110;
                ink.push_back(is_light);
                if (!opaque(at(x, y))) {
                    ++clear;
                    continue;
                }
                if (x < border || y < border || x >= side - border || y >= side - border) ++in_border;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
                dark += lightness(x, y) < 50 ? 1 : 0;
                if (!is_light) continue;
                ++light;
                for (int dy = -outline_reach; dy <= outline_reach; ++dy)
                    for (int dx = -outline_reach; dx <= outline_reach; ++dx)
                        if (!opaque(at(std::clamp(x + dx, 0, side - 1), std::clamp(y + dy, 0, side - 1)))) {
                            ++light_near_clear;
                            dy = dx = outline_reach + 1;
                        }
            }
        const double all = side * side;
        EXPECT_EQ(in_border, 0u) << "texels drawn in the plate's border";
        EXPECT_GT(clear / all, 0.5) << "the view shows round the text";
        EXPECT_GT(light / all, 0.05) << "the text's ink";
        EXPECT_GT(dark / all, 0.03) << "the outline";
        EXPECT_EQ(light_near_clear, 0u) << "ink not outlined";
        // Centred: the drawn box's middle within a few texels of the plate's, and large.
        EXPECT_NEAR((x0 + x1) / 2.0, side / 2.0, 3);
        EXPECT_NEAR((y0 + y1) / 2.0, side / 2.0, 3);
        EXPECT_GT(std::max(x1 - x0, y1 - y0), side / 2);
        shapes.insert(ink);
        // The folder writes the picture in place of the plain plates.
        std::size_t found = 0;
        for (const FolderFile* file : demo().read_by(FolderReader::texture))
            if (file->path.ends_with("tx" + std::to_string(countdown.plate) + ".pcx")) {
                EXPECT_EQ(file->bytes, *demo::hud_plate_picture(countdown.plate)) << file->path;
                ++found;
            }
        EXPECT_EQ(found, 1u);
    }
    EXPECT_EQ(shapes.size(), demo::countdown_plates.size()) << "two plates alike";
}

// The shares of a texture's rows r0 .. r1 - 1 whose texels are of a kind.
double rows_share(const Rows& rows, std::size_t r0, std::size_t r1, bool (*kind)(const std::array<int, 3>&)) {
    std::size_t of = 0, all = 0;
    for (std::size_t y = r0; y < r1; ++y)
        for (const std::uint32_t texel : rows[y]) of += kind(rgb(texel)) ? 1 : 0, ++all;
    return static_cast<double>(of) / all;
}

TEST(DemoStagePictures, TheRoadIsGravelBetweenGrassVerges) {
    const Rows road = colour_rows(demo::road_picture());
    ASSERT_EQ(road.size(), 256u);
    EXPECT_GT(rows_share(road, 0, 12, grass_pixel), 0.95) << "the inner verge";
    EXPECT_GT(rows_share(road, 244, 256, grass_pixel), 0.95) << "the outer verge";
    EXPECT_GT(rows_share(road, 40, 216, road_pixel), 0.98) << "the gravel";
    EXPECT_EQ(rows_share(road, 40, 216, grass_pixel), 0.0);
    // Not one flat colour: the gravel's shades.
    std::set<std::uint32_t> shades(road[128].begin(), road[128].end());
    EXPECT_GE(shades.size(), 4u);
}

TEST(DemoStagePictures, TheSkyIsBlueOverTheHorizonAndTheGroundGreenUnderIt) {
    const Rows sky = colour_rows(demo::sky_picture());
    ASSERT_EQ(sky.size(), 256u);
    // The last row is the top of the walls round the view: the sky from the horizon (the middle
    // row) to there, the ground below it.
    EXPECT_EQ(rows_share(sky, 140, 256, sky_pixel), 1.0);
    EXPECT_GT(rows_share(sky, 140, 256, [](const std::array<int, 3>& c) { return shaded_like(c, demo::sky_bands, 0.9); }), 0.8)
        << "clouds cover the sky";
    EXPECT_GT(rows_share(sky, 0, 120, grass_pixel), 0.98);
    EXPECT_EQ(rows_share(sky, 0, 128, sky_pixel), 0.0);
}

// The shadow plane lays the plate where the car's shadow falls: its texels are dark or keyed
// out, so that the ground under it only darkens, and its corners keyed out.
TEST(DemoStagePictures, TheShadowIsADarkPatchKeyedOutRoundIt) {
    Rows shadow = colour_rows(demo::shadow_picture());
    ASSERT_EQ(shadow.size(), 256u);
    std::size_t dark = 0, keyed = 0;
    for (const auto& row : shadow)
        for (const std::uint32_t texel : row) {
            if ((texel & 0xF8F8F8) == 0xF800F8) ++keyed;
            else if (texel == demo::shadow_colour) ++dark;
        }
    EXPECT_EQ(dark + keyed, 256u * 256u) << "a texel of another colour";
    EXPECT_GT(dark, 256u * 256u / 2);
    for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}, {128, 4}})
        EXPECT_EQ(shadow[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] & 0xF8F8F8, 0xF800F8u) << x << ", " << y;
}

// The course multiplies the faces under the car by the shadow's plate inside the circle in the
// plate's middle: its texels are greys (a tint would colour the ground), none keyed out (a keyed
// texel multiplies to black), the rim's colour on and past the circle and at the corners, darker
// from the rim in to the core at the middle, never lighter on the way in; the folder holds it as
// the plate the race loads in slot 195.
TEST(DemoStagePictures, TheCourseShadowIsAGreyDiscDarkestInTheMiddle) {
    const Rows shadow = colour_rows(demo::course_shadow_picture());
    ASSERT_EQ(shadow.size(), 256u);
    const auto at = [&](int x, int y) { return shadow[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] & 0xFFFFFF; };
    for (int y = 0; y < 256; ++y) {
        ASSERT_EQ(shadow[static_cast<std::size_t>(y)].size(), 256u);
        for (int x = 0; x < 256; ++x) {
            const auto c = rgb(at(x, y));
            ASSERT_TRUE(c[0] == c[1] && c[1] == c[2]) << x << ", " << y;
            ASSERT_NE(at(x, y) & 0xF8F8F8, 0xF800F8u) << x << ", " << y;
            if (std::hypot(x + 0.5 - 128, y + 0.5 - 128) >= 128) {
                ASSERT_EQ(at(x, y), demo::course_shadow.rim) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(at(128, 128), demo::course_shadow.core);
    EXPECT_LT(rgb(demo::course_shadow.core)[0], rgb(demo::course_shadow.rim)[0] - 64) << "a shadow that shows";
    // Along eight rays from the middle to the circle: no lighter texel nearer the middle.
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        int last = 0;
        for (int step = 0; step < 127; ++step) {
            const int x = 128 + static_cast<int>(std::lround(step * std::cos(a))), y = 128 + static_cast<int>(std::lround(step * std::sin(a)));
            const int grey = rgb(at(x, y))[0];
            EXPECT_GE(grey, last) << "ray " << k << " at " << step;
            last = grey;
        }
        EXPECT_GT(last, rgb(demo::course_shadow.rim)[0] - 8) << "ray " << k << ": the edge lightens to the rim";
    }
    std::size_t found = 0;
    for (const FolderFile* file : demo().read_by(FolderReader::texture))
        if (file->path.ends_with("tx" + std::to_string(demo::course_shadow.plate) + ".pcx")) {
            EXPECT_EQ(file->bytes, demo::course_shadow_picture()) << file->path;
            ++found;
        }
    EXPECT_EQ(found, 1u);
}

TEST(DemoStagePictures, TheKindsOfColourLieApart) {
    for (const std::uint32_t colour : demo::sky_bands) EXPECT_FALSE(road_pixel(rgb(colour)) || grass_pixel(rgb(colour)));
    for (const std::uint32_t colour : demo::gravel_colours) EXPECT_FALSE(sky_pixel(rgb(colour)) || grass_pixel(rgb(colour)));
    for (const std::uint32_t colour : demo::grass_colours) EXPECT_FALSE(sky_pixel(rgb(colour)) || road_pixel(rgb(colour)));
    for (const std::uint32_t colour : {demo::hud_face_dark, demo::hud_face_light})
        EXPECT_FALSE(sky_pixel(rgb(colour)) || road_pixel(rgb(colour)) || grass_pixel(rgb(colour)));
}

TEST(DemoStagePictures, ThePicturesAreTheSameBytesEveryTime) {
    EXPECT_EQ(demo::road_picture(), demo::road_picture());
    EXPECT_EQ(demo::sky_picture(), demo::sky_picture());
    for (const std::uint32_t plate : {demo::hud_main_plate, demo::hud_digits_plate})
        EXPECT_EQ(demo::hud_plate_picture(plate), demo::hud_plate_picture(plate));
    // And they are the folder's.
    std::size_t found = 0;
    for (const FolderFile* file : demo().read_by(FolderReader::texture))
        if (file->path.ends_with("1800.pcx")) {
            EXPECT_EQ(file->bytes, *demo::hud_plate_picture(demo::hud_main_plate)) << file->path;
            ++found;
        }
    EXPECT_EQ(found, 1u);
}

}  // namespace stage_pictures_test
}  // namespace zelk::test
