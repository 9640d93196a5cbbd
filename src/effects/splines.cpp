/*
 * Turns the objects listed in the marks settings into spline places, stored row by row in the
 * block's shared spline tables. build_splines checks the objects, loads the blend table if that is
 * still to be done, selects the textures of the current marks kind and calls build_row for each
 * row of each place. build_row gathers point numbers, resolves them to points, centres and rotates
 * them and grades some rows, writing each stage to the tables for later stages to read back. Rows
 * of a place must be built in ascending order, because rows 1 and 2 copy values from row 0. A
 * refusal ends the set-up and leaves earlier writes as they are.
 */
#include "effects/splines.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "effects/init_marks.hpp"
#include "zelk/base/math/extended.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "zelk/core/effects/splines.hpp"

namespace zelk::effects {
namespace {

namespace ms = marks_settings;
namespace f = marks::spline_field;
using marks::MarksBlock;
using marks::SplineTables;

Error spline_set_up_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

Result<std::vector<std::uint32_t>> spline_objects(MarksBlock& block) {
    const auto handover = block.handover.read();
    if (handover->marks_kind >= marks::kind_count) return spline_set_up_refusal(shape_kind_past);
    if (handover->settings == nullptr || handover->handed != 1) return spline_set_up_refusal(no_marks_settings);
    const auto settings = handover->settings->read();
    const std::int32_t n = settings->i32(ms::shape_object_count);
    // The count is signed: a negative one passes here and gives an empty list, since the loop
    // below never runs.
    if (n > static_cast<std::int32_t>(ms::most_shape_objects)) return spline_set_up_refusal(too_many_spline_objects);
    std::vector<std::uint32_t> objects;
    for (std::int32_t i = 0; i < n; ++i)
        objects.push_back(settings->u32(ms::shape_objects + 4 * static_cast<std::size_t>(i)));
    return objects;
}

Status load_blend_once(marks::SplineBlock& splines, const SplineServices& services) {
    // The flag is set only after a successful load, so a load that failed is tried again at the
    // next set-up.
    if (*splines.blend_loaded.read() != 0) return ok();
    std::string name;
    std::array<std::uint8_t, marks::blend_table_size> copy{};
    {
        // Name and table are copied out so that this read borrow ends with the scope, before the
        // table is borrowed for writing. The copy starts from the present bytes, so whatever the
        // file does not fill keeps its value.
        const auto blend = splines.blend.read();
        const auto end = std::find(blend->blend_name.begin(), blend->blend_name.end(), '\0');
        if (end == blend->blend_name.end()) return spline_set_up_refusal(unended_text);
        name.assign(blend->blend_name.begin(), end);
        std::memcpy(copy.data(), blend->table.data(), copy.size());
    }
    ZELK_TRY(splines::load_blend_table(services, name, copy));
    std::memcpy(splines.blend.write()->table.data(), copy.data(), copy.size());
    *splines.blend_loaded.write() = 1;
    return ok();
}

// The distinct point numbers of the object's faces of texture t, in the order met, at most 128.
Status collect_row(SplineTables& tables, std::uint32_t base, const ShapeTables& shape, std::uint32_t object,
                   std::int32_t texture) {
    const std::uint32_t first = shape.objects.first_face[object];
    const std::uint32_t count = shape.objects.face_count[object];
    for (std::uint32_t face = first; face < first + count; ++face) {
        const std::uint32_t address = shape.face_address(face);
        const std::uint8_t byte = ZELK_TRY(shared_table::object_face_byte(shape.faces, address + 7));
        // Only the low five bits hold the texture: a byte of 0x63 matches texture 3.
        if ((byte & 0x1F) != texture) continue;
        const std::int32_t n = ZELK_TRY(splines::word(tables, base, f::point_count));
        if (n > 128) return spline_set_up_refusal(splines::too_many_points);
        // The list is carried from face to face through the tables: read back, extended and stored
        // again. That is how a point shared by two faces is found to be a duplicate.
        std::vector<std::int32_t> numbers =
            ZELK_TRY(splines::read_words(tables, base, f::addresses, static_cast<std::uint32_t>(std::max(n, 0))));
        // A failed read is held here instead of returned at once, so that the numbers gathered
        // from this face are stored first.
        Status failed = ok();
        const auto vertices = shared_table::object_face_word(shape.faces, address);
        if (!vertices) {
            failed = vertices.error();
        } else {
            // The walk ends after 65536 vertices whatever the count word says. Point numbers lie
            // 16 bytes apart, starting at offset 16 of the face.
            for (std::uint32_t k = 0; k < *vertices && k < 0x10000; ++k) {
                // A full list ends the walk without an error; points past the 128th are dropped.
                if (numbers.size() >= 128) break;
                const auto number = shared_table::object_face_word(shape.faces, address + 16 + 16 * k);
                if (!number) {
                    // Keeps the first error only, while later vertices are still read.
                    if (failed) failed = number.error();
                    continue;
                }
                const auto point = static_cast<std::int32_t>(*number);
                if (std::find(numbers.begin(), numbers.end(), point) == numbers.end()) numbers.push_back(point);
            }
        }
        ZELK_TRY(splines::write_words(tables, base, f::addresses, numbers));
        ZELK_TRY(splines::set_word(tables, base, f::point_count, static_cast<std::int32_t>(numbers.size())));
        ZELK_TRY(std::move(failed));
    }
    return ok();
}

// Gives the stored point count as 0 to 128, which callers use to size their buffers. A negative
// count is refused or taken as 0, as the flag asks.
Result<std::uint32_t> checked_count(const SplineTables& tables, std::uint32_t base, bool refuse_negative) {
    const std::int32_t n = ZELK_TRY(splines::word(tables, base, f::point_count));
    if (n > 128) return spline_set_up_refusal(splines::too_many_points);
    if (n < 0 && refuse_negative) return spline_set_up_refusal(splines::negative_count);
    return static_cast<std::uint32_t>(std::max(n, 0));
}

float searched_angle(MarksBlock& block, const SplineServices& services, const std::array<float, 3>& axis,
                     const std::array<float, 3>& extent) {
    auto record = block.angle_search.write();
    return services.angle(axis, extent, *record);
}

std::span<const std::uint8_t> word_bytes(const std::vector<std::int32_t>& words) {
    return {reinterpret_cast<const std::uint8_t*>(words.data()), words.size() * 4};
}

}  // namespace

Status splines::check_object(marks::SplineBlock& splines, std::uint32_t object,
                             const shape_points::ObjectFaces& objects) {
    if (object > 255 || object >= objects.first_face.size() || object >= objects.face_count.size())
        return spline_set_up_refusal(shape_points::object_past);
    const std::uint32_t first = objects.first_face[object];
    const auto count = static_cast<std::int32_t>(objects.face_count[object]);
    const std::uint32_t end = first + static_cast<std::uint32_t>(count);
    // A count with its top bit set reads as negative, and end < first catches a sum that wrapped.
    // The end may be 0xC000 at most: first 0xBFFF with count 1 passes, with count 2 it is refused.
    if (count < 0 || end < first || end >= 0xC001) return spline_set_up_refusal(shape_points::faces_past);
    const auto blend = splines.blend.read();
    for (const auto& row : blend->row_angles)
        for (const float angle : row)
            if (shape_points::angle_out_of_reach(angle)) return spline_set_up_refusal(angle_refused);
    return ok();
}

Status splines::load_blend_table(const SplineServices& services, std::string_view name,
                                 std::span<std::uint8_t, marks::blend_table_size> table) {
    const auto read = services.read_file(name, table);
    // The number of bytes read is ignored, so a short read passes like a full one.
    if (!read) return read.error();
    return ok();
}

Status splines::build_row(MarksBlock& block, const ShapeTables& tables, const SplineServices& services,
                          std::uint32_t object, std::uint32_t row, std::int32_t place) {
    if (place < 0) return spline_set_up_refusal(negative_place);
    const auto base = static_cast<std::uint32_t>(marks::spline_record(row, static_cast<std::size_t>(place)));
    // Row 0 takes entry 1 of the current kind's textures and row 3 takes entry 4; entry 0 belongs
    // to no row.
    const std::int32_t texture = block.splines.kinds.read()->current[row + 1];
    // The tables stay borrowed for writing until the row is done, so the helpers are handed t and
    // do not borrow for themselves.
    auto held = block.splines.tables.write();
    SplineTables& t = *held;
    // collect_row appends to the stored list, so without this reset the row would keep points from
    // an earlier set-up.
    ZELK_TRY(set_word(t, base, f::point_count, 0));
    ZELK_TRY(collect_row(t, base, tables, object, texture));
    std::uint32_t n = ZELK_TRY(checked_count(t, base, false));
    std::vector<std::int32_t> addresses = ZELK_TRY(read_words(t, base, f::addresses, n));
    // The field held point numbers until now and holds addresses from here on. Records are 12
    // bytes, so number 5 becomes points_base + 60.
    for (auto& a : addresses)
        a = static_cast<std::int32_t>(tables.points_base + 12 * static_cast<std::uint32_t>(a));
    ZELK_TRY(write_words(t, base, f::addresses, addresses));
    std::vector<std::int32_t> points(3 * n);
    // Points are fetched from last to first, so with several bad addresses the one latest in the
    // list is reported.
    for (std::size_t i = n; i-- > 0;) {
        const auto p = ZELK_TRY(shared_table::object_point(tables.points, static_cast<std::uint32_t>(addresses[i])));
        std::copy(p.begin(), p.end(), points.begin() + 3 * static_cast<std::ptrdiff_t>(i));
    }
    ZELK_TRY(write_points(t, base, points));
    // Centre, extents and the turn about x; rows 1 and 2 share row 0's.
    const Bounds b = bounds(points);
    ZELK_TRY(write_words(t, base, f::centre, b.middle));
    std::array<float, 3> axis{}, extent{};
    {
        // Only components 1 and 2 of the extent are refreshed; component 0 stays as work holds it.
        // Both vectors are copied out so that the borrow of work ends before the angle service is
        // called.
        auto work = block.splines.work.write();
        work->extent[1] = x87::int_to_f32(b.extent[1]);
        work->extent[2] = x87::int_to_f32(b.extent[2]);
        axis = work->axis;
        extent = work->extent;
    }
    ZELK_TRY(set_word(t, base, f::turn_x, std::bit_cast<std::int32_t>(searched_angle(block, services, axis, extent))));
    // The row's own centre and turn, stored just above, are replaced by those of row 0 at the same
    // place, so that these rows share one frame. Row 0 must already be built; row 3 keeps its own
    // values.
    if (row == 1 || row == 2) {
        const auto first_row = static_cast<std::uint32_t>(marks::spline_record(0, static_cast<std::size_t>(place)));
        ZELK_TRY(write_words(t, base, f::centre, ZELK_TRY(read_words(t, first_row, f::centre, 3))));
        ZELK_TRY(set_word(t, base, f::turn_x, ZELK_TRY(word(t, first_row, f::turn_x))));
    }
    n = ZELK_TRY(checked_count(t, base, false));
    const std::vector<std::int32_t> centre = ZELK_TRY(read_words(t, base, f::centre, 3));
    points = ZELK_TRY(read_points(t, base, 0, n));
    // i % 3 picks the axis: point (10, 20, 30) about centre (4, 5, 6) becomes (6, 15, 24). The
    // unsigned subtraction wraps where a signed one could overflow.
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(points[i]) -
                                              static_cast<std::uint32_t>(centre[i % 3]));
    ZELK_TRY(write_points(t, base, points));
    {
        const auto angles = block.splines.blend.read()->row_angles[row];
        ZELK_TRY(set_word(t, base, f::turn_y0, std::bit_cast<std::int32_t>(angles[0])));
        ZELK_TRY(set_word(t, base, f::turn_y1, std::bit_cast<std::int32_t>(angles[1])));
        ZELK_TRY(set_word(t, base, f::turn_z, std::bit_cast<std::int32_t>(angles[2])));
    }
    n = ZELK_TRY(checked_count(t, base, false));
    {
        // Negating the angles turns the points back by the row's rotation. turn_y1 is stored above
        // but takes no part in this matrix.
        const auto negated = [&](std::uint32_t field) -> Result<x87::X87Extended> {
            const float angle = std::bit_cast<float>(ZELK_TRY(word(t, base, field)));
            return x87::f64_to_f80(-static_cast<double>(angle));
        };
        const x87::Matrix3 turn = ZELK_TRY(
            rotation_from_angles(ZELK_TRY(negated(f::turn_x)), ZELK_TRY(negated(f::turn_y0)), ZELK_TRY(negated(f::turn_z))));
        block.splines.work.write()->turn = turn;
        points = ZELK_TRY(read_points(t, base, 0, n));
        std::vector<std::int32_t> turned(points.size());
        ZELK_TRY(matrix3::transform_run(word_bytes(points),
                                        {reinterpret_cast<std::uint8_t*>(turned.data()), turned.size() * 4},
                                        static_cast<std::int32_t>(n), turn));
        ZELK_TRY(write_points(t, base, turned));
        // The turned points replace the local ones because the grading below reads its heights
        // from here.
        points = std::move(turned);
    }
    if (row == 1 || row == 2) {
        n = ZELK_TRY(checked_count(t, base, true));
        std::vector<std::int32_t> grades(n);
        // The grade comes from component 1 after the rotation, so grading cannot be moved ahead of
        // it.
        for (std::size_t i = 0; i < n; ++i) grades[i] = grade_of(points[3 * i + 1]);
        ZELK_TRY(write_words(t, base, f::grades, grades));
        addresses = ZELK_TRY(read_words(t, base, f::addresses, n));
        // Addresses and points go through the sort together so that they still match entry by
        // entry. The grades stored above stay in the order they had before it.
        const GradeOrder order = sort_by_grade(grades, addresses, points);
        ZELK_TRY(write_words(t, base, f::grade_starts, order.starts));
        ZELK_TRY(write_words(t, base, f::grade_counts, order.counts));
        ZELK_TRY(write_words(t, base, f::addresses, order.addresses));
        ZELK_TRY(write_points(t, base, order.points));
        // Works from the tables alone, so the sorted points, starts and counts must be written
        // first.
        ZELK_TRY(pick_grade_ends(t, base));
    }
    if (row == 2) {
        // Uses the point index that the grading step above left for grade 0. An end point (100,
        // 50, -20) with offset (0, 10, 5) gives the target (100, 60, -15).
        const std::int32_t end = ZELK_TRY(word(t, base, f::grade0_end));
        const std::vector<std::int32_t> p = ZELK_TRY(read_points(t, base, static_cast<std::uint32_t>(end), 1));
        const auto offset = block.splines.blend.read()->bend_offset;
        for (std::uint32_t k = 0; k < 3; ++k)
            ZELK_TRY(set_word(t, base, f::bend_target + 4 * k,
                              static_cast<std::int32_t>(static_cast<std::uint32_t>(p[k]) +
                                                        static_cast<std::uint32_t>(offset[k]))));
    }
    return ok();
}

Status build_splines(MarksBlock& block, const ShapeTables& tables, const SplineServices& services) {
    // Missing services are a caller's mistake and panic; bad data further down is returned as an
    // error.
    if (!services.angle || !services.read_file) panic("the splines' set-up without its scene services");
    const std::vector<std::uint32_t> objects = ZELK_TRY(spline_objects(block));
    // The settings stay borrowed for reading until the set-up returns.
    const auto settings_hold = block.handover.read()->settings->read();
    marks::SplineBlock& splines = block.splines;
    // Every object that will get a place is checked before the blend table is loaded or any row is
    // written. Objects listed past the last place are neither checked nor built.
    for (std::size_t i = 0; i < std::min<std::size_t>(objects.size(), marks::spline_places); ++i)
        ZELK_TRY(splines::check_object(splines, objects[i], tables.objects));
    ZELK_TRY(load_blend_once(splines, services));
    {
        const std::uint32_t kind = block.handover.read()->marks_kind;
        auto kinds = splines.kinds.write();
        // spline_objects has already refused a kind outside the table, which keeps this index in
        // range.
        for (std::size_t k = 0; k < kinds->current.size(); ++k) kinds->current[k] = kinds->tables[kind][k];
    }
    splines.work.write()->count = 0;
    std::int32_t place = 0;
    for (const std::uint32_t object : objects) {
        if (place == static_cast<std::int32_t>(marks::spline_places)) break;
        ZELK_TRY(splines::check_object(splines, object, tables.objects));
        for (std::uint32_t row = 0; row < marks::spline_rows; ++row)
            ZELK_TRY(splines::build_row(block, tables, services, object, row, place));
        // The count rises only once all rows of the place are built, so after a failure it covers
        // finished places only.
        splines.work.write()->count = ++place;
    }
    splines.blend.write()->phase = 0;
    return ok();
}

}  // namespace zelk::effects
