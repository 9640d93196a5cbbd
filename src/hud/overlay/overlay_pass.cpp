/*
 * Records the layer that lies over a frame's drawn views. draw_frame_overlays picks a layout from
 * the view count and the settings and hands one OverlayDraw to that layout's drawing function;
 * with three or four views the one-view HUD runs again for each arranged rectangle. That HUD reads
 * the first player's slots of the shared HUD state, so the loop copies a view's words into them
 * beforehand and puts the old ones back afterwards. Pen and placement live in the HUD record and
 * carry over from step to step, which makes the order of calls matter. The batch is flushed before
 * the strips, which use other states.
 */
#include "hud/overlay/overlay_pass.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "draw_calls/states/states.hpp"
#include "hud/batch/placement.hpp"
#include "hud/batch/strips.hpp"
#include "hud/frame/draw_race_frame.hpp"
#include "hud/overlay/overlay_steps.hpp"
#include "hud/elements/icons_signs.hpp"
#include "hud/elements/map_cars.hpp"
#include "hud/elements/numbers.hpp"
#include "hud/elements/stage_bar.hpp"
#include "hud/strips/view_strips.hpp"
#include "race/views/player_cars.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

using namespace hud;
namespace hr = hud_record;
namespace w = hud::words;

// The steps between places are 14, 13, 7, 14, 13, 7, 14, so the third and sixth places are the
// narrow ones. The right box is the left box moved by 681; a change to one needs the same change
// in the other.
constexpr EightPlaces left_box_x{20, 34, 47, 54, 68, 81, 88, 102};
constexpr EightPlaces right_box_x{701, 715, 728, 735, 749, 762, 769, 783};
// The same pattern for larger digits: 20 for a wide place, 8 for the third and sixth.
constexpr EightPlaces main_time_x{46, 66, 86, 94, 114, 134, 142, 162};
constexpr std::uint32_t label_first = 41;
constexpr std::uint32_t pair_texts_game_mode = 2;  // the game mode whose panel writes the pair texts
constexpr std::uint32_t overlay_pass_replay_playback = 2;
constexpr std::uint32_t screen_drawing = 2;   // the view-size word while the view is set for the screen  // the replay mode word while a replay plays back
// An offset from label_first, not a sprite number: the labels are sprites 41 to 63.
constexpr std::int32_t label_last = 22;

// One view's HUD on the context's rectangle (or the whole screen).
Status draw_view_hud(OverlayDraw& pass, std::int32_t disc_kind) {
    HudDraw& d = pass.draw;
    race::HudRecord& r = d.record;
    // Slot 0 is right for every view, because draw_views has already copied the view's own flags
    // there.
    const std::uint32_t flags = flags_of(d, 0);
    const bool bar = bar_shown(d);
    // Chooses a y by whether the stage bar is shown. The pairs of the time block all differ by 32,
    // such as 54 and 22, so the block moves down as a whole.
    const auto y = [bar](std::int32_t with, std::int32_t without) { return bar ? with : without; };

    // The disc goes first so that the map's cars and sprite 95, drawn further down, lie over it.
    set_pen_alpha(r, 224);
    set_pen_kind(r, disc_kind);
    if (flags & w::flag_map) ZELK_TRY(draw_source_disc(d, pass.sines, sources::disc_view));
    set_pen_kind(r, hud_sheet);
    if (flags & w::flag_stage_bar) {
        // The bar has a placement of its own; without the restore after it, the icons and the gear
        // would be placed by the bar's rule too.
        set_placement(r, PlacementMode::stage_bar);
        ZELK_TRY(draw_stage_bar(d, 1, 0));
        restore_placement(r);
    }
    set_pen(r, 220, white, 255);
    ZELK_TRY(draw_icons(d, one_view_icons));
    set_pen(r, 193, white, 255);
    if (flags & w::flag_gear) {
        ZELK_TRY(draw_sprite(d, 73, 9, 533));
        ZELK_TRY(draw_sprite(d, gear_sprite(r, d.state.i32(w::player0.gear)), 17, 541));
    }
    // Runs whatever flag_gauge says, so the record's gauge variant is stored even when no dial is
    // drawn. It also changes the pen kind, which is why the HUD sheet is set again after the dial.
    const std::uint32_t dial = dial_sprite(d, 0);
    if (flags & w::flag_gauge) ZELK_TRY(draw_sprite(d, dial, 33, 440));
    set_pen_kind(r, hud_sheet);
    if (flags & w::flag_map) {
        // Each of the four views has its own row of map cars; a HUD on the whole screen takes row
        // 0.
        const std::uint32_t row = d.context.has_view ? std::min(d.context.view, 3u) : 0;
        ZELK_TRY(draw_map_cars(d, row, false));
        ZELK_TRY(draw_sprite(d, 95, 642, 440));
    }
    if (flags & w::flag_stage_bar) {
        set_placement(r, bar_markers);
        ZELK_TRY(draw_marker(d));
        ZELK_TRY(draw_own_marker(d));
        restore_placement(r);
    }
    set_pen_colour(r, white);
    if (flags & w::flag_signs) ZELK_TRY(draw_signs(d, {0, 0, 54, 32}));
    set_pen_kind(r, 193);
    if (flags & w::flag_gauge) ZELK_TRY(draw_source_gauge(d, pass.sines, pass.curve, sources::gauge_view));
    if (flags & w::flag_stage_bar) {
        set_placement(r, PlacementMode::stage_bar);
        if (d.state.i32(w::left_box_shown) != 0) {
            // The clamp keeps the sprite number within the labels: a label word of 30 becomes 22
            // and draws sprite 63, and a negative one draws sprite 41.
            const std::int32_t label = std::clamp(d.state.i32(w::left_box_label), 0, label_last);
            ZELK_TRY(draw_sprite(d, label_first + static_cast<std::uint32_t>(label), 76, 1));
            ZELK_TRY(draw_signed_time(d, hud_time(r, 0), left_box_x, 19));
        }
        if (d.state.i32(w::right_box_shown) != 0) {
            const std::int32_t label = std::clamp(d.state.i32(w::right_box_label), 0, label_last);
            ZELK_TRY(draw_sprite(d, label_first + static_cast<std::uint32_t>(label), 760, 1));
            ZELK_TRY(draw_signed_time(d, hud_time(r, 1), right_box_x, 19));
        }
        restore_placement(r);
    }
    if (flags & w::flag_time_block) {
        if (d.state.i32(w::player0.place_shown) != 0) ZELK_TRY(draw_place_digits(d, w::player0, 96, 140, y(54, 22)));
        ZELK_TRY(draw_car_icon(d, y(51, 19)));
        ZELK_TRY(draw_sprite(d, 74, 15, y(88, 56)));
        ZELK_TRY(draw_time(d, hud_time(r, 2), main_time_x, y(99, 67)));
    }
    if (flags & w::flag_gear) ZELK_TRY(draw_readout(d, d.state.i32(w::player0.readout), {67, 87, 107}, 575));
    return ok();
}

// The current view's words that the multi-view layout replaces with each view's own.
struct SavedRange {
    std::size_t at, size;
};
// The ranges that put_back restores. A further word that make_view_current overwrites needs a
// range here that covers it, or the last view's value would stay in the state after the loop.
constexpr SavedRange view_ranges[] = {
    {0, w::view_values_size},  {w::icon_records, w::icon_record_size}, {w::sign_records, w::sign_record_size},
    {w::overlay_flags, 4},     {w::stage_bar_shown, 4},                {w::gauge_variants, 4},
    {w::own_distance, 4},
};
// A byte copy of the whole HUD state, taken once before the loop. Sources are read from this copy
// because the loop overwrites slots that later views still need: view 1 puts its gauge variant
// into the first slot, and view 2 then needs the old first slot.
struct SavedWords {
    std::vector<std::uint8_t> bytes;
    explicit SavedWords(const HudStateRecord& state) : bytes(state.all().begin(), state.all().end()) {}
    std::uint32_t u32(std::size_t at) const {
        // memcpy reads the word out of the byte vector whatever its alignment.
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    void copy(HudStateRecord& state, std::size_t to, std::size_t from, std::size_t size) const {
        state.put_bytes(to, std::span(bytes.data() + from, size));
    }
    void put_back(HudStateRecord& state) const {
        for (const SavedRange& range : view_ranges) copy(state, range.at, range.at, range.size);
    }
};

// Makes view i's values current from the words as they were before the loop.
void make_view_current(HudStateRecord& state, const SavedWords& saved, std::uint32_t i) {
    saved.copy(state, 0, w::view_values + w::view_values_size * i, w::view_values_size);
    // Only the first two views have player words to take a map offset from; views 2 and 3 skip
    // this copy.
    if (i < 2) saved.copy(state, w::player0.map_offset, i == 0 ? w::player0.map_offset : w::player1.map_offset, 12);
    // Two icon records serve four views: view 0 takes the first, and views 1 to 3 share the
    // second.
    saved.copy(state, w::icon_records, w::icon_records + (i == 0 ? 0 : w::icon_record_size), w::icon_record_size);
    // Four entries, so i must be below 4; draw_views limits its loop to that.
    const std::size_t signs[4] = {w::sign_records, w::sign_records + w::sign_record_size, w::view2_signs,
                                  w::view3_signs};
    saved.copy(state, w::sign_records, signs[i], w::sign_record_size);
    const std::uint32_t flags = saved.u32(w::overlay_flags + 4 * i);
    state.set_u32(w::overlay_flags, flags);
    // Derived from the view's own flag, so that bar_shown and the flag test in draw_view_hud agree
    // and the time block moves down just when the bar is drawn.
    state.set_u32(w::stage_bar_shown, flags & w::flag_stage_bar);
    // Only view 1 takes the second variant; views 0, 2 and 3 take the first.
    saved.copy(state, w::gauge_variants, w::gauge_variants + (i == 1 ? 4 : 0), 4);
    saved.copy(state, w::own_distance, w::car_distances + 4 * i, 4);
}

void set_rect(HudContext& c, const std::array<std::uint32_t, 4>& rect) {
    c.use_rect = 1;
    c.rect = rect;
}
void full_screen(HudContext& c) {
    c.has_view = false;
    c.has_car = false;
    c.use_rect = 0;
    c.view = 0;
    c.car = 0;
}

// The colour comes from the pen: black after black_pen, but a map cell's colour while
// draw_free_quarter draws its runs.
Status black_quad(HudDraw& d, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return add_pen_quad(d, x0, y0, x1, y1);
}
// Sets up flat fills in screen pixels, and must run before black_quad. It replaces both
// placements, so draw_views sets the normal one again for each view.
void black_pen(race::HudRecord& r) {
    set_placement_both(r, pixels);
    set_pen(r, hud_sheet, black, 255);
    set_solid_texel(r);
}

// The free quarter of three views in a grid: black, with the course map's picture and the three
// players' markers on it.
Status draw_free_quarter(FrameContext& context, HudDraw& d) {
    race::HudRecord& r = d.record;
    const std::int32_t W = static_cast<std::int32_t>(context.frame.width());
    const std::int32_t H = static_cast<std::int32_t>(context.frame.height());
    black_pen(r);
    // W & ~1 is twice W / 2, so the quad has the size of a view's quarter: a width of 1367 gives
    // 683 to 1366.
    ZELK_TRY(black_quad(d, W / 2, H / 2, W & ~1, H & ~1));
    if (d.state.u32(w::map_picture_present) == 0) return ok();

    // The picture is a centred square of nine tenths of the quarter's shorter side. On 1920 x
    // 1080, S = 540 * 9 / 10 = 486, cx = 960 + 237 = 1197 and cy = 540 + 27 = 567.
    const std::int32_t S = std::min(W / 2, H / 2) * 9 / 10;
    const std::int32_t cx = W / 2 + (W / 2 - S) / 2, cy = H / 2 + (H / 2 - S) / 2;
    struct Run {
        std::int32_t x0, x1, row;
        std::uint32_t colour;
    };
    // Neighbouring cells of one colour in a row are joined, so that one quad draws the whole run.
    // The runs are collected first, which lets picture.lock go before any drawing starts.
    std::vector<Run> runs;
    {
        MapPicture& picture = context.owner.hud.map_picture;
        std::lock_guard hold(picture.lock);
        const std::size_t rows = picture.cells.size() / map_picture_row;
        for (std::size_t row = 0; row < rows; ++row) {
            const auto* cells = picture.cells.data() + row * map_picture_row;
            std::size_t x = 0;
            while (x < map_picture_row) {
                const std::size_t start = x;
                // Empty cells add no run, so the black quad shows through there.
                if (!cells[x]) {
                    while (x < map_picture_row && !cells[x]) ++x;
                    continue;
                }
                // Dropping the low four bits of each channel makes close shades equal and the runs
                // longer: 0x8A8A8A and 0x858585 both become 0x808080.
                const std::uint32_t colour = *cells[x] & 0xF0F0F0;
                while (x < map_picture_row && cells[x] && (*cells[x] & 0xF0F0F0) == colour) ++x;
                runs.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(x),
                                static_cast<std::int32_t>(row), colour});
            }
        }
    }
    // Both edges of a cell go through the same n * S / 128, so neighbours meet without a gap or an
    // overlap: with S = 486, row 1 spans 3 to 7 and row 2 spans 7 to 11.
    for (const Run& run : runs) {
        set_pen_colour(r, static_cast<std::int32_t>(run.colour));
        ZELK_TRY(black_quad(d, cx + run.x0 * S / 128, cy + run.row * S / 128, cx + run.x1 * S / 128,
                            cy + (run.row + 1) * S / 128));
    }
    const hr::SpriteRect marker = sprite_rect(r, 93);
    // The marker's longer side is scaled to M pixels: S = 486 gives 15 + 2 = 17, and a tiny
    // picture still gets 6. The abs calls allow for negative sides, whose sign mw and mh keep.
    const std::int32_t M = std::max(S / 32, 4) + 2;
    const double k = static_cast<double>(M) / std::max(std::abs(marker.w), std::abs(marker.h));
    const std::int32_t mw = round_even(marker.w * k), mh = round_even(marker.h * k);
    const float ox = d.state.f32(w::map_picture_origin), oy = d.state.f32(w::map_picture_origin + 4);
    const float scale = d.state.f32(w::map_picture_scale);
    for (std::size_t i = 0; i < 3; ++i) {
        // Turns a map coordinate into pixels within the picture. A NaN, as from 0 / 0, becomes 0,
        // because clamp would pass it on and converting it to an integer is undefined. Points off
        // the picture are held at its edge. A p of 64 with S = 486 gives 243.
        const auto place = [&](float point, float origin) {
            float p = (point - origin) / scale;
            if (std::isnan(p)) p = 0;
            return static_cast<std::int32_t>(std::clamp(p, 0.0f, 128.0f) * S / 128);
        };
        const std::int32_t px = place(d.state.f32(w::map_player_points + 8 * i), ox);
        const std::int32_t py = place(d.state.f32(w::map_player_points + 8 * i + 4), oy);
        set_pen(r, hud_sheet, r.i32(hr::car_colours + 4 * i), 255);
        // Centres the marker on its point; the max with 0 stops it from crossing the picture's
        // left or top edge.
        ZELK_TRY(draw_sprite_sized(d, marker, cx + std::max(px - std::abs(mw) / 2, 0), cy + std::max(py - std::abs(mh) / 2, 0),
                                   mw, mh));
    }
    return ok();
}

Status draw_views(FrameContext& context, OverlayDraw& pass, const ViewLayout& layout) {
    HudDraw& d = pass.draw;
    // 255 means no arrangement: neither view HUDs nor separators are drawn.
    if (layout.arrangement == 255) return ok();
    const std::uint32_t W = context.frame.width(), H = context.frame.height();
    const std::uint32_t views = std::min(layout.layout, 4u);
    if (layout.arrangement == 2 && layout.layout == 3) ZELK_TRY(draw_free_quarter(context, d));

    const SavedWords saved(d.state);
    for (std::uint32_t i = 0; i < views; ++i) {
        const auto rect = arranged_rect(layout.arrangement, views, i, W, H);
        if (!rect) continue;
        make_view_current(d.state, saved, i);
        // Must follow make_view_current: the record's times are made from player 0's slots, which
        // now hold view i's values.
        refresh_times(d);
        set_placement_both(d.record, normal);
        d.context.has_view = true;
        d.context.view = i;
        d.context.has_car = true;
        d.context.car = saved.u32(w::view_cars + 4 * i);
        set_rect(d.context, *rect);
        const Status drawn = draw_view_hud(pass, disc_kinds[i]);
        // A failure puts the words and the context back too, so that view i's values do not stay
        // in the shared state.
        if (!drawn.ok()) {
            saved.put_back(d.state);
            full_screen(d.context);
            return drawn;
        }
    }
    saved.put_back(d.state);
    // The record still holds times made from the last view's words, so they are made again from
    // the restored ones.
    refresh_times(d);

    // The separators are measured in pixels of the whole screen and come after the views, so that
    // they lie over them.
    full_screen(d.context);
    black_pen(d.record);
    for (std::uint32_t i = 0; i < views; ++i) {
        const auto rect = arranged_rect(layout.arrangement, views, i, W, H);
        if (!rect) continue;
        const auto [x, y, rw, rh] = *rect;
        const std::int32_t xr = static_cast<std::int32_t>(x + rw), yb = static_cast<std::int32_t>(y + rh);
        const std::int32_t xi = static_cast<std::int32_t>(x), yi = static_cast<std::int32_t>(y);
        // A line two pixels wide is centred on the view's right edge, unless the edge is at the
        // screen's border: with W = 1920 the edge at 960 gives 959 to 961, and the one at 1920
        // gives nothing. The lower edge works the same way.
        if (static_cast<std::uint32_t>(xr) + 2 <= W) ZELK_TRY(black_quad(d, xr - 1, yi, xr + 1, yb));
        if (static_cast<std::uint32_t>(yb) + 2 <= H) ZELK_TRY(black_quad(d, xi, yb - 1, xr, yb + 1));
    }
    return ok();
}

// Cuts a player's overlay to its stage bar while its view is covered, for this frame.
Status cut_covered_views(Session& session, HudStateRecord& state) {
    for (std::uint32_t car = 0; car < 2; ++car) {
        const auto snapshot = ZELK_TRY(frame_view::car_snapshot(session, car));
        if (snapshot.u8(frame_view::snapshot_at::view_covered) != 1) continue;
        // The mask can only clear flags, so a stage bar that was off stays off. PutBackFlags in
        // draw_frame_overlays brings the full flags back.
        state.set_u32(w::overlay_flags + 4 * car, state.u32(w::overlay_flags + 4 * car) & w::flag_stage_bar);
        state.set_i32(w::icon_records + w::icon_record_size * car + w::icon_size, 0);
    }
    return ok();
}

// The strips of the players whose cars are shown (blinking cars are hidden in their dark half):
// player 0's plate at row L, and on a shared screen player 1's at row L + 3.
Status draw_player_strips(Session& session, StripContext& strips, std::uint32_t row) {
    std::array<std::uint32_t, 2> handles{};
    {
        auto view = session.race.view.read();
        // The replay viewer holds the strips off while its panel shows.
        if (view->u32(view_cell::viewer_hold) != 0) return ok();
        // The handles are copied out so that the view's read guard is released before the car
        // blocks are read.
        handles = {view->u32(view_cell::view1_car), view->u32(view_cell::view2_car)};
    }
    const bool second = strips.views != 1 && strips.two_view_layout != 0;
    for (std::uint32_t player = 0; player < (second ? 2u : 1u); ++player) {
        if (!ZELK_TRY(blocks_store::car_blink_on(session.car_blocks, handles[player]))) continue;
        // One strip polygon serves both players, so its kind is written again before each player's
        // strips. The rows are 1 and 4 for layout 1, and 2 and 5 for layout 2.
        strips.polygon.write()->strip_kind = static_cast<std::uint32_t>(player == 0 ? plate_kind_first : plate_kind_second);
        ZELK_TRY(draw_view_strips(strips, row + 3 * player));
    }
    return ok();
}

}  // namespace

// Layouts below 3 keep arrangement 255, since they have drawing functions of their own. For the
// others a camera arrangement wins over the setting. The setting wraps at the table's length, so
// every value picks an entry: 5 gives three[1] = 3 for three views and four[2] = 4 for four.
ViewLayout overlay_layout(std::uint32_t views, std::uint32_t two_view_layout, std::uint32_t split_layout,
                       std::optional<std::uint8_t> camera_arrangement) {
    ViewLayout out;
    out.layout = hud::view_layout_of(views, two_view_layout);
    constexpr std::uint8_t three[4] = {5, 3, 4, 2}, four[3] = {2, 3, 4};
    if (out.layout < 3) return out;
    if (camera_arrangement) out.arrangement = *camera_arrangement;
    else if (out.layout == 3) out.arrangement = three[split_layout % 4];
    else if (out.layout == 4) out.arrangement = four[split_layout % 3];
    return out;
}

std::optional<std::uint8_t> camera_arrangement(Session& session) {
    if (session.replay_mode.read()->u32(sections::replay_mode::mode) != overlay_pass_replay_playback) return std::nullopt;
    std::uint32_t code = 0, players = 0;
    {
        auto view = session.race.view.read();
        code = view->u32(view_cell::camera_code);
        players = view->u32(view_cell::players);
    }
    // Tested before the cast to a byte, because 256 would wrap to code 0.
    if (code >= 256) return std::nullopt;
    const CameraKind kind = camera_kind(static_cast<std::uint8_t>(code), players >= 3);
    if (kind.kind != shows_car_list) return std::nullopt;
    return static_cast<std::uint8_t>(kind.value);
}

// Sizes are integer quotients, so leftover pixels at the right or bottom belong to no view. On
// 1920 x 1080, view 3 of arrangement 2 is {960, 540, 960, 540}. draw_views skips a view that gets
// no rectangle, such as the third one in arrangement 0 or 1.
std::optional<std::array<std::uint32_t, 4>> arranged_rect(std::uint8_t arrangement, std::uint32_t views,
                                                          std::uint32_t i, std::uint32_t W, std::uint32_t H) {
    using Rect = std::array<std::uint32_t, 4>;
    const std::uint32_t hw = W / 2, hh = H / 2;
    switch (arrangement) {
        case 0:
            if (i < 2) return Rect{0, i * hh, W, hh};
            break;
        case 1:
            if (i < 2) return Rect{i * hw, 0, hw, H};
            break;
        case 2:
            if (i < 4) return Rect{(i % 2) * hw, (i / 2) * hh, hw, hh};
            break;
        case 3:
            // i < views also means views is not zero, so the division is defined.
            if (i < views) return Rect{0, i * (H / views), W, H / views};
            break;
        case 4:
            if (i < views) return Rect{i * (W / views), 0, W / views, H};
            break;
        case 5:
            // View 0 takes the full width on top, and views 1 and 2 share the lower half.
            if (i == 0) return Rect{0, 0, W, hh};
            if (i < 3) return Rect{(i - 1) * hw, hh, hw, hh};
            break;
        default:
            break;
    }
    return std::nullopt;
}

Status draw_frame_overlays(Session& session, FrameContext& context) {
    FrameOwner& owner = context.owner;
    draw_calls::DrawRecorder& recorder = *owner.scratch[0].recorder;
    const std::uint32_t views = owner_shared::views(session);
    const std::uint32_t two_view = owner_shared::split_mode(session);
    const ViewLayout layout = overlay_layout(views, two_view, context.settings.split_layout, camera_arrangement(session));
    const StageBar bar = *session.stage_bar.read();
    // This guard lives until the function returns, past the last use of the sines in pass.
    auto sines_guard = session::read(session.engine_tables);
    const engine_tables::Payload sines(sines_guard->data(), engine_tables::payload_size);

    auto state = session.frame.hud_state.write();
    auto record = owner.hud.record.write();
    state->set_u32(w::view_layout, layout.layout);
    state->set_u8(w::arrangement, layout.arrangement);

    draw_calls::states::set_depth(recorder, 0);
    draw_calls::states::set_overlay_states(recorder);

    const std::uint32_t flags_before[2] = {state->u32(w::overlay_flags), state->u32(w::overlay_flags + 4)};
    // Puts the flags back on every way out, including the early returns of ZELK_TRY. It is
    // declared after state and so destroyed before it, while the write guard is still held.
    struct PutBackFlags {
        HudStateRecord& state;
        const std::uint32_t* flags;
        ~PutBackFlags() {
            state.set_u32(w::overlay_flags, flags[0]);
            state.set_u32(w::overlay_flags + 4, flags[1]);
        }
    } put_back{*state, flags_before};
    if (views == 2) ZELK_TRY(cut_covered_views(session, *state));

    HudContext hud_context;
    hud_context.polygon = &owner.hud.polygon;
    hud_context.scratch = &owner.hud.scratch;
    hud_context.recorder = &recorder;
    hud_context.screen_width = context.frame.width();
    hud_context.screen_height = context.frame.height();
    hud_context.kind_first_slots = owner.hud.kind_first_slots;
    hud_context.hud_box = context.settings.hud_box;
    {
        // The z, rhw and specular of the four scratch vertices are filled in once here, from the
        // record's pen. The inner scope ends the write guard before drawing begins.
        auto scratch = owner.hud.scratch.write();
        for (std::size_t k = 0; k < 4; ++k) {
            (*scratch)[k].z = record->f32(hr::pen_z);
            (*scratch)[k].rhw = record->f32(hr::pen_rhw);
            (*scratch)[k].specular = 0;
        }
    }
    // The batch starts empty, so nothing left from an earlier frame is drawn with this one.
    record->set_i32(hr::batch_kind, -1);
    record->set_u32(hr::vertex_count, 0);
    record->set_u32(hr::index_count, 0);

    HudDraw draw{*state, *record, hud_context, bar};
    OverlayDraw pass{draw, sines, owner.hud.gauge_curve};
    // The layouts take their times from the record, so it has to be filled before any of them
    // runs.
    refresh_times(draw);
    switch (layout.layout) {
        case 3:
        case 4:
            ZELK_TRY(draw_views(context, pass, layout));
            break;
        case 1:
            ZELK_TRY(draw_beside(pass));
            break;
        case 2:
            ZELK_TRY(draw_above(pass));
            break;
        default:
            set_placement_both(*record, normal);
            ZELK_TRY(draw_view_hud(pass, disc_kinds[0]));
            break;
    }

    // Records what is still waiting in the batch. It must come before the state changes below, or
    // the last HUD polygons would be drawn with the strips' states.
    flush_batch(recorder, *record);
    draw_calls::states::set_depth(recorder, 1);
    // The scene's view set for screen drawing: the overlay slot's place, with the view-size
    // word 2 for the call (the frame is not of a fixed size: the screen's size).
    scene::set_view_size({false, false, screen_drawing}, place_inputs(session, context),
                         owner.slots[overlay_slot].plain);
    draw_calls::states::set_state(recorder, 3, 3);
    draw_calls::states::set_texture(recorder, draw_calls::no_texture);
    // Strips belong to one view or to two players on a shared screen; screens with more views have
    // none.
    if (views == 1 || ((views == 0 || views == 2) && two_view < 3)) {
        StripContext strips{owner.hud.strips, owner.hud.polygon, recorder};
        strips.screen_width = context.frame.width();
        strips.screen_height = context.frame.height();
        strips.depth = record->f32(hr::pen_z);
        strips.kind_first_slots = owner.hud.kind_first_slots;
        strips.views = views;
        strips.two_view_layout = two_view;
        strips.hud_box = context.settings.hud_box;
        // These are the flags from before cut_covered_views, so the strips see them uncut.
        strips.overlay_flags = flags_before[0];
        strips.stage_bar_shown = state->u32(w::stage_bar_shown) != 0;
        strips.pair_texts = owner_shared::game_mode(session) == pair_texts_game_mode;
        // Read after set_view_size above, which has just written this slot.
        strips.view = scene::place_of(owner.slots[overlay_slot].plain);
        ZELK_TRY(draw_player_strips(session, strips, views == 1 ? 0 : layout.layout));
        ZELK_TRY(draw_corner_strips(strips));
    }
    draw_calls::states::set_depth(recorder, 0);
    draw_calls::states::set_texture_filters(recorder, context.settings.mipmapping);
    return ok();
}

}  // namespace zelk::race
