/*
 * Turns one clipped polygon into fans and notes them with the states its type asks for.
 * polygon_to_fan checks the vertex list, fills the recorder's shared fan buffer with positions
 * once, then rewrites only colours and texture coordinates for the optional pre-pass and for each
 * pass of the type's row. For each of these, polygon_texture must resolve the pool slot before
 * draw_fan_on_screen uses it. The fan buffer is held for writing only while it is filled, because
 * the drawing step borrows it again for reading. Work and settings fields double as scratch
 * between these steps.
 */
#include "draw_calls/fans/polygon_to_fan.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "debug/profile_counters.hpp"
#include "draw_calls/handles/render_stats.hpp"
#include "draw_calls/states/states.hpp"
#include "fatal/refuse.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::draw_calls::fans {
namespace {

using scene::PointRecord;

struct Pair {
    std::uint32_t state;
    std::int32_t value;
};
using StateList = std::vector<Pair>;
// Each list names only the states it changes; a state left out keeps the value an earlier list or
// pass gave it.
const StateList flat{{21, 2}, {27, 0}, {28, 0}, {15, 0}};
// Puts back state 15, which flat sets to 0 and the other lists never mention; without it the 0
// would carry over to later polygons.
const StateList flat_after{{15, 1}};
const StateList blend{{21, 4}, {28, 1}, {19, 5}, {20, 6}, {27, 1}};
const StateList add{{21, 4}, {28, 1}, {19, 5}, {20, 2}, {27, 1}};
const StateList multiply{{21, 2}, {19, 1}, {20, 4}, {28, 0}, {27, 1}};
const StateList overlay{{21, 4}, {27, 1}, {19, 5}, {20, 6}, {28, 0}};
const StateList pre_pass_states{{21, 4}, {19, 5}, {20, 6}, {27, 1}, {28, 0}};

// A null list changes nothing, and entries with a state number above 63 are skipped.
void apply(DrawRecorder& r, const StateList* list) {
    if (list == nullptr) return;
    for (const Pair& p : *list)
        if (p.state <= 63) states::set_state(r, p.value, p.state);
}

// One drawing of the fan. The layer picks the texture, clamp, coordinates and colours; the before
// list is applied ahead of the fan and the after list behind it.
struct Pass {
    unsigned layer;
    const StateList* before;
    const StateList* after;
    std::int32_t settings_type;  // -1: keeps the polygon's
    bool depth_writes_off;
};

// Chooses how prepare_colours fills the vertex entries. The LitSecond and LitGrey kinds also fill
// the second layer's colours; the others leave those untouched.
enum class Colours { Flat, FlatAlpha, Lit, LitSecondFogged, LitSecondUnfogged, LitGrey };

struct TypeRow {
    std::vector<Pass> passes;
    Colours colours;
};

// Indexed by the type as polygon_to_fan has adjusted it. Rows 8 to 10 are types 3 to 5 reduced to
// their second layer, so type 4 without its first layer becomes 9 and draws only the add pass.
// Rows 1 and 7 have no passes, and a number above 10 uses row 10.
const TypeRow& type_row(std::uint32_t type) {
    static const std::array<TypeRow, 11> rows{{
        {{{0, &flat, &flat_after, -1, false}}, Colours::Flat},
        {{}, Colours::Flat},
        {{{0, &blend, nullptr, -1, false}}, Colours::Lit},
        {{{0, &blend, nullptr, 2, false}, {1, &blend, nullptr, -1, true}}, Colours::LitSecondFogged},
        {{{0, &blend, nullptr, 2, false}, {1, &add, nullptr, -1, true}}, Colours::LitSecondUnfogged},
        {{{0, &blend, nullptr, 2, false}, {1, &multiply, nullptr, -1, false}}, Colours::LitGrey},
        {{{0, &overlay, nullptr, -1, false}}, Colours::FlatAlpha},
        {{}, Colours::Flat},
        {{{1, &blend, nullptr, -1, false}}, Colours::LitSecondFogged},
        {{{1, &add, nullptr, -1, false}}, Colours::LitSecondUnfogged},
        {{{1, &multiply, &blend, -1, false}}, Colours::LitGrey},
    }};
    return rows[std::min<std::uint32_t>(type, 10)];
}

// Indices count from 1: index 1 reads record 0, and 0 is refused. Above the table's records come
// the work's own quad points, then the extra records. The readiness check applies only to the main
// range.
PointRecord point_record(const scene::PointTable& points, const scene::PolygonWork& work, std::uint32_t index) {
    if (index == 0) fatal::refuse("a point record", scene::record_past_block);
    if (index > scene::last_index) fatal::refuse("a point record", scene::record_past_records);
    if (index <= scene::record_count) {
        if (!memory::point_table_ready(points)) fatal::refuse("a point record", scene::no_point_records);
        return scene::read_record(points, scene::record_at(index - 1));
    }
    if (index < scene::first_extra_index) return work.quad[index - scene::first_quad_index];
    return scene::read_record(points, scene::extra_record_at(index - scene::first_extra_index));
}

// Byte k counted from the lowest: channel(0x112233, 0) is 0x33.
std::uint32_t channel(std::uint32_t colour, unsigned k) {
    return (colour >> (8 * k)) & 0xFF;
}

namespace at = scene::layout;

// Writes the colours into the vertex entries once, before the passes, which then just copy them
// out for their layer.
void prepare_colours(Colours kind, const std::vector<std::uint32_t>& entries, scene::PointTable& t,
                     const scene::PolygonWork& work, const SceneContext& context) {
    for (std::uint32_t n : entries) {
        const std::size_t e = scene::entry_at(n);
        if (kind == Colours::Flat || kind == Colours::FlatAlpha) {
            t.set_u32(e + at::colour0, kind == Colours::Flat ? work.tint : work.tint | (context.type6_alpha << 24));
            t.set_u32(e + at::specular0, 0);
            continue;
        }
        const std::uint32_t lit_colour = t.u32(e + at::lit_colour), fog = t.u8(e + at::fog);
        const std::uint32_t flag = t.u8(e + at::texture_flag);
        std::uint32_t lit = 0;
        // The shift divides by 256, not 255, so full by full gives 254 (65025 >> 8). Only the
        // three low bytes are built, which leaves the top byte free for the alpha or the flag
        // added below.
        for (unsigned k = 0; k < 3; ++k) lit |= ((channel(lit_colour, k) * channel(work.tint, k)) >> 8) << (8 * k);
        t.set_u32(e + at::colour0, 0xFF000000u | lit);
        t.set_u32(e + at::specular0, fog << 24);
        if (kind == Colours::LitSecondFogged || kind == Colours::LitSecondUnfogged) {
            t.set_u32(e + at::colour1, lit | flag << 24);
            t.set_u32(e + at::specular1, kind == Colours::LitSecondFogged ? fog << 24 : 0xFF000000u);
        } else if (kind == Colours::LitGrey) {
            // One grey level in three bytes, the top byte 0: flag 255 with fog 128 gives 127, so
            // 0x7F7F7F.
            t.set_u32(e + at::colour1, ((flag * fog) >> 8) * 0x010101u);
            t.set_u32(e + at::specular1, 0xFF000000u);
        }
    }
}

std::uint32_t entry_point(const scene::PointTable& t, std::uint32_t n) {
    return t.u32(scene::entry_at(n) + at::point_index);
}

// Whether K lies inside every edge of the polygon's integer screen points.
bool covers(const std::vector<std::uint32_t>& entries, const scene::PointTable& points, const scene::PolygonWork& work) {
    // lrint follows the current rounding mode; under the default one 2.5 becomes 2 and 3.5 becomes
    // 4.
    const auto place = [&](std::uint32_t n) {
        const PointRecord p = point_record(points, work, entry_point(points, n));
        return std::array<std::int64_t, 2>{std::lrint(p.screen_x), std::lrint(p.screen_y)};
    };
    const std::int64_t kx = work.test_point[0], ky = work.test_point[1];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto o = place(entries[i]), l = place(entries[(i + 1) % entries.size()]);
        // Strict, so a point on an edge is not covered, and two equal neighbouring points (0 < 0)
        // make the whole test fail. It also accepts just one winding: for the edge (0,0) to
        // (10,0), the point (5,5) gives 0 < 50 and passes, while the same edge walked backwards
        // rejects it.
        if (!((l[1] - o[1]) * (kx - o[0]) < (l[0] - o[0]) * (ky - o[1]))) return false;
    }
    return true;
}

std::uint8_t clamp_byte(std::int32_t value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

void polygon_texture(scene::PolygonWork& work, DrawRecorder& recorder, const SceneContext& context) {
    // Clamp 0 gives the value 1, clamp 1 gives 3.
    states::set_state(recorder, 2 * work.clamp + 1, state::addressing);
    const std::int32_t t = work.texture;
    std::optional<std::int32_t> entry;
    // Numbers 0 to 1023 are looked up by kind. A negative number other than -1 loses its top bit
    // and is looked up by number, so 0x80000005 reads by_number[5]. -1, a number past its table or
    // absent tables leave the entry empty.
    if (context.textures != nullptr && t != -1) {
        if (t < 0) {
            const std::uint32_t m = static_cast<std::uint32_t>(t) & 0x7FFFFFFF;
            if (m < context.textures->by_number.size()) entry = context.textures->by_number[m];
        } else if (t < 1024) {
            entry = context.textures->by_kind[static_cast<std::size_t>(t)];
        }
    }
    // The unsigned cast makes a negative table entry huge, so it fails the count test and ends as
    // no_texture, like an entry past the slots in use.
    work.pool_slot = entry && static_cast<std::uint32_t>(*entry) < context.textures->slots_in_use ? *entry : no_texture;
}

namespace {

// Hands out a copy so that the read hold ends on return and the callers note or report the fan
// without keeping the buffer borrowed. The count is checked first, as it bounds the read.
std::vector<ScreenVertex> fan_copy(DrawRecorder& recorder, std::uint32_t count) {
    if (count > fan_buffer_vertices) {
        logfile::write_program_line(fmt::format(
            "draw_calls::fans::draw_fan_unclipped: a polygon of {} vertices, the buffer holds {}", count, fan_buffer_vertices));
        fatal::refuse("draw_calls::fans::draw_fan_unclipped", "a polygon of more vertices than its buffer holds");
    }
    session::borrow_for_reading(recorder.fan_borrow);
    session::ReadHold hold(recorder.fan_borrow);
    return {recorder.fan.begin(), recorder.fan.begin() + count};
}

}  // namespace

void draw_fan_on_screen(scene::PolygonWork& work, DrawRecorder& recorder, ViewReport& view, bool draw_switch) {
    std::int32_t slot = work.pool_slot;
    // A slot of 1024 or more falls back to slot 0; no_texture is kept as it is.
    if (slot != no_texture && slot >= 1024) slot = 0;
    // An unchanged slot is not set again, but no_texture always goes through set_texture.
    if (draw_switch && (slot == no_texture || slot != recorder.states.texture)) states::set_texture(recorder, slot);
    const auto copy = fan_copy(recorder, static_cast<std::uint32_t>(std::max(work.vertex_count, 0)));
    const float w = static_cast<float>(view.width), h = static_cast<float>(view.height);
    // The borders count as on screen, so x equal to the width passes. A NaN coordinate fails its
    // comparisons and sends the fan to the report. An empty copy passes.
    const bool on_screen = std::all_of(copy.begin(), copy.end(), [&](const ScreenVertex& v) {
        return v.x >= 0 && v.x <= w && v.y >= 0 && v.y <= h && v.z >= 0 && v.z <= 1.0f;
    });
    // The test and the report happen even with the draw switch off; the switch gates only the
    // texture and the noting.
    if (!on_screen) {
        view.points = static_cast<std::uint32_t>(copy.size());
        scene::show_bad_polygon(recorder, view);
        return;
    }
    if (draw_switch) states::note_fan(recorder, copy);
}

void draw_fan_unclipped(DrawRecorder& recorder, bool race_3d, std::uint32_t count) {
    if (!race_3d) return;
    const auto copy = fan_copy(recorder, count);
    states::note_fan(recorder, copy);
}

Status polygon_to_fan(const PolygonDraw& p, DrawRecorder& recorder) {
    const debug::TimedTotal noting(render::render_stats().noting_total_ns);
    scene::PolygonWork& work = p.work;
    const std::int32_t n = work.vertex_count;
    // The two errors split the range: 65 to 256 vertices give the buffer message, 257 and more the
    // other one, as do 0 and negative counts.
    if (n < 1 || n > 256) return Error::bad_input(std::string(no_or_too_many));
    if (n > 64) return Error::bad_input(std::string(too_many_vertices));
    scene::PointTable& t = p.points;
    // The whole list is checked before the work, the settings or the point table is written, so
    // these errors leave all three unchanged. The number must pass its range check before
    // entry_point may use it.
    std::vector<std::uint32_t> entries;
    entries.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint32_t number = t.u32(scene::cell_at(static_cast<std::uint32_t>(i)));
        if (number >= scene::entry_count) return Error::bad_input("a list entry past the work table");
        if (entry_point(t, number) == 0) return Error::bad_input("an entry without its vertex");
        entries.push_back(number);
    }
    // A hit clears the request, so later polygons of the same work are not tested again. It runs
    // before the mirroring below, on the original order and unshifted points.
    if (work.cover_test && n >= 3 && covers(entries, t, work)) work.cover_test = 0;
    scene::PolygonSettings& settings = p.settings;
    // Kept because the type is rewritten below and the texture check may change the layer flags;
    // the end of the function puts them back.
    work.kept_type = settings.type;
    work.kept_layer0 = work.layer0_needed;
    work.kept_layer1 = work.layer1_present;
    // Mirroring flips the winding, so the order is reversed to restore it. The first vertex stays
    // the fan's centre: 0 1 2 3 becomes 0 3 2 1. The new order also goes back into the list cells.
    if (work.mirror && n >= 3) {
        std::reverse(entries.begin() + 1, entries.end());
        for (std::int32_t i = 1; i < n; ++i)
            t.set_u32(scene::cell_at(static_cast<std::uint32_t>(i)), entries[static_cast<std::size_t>(i)]);
    }
    {
        session::borrow_for_writing(recorder.fan_borrow);
        session::WriteHold hold(recorder.fan_borrow);
        for (std::int32_t i = 0; i < n; ++i) {
            const PointRecord rec = point_record(t, work, entry_point(t, entries[static_cast<std::size_t>(i)]));
            ScreenVertex& v = recorder.fan[static_cast<std::size_t>(i)];
            float x = rec.screen_x + work.x_offset;
            // Works out as 2 * centre - screen_x + x_offset, so the offset itself is not mirrored:
            // centre 320, offset 10 and screen_x 100 give 550.
            if (work.mirror && n >= 3) x = (work.x_offset - ((x - work.mirror_centre) - work.x_offset)) + work.mirror_centre;
            v.x = x;
            v.y = rec.screen_y + work.y_offset;
            v.z = rec.depth * work.depth_scale;
            // That is 0.01 / z, taken from the scaled depth: z 0.5 gives 0.02.
            v.rhw = (1.0f / v.z) * 0.01f;
        }
    }
    const bool draw_switch = p.context.draw_switch != 0;
    // An extra fan in one fogged colour, noted ahead of the type's own passes at the same
    // positions.
    if (settings.pre_pass) {
        {
            session::borrow_for_writing(recorder.fan_borrow);
            session::WriteHold hold(recorder.fan_borrow);
            const std::int32_t blue = static_cast<std::int32_t>(channel(work.pre_pass_colour, 0));
            const std::int32_t green = static_cast<std::int32_t>(channel(work.pre_pass_colour, 1));
            const std::int32_t red = static_cast<std::int32_t>(channel(work.pre_pass_colour, 2));
            for (std::int32_t i = 0; i < n; ++i) {
                const std::int32_t fog = t.u8(scene::entry_at(entries[static_cast<std::size_t>(i)]) + at::fog);
                // Fog moves blue towards 16 and green and red towards 0. With fog 128, blue 200
                // becomes 200 - 92 = 108 and red 200 becomes 100. The shift rounds negative steps
                // down, and the clamp keeps the results within a byte.
                const std::uint32_t b = clamp_byte(blue + (((16 - blue) * fog) >> 8));
                const std::uint32_t g = clamp_byte(green + ((-(green * fog)) >> 8));
                const std::uint32_t r = clamp_byte(red + ((-(red * fog)) >> 8));
                ScreenVertex& v = recorder.fan[static_cast<std::size_t>(i)];
                v.diffuse = r << 16 | g << 8 | b | settings.pre_pass_alpha << 24;
                v.specular = 0xFF000000u;
                // All vertices share one coordinate, so the texture gives the fan a single sample
                // rather than a picture.
                v.u = 0.96875f;
                v.v = 0.03125f;
            }
        }
        const std::int32_t texture = work.texture;
        const std::uint32_t type = settings.type;
        // Borrowed for the helpers, which read the texture from the work, and put back after the
        // fan. The pool slot needs no restoring, since each later pass resolves its own.
        work.texture = 0xC0;
        settings.type = 7;
        polygon_texture(work, recorder, p.context);
        apply(recorder, &pre_pass_states);
        draw_fan_on_screen(work, recorder, p.view, draw_switch);
        work.texture = texture;
        settings.type = type;
    }
    std::uint32_t type = settings.type;
    // These types have no passes of their own; whatever pre-pass they asked for is already noted.
    if (type == 1 || type == 7) return ok();
    // Must come before the layer flags are read below, since the check may clear them and so
    // change the type.
    if (type == 3 && p.context.texture_check) ZELK_TRY(p.context.texture_check(work));
    if (type >= 3 && type <= 5) {
        // Without a second layer the polygon is drawn as type 2. With only the second, 3, 4 and 5
        // become 8, 9 and 10.
        if (!work.layer1_present) type = 2;
        else if (!work.layer0_needed) type += 5;
        settings.type = type;
    }
    const TypeRow& row = type_row(type);
    prepare_colours(row.colours, entries, t, work, p.context);
    for (const Pass& pass : row.passes) {
        // Set ahead of polygon_texture, which reads both fields from the work.
        work.texture = work.layer_texture[pass.layer];
        work.clamp = work.layer_clamp[pass.layer];
        {
            session::borrow_for_writing(recorder.fan_borrow);
            session::WriteHold hold(recorder.fan_borrow);
            for (std::int32_t i = 0; i < n; ++i) {
                const std::size_t e = scene::entry_at(entries[static_cast<std::size_t>(i)]);
                const std::size_t uv = pass.layer == 0 ? at::uv0 : at::uv1;
                ScreenVertex& v = recorder.fan[static_cast<std::size_t>(i)];
                v.u = t.f32(e + uv);
                v.v = t.f32(e + uv + 4);
                v.diffuse = t.u32(e + (pass.layer == 0 ? at::colour0 : at::colour1));
                v.specular = t.u32(e + (pass.layer == 0 ? at::specular0 : at::specular1));
            }
        }
        if (pass.settings_type >= 0) settings.type = static_cast<std::uint32_t>(pass.settings_type);
        // Used by the second layer of types 3 and 4. Afterwards the state is set to 1, not to what
        // it was before.
        if (pass.depth_writes_off) states::set_state(recorder, 0, state::depth_write);
        polygon_texture(work, recorder, p.context);
        apply(recorder, pass.before);
        draw_fan_on_screen(work, recorder, p.view, draw_switch);
        settings.type = type;
        if (pass.depth_writes_off) states::set_state(recorder, 1, state::depth_write);
        apply(recorder, pass.after);
    }
    // Only the type and the layer flags return to their entry values; the work's texture, clamp
    // and pool slot stay as the last pass left them.
    work.layer0_needed = work.kept_layer0;
    work.layer1_present = work.kept_layer1;
    settings.type = work.kept_type;
    return ok();
}

}  // namespace zelk::draw_calls::fans
