/*
 * Turns words of the HUD state into textured polygons for the countdown icons, the gear display
 * and the road signs. Sizes and positions come from the state and the record, while fixed tables
 * say which icon records a screen layout uses and where they go. Icons are built here as quads;
 * signs and scaled sprites go through the shared sprite drawing. A failed draw ends the call at
 * once, and pieces added before it stay.
 */
#include "hud/elements/icons_signs.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "hud/elements/hud_words.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::hud {
namespace {

namespace hr = race::hud_record;

constexpr IconEntry one_view_entries[] = {{0, 0, 200}};
// The x values shift an icon that is otherwise centred on the 800-wide reference, so -200 and 200
// put the two centres at 200 and 600.
constexpr IconEntry beside_entries[] = {{0, -200, 200}, {1, 200, 200}};
constexpr IconEntry above_entries[] = {{0, 0, 60}, {1, 0, 375}};
constexpr std::uint32_t first_sign_sprite = 76, sign_kinds = 16, sign_widths = 8;
constexpr std::int32_t sign_cell = 64;

// For mistakes in the fixed lists and placements handed in by the program; bad input data is
// reported through Status instead.
[[noreturn]] void constant_broken(const char* what) {
    panic(what);
}

}  // namespace

const IconList one_view_icons{one_view_entries, 0};
const IconList beside_icons{beside_entries, 2};
const IconList above_icons{above_entries, 1};

Status draw_icons(HudDraw& draw, const IconList& list) {
    if (list.scale_index > 2) constant_broken("an icon scale past the three");
    const float s = draw.record.f32(hr::icon_scales + 4 * list.scale_index);
    draw.record.set_f32(hr::icon_scale, s);
    bool first = true;
    for (const IconEntry& entry : list.entries) {
        // The kind moves on before the enabled test, so the second icon keeps its own texture kind
        // even when the first is switched off. The record is left with the last kind used.
        if (!first) set_pen_kind(draw.record, draw.record.i32(hr::pen_kind) + 1);
        first = false;
        if (entry.record > 1) constant_broken("an icon record past the two");
        const std::size_t at = words::icon_records + words::icon_record_size * entry.record;
        if (draw.state.i32(at + words::icon_enabled) == 0) continue;
        const std::int32_t sz = round_even(static_cast<double>(draw.state.i32(at + words::icon_size)) * s);
        const std::int32_t yo = round_even(static_cast<double>(draw.state.i32(at + words::icon_y_offset)) * s);
        // Both edges are halved separately so that an odd size keeps its full width: for 101 they
        // are 349 and 450.
        const std::int32_t x0 = entry.x + static_cast<std::int32_t>((800u - static_cast<std::uint32_t>(sz)) >> 1);
        const std::int32_t x1 = entry.x + static_cast<std::int32_t>((800u + static_cast<std::uint32_t>(sz)) >> 1);
        const std::int32_t y0 = entry.y + yo, y1 = y0 + sz;
        // The countdown's whole second gives 256: shown at full strength, not wrapped to 0.
        const std::uint32_t alpha = static_cast<std::uint32_t>(std::clamp(draw.state.i32(at + words::icon_alpha), 0, 255));
        // Alpha sits in the top byte over white, so the texture's own colours aren't tinted; an
        // alpha of 128 gives 0x80FFFFFF.
        const std::uint32_t colour = alpha << 24 | 0xFFFFFF;
        // The corners run round the square from the top left. The batch cuts polygons into fans
        // from the first vertex, so another order could make the two triangles overlap.
        const float corners[4][4] = {{static_cast<float>(x0), static_cast<float>(y0), 0, 0},
                                     {static_cast<float>(x1), static_cast<float>(y0), 1, 0},
                                     {static_cast<float>(x1), static_cast<float>(y1), 1, 1},
                                     {static_cast<float>(x0), static_cast<float>(y1), 0, 1}};
        std::array<draw_calls::ScreenVertex, 4> quad{};
        for (std::size_t k = 0; k < 4; ++k) {
            quad[k].x = corners[k][0];
            quad[k].y = corners[k][1];
            quad[k].diffuse = colour;
            quad[k].specular = 0;
            quad[k].u = corners[k][2];
            quad[k].v = corners[k][3];
        }
        ZELK_TRY(add_scratch_polygon(draw, quad));
    }
    return ok();
}

// Gears -1 to 7 map to sprites 64 to 72. Others are held to the nearer end, so 9 shows sprite 72,
// and the flag in the record limits the log to one line however many frames ask again.
std::uint32_t gear_sprite(race::HudRecord& record, std::int32_t gear) {
    const std::int32_t shown = std::clamp(gear, -1, 7);
    if (shown != gear && record.u8(hr::gear_logged) == 0) {
        record.set_u8(hr::gear_logged, 1);
        program_log::write_line(
            fmt::format("\nhud: gear {} outside {} ..= {} (a damaged replay?), shown as {}", gear, -1, 7, shown));
    }
    return static_cast<std::uint32_t>(65 + shown);
}

Status draw_scaled_sprite(HudDraw& draw, std::uint32_t index, std::int32_t x, std::int32_t y) {
    if (index >= hr::sprite_count) return Error::bad_input(std::string(sprite_past_table));
    // Sizes are scaled by 192 over the record's first texel divisor: a divisor of 96 doubles the
    // sprite, 192 leaves it as it is.
    const double k = 192.0 / draw.record.f32(hr::texel_divisors);
    const hr::SpriteRect sprite = sprite_rect(draw.record, index);
    return draw_sprite_sized(draw, sprite, x, y, round_even(sprite.w * k), round_even(sprite.h * k));
}

Status draw_signs(HudDraw& draw, const SignPlacement& placement) {
    if (placement.row > 1) constant_broken("a sign row past the two");
    const std::size_t at = words::sign_records + words::sign_record_size * placement.row;
    const std::int32_t base = draw.state.i32(at + 16) + placement.dx;
    // Without the stage bar the row moves up by the placement's drop.
    const std::int32_t y = draw.state.u32(words::stage_bar_shown) == 0 ? placement.y - placement.drop : placement.y;
    for (std::int32_t k = 0; k < 4; ++k) {
        const std::int32_t id = draw.state.i32(at + 4 * static_cast<std::size_t>(k));
        // An empty slot is skipped but keeps its cell, since x0 depends on k; the later signs
        // don't close the gap.
        if (id == 0) continue;
        const std::uint32_t kind = static_cast<std::uint32_t>(id - 1);
        // Kinds wrap after 16, so ids 1 and 17 both use sprite 76 and the index stays within 76 to
        // 91 for any id.
        const hr::SpriteRect sprite = sprite_rect(draw.record, first_sign_sprite + kind % sign_kinds);
        const std::int32_t width = draw.record.i32(hr::sign_widths + 4 * (kind % sign_widths));
        // Centres the sign in its 64-pixel cell: a width of 40 in slot 2 starts at base + 128 +
        // 12. The table width, which repeats every 8 kinds, serves only for centring; the sprite
        // is drawn at its own width.
        const std::int32_t x0 = base + sign_cell * k + ((sign_cell - width) >> 1);
        ZELK_TRY(draw_sprite_sized(draw, sprite, x0, y, sprite.w, sprite.h));
    }
    return ok();
}

}  // namespace zelk::hud
