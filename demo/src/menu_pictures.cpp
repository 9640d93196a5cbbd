#include "zelk/demo/menu_pictures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "menu_emblems.hpp"
#include "zelk/demo/pcx_file.hpp"
#include "zelk/demo/text_ink.hpp"

namespace zelk::demo {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

constexpr Rgb rgb(std::uint32_t colour) {
    return {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour)};
}

Rgb mix(const Rgb& a, const Rgb& b, std::uint32_t step, std::uint32_t steps) {
    Rgb out{};
    for (std::size_t c = 0; c < 3; ++c)
        out[c] = static_cast<std::uint8_t>(a[c] + (static_cast<int>(b[c]) - a[c]) * static_cast<int>(step) /
                                                      static_cast<int>(steps));
    return out;
}

// The project's colours for the backdrops' bands: a gradient's two ends and its accent, one set a
// family of screens, the set a picture takes chosen by its name.
struct BandColours {
    Rgb top, bottom, accent;
};
constexpr std::array<BandColours, 6> band_sets{{
    {rgb(0x0B3C7A), rgb(0x1C6FB8), rgb(0xF2A92A)},  // deep blue, amber
    {rgb(0x5A1212), rgb(0xB8321C), rgb(0xF5D04A)},  // rally red, yellow
    {rgb(0x123F22), rgb(0x2F8A3E), rgb(0xE8E8E0)},  // forest green, white
    {rgb(0x3A2A10), rgb(0x9A6A22), rgb(0xF0C060)},  // gravel brown, sand
    {rgb(0x2A1446), rgb(0x6A3A9A), rgb(0x8AD0F0)},  // dusk purple, sky
    {rgb(0x202830), rgb(0x56687A), rgb(0xF07830)},  // tarmac grey, orange
}};

// The backdrop's palette places. The message box the level and start pages show ("This level is
// locked") is filled with the screen palette's colour 1 and outlined with its colour 10, which a
// menu screen takes from its backdrop: a panel darker than the body under the light title ink, and
// a light outline.
constexpr std::uint8_t body = 0, box_fill = 1, flag_light = 2, flag_dark = 3, map_ground = 4, accent = 5,
                       box_outline = 10, first_top = 16, first_bottom = 64;
constexpr std::uint32_t box_fill_colour = 0x0C1220, box_outline_colour = 0xC8D2E6;
constexpr std::uint32_t stripe_rows = 4;
constexpr std::uint32_t top_rows = backdrop_body_top - stripe_rows;
constexpr std::uint32_t bottom_rows = backdrop_height - backdrop_body_bottom - stripe_rows;

std::uint32_t name_hash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

void put(Bytes& palette, std::uint8_t at, const Rgb& colour) {
    std::copy(colour.begin(), colour.end(), palette.begin() + 3 * at);
}

// The top band's motifs: a chequered flag near its right end, a run of chevrons near its left.
std::uint8_t top_band_pixel(std::uint32_t x, std::uint32_t y) {
    constexpr std::uint32_t flag_x0 = 704, flag_x1 = 776, flag_y0 = 5, flag_y1 = 25, square = 5;
    if (x >= flag_x0 && x < flag_x1 && y >= flag_y0 && y < flag_y1)
        return ((x - flag_x0) / square + (y - flag_y0) / square) % 2 == 0 ? flag_light : flag_dark;
    constexpr std::uint32_t chevrons_x0 = 40, chevron_step = 22, chevron_count = 5, chevron_y0 = 6, chevron_y1 = 24;
    if (y >= chevron_y0 && y < chevron_y1 && x >= chevrons_x0 && x < chevrons_x0 + chevron_step * chevron_count) {
        // Each chevron points right: its two arms slant from its tip on the band's middle row.
        const std::uint32_t middle = (chevron_y0 + chevron_y1) / 2;
        const std::uint32_t off = y < middle ? middle - y : y - middle;
        const std::uint32_t in = (x - chevrons_x0) % chevron_step;
        if (in + off >= 6 && in + off < 12) return accent;
    }
    return static_cast<std::uint8_t>(first_top + y);
}

// A stage map: in its box the maps' colour, a route of a rally's own shape in the accent colour and
// a chequered flag at each of its ends; the body's plain colour around it. The route is a wave of
// six arcs, one a stage, crossing the box's middle row where a stage ends and the next starts.
// The rally chooses how high its arcs rise and to which side the first one bends.
std::uint8_t map_body_pixel(std::uint32_t rally, std::uint32_t x, std::uint32_t y) {
    if (x < stage_map_x0 || x >= stage_map_x1 || y < stage_map_y0 || y >= stage_map_y1) return body;
    constexpr std::uint32_t start_x = stage_map_route_x0, finish_x = stage_map_route_x1, flag_half = 6, square = 3;
    const auto route_y = [rally](std::uint32_t at) {
        const double arcs = 3.14159265358979 * 6.0 * (static_cast<double>(at) - start_x) / (finish_x - start_x);
        const double height = (rally % 2 == 1 ? 1.0 : -1.0) * (14.0 + 4.0 * rally);
        return stage_map_middle_row + height * std::sin(arcs);
    };
    for (const std::uint32_t end : {start_x, finish_x}) {
        const auto middle = static_cast<std::uint32_t>(route_y(end));
        if (x + flag_half >= end && x < end + flag_half && y + flag_half >= middle && y < middle + flag_half)
            return ((x + flag_half - end) / square + (y + flag_half - middle) / square) % 2 == 0 ? flag_light : flag_dark;
    }
    if (x > start_x && x < finish_x && std::abs(static_cast<double>(y) - route_y(x)) < 1.5) return accent;
    return map_ground;
}

// The body's plain colour, on every pixel.
struct PlainBody {
    std::uint8_t operator()(std::uint32_t, std::uint32_t) const { return body; }
};

// A picture in the backdrops' layout: the top band's pixels from `top_pixel`, then the stripe, the
// body (its pixels from `body_pixel`), a second stripe and the bottom band.
template <typename TopPixel, typename BodyPixel = PlainBody>
Bytes banded_picture(const BandColours& colours, Bytes palette, const TopPixel& top_pixel,
                     const BodyPixel& body_pixel = {}) {
    put(palette, body, rgb(backdrop_body));
    put(palette, accent, colours.accent);
    put(palette, box_fill, rgb(box_fill_colour));
    put(palette, box_outline, rgb(box_outline_colour));
    put(palette, flag_light, rgb(0xF4F4F0));
    put(palette, flag_dark, rgb(0x141414));
    for (std::uint32_t y = 0; y < top_rows; ++y)
        put(palette, static_cast<std::uint8_t>(first_top + y), mix(colours.top, colours.bottom, y, top_rows - 1));
    for (std::uint32_t y = 0; y < bottom_rows; ++y)
        put(palette, static_cast<std::uint8_t>(first_bottom + y), mix(colours.bottom, colours.top, y, bottom_rows - 1));
    std::vector<Bytes> rows;
    rows.reserve(backdrop_height);
    for (std::uint32_t y = 0; y < backdrop_height; ++y) {
        Bytes row(backdrop_width, body);
        if (y < top_rows) {
            for (std::uint32_t x = 0; x < backdrop_width; ++x) row[x] = top_pixel(x, y);
        } else if (y < backdrop_body_top || (y >= backdrop_body_bottom && y < backdrop_body_bottom + stripe_rows)) {
            std::fill(row.begin(), row.end(), accent);
        } else if (y >= backdrop_body_bottom) {
            std::fill(row.begin(), row.end(), static_cast<std::uint8_t>(first_bottom + y - backdrop_body_bottom - stripe_rows));
        } else {
            for (std::uint32_t x = 0; x < backdrop_width; ++x) row[x] = body_pixel(x, y);
        }
        rows.push_back(std::move(row));
    }
    return pcx_8bit(backdrop_width, backdrop_height, rows, 0, palette);
}

}  // namespace

Bytes backdrop_picture(std::string_view name) {
    return banded_picture(band_sets[name_hash(name) % band_sets.size()], Bytes(768, 0), top_band_pixel);
}

Bytes stage_map_picture(std::uint32_t rally) {
    Bytes palette(768, 0);
    put(palette, map_ground, rgb(stage_map_colour));
    return banded_picture(band_sets[(rally + 1) % band_sets.size()], std::move(palette), top_band_pixel,
                          [rally](std::uint32_t x, std::uint32_t y) { return map_body_pixel(rally, x, y); });
}

// A rally's welcome picture. Palette places past the bands': the view's sky (a gradient), its far
// hills and its near ground, then three inks, each a run of steps from the body to its colour (the
// words' edges).
namespace welcome_view {
constexpr std::uint8_t first_sky = 100, sky_steps = 32, far_hills = 140, near_ground = 141, road = 142;
constexpr std::uint8_t first_ink = 160, ink_steps = 16;
constexpr std::uint32_t view_x0 = 100, view_x1 = 700, view_y0 = 170, view_y1 = 390;
constexpr std::uint32_t title_y0 = 104, title_y1 = 156, line_y0 = 408, line_height = 34;
// The project's colours of each rally's country: sky's top and horizon, far hills, near ground.
struct Country {
    Rgb sky_top, horizon, hills, ground;
    double ridge_height, ridge_length;  // the far hills' rise (pixels) and the length of their waves
};
constexpr std::array<Country, 6> countries{{
    {rgb(0x2A5EA8), rgb(0xB8D8F0), rgb(0xE8ECF4), rgb(0x4E7A3A), 90, 70},   // snowy peaks over meadows
    {rgb(0x3A6E9A), rgb(0xC8E0D0), rgb(0x1E4A2A), rgb(0x2E6A32), 45, 40},   // dark pines
    {rgb(0x3A7AC8), rgb(0xD0E8F8), rgb(0x2A6AA0), rgb(0xD8C890), 12, 90},   // the sea over the sand
    {rgb(0x5A8AD0), rgb(0xF8E0B0), rgb(0xD8A860), rgb(0xE8C080), 35, 160},  // dunes
    {rgb(0x6A8AB0), rgb(0xE8F0F8), rgb(0xC8D8E8), rgb(0xF0F4F8), 55, 110},  // ice fields
    {rgb(0x5A6A88), rgb(0xC8C8C0), rgb(0x6A5A48), rgb(0x6A7A3A), 25, 130},  // heather moors
}};
constexpr std::array<std::uint32_t, 3> ink_colours{0xF8D870, 0xE8ECF4, 0xB8C4D8};  // title, first line, others
}  // namespace welcome_view

Bytes welcome_picture(std::uint32_t rally, const WelcomeWords& words) {
    namespace wv = welcome_view;
    const wv::Country& country = wv::countries[rally % wv::countries.size()];
    Bytes palette(768, 0);
    for (std::uint8_t k = 0; k < wv::sky_steps; ++k)
        put(palette, static_cast<std::uint8_t>(wv::first_sky + k), mix(country.sky_top, country.horizon, k, wv::sky_steps - 1));
    put(palette, wv::far_hills, country.hills);
    put(palette, wv::near_ground, country.ground);
    put(palette, wv::road, rgb(0x8A7A66));
    for (std::uint8_t ink = 0; ink < wv::ink_colours.size(); ++ink)
        for (std::uint8_t k = 0; k < wv::ink_steps; ++k)
            put(palette, static_cast<std::uint8_t>(wv::first_ink + ink * wv::ink_steps + k),
                mix(rgb(backdrop_body), rgb(wv::ink_colours[ink]), k, wv::ink_steps - 1));
    // The words, each centred on its box: the title, then a line a box.
    struct Placed {
        TextInk ink;
        std::uint32_t x0, y0;
        std::uint8_t first;
    };
    std::vector<Placed> placed;
    const auto place = [&](std::string_view text, Typeface face, std::uint32_t y0, std::uint32_t height, std::uint8_t ink) {
        TextInk set = fitted_text(face, text, wv::view_x1 - wv::view_x0, height);
        const std::uint32_t x0 = set.width < backdrop_width ? (backdrop_width - set.width) / 2 : 0;
        const std::uint32_t top = y0 + (set.height < height ? (height - set.height) / 2 : 0);
        placed.push_back({std::move(set), x0, top, static_cast<std::uint8_t>(wv::first_ink + ink * wv::ink_steps)});
    };
    place(words.title, Typeface::sans_bold, wv::title_y0, wv::title_y1 - wv::title_y0, 0);
    for (std::size_t k = 0; k < words.lines.size(); ++k)
        place(words.lines[k], Typeface::sans, wv::line_y0 + static_cast<std::uint32_t>(k) * wv::line_height,
              wv::line_height - 10, k == 0 ? 1 : 2);
    const auto view_pixel = [&](std::uint32_t x, std::uint32_t y) -> std::uint8_t {
        const double phase = 6.2831853 * (static_cast<double>(x) / country.ridge_length + rally / 6.0);
        const double ridge = wv::view_y0 + 150 - country.ridge_height * (0.6 + 0.4 * std::sin(phase)) *
                                                     (0.7 + 0.3 * std::cos(phase * 0.37));
        const double ground = wv::view_y0 + 170 + 6 * std::sin(6.2831853 * static_cast<double>(x) / 300.0);
        // The stage's road: from the view's foot it winds up to the far hills.
        const double up = (static_cast<double>(wv::view_y1) - y) / (wv::view_y1 - ground + 1);
        const double road_x = 400 + 120 * std::sin(3.0 * up + rally) * (1 - up), road_half = 40 * (1 - up) + 2;
        if (y >= ground && std::abs(static_cast<double>(x) - road_x) < road_half) return wv::road;
        if (y >= ground) return wv::near_ground;
        if (y >= ridge) return wv::far_hills;
        return static_cast<std::uint8_t>(wv::first_sky + (y - wv::view_y0) * (wv::sky_steps - 1) / (wv::view_y1 - wv::view_y0));
    };
    const auto body_pixel = [&](std::uint32_t x, std::uint32_t y) -> std::uint8_t {
        if (x >= wv::view_x0 && x < wv::view_x1 && y >= wv::view_y0 && y < wv::view_y1) return view_pixel(x, y);
        for (const Placed& p : placed)
            if (x >= p.x0 && y >= p.y0 && x < p.x0 + p.ink.width && y < p.y0 + p.ink.height)
                if (const std::uint8_t c = p.ink.at(x - p.x0, y - p.y0); c != 0)
                    return static_cast<std::uint8_t>(p.first + c * (wv::ink_steps - 1) / 255);
        return body;
    };
    return banded_picture(band_sets[(rally + 2) % band_sets.size()], std::move(palette), top_band_pixel, body_pixel);
}

Bytes lobby_picture() {
    Bytes palette(768, 0);
    put(palette, 0, rgb(lobby_body));
    put(palette, 1, rgb(lobby_table));
    std::vector<Bytes> rows;
    for (std::uint32_t y = 0; y < backdrop_height; ++y)
        rows.emplace_back(backdrop_width, static_cast<std::uint8_t>(y >= lobby_table_top && y < lobby_table_bottom ? 1 : 0));
    return pcx_8bit(backdrop_width, backdrop_height, rows, 0, palette);
}

namespace {

// A 24-bit sheet being drawn: cells in magenta frames, a black gap between them (black is the
// sheet's background, which the cutter takes for blank), wrapped into bands whose frames share
// their top row, so that the cutter numbers the cells in the order they were placed.
class SpriteSheet {
  public:
    static constexpr std::uint32_t width = 640, gap = 1;

    // Room for a cell of the interior's size: the interior's top left.
    std::pair<std::uint32_t, std::uint32_t> place(std::uint32_t w, std::uint32_t h) {
        if (x_ + w + 2 + gap > width) {
            x_ = gap;
            top_ += band_height_ + gap;
            band_height_ = 0;
        }
        const std::uint32_t left = x_, top = top_;
        x_ += w + 2 + gap;
        band_height_ = std::max(band_height_, h + 2);
        for (std::uint32_t c = 0; c < w + 2; ++c) set(left + c, top, magenta), set(left + c, top + h + 1, magenta);
        for (std::uint32_t r = 0; r < h + 2; ++r) set(left, top + r, magenta), set(left + w + 1, top + r, magenta);
        return {left + 1, top + 1};
    }
    void set(std::uint32_t x, std::uint32_t y, std::uint32_t colour) {
        if (rows_.size() <= y) rows_.resize(y + 1, std::vector<std::uint32_t>(width, 0));
        rows_[y][x] = colour;
    }
    Bytes file() {
        set(0, top_ + band_height_ + gap - 1 + 1, 0);  // a blank last row: the corners stay background
        std::vector<std::array<Bytes, 3>> planes;
        for (const auto& row : rows_) {
            std::array<Bytes, 3> p{Bytes(width), Bytes(width), Bytes(width)};
            for (std::uint32_t x = 0; x < width; ++x)
                for (std::size_t c = 0; c < 3; ++c) p[c][x] = static_cast<std::uint8_t>(row[x] >> (16 - 8 * c));
            planes.push_back(std::move(p));
        }
        return pcx_24bit(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(planes.size()), planes);
    }

  private:
    static constexpr std::uint32_t magenta = 0xFF00FF;
    std::vector<std::vector<std::uint32_t>> rows_;
    std::uint32_t x_ = gap, top_ = gap, band_height_ = 0;
};

// The sprites' colours: green and blue the sprites' own, red sets the look.
constexpr std::uint32_t sprite_colour(std::uint32_t red) { return red << 16 | sprite_green_blue; }
constexpr std::uint32_t plain_ink = sprite_colour(0x78), lit_ink = sprite_colour(0xF8);

// A button piece: cap_step (34) or middle_step (32) pixels wide, its tray's floor on the last
// rows, a cap's wall at its outer end; the walls rise to the glyph's middle, under a text's line.
constexpr std::uint32_t cap_width = 34, middle_width = 32, piece_height = 26, floor_rows = 3, wall_from = 13, wall_width = 3;
enum class Piece : std::uint8_t { left_cap, right_cap, middle };
struct ButtonSprite {
    std::uint32_t glyph;
    Piece piece;
    bool lit;
};
// The sprite lists' pieces (two lists of looks: glyphs 10 to 16 and 17 to 23), the lit caps the
// ones a lit button takes.
constexpr std::array<ButtonSprite, 14> button_sprites{{
    {10, Piece::left_cap, false}, {11, Piece::middle, false}, {12, Piece::right_cap, false},
    {13, Piece::left_cap, true},  {14, Piece::right_cap, true}, {15, Piece::left_cap, true},
    {16, Piece::right_cap, true}, {17, Piece::left_cap, false}, {18, Piece::middle, false},
    {19, Piece::right_cap, false}, {20, Piece::left_cap, true}, {21, Piece::right_cap, true},
    {22, Piece::left_cap, true},  {23, Piece::right_cap, true},
}};
// The lit marker: a bar as tall as a line's capitals, so that it keeps to its item's line, in the
// lit item's gold (the sprites' pink would read as a hole in the picture).
constexpr std::uint32_t lit_marker = 0, marker_width = 5, marker_height = 12;

// The sound page's sliders, on a line's capitals: the track (its frame and dark inside) under the
// bar that fills it as far as the volume goes (the bar a pixel wider than the track's 118, so that
// a full one reaches its end), the knob at the bar's end, and a speaker before each row's "Min".
// The player page's sensitivity slider: its track (4), 0 to 100 two pixels a step and the knob's
// width beyond, and its knob (6). The service area's: its set-up sliders' knob (118) and the
// applied setting's mark (119) on the strips under steering, brakes, ride height and suspension;
// a part's damage share (134) in its row's dark gauge, 160 pixels at the full; and the check-up's
// score (137) along its strip between "Poor" and "Good", 208 pixels at a score of 100.
struct FilledSprite {
    std::uint32_t glyph, width, height;
    std::uint32_t ink;
    bool framed = false;   // only the frame inked: the inside shows what lies under it
};
// (An ink in the sprites' green and blue has its red past the sprites' numbers, which the key
// pixels' reds are.) The service area's inks are its own, on the screen's blue: a gold knob, a
// pale mark, the damage in red and the check-up's score in green (the header's).
constexpr std::uint32_t slider_height = 10;
constexpr std::array<FilledSprite, 10> slider_sprites{{
    {24, 119, slider_height, sprite_colour(0xC8)},
    {25, 118, slider_height, sprite_colour(0xA8), true},
    {27, 14, slider_height, sprite_colour(0xB0)},
    {135, 5, slider_height + 4, sprite_colour(0xF8)},
    {4, 205, slider_height, sprite_colour(0xA8), true},
    {6, 5, slider_height + 4, sprite_colour(0xF8)},
    {118, 5, slider_height + 4, setup_knob_ink},
    {119, 3, slider_height + 4, setup_mark_ink},
    {134, 160, slider_height + 6, damage_ink},
    {137, 208, slider_height + 2, check_up_ink},
}};

void draw_filled_sprite(SpriteSheet& sheet, const FilledSprite& sprite) {
    const auto [left, top] = sheet.place(sprite.width, sprite.height);
    for (std::uint32_t r = 0; r < sprite.height; ++r)
        for (std::uint32_t c = 0; c < sprite.width; ++c) {
            const bool edge = r == 0 || c == 0 || r + 1 == sprite.height || c + 1 == sprite.width;
            if (sprite.framed && !edge) continue;
            // The speaker: a box at the left, widening to a cone at the right.
            if (sprite.glyph == 27) {
                const std::uint32_t half = sprite.height / 2, from_middle = r < half ? half - r : r - half;
                if (c < 5 ? from_middle > 2 : from_middle > (c - 3) / 2) continue;
            }
            sheet.set(left + c, top + r, sprite.ink);
        }
    sheet.set(left, top, sprite_colour(sprite.glyph));
}

// A stage's two markers on its map, 11 pixels square, inked whole in their own colours (not the
// sprites' green and blue, which would leave them pink on the green band): its start a yellow
// disc with a dark rim, its finish a chequered square of white and near-black (black is blank).
constexpr std::uint32_t stage_start_marker = 156, stage_finish_marker = 157, stage_marker_size = 11;

void draw_stage_marker(SpriteSheet& sheet, std::uint32_t glyph) {
    const auto [left, top] = sheet.place(stage_marker_size, stage_marker_size);
    constexpr int middle = stage_marker_size / 2;
    for (std::uint32_t r = 0; r < stage_marker_size; ++r)
        for (std::uint32_t c = 0; c < stage_marker_size; ++c) {
            const int dx = static_cast<int>(c) - middle, dy = static_cast<int>(r) - middle;
            if (glyph == stage_start_marker) {
                const int d = dx * dx + dy * dy;
                if (d <= middle * middle)
                    sheet.set(left + c, top + r, d <= (middle - 1) * (middle - 1) ? stage_start_ink : stage_rim_ink);
            } else {
                sheet.set(left + c, top + r, (c / 3 + r / 3) % 2 == 0 ? stage_finish_light_ink : stage_finish_dark_ink);
            }
        }
    sheet.set(left, top, sprite_colour(glyph));
}

void draw_button_piece(SpriteSheet& sheet, const ButtonSprite& sprite) {
    const std::uint32_t w = sprite.piece == Piece::middle ? middle_width : cap_width;
    const auto [left, top] = sheet.place(w, piece_height);
    const std::uint32_t ink = sprite.lit ? lit_ink : plain_ink;
    for (std::uint32_t r = 0; r < piece_height; ++r)
        for (std::uint32_t c = 0; c < w; ++c) {
            const bool floor = r + floor_rows >= piece_height;
            const bool wall = r >= wall_from && ((sprite.piece == Piece::left_cap && c < wall_width) ||
                                                 (sprite.piece == Piece::right_cap && c + wall_width >= w));
            if (floor || wall) sheet.set(left + c, top + r, ink);
        }
    // A cap keeps its key pixel (the floor's and wall's places stay where the cell puts them).
    if (sprite.piece != Piece::middle) sheet.set(left, top, sprite_colour(sprite.glyph));
}

// A cell of the given size, each pixel's colour from `colour_at(x, y)`, under its key pixel.
template <typename ColourAt>
void draw_picture_sprite(SpriteSheet& sheet, std::uint32_t glyph, std::uint32_t w, std::uint32_t h,
                         const ColourAt& colour_at) {
    const auto [left, top] = sheet.place(w, h);
    for (std::uint32_t r = 0; r < h; ++r)
        for (std::uint32_t c = 0; c < w; ++c) sheet.set(left + c, top + r, colour_at(c, r));
    sheet.set(left, top, sprite_colour(glyph));
}

// The paints of the badges past the cars: silver with a dark band.
constexpr CarPaint silver_plate{{{0xB8, 0xBC, 0xC4}, {0x3A, 0x40, 0x4A}}};
const CarPaint& badge_paint(const std::array<CarPaint, badged_car_count>& car_paints, std::uint32_t car) {
    return car < car_paints.size() ? car_paints[car] : silver_plate;
}

// The car whose badge the glyph is (the badges' glyphs trade cars 24 and 25 as the screens do).
constexpr std::uint32_t car_of_badge(std::uint32_t glyph) {
    const std::uint32_t shown = glyph - first_badge_glyph;
    return shown == 24 ? 25 : shown == 25 ? 24 : shown;
}

// A standings' column head: its word's ink over the backdrop's body, the uninked pixels left black
// (the sheet's blank). A shade that would read as a key pixel (the sprites' green and blue, a red
// no past a sprite's number) is moved a step off it.
void draw_column_head(SpriteSheet& sheet, std::uint32_t glyph, const TextInk& ink) {
    // Centred, clear of the key pixel in the cell's top left corner.
    const std::uint32_t left = std::max(column_head_margin, ink.width < column_head_width ? (column_head_width - ink.width) / 2 : 0);
    const std::uint32_t top = ink.height < column_head_height ? (column_head_height - ink.height) / 2 : 0;
    draw_picture_sprite(sheet, glyph, column_head_width, column_head_height, [&](std::uint32_t x, std::uint32_t y) {
        if (x < left || y < top || x - left >= ink.width || y - top >= ink.height) return std::uint32_t{0};
        const std::uint8_t cover = ink.at(x - left, y - top);
        if (cover == 0) return std::uint32_t{0};
        const Rgb shade = mix(rgb(backdrop_body), rgb(column_head_ink), cover, 255);
        std::uint32_t colour = std::uint32_t{shade[0]} << 16 | std::uint32_t{shade[1]} << 8 | shade[2];
        if ((colour & 0xFFFFu) == sprite_green_blue && (colour >> 16) < menu_sprite_count) colour ^= 1u;
        return colour;
    });
}

}  // namespace

Bytes menu_sprite_sheet(const std::array<CarPaint, badged_car_count>& car_paints, const ColumnHeads& heads) {
    SpriteSheet sheet;
    // The heads' words at one size, as one row of words reads.
    const std::vector<TextInk> head_inks =
        fitted_texts(Typeface::sans_bold, heads, column_head_width - 2 * column_head_margin, column_head_height);
    for (std::uint32_t glyph = 0; glyph < menu_sprite_count; ++glyph) {
        const auto button = std::ranges::find(button_sprites, glyph, &ButtonSprite::glyph);
        if (button != button_sprites.end()) {
            draw_button_piece(sheet, *button);
            continue;
        }
        if (const auto slider = std::ranges::find(slider_sprites, glyph, &FilledSprite::glyph);
            slider != slider_sprites.end()) {
            draw_filled_sprite(sheet, *slider);
            continue;
        }
        if (glyph == stage_start_marker || glyph == stage_finish_marker) {
            draw_stage_marker(sheet, glyph);
            continue;
        }
        if (glyph >= first_flag_glyph && glyph < first_flag_glyph + flag_count) {
            draw_picture_sprite(sheet, glyph, flag_width, flag_height, [glyph](std::uint32_t x, std::uint32_t y) {
                return emblems::flag_pixel(glyph - first_flag_glyph, x, y);
            });
            continue;
        }
        if (glyph >= first_badge_glyph && glyph < first_badge_glyph + badge_count) {
            const std::uint32_t car = car_of_badge(glyph);
            const CarPaint& paint = badge_paint(car_paints, car);
            draw_picture_sprite(sheet, glyph, badge_width, badge_height, [&](std::uint32_t x, std::uint32_t y) {
                return emblems::badge_pixel(car, paint, x, y);
            });
            continue;
        }
        if (glyph >= first_column_head && glyph < first_column_head + column_heads * column_head_sets) {
            draw_column_head(sheet, glyph, head_inks[(glyph - first_column_head) % column_heads]);
            continue;
        }
        if (glyph == lit_marker) {
            const auto [left, top] = sheet.place(marker_width, marker_height);
            for (std::uint32_t r = 0; r < marker_height; ++r)
                for (std::uint32_t c = 0; c < marker_width; ++c) sheet.set(left + c, top + r, lit_marker_ink);
            sheet.set(left, top, sprite_colour(glyph));
            continue;
        }
        const auto [left, top] = sheet.place(1, 1);
        sheet.set(left, top, sprite_colour(glyph));
    }
    return sheet.file();
}

std::vector<std::uint32_t> menu_emblem_colours(const std::array<CarPaint, badged_car_count>& car_paints) {
    std::vector<std::uint32_t> colours;
    const auto take = [&colours](std::uint32_t colour) {
        if (std::ranges::find(colours, colour) == colours.end()) colours.push_back(colour);
    };
    for (std::uint32_t n = 0; n < flag_count; ++n)
        for (std::uint32_t y = 0; y < flag_height; ++y)
            for (std::uint32_t x = 0; x < flag_width; ++x) take(emblems::flag_pixel(n, x, y));
    for (std::uint32_t car = 0; car < badge_count; ++car)
        for (std::uint32_t y = 0; y < badge_height; ++y)
            for (std::uint32_t x = 0; x < badge_width; ++x)
                take(emblems::badge_pixel(car, badge_paint(car_paints, car), x, y));
    return colours;
}

}  // namespace zelk::demo
