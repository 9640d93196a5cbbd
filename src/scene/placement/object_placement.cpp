/*
 * Works out where an object stands in the view and which way the light falls, using the matrices
 * in ViewWork. place_object first refreshes the light vector, then builds the object's rotation,
 * scales it, adds the position and offset, and composes the result with the view matrix. The x, y,
 * t1 and t2 matrices are scratch shared by these steps, so each step overwrites what the last one
 * left there. described_object_cells can hand out t1, t2 or the kept object view as raw bytes, so
 * what it gives depends on which step ran last.
 */
#include "scene/placement/object_placement.hpp"

#include <algorithm>
#include <cstring>

#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/race/axis_rotation.hpp"

namespace zelk::scene {

namespace {

using x87::Value;

// Writes the diagonal alone and counts on a fresh Matrix4 being zero elsewhere.
Matrix4 placement_identity() {
    Matrix4 m;
    for (int i = 0; i < 4; ++i) m.at(i, i) = 1.0f;
    return m;
}

// dest = a . b, built over a copy of dest so that its fourth column stays as it was.
void object_placement_compose_into(Matrix4& dest, const Matrix4& a, const Matrix4& b) {
    Matrix4 scratch = dest;
    race::compose_matrices(dest, a, b, scratch);
}

// The answer refers to view.x itself, so it has to be composed before the next x rotation replaces
// it; y_rotation does the same with view.y.
const Matrix4& x_rotation(engine_tables::Payload tables, ViewWork& view, std::int32_t angle) {
    const auto [s, c] = angle_sine_pair(tables, angle);
    view.x = placement_identity();
    view.x.at(1, 1) = c;
    view.x.at(1, 2) = s;
    view.x.at(2, 1) = -s;
    view.x.at(2, 2) = c;
    view.x_pair = {s, c};
    return view.x;
}

const Matrix4& y_rotation(engine_tables::Payload tables, ViewWork& view, std::int32_t angle) {
    const auto [s, c] = angle_sine_pair(tables, angle);
    view.y = placement_identity();
    view.y.at(0, 0) = c;
    view.y.at(0, 2) = -s;
    view.y.at(2, 0) = s;
    view.y.at(2, 2) = c;
    view.y_pair = {s, c};
    return view.y;
}

// A light byte as a 16-bit angle: its negated table step of 256 to a turn, times 16 steps.
std::int32_t light_angle(std::uint8_t byte) {
    // Byte 64 negates to 192, becomes 3072 of 4096 steps, and after the shift 49152, three
    // quarters of a 65536 turn.
    return static_cast<std::int32_t>(((0u - byte) & 0xFFu) * 16u) << 4;
}

void build_rotation(const PlacementScene& scene, ViewWork& view, const ObjectWork& object, std::uint8_t placement) {
    const auto tables = scene.tables;
    switch (placement) {
        case 1:
        case 2:
            // These kinds take the second matrix whole; heading and tilts play no part.
            view.object = view.second;
            return;
        case 5: {
            view.object = placement_identity();
            race::AxisRotations turns;
            // Both turns are about axis 1. The first product goes to t2 so that the second can be
            // written back to the object matrix without reading its own target.
            race::set_axis_rotation(scene.angle_unit, turns, 1, scene.kind5_angles[0]);
            view.y = turns.axes[1];
            object_placement_compose_into(view.t2, view.object, view.y);
            race::set_axis_rotation(scene.angle_unit, turns, 1, scene.kind5_angles[1]);
            view.y = turns.axes[1];
            object_placement_compose_into(view.object, view.t2, view.y);
            return;
        }
        default:
            break;
    }
    view.object = y_rotation(tables, view, -object.heading);
    if (object.tilt != 0) {
        // Tilts about a level axis at any heading: turn by minus the axis angle, tilt about x,
        // then turn back by the axis angle. With no tilt the two turns would cancel, which is why
        // the whole group can be skipped.
        object_placement_compose_into(view.t1, view.object, y_rotation(tables, view, -object.tilt_axis));
        object_placement_compose_into(view.t2, view.t1, x_rotation(tables, view, -object.tilt));
        object_placement_compose_into(view.object, view.t2, y_rotation(tables, view, object.tilt_axis));
    }
    if (object.extra_turn != 0 || object.second_tilt != 0) {
        // The extra turn is not undone afterwards, unlike the turn to the second axis, so it alone
        // is reason enough to enter this group. The products alternate between t1 and t2 to keep
        // source and target apart.
        object_placement_compose_into(view.t1, view.object, y_rotation(tables, view, -object.extra_turn));
        object_placement_compose_into(view.t2, view.t1, y_rotation(tables, view, -object.second_axis));
        object_placement_compose_into(view.t1, view.t2, x_rotation(tables, view, -object.second_tilt));
        object_placement_compose_into(view.object, view.t1, y_rotation(tables, view, object.second_axis));
    }
}

}  // namespace

// Besides giving a known start, this sets the fourth columns to 0, 0, 0, 1, which
// object_placement_compose_into then carries through later products.
void reset_view_work(ViewWork& work) {
    for (Matrix4* m : {&work.x, &work.y, &work.t1, &work.t2, &work.object, &work.object_view, &work.kept_object_view,
                       &work.placement, &work.offset, &work.view, &work.second})
        *m = placement_identity();
}

std::array<float, 2> angle_sine_pair(engine_tables::Payload tables, std::int32_t angle) {
    // A turn is 65536 units and the low four bits are dropped: 0x4000 gives step 1024, and -16
    // wraps to 4095. The cosine index is not wrapped again, so the table must run on past one turn
    // by the cosine offset.
    const std::uint32_t step = (static_cast<std::uint32_t>(angle) >> 4) & 0xFFFu;
    return {engine_tables::sine_entry(tables, step), engine_tables::sine_entry(tables, step + engine_tables::cosine_offset)};
}

void set_light_vector(engine_tables::Payload tables, ViewWork& view, LightWork& light) {
    x_rotation(tables, view, light_angle(light.angle_x));
    y_rotation(tables, view, light_angle(light.angle_y));
    object_placement_compose_into(view.t2, view.x, view.y);
    // The x turn comes first, then the y turn, then the view; the light is the unit z vector taken
    // through all three.
    object_placement_compose_into(view.t1, view.t2, view.view);
    double out[3];
    x87::transform_vector(out, view.t1, true, 0.0, 0.0, 1.0);
    for (int i = 0; i < 3; ++i) light.light_vector[i] = x87::store_f32(out[i]);
}

Status place_object(const PlacementScene& scene, PlacementWorks works) {
    session::borrow_for_writing(works.view.borrow);
    session::WriteHold view_hold(works.view.borrow);
    ViewWork& view = works.view;
    set_light_vector(scene.tables, view, works.light);
    // In this mode just the light vector is refreshed; the object's matrices keep their earlier
    // contents.
    if (works.light.drawing_mode == special_drawing) return {};

    if (scene.object_number >= kind_count) host_hooks::report_refused(object_kind_what, object_past_kinds);
    const std::int32_t kind = scene.kinds[scene.object_number];
    std::uint8_t placement = 0;
    // One byte from the kind's material row chooses the case in build_rotation.
    ZELK_TRY(session::read_grid_bytes(scene.material, static_cast<std::uint32_t>(kind), placement_byte,
                                      std::span<std::uint8_t>(&placement, 1)));

    const ObjectWork& object = works.object;
    build_rotation(scene, view, object, placement);

    // The scale counts in sixteenths: 16 leaves the size alone and 24 gives 1.5. It is applied
    // before the position is added, so the position is not scaled.
    const float f = (Value(object.scale) * Value(0.0625)).f32();
    for (float& cell : view.object.m) cell = (Value(cell) * Value(f)).f32();

    for (int i = 0; i < 3; ++i) view.placement.at(3, i) = x87::int_to_f32(object.position[i]);
    Matrix4 placed, object_placed;
    offset_matrix(view.placement, view.offset, placed);
    // Keeps the object's rotation and adds the summed placement and offset to its translation row.
    offset_matrix(view.object, placed, object_placed);
    object_placement_compose_into(view.object_view, object_placed, view.view);
    return {};
}

void offset_matrix(const Matrix4& a, const Matrix4& b, Matrix4& out) {
    // Working on a copy lets the output be the same matrix as either input.
    Matrix4 result = a;
    for (int i = 0; i < 3; ++i) result.at(3, i) = (Value(a.at(3, i)) + Value(b.at(3, i))).f32();
    out = result;
}

Result<DescribedCells> described_object_cells(const Description& description, std::size_t n,
                                              const session::MaterialPlace& material, ViewWork& view) {
    if (n > described_cell_bytes) panic("a described object's cells past their 60 bytes");
    DescribedCells cells{};
    // Rounded up to whole words for the copies below: 10 bytes take 3 words, or 12 bytes.
    const std::size_t words = (n + 3) / 4;
    switch (description.source) {
        case 0:
            ZELK_TRY(session::read_grid_bytes(material, description.grid_row, 0, std::span<std::uint8_t>(cells.data(), n)));
            break;
        case 1:
            if (description.words.size() * 4 < n) return Error::recoverable(std::string(described_past_cells));
            std::memcpy(cells.data(), description.words.data(), words * 4);
            break;
        case 2: {
            if (description.matrix_number > 2) return Error::recoverable(std::string(described_past_cells));
            session::borrow_for_reading(view.borrow);
            session::ReadHold hold(view.borrow);
            const Matrix4& m = description.matrix_number == 0   ? view.t2
                               : description.matrix_number == 1 ? view.t1
                                                                : view.kept_object_view;
            std::memcpy(cells.data(), m.m.data(), words * 4);
            break;
        }
        default:
            return Error::recoverable(std::string(described_past_cells));
    }
    // Clears the bytes the rounding brought in past n, along with the unused rest.
    std::fill(cells.begin() + static_cast<std::ptrdiff_t>(n), cells.end(), std::uint8_t{0});
    return cells;
}

void set_object_levels(PlacementWorks works, std::int32_t minimum, std::int32_t maximum, std::int32_t base,
                       std::int32_t light_strength) {
    works.light.minimum = minimum;
    works.light.maximum = maximum;
    works.light.base = base;
    works.object.light_strength = light_strength;
}

bool any_cell_set(std::span<const std::uint32_t>& list, const DescribedCells& cells) {
    // Cells are taken off the caller's list as they are tested, including the one that is found,
    // so another call carries on after it. With cells 3, 7 and 9 listed and just 7 set, the call
    // returns true and leaves 9. An empty list gives false.
    while (!list.empty()) {
        const std::uint32_t cell = list.front();
        list = list.subspan(1);
        if (cell >= described_cell_bytes) panic("a described object's cell past its 60 bytes");
        if (cells[cell] != 0) return true;
    }
    return false;
}

void refuse_face_number() {
    host_hooks::report_refused(face_number_what, face_past_faces);
}

}  // namespace zelk::scene
