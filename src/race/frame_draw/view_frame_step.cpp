/*
 * Works out three things for a view: the centre of its screen effects, the full-view wash or fade,
 * and the list of sound spots around the camera. The centres and the wash are plain calculations
 * on their inputs. For the spots, gather_session_spots wires the session's tables into a
 * SpotSource, gather_sound_spots walks cells, records and faces through those callbacks, and the
 * result is written to the session's frame. Products and quotients follow the active x87 mode, so
 * that they round as that mode asks before being stored as floats.
 */
#include "race/frame_draw/view_frame_step.hpp"

#include <algorithm>
#include <bit>

#include "race/frame_draw/course_view_lists.hpp"
#include "physics/rotate_point_ext.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/plain_slot.hpp"
#include "zelk/core/race/scene_points.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::race::frame_draw {
namespace {

Error view_frame_step_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Layout number to index in `centres`: layout 2 gives entry 3, the point (200, 300).
constexpr std::array<std::uint32_t, 6> layout_map{0, 0, 3, 4, 1, 2};
constexpr std::array<std::array<float, 2>, 5> centres{{{400, 300}, {400, 150}, {400, 450}, {200, 300}, {600, 300}}};
// Grid values from this one upwards mean the cell has no record.
constexpr std::uint32_t no_cell_record = 0x0FFFFFFF;

// (size / reference) x centre, the quotient first, then the product, then the store to f32.
float scaled_centre(std::uint32_t size, float reference, float centre) {
    // With size 1600, reference 800 and centre 200, the quotient is 2 and the result 400.
    // Multiplying first could round differently.
    const double a = static_cast<double>(size), b = static_cast<double>(reference);
    double q = a / b;
    const int mode = x87::active_mode();
    // Mode 0 keeps the plain double results; other modes round the quotient before it enters the
    // product, then the product itself.
    if (mode != 0) q = x87::round_quotient(mode, a, b, q);
    double p = q * static_cast<double>(centre);
    if (mode != 0) p = x87::round_product(mode, q, static_cast<double>(centre), p);
    return x87::store_f32(p);
}

}  // namespace

// A layout past the map falls back to entry 0, the centre (400, 300).
std::uint32_t layout_entry(std::uint32_t layout) {
    return layout < layout_map.size() ? layout_map[layout] : 0;
}

// An entry past the table also gives the first centre, so the lookup can't leave the array.
std::array<float, 2> reference_centre(std::uint32_t entry) {
    return centres[entry < centres.size() ? entry : 0];
}

std::array<float, 2> effects_centre(std::uint32_t layout, std::uint32_t screen_width, std::uint32_t screen_height,
                                    float reference_width, float reference_height) {
    const std::array<float, 2> c = reference_centre(layout_entry(layout));
    return {scaled_centre(screen_width, reference_width, c[0]), scaled_centre(screen_height, reference_height, c[1])};
}

// Up to two players use the fixed layouts: player 1 with split 1 is layout 3, entry 4, centre
// (600, 300) before scaling. With more players the centre is that of the view's own rectangle:
// left 640 and width 641 give 640 + 320 = 960, the half pixel being dropped. The sums are 64-bit
// so they can't overflow.
std::array<float, 2> view_effects_centre(const EffectsCentreInput& in) {
    if (in.players <= 2)
        return effects_centre(in.player + 2 * in.split, in.screen_width, in.screen_height, reference_screen_width,
                              reference_screen_height);
    const std::int64_t x = std::int64_t{in.left} + in.width / 2, y = std::int64_t{in.top} + in.height / 2;
    return {x87::store_f32(static_cast<double>(x)), x87::store_f32(static_cast<double>(y))};
}

Wash wash_or_fade(const WashInput& input) {
    Wash wash;
    scene::ScreenRectangle quad;
    quad.x0 = 0;
    quad.x1 = static_cast<std::int32_t>(input.view_width);
    quad.y0 = 0;
    quad.y1 = static_cast<std::int32_t>(input.view_height);
    // Loading wins over a fade and returns early, so `fade_byte` keeps its default in that case.
    if (input.loading_word != 0) {
        quad.colour = loading_colour;
        quad.alpha = 128;
        wash.quad = quad;
        return wash;
    }
    // Clamped before narrowing: a level of 300 becomes 255, where a bare cast would give 44. Zero
    // or a negative level yields no quad.
    quad.alpha = static_cast<std::uint8_t>(std::clamp(input.fade_level, 0, 255));
    if (input.fade_level > 0) {
        // Packs red, green and blue from the high byte down: 1, 2, 3 becomes 0x010203.
        quad.colour = input.red << 16 | (input.green & 0xFF) << 8 | input.blue;
        wash.quad = quad;
    }
    wash.fade_byte = input.fade_byte;
    return wash;
}

// Collects the spots of the given cells in cell, then face order, with positions turned by the
// camera and scaled. A cell listed twice gives its spots twice. An error returns no list at all.
Result<std::vector<SoundSpot>> gather_sound_spots(const SpotSource& source) {
    // Without a lookup callback, each cell counts as having no record.
    const auto record_of = [&](std::uint32_t cell) { return source.record_of_cell ? source.record_of_cell(cell) : no_cell_record; };
    // All cells are checked before a record is opened. Cells 1024 to 1056 get a different refusal
    // from those beyond 1056, and missing course tables matter only if some cell has a record.
    for (const std::uint32_t cell : source.cells) {
        if (cell > 1056) return view_frame_step_refused(spot_cell_past_grid);
        if (cell >= 1024) return view_frame_step_refused(cell_past_32);
        if (record_of(cell) < no_cell_record && !source.course_tables) return view_frame_step_refused(no_course_tables);
    }
    std::vector<SoundSpot> spots;
    for (const std::uint32_t cell : source.cells) {
        const std::uint32_t record = record_of(cell);
        if (record >= no_cell_record) continue;
        const std::array<std::uint32_t, 2> range = ZELK_TRY(source.spot_range(record));
        // A first face of 0xFFFFFFFF, or a first past the last, marks an empty run.
        if (range[0] == 0xFFFFFFFFu || range[0] > range[1]) continue;
        // The last face is included. The 64-bit counter lets the loop end even when the last
        // number is 0xFFFFFFFF, where a 32-bit one would wrap to 0.
        for (std::uint64_t n = range[0]; n <= range[1]; ++n) {
            const auto number = static_cast<std::uint32_t>(n);
            const SpotRecord spot = ZELK_TRY(source.spot(number));
            // Kinds outside 1 to 21 are passed over before the room check, so they take up no
            // place in the table.
            if (spot.kind < 1 || spot.kind > 21) continue;
            if (spots.size() >= sound_spot_room) return view_frame_step_refused(spot_past_table);
            const std::array<std::int32_t, 3> at = ZELK_TRY(source.scene_point(spot.point));
            // Point and offset are added as unsigned words, which wrap on overflow, then read as
            // signed and widened. The rotation runs in extended precision.
            std::array<x87::X87Extended, 3> in{}, turned{};
            for (std::size_t i = 0; i < 3; ++i)
                in[i] = x87::f64_to_f80(static_cast<double>(static_cast<std::int32_t>(
                    static_cast<std::uint32_t>(at[i]) + static_cast<std::uint32_t>(spot.offset[i]))));
            scene::rotate_point_ext(turned.data(), std::span<const float, 15>(source.camera.data(), 15), in.data());
            std::array<float, 3> scaled{};
            for (std::size_t i = 0; i < 3; ++i) {
                // Narrowed to double before scaling, so the product is rounded from the double
                // value and only then stored as a float.
                const double v = x87::f80_to_f64(turned[i]);
                double p = v * static_cast<double>(source.scale);
                const int mode = x87::active_mode();
                if (mode != 0) p = x87::round_product(mode, v, static_cast<double>(source.scale), p);
                scaled[i] = x87::store_f32(p);
            }
            spots.push_back({number, scaled[0], scaled[1], scaled[2], spot.kind});
        }
    }
    return spots;
}

// The 5 by 5 block around `centre`, row by row: it starts at centre - 2 * grid_side - 2 and has
// the centre itself at index 12. Near the start of the grid the unsigned sum wraps to a huge
// number, which gather_sound_spots refuses.
std::array<std::uint32_t, 25> neighbour_cells(std::uint32_t centre) {
    std::array<std::uint32_t, 25> cells{};
    std::size_t k = 0;
    for (std::int32_t dy = -2; dy <= 2; ++dy)
        for (std::int32_t dx = -2; dx <= 2; ++dx)
            cells[k++] = centre + static_cast<std::uint32_t>(dx + static_cast<std::int32_t>(grid_side) * dy);
    return cells;
}

Status gather_session_spots(Session& session, PlainSlot& slot, const x87::Matrix4& camera, float scale) {
    // Emptied first, so a failure further down leaves no spots from an earlier call.
    session.frame.sound_spots.write()->count = 0;
    const CourseTables& course = session.course;
    std::array<std::uint32_t, grid_cells> grid{};
    {
        // The grid is copied so that the slot's read object is gone before the gathering starts.
        const auto view = slot.read<PlainCell::CourseView>();
        for (std::uint32_t i = 0; i < grid_cells; ++i) grid[i] = view->u32(4 * i);
    }
    // The camera's cell is (c, c) of the grid, c the scene's grid reach.
    const std::uint32_t reach = session::read(session.scene_vars)->u32(blocks::scene_grid_reach);
    // Row and column are equal, so the centre is reach * (grid_side + 1).
    const std::uint32_t centre = reach + grid_side * reach;
    const std::array<std::uint32_t, 25> around = neighbour_cells(centre);
    SpotSource source;
    source.cells = around;
    // The callbacks hold local variables by reference, so `source` must not outlive this call.
    source.record_of_cell = [&grid](std::uint32_t cell) { return cell < grid_cells ? grid[cell] : no_cell_record; };
    source.course_tables = !course.records.absent() && !course.faces.absent() && !course.scene_points.absent();
    source.spot_range = [&course](std::uint32_t record) -> Result<std::array<std::uint32_t, 2>> {
        const course::FaceRun run = ZELK_TRY(course::record_face_run(course.records, record));
        return std::array<std::uint32_t, 2>{run.first, run.last};
    };
    source.spot = [&course](std::uint32_t face) -> Result<SpotRecord> {
        SpotRecord spot;
        // A face with another mark is returned as a default SpotRecord, its remaining bytes
        // unread.
        if (ZELK_TRY(course::face_byte(course.faces, face, 0)) != contact_face_mark) return spot;
        spot.kind = ZELK_TRY(course::face_byte(course.faces, face, spot_kind_byte));
        spot.point = ZELK_TRY(course::face_word_at(course.faces, face, spot_point_at));
        for (std::uint32_t c = 0; c < 3; ++c)
            spot.offset[c] = static_cast<std::int32_t>(ZELK_TRY(course::face_word_at(course.faces, face, spot_offsets_at + 4 * c)));
        return spot;
    };
    scene_points::PointOverlay overlay;
    source.scene_point = [&course, &overlay](std::uint32_t point) -> Result<std::array<std::int32_t, 3>> {
        return scene_points::point_at(course, overlay, point, "race::gather_sound_spots");
    };
    std::copy(camera.m.begin(), camera.m.end(), source.camera.begin());
    source.scale = scale;
    const std::vector<SoundSpot> spots = ZELK_TRY(gather_sound_spots(source));
    // The spot voices read the third place word as a whole number (its two before as floats), so
    // it is stored rounded: stored as a float's bits it was read as a distance of a billion.
    auto table = session.frame.sound_spots.write();
    // gather_sound_spots has already held the list to sound_spot_room. The first two coordinates
    // keep their float bits.
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const SoundSpot& spot = spots[k];
        table->spots[k] = {spot.number, std::bit_cast<std::uint32_t>(spot.x), std::bit_cast<std::uint32_t>(spot.y),
                           static_cast<std::uint32_t>(x87::Value(spot.z).i32()), spot.kind};
    }
    // The count is set after the entries, so it covers just those written in this call.
    table->count = static_cast<std::uint32_t>(spots.size());
    return ok();
}

}  // namespace zelk::race::frame_draw
