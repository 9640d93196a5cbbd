/*
 * Works out where each player's view lies on the screen and the projection values that go with it.
 * place_view gets the rectangle from view_rect, stores it with the full lens in the view cell,
 * then calls set_projection, which reads those fields back and derives the rest from them. The
 * cell must therefore hold a rectangle and a lens before set_projection runs.
 */
#include "scene/view_layout.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::view_layout {

namespace {

using x87::Value;

// The f32 of 0.1 divided by 16,384.
constexpr double lens_unit = 6.10351571594947e-6;
constexpr std::size_t o_place = 3956, p_place = 4056;
constexpr std::size_t nearer_place = 8140;

// Reads the word as signed, so a wrapped difference comes out negative: 0 - 240 is 0xFFFFFF10 and
// gives -240.
float as_float(std::uint32_t word) {
    return static_cast<float>(static_cast<std::int32_t>(word));
}

}  // namespace

std::optional<ViewRect> view_rect(std::uint8_t layout, std::uint32_t players, std::uint8_t n, std::uint32_t w,
                                  std::uint32_t h) {
    const std::uint32_t c = std::clamp<std::uint32_t>(players, 1, 4);
    if (layout == 5) {
        // Layout 5 has one view across the top half and two side by side below it.
        if (n == 0) return ViewRect{0, 0, w, h >> 1};
        if (n == 1 || n == 2) return ViewRect{n == 1 ? 0 : w / 2, h >> 1, w / 2, h >> 1};
        return std::nullopt;
    }
    std::uint32_t columns = 0, rows = 0;
    switch (layout) {
        case 0: columns = 1, rows = 2; break;
        case 1: columns = 2, rows = 1; break;
        case 2: columns = 2, rows = 2; break;
        case 3: columns = 1, rows = c; break;
        case 4: columns = c, rows = 1; break;
        default: return std::nullopt;
    }
    if (n >= columns * rows) return std::nullopt;
    // Views fill the grid row by row: on 640 by 480 with two columns and two rows, view 3 starts
    // at 320, 240 and is 320 by 240. The division drops remainders, so an odd width leaves its
    // last pixel column uncovered.
    const std::uint32_t vw = w / columns, vh = h / rows;
    return ViewRect{(n % columns) * vw, (n / columns) * vh, vw, vh};
}

Sources sources_of(Session& session, std::uint8_t own_corner) {
    Sources s;
    {
        auto prefs = session::read(session.scene_vars);
        s.grid_reach = prefs->i32(blocks::scene_grid_reach);
        s.nearer = prefs->i32(nearer_place);
    }
    s.own_corner = own_corner;
    s.o = session.physics_constants.at(o_place);
    s.p = session.physics_constants.at(p_place);
    return s;
}

std::int32_t nearness(std::int32_t nearer) {
    // Settings 1 to 10 give 99 to 90, larger ones stay at 90, and zero or less gives 100. The
    // result is never zero, which matters because set_projection divides by it.
    if (nearer >= 1 && nearer <= 10) return 100 - nearer;
    return nearer >= 11 ? 90 : 100;
}

std::int32_t projected_word(double value) {
    // Written as a negated test so that NaN fails it too and gives INT32_MIN, like a value out of
    // range.
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) return INT32_MIN;
    double rounded = std::floor(value);
    const double above = value - rounded;
    // Rounds to the nearest integer and takes halves to the even one: 2.5 gives 2, 3.5 gives 4 and
    // -2.5 gives -2.
    if (above > 0.5 || (above == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return INT32_MIN;
    return static_cast<std::int32_t>(rounded);
}

void place_view(const std::uint8_t& layout, const std::uint32_t& players, std::uint8_t n, PlainSlot& slot,
                const SceneTables* tables, const Sources& sources) {
    // Without tables, a layout or a rectangle for this view, the cell is left untouched.
    if (tables == nullptr || layout == no_layout) return;
    const auto rect = view_rect(layout, players, n, tables->width, tables->height);
    if (!rect) return;
    {
        auto view = slot.write<PlainCell::ViewCell>();
        view->set_u32(cell::view_width, rect->width);
        view->set_u32(cell::view_height, rect->height);
        view->set_u32(cell::view_x, rect->x);
        view->set_u32(cell::view_y, rect->y);
        view->set_i32(cell::lens_scale, full_lens);
    }
    // With one or two players the projection comes from the whole screen, not from the view. For a
    // 640 by 240 view on 640 by 480, set_projection then gets a span of 640, where the view's own
    // size would give 320.
    const bool whole_screen = players < 3;
    set_projection(sources, tables->uvw, whole_screen ? tables->width : rect->width,
                   whole_screen ? tables->height : rect->height, slot, tables->field_of_view);
}

void set_projection(const Sources& sources, const Uvw& uvw, std::uint32_t a, std::uint32_t b, PlainSlot& slot,
                    float field_of_view) {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    std::int32_t lens = 0;
    {
        auto view = slot.read<PlainCell::ViewCell>();
        x = view->u32(cell::view_x);
        y = view->u32(cell::view_y);
        width = view->u32(cell::view_width);
        height = view->u32(cell::view_height);
        lens = view->i32(cell::lens_scale);
    }
    const std::int32_t g = sources.grid_reach;
    // Two bounds in y, then two in x. They count from the view's own corner, or from the screen's
    // origin offset by the view's place, where the unsigned subtraction may wrap and as_float
    // restores the sign.
    const std::uint32_t extents[4] = {sources.own_corner ? 0u : 0u - y, sources.own_corner ? height : height - y,
                                      sources.own_corner ? 0u : 0u - x, sources.own_corner ? width : width - x};

    // Widened to 64 bits so that b * 4 cannot overflow. The span is at most four thirds of the
    // height: 800 by 480 gives 640.
    const std::uint64_t four_thirds = (std::uint64_t{b} * 4) / 3;
    const std::uint32_t span = static_cast<std::uint32_t>(std::min<std::uint64_t>(a, four_thirds));
    const float projection =
        (Value(static_cast<double>(span)) * Value(field_of_view) * Value(lens) * Value(lens_unit)).f32();
    // The shift is done on an unsigned word, so bits past the top are dropped; a reach of 8 gives
    // 16,777,216.
    const float reach = static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(g) << 21));
    const float divisor = (Value(nearness(sources.nearer)) * Value(sources.o)).f32();
    // Each stage is rounded to f32 before the next uses it, and the inverse comes from the rounded
    // depth; merging the steps could change the last bits.
    const float depth = (Value(reach) / Value(divisor)).f32();
    const float inverse = (Value(1.0) / Value(depth)).f32();
    const double s = depth;
    const std::int32_t pair[2] = {projected_word(uvw.v * s / uvw.u / sources.p), projected_word(uvw.w * s)};

    auto view = slot.write<PlainCell::ViewCell>();
    view->set_i32(cell::grid_reach_32, g * 32);
    view->set_i32(cell::grid_reach_32 + 4, g * 32);
    view->set_u32(cell::half_width, width >> 1);
    view->set_u32(cell::half_height, height >> 1);
    view->set_f32(cell::halves_float, as_float(width >> 1));
    view->set_f32(cell::halves_float + 4, as_float(height >> 1));
    for (std::size_t k = 0; k < 4; ++k) {
        view->set_u32(cell::extents + 4 * k, extents[k]);
        view->set_f32(cell::extents_float + 4 * k, as_float(extents[k]));
    }
    view->set_f32(cell::view_place_float, as_float(x));
    view->set_f32(cell::view_place_float + 4, as_float(y));
    view->set_f32(cell::projection_scale, projection);
    view->set_f32(cell::depth_scale, depth);
    view->set_f32(cell::depth_scale_inverse, inverse);
    view->set_i32(cell::projected_pair, pair[0]);
    view->set_i32(cell::projected_pair + 4, pair[1]);
}

}  // namespace zelk::race::view_layout
