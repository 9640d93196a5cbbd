// The demo folder's menu pictures as a person and the played tests see them: every backdrop a
// picture with its bands (not black), one calm colour across each row where the screens print,
// a colour no text of the fonts inks; the lobby's two calm colours; the sprite sheet cut by the
// menus' own loader into every sprite up to the backdrop's, the buttons' pieces as wide as the
// buttons step them and their trays on one floor, each keyed sprite's key pixel first, the drivers'
// flags and the cars' badges pictures of their size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "demo_folder.hpp"
#include "draw_calls/frame_record/glyph_record.hpp"
#include "gfx/owner.hpp"
#include "menu/prepare/menu_sprites.hpp"
#include "owners/owners.hpp"
#include "screens/best_times/row_drawing.hpp"
#include "screens/menu_items/buttons.hpp"
#include "zelk/core/gfx/glyph_sheet.hpp"
#include "zelk/core/gfx/pcx.hpp"
#include "zelk/core/gfx/pixels.hpp"
#include "zelk/demo/glyph_sheets.hpp"
#include "zelk/demo/menu_pictures.hpp"
#include "zelk/test/pcx_colours.hpp"

namespace zelk::test {
namespace menu_pictures_test {

bool a_text_colour(std::uint32_t colour) {
    for (std::uint32_t ramp = 0; ramp < 16; ++ramp)
        for (std::uint8_t level = 0; level <= demo::ink_levels; ++level)
            if (demo::text_colour(static_cast<std::uint8_t>(ramp), level) == colour) return true;
    return false;
}

// A stage map: the body's calm colour around its box in the left half; in the box the maps'
// colour across most of its middle row, a route (a colour of its own on most of the box's
// columns) and a black and white flag at each of its ends.
void stage_map_box_holds_its_route(const std::vector<std::vector<std::uint32_t>>& rows) {
    for (std::uint32_t y = demo::backdrop_body_top; y < demo::backdrop_body_bottom; ++y)
        for (std::uint32_t x = 0; x < demo::backdrop_width; ++x) {
            const bool boxed = x >= demo::stage_map_x0 && x < demo::stage_map_x1 && y >= demo::stage_map_y0 && y < demo::stage_map_y1;
            if (!boxed) {
                ASSERT_EQ(rows[y][x], demo::backdrop_body) << x << ", " << y;
            }
        }
    const std::vector<std::uint32_t>& middle = rows[demo::stage_map_middle_row];
    const std::uint32_t box_width = demo::stage_map_x1 - demo::stage_map_x0;
    EXPECT_GT(std::count(middle.begin() + demo::stage_map_x0, middle.begin() + demo::stage_map_x1, demo::stage_map_colour) * 2,
              std::ptrdiff_t{box_width});
    std::size_t routed = 0;
    std::set<std::uint32_t> box;
    for (std::uint32_t x = demo::stage_map_x0; x < demo::stage_map_x1; ++x) {
        bool route = false;
        for (std::uint32_t y = demo::stage_map_y0; y < demo::stage_map_y1; ++y) {
            box.insert(rows[y][x]);
            route |= rows[y][x] != demo::stage_map_colour && rows[y][x] != 0x141414u && rows[y][x] != 0xF4F4F0u;
        }
        routed += route ? 1 : 0;
    }
    EXPECT_GT(routed * 10, box_width * 8u) << "the route runs across the box";
    EXPECT_TRUE(box.contains(0x141414u) && box.contains(0xF4F4F0u)) << "the start and finish flags";
    EXPECT_FALSE(box.contains(0u));
}

TEST(DemoMenuPictures, EveryBackdropHasItsBandsAndACalmBodyNoTextInks) {
    EXPECT_FALSE(a_text_colour(demo::backdrop_body));
    EXPECT_FALSE(a_text_colour(demo::lobby_body));
    EXPECT_FALSE(a_text_colour(demo::lobby_table));
    std::size_t backdrops = 0, maps = 0;
    std::set<std::uint32_t> band_tops;
    for (const FolderFile* file : demo().read_by(FolderReader::menu_picture)) {
        const std::vector<std::vector<std::uint32_t>> rows = colour_rows(file->bytes);
        if (rows.size() != demo::backdrop_height) continue;  // an intro picture
        if (file->path.find("/welcome") != std::string::npos || file->path.find("/chwelc") != std::string::npos)
            continue;  // a rally's welcome picture (below)
        if (file->path.find("/slides/") != std::string::npos) continue;  // a car's slide: its sides, no bands
        SCOPED_TRACE(file->path);
        ++backdrops;
        ASSERT_EQ(rows.front().size(), demo::backdrop_width);
        if (file->path.find("/maps/") != std::string::npos) {
            ++maps;
            stage_map_box_holds_its_route(rows);
            continue;
        }
        for (std::uint32_t y = demo::backdrop_body_top; y < demo::backdrop_body_bottom; ++y)
            ASSERT_EQ(std::set<std::uint32_t>(rows[y].begin(), rows[y].end()), std::set{demo::backdrop_body}) << y;
        // The top band: a gradient down it and its motifs along it, none of it black.
        std::set<std::uint32_t> top;
        for (std::uint32_t y = 0; y < demo::backdrop_body_top; ++y) top.insert(rows[y].begin(), rows[y].end());
        EXPECT_GT(top.size(), 10u);
        EXPECT_FALSE(top.contains(0u));
        band_tops.insert(rows[0][0]);
    }
    EXPECT_EQ(maps, 6u) << "a stage map for each rally";
    EXPECT_GT(backdrops, 15u);
    EXPECT_GT(band_tops.size(), 3u) << "the screens' bands in colours of their own";
    EXPECT_EQ(demo::backdrop_picture("opts.png"), demo::backdrop_picture("opts.png"));
    EXPECT_EQ(demo::stage_map_picture(3), demo::stage_map_picture(3));
    EXPECT_NE(demo::stage_map_picture(1), demo::stage_map_picture(2)) << "each rally's route of its own";

    const std::vector<std::vector<std::uint32_t>> lobby = colour_rows(demo::lobby_picture());
    ASSERT_EQ(lobby.size(), demo::backdrop_height);
    for (std::uint32_t y = 0; y < demo::backdrop_height; ++y) {
        const bool table = y >= demo::lobby_table_top && y < demo::lobby_table_bottom;
        ASSERT_EQ(std::set<std::uint32_t>(lobby[y].begin(), lobby[y].end()),
                  std::set{table ? demo::lobby_table : demo::lobby_body})
            << y;
    }
}

// The relative luminance of a colour 0xRRGGBB, and the contrast of two (1 to 21).
double luminance(std::uint32_t colour) {
    double sum = 0;
    for (const auto& [shift, weight] : {std::pair{16, 0.2126}, std::pair{8, 0.7152}, std::pair{0, 0.0722}}) {
        const double c = static_cast<double>((colour >> shift) & 0xFF) / 255.0;
        sum += weight * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}
double contrast(std::uint32_t a, std::uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The message box a menu screen shows over its backdrop ("This level is locked") takes its fill
// and its outline from colours 1 and 10 of the screen's palette, the backdrop's: on every backdrop
// each light ink of the fonts (the titles', the items') reads on the fill, and the outline stands
// out from it. (A box filled with a band's light stripe once left the title ink unreadable.)
TEST(DemoMenuPictures, TheMessageBoxOnEveryBackdropIsADarkPanelTheLightInksReadOn) {
    std::size_t backdrops = 0;
    for (const FolderFile* file : demo().read_by(FolderReader::menu_picture)) {
        if (colour_rows(file->bytes).size() != demo::backdrop_height) continue;
        if (file->path.find("/slides/") != std::string::npos) continue;  // a car's slide, no menu's backdrop
        SCOPED_TRACE(file->path);
        ++backdrops;
        const auto palette = [&](std::size_t entry) {
            const std::size_t at = file->bytes.size() - 768 + 3 * entry;
            return std::uint32_t{file->bytes[at]} << 16 | std::uint32_t{file->bytes[at + 1]} << 8 | file->bytes[at + 2];
        };
        const std::uint32_t fill = palette(1), outline = palette(10);
        EXPECT_GE(contrast(fill, outline), 4.5) << std::hex << fill << " " << outline;
        for (std::uint8_t ramp = 0; ramp < 16; ++ramp) {
            const std::uint32_t ink = demo::text_colour(ramp, demo::ink_levels);
            if (luminance(ink) <= 0.4) continue;
            EXPECT_GE(contrast(fill, ink), 4.5) << "ramp " << int{ramp} << std::hex << " " << ink << " on " << fill;
        }
    }
    EXPECT_GT(backdrops, 15u);
}

// A long glyph record's header (xo, yo, xs, ys), its first pixel and every pixel it inks, row by
// row (a row's runs of pixels, each after the blank it skips, up to a run of 0).
struct SpriteRecord {
    std::array<std::uint32_t, 4> box;
    std::uint32_t first = 0;
    std::vector<std::uint32_t> inked;
};

SpriteRecord read_sprite_record(std::span<const std::uint8_t> record) {
    SpriteRecord sprite{gfx::record_header(record), gfx::load_colour(record.data() + 20), {}};
    std::size_t at = 12;
    const auto word = [&]() -> std::optional<std::uint32_t> {
        if (at + 4 > record.size()) return std::nullopt;
        at += 4;
        return gfx::load_colour(record.data() + at - 4);
    };
    for (std::uint32_t row = 0; row < sprite.box[3]; ++row)
        while (const std::optional<std::uint32_t> run = word()) {
            if (*run == 0 || !word()) break;
            for (std::uint32_t k = 0; k < *run; ++k)
                if (const auto pixel = word()) sprite.inked.push_back(*pixel);
        }
    return sprite;
}

class DemoSpriteSheet : public InDemoFolder {};

TEST_F(DemoSpriteSheet, CutsIntoEverySpriteWithTheButtonsPiecesAndKeys) {
    auto owners = std::make_unique<Owners>(owners::construct_owners());
    gfx::GfxOwner& gfx = owners->picture->gfx;
    ASSERT_TRUE(gfx::allocate_picture_buffer(gfx).ok());
    const gfx::FontScreen screen{4, gfx::layout_of_masks({0xFF0000, 0xFF00, 0xFF, 0}, gfx::KnownLayouts{}).layout};
    PictureOwner& picture = *owners->picture;
    const auto table = menu::load_menu_sprites(gfx, picture.font_scratch, picture.font_scratch_kilobytes, screen);
    ASSERT_TRUE(table) << table.error().text;
    const std::vector<std::uint8_t> index = gfx::read_glyph_source(gfx.glyph_store, *table, 0, 4).value();
    ASSERT_EQ(gfx::load_colour(index.data()) / 4, demo::menu_sprite_count);
    const auto sprite = [&](std::uint32_t n) {
        const gfx::GlyphSource source = gfx::glyph_record(gfx.glyph_store, 0, *table, n).value();
        // The marker, four u16 fields, then the first row's run and skip before its pixels.
        return read_sprite_record(gfx::source_span(source));
    };
    std::set<std::uint32_t> middles, floors;
    for (const screens::buttons::SpriteList& list : screens::buttons::sprite_lists) {
        for (std::size_t column = 0; column < 4; ++column) {
            const SpriteRecord cap = sprite(list[column]);
            EXPECT_EQ(cap.box[2], std::uint32_t{screens::buttons::cap_step}) << list[column];
            floors.insert(cap.box[1] + cap.box[3]);
        }
        middles.insert(list[4]);
    }
    for (std::uint32_t glyph : middles) {
        const SpriteRecord middle = sprite(glyph);
        EXPECT_EQ(middle.box[0], 1u);
        EXPECT_EQ(middle.box[2], std::uint32_t{screens::buttons::middle_step}) << glyph;
        floors.insert(middle.box[1] + middle.box[3]);
    }
    EXPECT_EQ(floors.size(), 1u) << "the pieces' trays on one floor";
    // Every sprite but the middles starts with its key pixel at the top left of its cell.
    for (std::uint32_t n = 0; n < demo::menu_sprite_count; ++n) {
        if (middles.contains(n)) continue;
        const SpriteRecord keyed = sprite(n);
        EXPECT_EQ(keyed.box[0], 1u) << n;
        EXPECT_EQ(keyed.box[1], 1u) << n;
        // Packed for the screen's layout: blue in the low byte's place of the sheet's red.
        EXPECT_EQ(keyed.first, gfx::pack_colour(screen.layout, n << 16 | demo::sprite_green_blue)) << n;
    }
    // The tables' emblems are pictures of their size, inked whole (no blank holes), not a key
    // pixel alone: each nationality's flag its own, each badge number's badge (at the glyph the
    // screens draw for it) a plate, a car's in its model's two paints.
    std::set<std::vector<std::uint32_t>> flags;
    for (std::uint32_t nationality = 0; nationality < demo::flag_count; ++nationality) {
        const SpriteRecord flag = sprite(screens::flag_glyph(nationality));
        SCOPED_TRACE(nationality);
        EXPECT_EQ(flag.box[2], demo::flag_width);
        EXPECT_EQ(flag.box[3], demo::flag_height);
        EXPECT_EQ(flag.inked.size(), std::size_t{demo::flag_width} * demo::flag_height);
        flags.insert(flag.inked);
    }
    EXPECT_EQ(flags.size(), demo::flag_count) << "each nationality's flag its own";
    const auto paints = demo_car_paints();
    const auto packed = [&](const std::array<std::uint8_t, 3>& c) {
        return gfx::pack_colour(screen.layout, std::uint32_t{c[0]} << 16 | std::uint32_t{c[1]} << 8 | c[2]);
    };
    for (std::uint32_t number = 0; number < demo::badge_count; ++number) {
        const SpriteRecord badge = sprite(screens::badge_glyph(number));
        SCOPED_TRACE(number);
        EXPECT_EQ(badge.box[2], demo::badge_width);
        EXPECT_EQ(badge.box[3], demo::badge_height);
        ASSERT_EQ(badge.inked.size(), std::size_t{demo::badge_width} * demo::badge_height);
        if (number >= paints.size()) continue;  // past the cars: a plate of the sheet's own
        const std::size_t first = std::ranges::count(badge.inked, packed(paints[number][0]));
        const std::size_t second = std::ranges::count(badge.inked, packed(paints[number][1]));
        EXPECT_GT(first * 3, badge.inked.size()) << "the plate in the car's first paint";
        EXPECT_GT(second * 6, badge.inked.size()) << "its band and mark in the second";
    }
    // The standings' column heads are words, not a key pixel alone: each rally's its own, in the
    // heads' ink within a head's cell, the A8 championship's the same six.
    std::vector<std::vector<std::uint32_t>> words;
    for (std::uint32_t k = 0; k < demo::column_heads * demo::column_head_sets; ++k) {
        const SpriteRecord head = sprite(demo::first_column_head + k);
        SCOPED_TRACE(k);
        EXPECT_LE(head.box[2], demo::column_head_width);
        EXPECT_LE(head.box[3], demo::column_head_height);
        EXPECT_GT(std::ranges::count(head.inked, gfx::pack_colour(screen.layout, demo::column_head_ink)), 20);
        // Past the key pixel, which is the glyph's own.
        const std::vector<std::uint32_t> word(head.inked.begin() + 1, head.inked.end());
        if (k < demo::column_heads) words.push_back(word);
        else EXPECT_EQ(word, words[k - demo::column_heads]) << "not the ordinary championship's head of the rally";
    }
    EXPECT_EQ(std::set(words.begin(), words.end()).size(), demo::column_heads) << "each rally's head its own";
    gfx::free_picture_buffer(gfx);
}

// A rally's welcome picture: calm body where the welcome screen prints its title (up to row 100)
// and its item (from row 520), a view and words between them; each rally's view its own, and the
// same picture on every run.
TEST(DemoMenuPictures, EachRallysWelcomePictureIsCalmWhereTheScreenPrintsAndItsOwnBetween) {
    const demo::WelcomeWords words{"Alpine", {"Rally 1 of 6", "First stage: Alp Loop"}};
    std::set<std::vector<std::vector<std::uint32_t>>> views;
    for (std::uint32_t rally = 0; rally < 6; ++rally) {
        SCOPED_TRACE(rally);
        const std::vector<std::vector<std::uint32_t>> rows = colour_rows(demo::welcome_picture(rally, words));
        ASSERT_EQ(rows.size(), demo::backdrop_height);
        for (std::uint32_t y = demo::backdrop_body_top; y < demo::backdrop_body_bottom; ++y) {
            if (y >= 100 && y < 520) continue;
            ASSERT_EQ(std::set<std::uint32_t>(rows[y].begin(), rows[y].end()), std::set{demo::backdrop_body}) << y;
        }
        std::set<std::uint32_t> between;
        for (std::uint32_t y = 100; y < 520; ++y) between.insert(rows[y].begin(), rows[y].end());
        EXPECT_GT(between.size(), 20u) << "a view and inked words";
        views.insert({rows.begin() + 170, rows.begin() + 390});
    }
    EXPECT_EQ(views.size(), 6u) << "each rally's view its own";
    EXPECT_EQ(demo::welcome_picture(2, words), demo::welcome_picture(2, words));
}

}  // namespace menu_pictures_test
}  // namespace zelk::test
