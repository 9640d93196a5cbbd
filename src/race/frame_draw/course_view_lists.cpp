/*
 * Picks the course faces one view draws and files each in the sort list or the depth list, passing
 * everything between steps through the plain slot. The texture rows are filled first, which also
 * empties both lists; the cell marking then places course records in a grid around the camera and
 * flags the cells out of view. The listing walks the faces of the unflagged records, drops those
 * hidden or outside the cone, and lets the texture rows choose the list. Listing only appends, so
 * the counts must be cleared before each new listing. A failure part way leaves the entries
 * already filed.
 */
#include "race/frame_draw/course_view_lists.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/core/scene/point_records.hpp"

namespace zelk::race::frame_draw {

namespace {

using x87::Value;

Error course_view_lists_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

bool fits(std::span<const std::uint8_t> bytes, std::uint64_t at, std::uint64_t length) {
    // The offsets passed in start as 32-bit words, so this 64-bit sum can't wrap past the size
    // check.
    return at + length <= bytes.size();
}

// The sort byte of a texture's described-object faces: the kind of its first object face.
Result<std::uint8_t> object_sort_byte(const TextureTables& tables, std::uint32_t texture) {
    // A texture with no object faces, or one past the end of the table, gets 255 and isn't an
    // error.
    if (texture >= tables.has_faces.size() || tables.has_faces[texture] == 0) return std::uint8_t{255};
    if (texture >= tables.first_faces.size()) return course_view_lists_refused(first_face_past);
    const std::uint32_t first = tables.first_faces[texture];
    if (first > 0xBFFF) return course_view_lists_refused(first_face_past);
    if (first >= tables.face_offsets.size() || tables.face_offsets[first] == 0xFFFFFFFCu) return course_view_lists_refused(outside_object_faces);
    const std::uint64_t at = std::uint64_t{tables.face_offsets[first]} + 4;
    if (!fits(tables.object_faces, at, 2)) return course_view_lists_refused(outside_object_faces);
    // Bytes 4 and 5 of the face, low byte first: 0x2C and 0x01 give kind 300.
    const std::uint32_t kind = tables.object_faces[at] | (std::uint32_t{tables.object_faces[at + 1]} << 8);
    if (kind >= sort_kind_count || kind >= tables.sort_kinds.size()) return course_view_lists_refused(kind_past_table);
    return static_cast<std::uint8_t>(tables.sort_kinds[kind]);
}

bool camera_side_view(std::uint32_t view) {
    return view <= 6 || (view >= 35 && view <= 41) || view == 50 || view == 51;
}

struct Face {
    std::uint8_t kind = 0, texture = 0, second_texture = 0;
    std::uint16_t sides = 0;
    std::array<std::uint32_t, 4> corners{};
};

Result<Face> read_face(const SharedTable& faces, std::uint32_t n) {
    Face face;
    face.kind = ZELK_TRY(course::face_byte(faces, n, 0));
    face.texture = ZELK_TRY(course::face_byte(faces, n, 1));
    face.sides = static_cast<std::uint16_t>(ZELK_TRY(course::face_byte(faces, n, 2)) |
                                            (ZELK_TRY(course::face_byte(faces, n, 3)) << 8));
    face.second_texture = ZELK_TRY(course::face_byte(faces, n, 33));
    face.corners = ZELK_TRY(course::face_vertex_words(faces, n));
    return face;
}

// The record of a point, projected first when its slot holds another point.
Result<scene::PointRecord> projected(memory::PointRecordTable& points, std::uint32_t point,
                                     const course::ProjectPoint& project) {
    // The number handed back is one more than the record's index, hence the subtraction below.
    const std::uint32_t index = ZELK_TRY(course::point_record(points, point, project));
    return scene::read_record(points, scene::record_at(index - 1));
}

// The corner cone test: whether the face is kept. Corner 0's extent is kept in the scratch.
Result<bool> inside_cone(const Face& face, const ListView& view, ListScratch& scratch) {
    // Corner 0 goes into the scratch before any decision, so its extent is left there for dropped
    // faces too.
    const auto first = ZELK_TRY(view_point_extent(*view.points, face.corners[0], view.project));
    scratch.corner_x = first[0];
    scratch.corner_depth = first[1];
    const auto outside = [&](const std::array<std::int32_t, 2>& e) { return e[0] > e[1] * view.widening; };
    // Without widening corner 0 alone decides. The difference is taken in 64 bits because two
    // 32-bit extents could overflow it.
    if (view.widening <= 1.0) return std::int64_t{first[1]} - first[0] >= 0;
    if (!outside(first)) return true;
    // A described object has only its first point tested; an ordinary face goes on to its other
    // corners and is kept as soon as one lies inside.
    if (face.kind == 255) return false;
    for (std::size_t c = 1; c < 4; ++c) {
        if (face.corners[c] == course::none) continue;
        if (!outside(ZELK_TRY(view_point_extent(*view.points, face.corners[c], view.project)))) return true;
    }
    return false;
}

bool deepest_corner(const ListView& view, std::uint8_t texture) {
    if (view.material == nullptr) return false;
    // Each texture info is 64 bytes, so byte 60 is its word 15.
    return view.material->with([&](auto image) { return (image.u32(64 * texture + 60) >> 17) & 1; }) != 0;
}

// The depth of a face for its depth key.
Result<std::int32_t> face_depth(const Face& face, bool deepest_corner, const ListView& view, std::uint32_t face_number,
                                const SharedTable& faces) {
    if (face.kind == 255) {
        // A described object takes its depth from the single point named by face word 1, not from
        // four corners.
        const std::uint32_t point = ZELK_TRY(course::face_word_1(faces, face_number));
        return x87::f64_to_i32(ZELK_TRY(projected(*view.points, point, view.project)).depth);
    }
    std::array<float, 4> depths{};
    for (std::size_t c = 0; c < 4; ++c) {
        // A triangle's missing fourth corner keys as its third, as the three-cornered form does.
        const std::uint32_t point = face.corners[c] == course::none ? face.corners[2] : face.corners[c];
        depths[c] = ZELK_TRY(projected(*view.points, point, view.project)).depth;
    }
    if (deepest_corner) {
        // Each depth is rounded to an integer before the comparison, so the result is always one
        // corner's own rounded depth.
        std::int32_t deepest = x87::f64_to_i32(depths[0]);
        for (std::size_t c = 1; c < 4; ++c) deepest = std::max(deepest, x87::f64_to_i32(depths[c]));
        return deepest;
    }
    // The mean of four depths, with each partial sum rounded to single precision, so the order of
    // the additions matters. A triangle's third corner counts twice: 100, 200 and 300 sum to 900
    // and give 225. The shift rounds down, so a sum of -5 gives -2.
    const float partial = (Value(Value(depths[0]) + Value(depths[1])).f32() + Value(depths[2])).f32();
    return course::round_sum_to_int(partial, depths[3]) >> 2;
}

}  // namespace

Status fill_texture_slot_bytes(const TextureTables& tables, PlainSlot& slot) {
    // Built aside and stored only once every texture has passed, so a failure leaves the slot's
    // old rows and counts in place.
    std::array<std::uint8_t, 1024> rows{};
    for (std::uint32_t t = 0; t < 256; ++t) {
        const auto [kind, flags] = tables.material.with([&](auto image) {
            return std::array<std::uint32_t, 2>{image.u32(64 * t + 48), image.u32(64 * t + 60)};
        });
        if (kind >= sort_kind_count || kind >= tables.sort_kinds.size()) return course_view_lists_refused(kind_past_table);
        // Flag bit 16 sends the texture's ordinary faces to the depth list; 0 sends them to the
        // sort list.
        rows[slot_row(0, t)] = (flags >> 16) & 1;
        // Being 1 for every texture, this row puts all described objects in the depth list.
        rows[slot_row(1, t)] = 1;
        rows[slot_row(2, t)] = static_cast<std::uint8_t>(tables.sort_kinds[kind]);
        rows[slot_row(3, t)] = ZELK_TRY(object_sort_byte(tables, t));
    }
    slot.write<PlainCell::ByteTable>()->put_bytes(0, rows);
    slot.set_sort_count(0);
    slot.set_depth_count(0);
    return ok();
}

std::array<double, 2> screen_widening(std::uint32_t width, std::uint32_t height) {
    // 1920 x 1080 gives 1440 here and a widening of 1.333; 1280 x 1024 gives 1365, which is wider
    // than the screen, so the widening stays 1.
    const std::uint32_t wide = static_cast<std::uint32_t>(std::uint64_t{height} * 4 / 3);
    const std::uint32_t m = std::min(width, wide);
    const double ratio = m == 0 ? 1.0 : static_cast<double>(width) / m;
    return {wide < width ? ratio : 1.0, ratio};
}

Result<std::uint16_t> mark_course_cells(const CourseTables& course, std::uint32_t record_count, const CellCamera& camera,
                                        const CullValues& values, const x87::Matrix4& rotation, double widening,
                                        const scene::ViewCuts& cuts, PlainSlot& slot) {
    if (record_count == 0) return course_view_lists_refused(no_course_records);
    std::uint16_t flags = 0;
    const std::uint32_t under = camera.probe ? ZELK_TRY(camera.probe()) : course::none;
    if (under != course::none) {
        // A face with side bit 1 but not bit 3 gives the camera flag bit 3; a face with both bits,
        // or neither, adds nothing for that pair. The listing later hides faces that share a bit
        // with these flags.
        const std::uint16_t sides = static_cast<std::uint16_t>(ZELK_TRY(course::face_byte(course.faces, under, 2)) |
                                                               (ZELK_TRY(course::face_byte(course.faces, under, 3)) << 8));
        // For each pair of side bits the camera takes the bits of the pair the face lacks.
        for (std::uint16_t pair : {std::uint16_t{(1u << 1) | (1u << 3)}, std::uint16_t{(1u << 4) | (1u << 5)}})
            if (sides & pair) flags |= static_cast<std::uint16_t>(pair & ~sides);
    }

    const std::int32_t z_cells = static_cast<std::int32_t>(std::min(camera.race_reach, camera.grid_reach));
    // A cell is 2^21 units wide, and the origin lies the radius before the camera's cell. A camera
    // in column 5 with radius 3 gives origin 2, so the camera always sits at grid position
    // (radius, radius).
    const std::int32_t column = (camera.x >> 21) - z_cells, row = (camera.z >> 21) - z_cells;
    {
        auto grid = slot.write<PlainCell::CourseView>();
        grid->set_i32(cells::radius, z_cells);
        grid->set_i32(cells::twice, 2 * z_cells);
        if (grid->i32(cells::origin_column) != column || grid->i32(cells::origin_row) != row) {
            grid->set_i32(cells::origin_column, column);
            grid->set_i32(cells::origin_row, row);
            for (std::uint32_t i = 0; i < grid_cells; ++i) grid->set_i32(4 * i, no_record);
            // The cap of 31 keeps both offsets inside the 32-cell side, and so the index inside
            // the grid.
            const std::uint32_t reach = static_cast<std::uint32_t>(std::min(2 * z_cells, std::int32_t{31}));
            for (std::uint32_t j = 0; j < record_count; ++j) {
                auto bytes = ZELK_TRY(shared_table::read_bytes(course.records, std::size_t{j} * course::record_size, 4));
                if (!bytes) return course_view_lists_refused(course::outside);
                const std::uint32_t cell = (*bytes)[0] | ((*bytes)[1] << 8) | ((*bytes)[2] << 16) | (std::uint32_t{(*bytes)[3]} << 24);
                if (cell == course::none) continue;
                // Columns and rows are 11-bit numbers compared modulo 2048. Column 2 from origin
                // -1 gives 3, while column 4 from origin 5 gives 2047 and fails the reach test.
                const std::uint32_t dx = ((cell & 0x7FF) - static_cast<std::uint32_t>(column)) & 0x7FF;
                const std::uint32_t dy = (((cell >> 11) & 0x7FF) - static_cast<std::uint32_t>(row)) & 0x7FF;
                // When two records name the same cell the later one replaces the earlier.
                if (dx <= reach && dy <= reach) grid->set_u32(4 * (dx + grid_side * dy), j);
            }
        }
    }
    // The culling takes its own write access to the grid and reads the radius stored above, so it
    // runs after the block has released the cell.
    if (camera.course_drawing) {
        const std::uint32_t d = camera.detail_setting <= 1 || !camera.record_detail ? 16 : camera.record_detail();
        cull_course_cells(values, rotation, static_cast<float>(d), widening, cuts, slot);
    }
    return flags;
}

void cull_course_cells(const CullValues& values, const x87::Matrix4& rotation, float distance, double widening,
                       const scene::ViewCuts& cuts, PlainSlot& slot) {
    auto grid = slot.write<PlainCell::CourseView>();
    const std::int32_t z_cells = grid->i32(cells::radius);
    // The cone test is used up to a widening of 1.34, which still takes in a 16:9 screen at 1.333;
    // on wider screens only distance culls.
    const bool cone = !cuts.cells && widening <= 1.34;
    // Dividing by the widening flattens the cone's edge, so a wider screen keeps more cells at the
    // sides.
    const double slope = widening > 1.0 ? (Value(values.cone_slope) / Value(widening)).f64() : values.cone_slope;
    for (std::uint32_t i = 0; i < grid_cells; ++i) {
        const Value dx = static_cast<std::int32_t>(i % grid_side) - z_cells;
        const Value dz = static_cast<std::int32_t>(i / grid_side) - z_cells;
        // The offset (dx, 0, dz) by the rotation: x' = m2x dz + m0x dx (the y term is 0).
        const float x = ((Value(rotation.at(2, 0)) * dz + Value(rotation.at(1, 0)) * 0.0) + Value(rotation.at(0, 0)) * dx).f32();
        const float z = (Value(rotation.at(0, 2)) * dx + (Value(rotation.at(1, 2)) * 0.0 + Value(rotation.at(2, 2)) * dz)).f32();
        const float t = x87::sqrt(Value(x) * Value(x) + Value(z) * Value(z)).f32();
        // The mark of the last view is removed and decided afresh, as the grid may be reused while
        // the camera turns.
        std::uint32_t cell = grid->u32(4 * i) & ~culled_bit;
        // Cells closer than the near radius are never culled, so the camera's surroundings stay
        // whichever way it faces.
        if (t >= values.near_radius) {
            // The near radius also loosens the cone's edge: with slope 1, radius 2 and x of 5, a z
            // of 3 is culled and 4 is kept, unless it is under the behind limit.
            const bool out_of_cone =
                cone && (z < values.behind || Value(z) <= Value(std::fabs((Value(x) * Value(slope)).f64())) - Value(values.near_radius));
            const bool too_far = !cuts.distance && t >= distance;
            if (out_of_cone || too_far) cell |= culled_bit;
        }
        grid->set_u32(4 * i, cell);
    }
}

Result<std::array<std::int32_t, 2>> view_point_extent(memory::PointRecordTable& points, std::uint32_t point,
                                                      const course::ProjectPoint& project) {
    const scene::PointRecord record = ZELK_TRY(projected(points, point, project));
    // The added 3,000,000 gives the cone test slack: a point at depth 0 still passes without
    // widening while |x| is at most 3,000,000.
    return std::array<std::int32_t, 2>{x87::f64_to_i32(std::fabs(record.rotated_x)),
                                       (Value(record.depth) + Value(3000000.0)).i32()};
}

Status list_course_faces(const CourseTables& course, const ListView& view, const scene::ViewCuts& cuts,
                         PlainSlot& slot, ListScratch& scratch) {
    std::vector<std::uint32_t> records;
    records.reserve(4);
    {
        auto grid = slot.read<PlainCell::CourseView>();
        for (std::uint32_t i = 0; i < grid_cells; ++i) {
            const std::uint32_t cell = grid->u32(4 * i);
            // One comparison drops both empty and culled cells, because the culled bit lifts any
            // cell above the empty value.
            if (cell < static_cast<std::uint32_t>(no_record)) records.push_back(cell);
        }
    }
    // The camera's own record is listed even if its cell was culled or lies off the grid. The
    // search keeps its faces from being filed twice.
    if (view.current_record != 0 && std::find(records.begin(), records.end(), view.current_record - 1) == records.end())
        records.push_back(view.current_record - 1);

    std::array<std::uint8_t, 1024> rows{};
    {
        auto table = slot.read<PlainCell::ByteTable>();
        const auto bytes = table->bytes(0, rows.size());
        std::copy(bytes.begin(), bytes.end(), rows.begin());
    }
    for (const std::uint32_t record : records) {
        // Reset for each record, so a failure while reading its face run isn't blamed on a face of
        // the record before.
        scratch.detail = no_detail;
        const course::FaceRun run = ZELK_TRY(course::record_face_run(course.records, record));
        if (run.first == course::none) continue;
        if (run.last == course::none) return course_view_lists_refused(last_face_none);
        // The walk below stops only when it meets the last face, so a reversed run must be skipped
        // here.
        if (run.last < run.first) continue;
        for (std::uint32_t n = run.first;; ++n) {
            scratch.detail = n;
            const Face face = ZELK_TRY(read_face(course.faces, n));
            // Faces of kinds 16 to 254 are passed over without an error.
            const bool listed_kind = face.kind < 16 || face.kind == 255;
            if (listed_kind) {
                if (view.camera_view > 51) return course_view_lists_refused(camera_view_past);
                const bool hidden_side = view.course_drawing && camera_side_view(view.camera_view) && (face.sides & view.camera_flags);
                if (!hidden_side) {
                    // Checked only once a face needs its points, so a view whose faces are all
                    // skipped earlier can do without them.
                    if (view.points == nullptr || !memory::point_table_ready(*view.points)) return course_view_lists_refused(no_points);
                    // With the hidden cut set the cone test isn't run, and the scratch keeps its
                    // earlier corner values.
                    if (cuts.hidden || ZELK_TRY(inside_cone(face, view, scratch))) {
                        const bool object = face.kind == 255;
                        // An ordinary face with texture 0 falls back on its second texture; an
                        // object keeps texture 0.
                        const std::uint8_t t = object || face.texture != 0 ? face.texture : face.second_texture;
                        if (rows[slot_row(object ? 1 : 0, t)] == 0) {
                            const std::uint32_t count = slot.sort_count();
                            if (count >= list_room) return course_view_lists_refused(sort_entry_past);
                            // Face 5 with sort byte 3 gets the key 0x30005, so faces with equal
                            // sort bytes come together once sorted.
                            slot.set_sort_entry(count, {sort_key(n, rows[slot_row(object ? 3 : 2, t)]), n});
                            slot.set_sort_count(count + 1);
                        } else {
                            const std::uint32_t count = slot.depth_count();
                            if (count >= list_room) return course_view_lists_refused(depth_entry_past);
                            const bool deepest = !object && deepest_corner(view, t);
                            const std::int32_t depth = ZELK_TRY(face_depth(face, deepest, view, n, course.faces));
                            // The offset keeps moderately negative depths in order and the shift
                            // groups them by 1024: depth 0 gives 0x8000, -1024 gives 0x7FFF.
                            scratch.current_key = depth_key(depth);
                            slot.set_depth_entry(count, {scratch.current_key, n});
                            slot.set_depth_count(count + 1);
                        }
                    }
                }
            }
            // Tested after the face is handled, because the run includes its last face.
            if (n == run.last) break;
        }
    }
    scratch.detail = no_detail;
    return ok();
}

}  // namespace zelk::race::frame_draw
