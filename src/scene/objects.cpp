/*
 * Appends read shapes to two shared memories, one of 12-byte points and normals and one of
 * variable-length face records, and notes in the slot tables where each shape lies. The running
 * point, face and face-byte totals decide where the next shape goes, so they advance as a shape is
 * stored. A shape comes out of read_slot_shape, goes through add_object_shape, and is measured by
 * measure_object if centring was asked for. room_check then compares the same totals with the
 * memories' sizes.
 */
#include "scene/objects.hpp"

#include <fmt/format.h>

#include <cstring>
#include <vector>

#include "owners/owners.hpp"
#include "scene/placement/object_placement.hpp"
#include "zelk/base/memory/object_tables.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::scene {
namespace {

constexpr std::string_view write_outside_points = "a write outside the objects' points";
constexpr std::string_view write_outside_faces = "a write outside the objects' faces";

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    std::memcpy(out.data() + at, &value, 4);
}

std::vector<std::uint8_t> point_bytes(const Point3& p) {
    std::vector<std::uint8_t> out;
    put_u32(out, static_cast<std::uint32_t>(p.x));
    put_u32(out, static_cast<std::uint32_t>(p.y));
    put_u32(out, static_cast<std::uint32_t>(p.z));
    return out;
}

// Writes at the memory's 1-based address.
Status write_at(SharedTable& memory, std::uint32_t address, std::span<const std::uint8_t> bytes, std::string_view refusal) {
    // Address 0 has to be refused here, as the step to a 0-based offset would wrap it to the
    // largest 32-bit value.
    if (address == 0) return Error::bad_input(std::string(refusal));
    if (!ZELK_TRY(shared_table::write_bytes(memory, address - 1, bytes))) return Error::bad_input(std::string(refusal));
    return ok();
}

// Byte address counted from 1: point 0 is at 1, point 2 at 25.
std::uint32_t point_address(std::uint32_t number) {
    return 1 + 12 * number;
}

void set_measure(ObjectTables& t, std::uint32_t slot, const ShapeBounds& b) {
    const std::int32_t values[6] = {b.centre.x, b.centre.y, b.centre.z, b.half.x, b.half.y, b.half.z};
    // The first index picks the component (centre x, y, z, then half x, y, z) and the second the
    // slot.
    for (std::size_t k = 0; k < 6; ++k) t.measures[k][slot] = values[k];
}

}  // namespace

Result<ShapeAnswer> read_slot_shape(std::span<const std::uint8_t> buffer, std::uint32_t slot,
                                    const ShapeSelect& select, bool centre) {
    auto answer = read_object_shape(buffer, select, centre);
    if (answer) return answer;
    // The reader's own reason goes to the log alone; the caller gets the fixed text.
    logfile::write_program_line(
        fmt::format("files: the object file of slot {} is damaged: {}", slot, answer.error().text));
    return Error::recoverable(std::string(object_damaged));
}

Status add_object_shape(Session& session, SceneOwner& scene, const ShapeAnswer& answer, std::uint32_t slot) {
    ObjectTables& t = scene.objects;
    // An answer without faces leaves the slot's own counts and first numbers as they were; just
    // the last point count is noted.
    if (answer.kind == ShapeAnswer::Kind::NoFaces) t.last_points = answer.point_count;
    if (answer.kind == ShapeAnswer::Kind::Shape) {
        const ObjectShape& shape = answer.shape;
        if (slot >= object_slots || session.object_points.absent() || session.object_faces.absent())
            return Error::bad_input(std::string(no_object_memory));
        // A face takes a 16-byte head and 16 bytes for each vertex, so a triangle needs 64.
        std::uint64_t face_bytes = 0;
        for (const ShapeFace& face : shape.faces) face_bytes += 16 + 16 * face.vertices.size();
        // Points and normals share one memory, so both count: 100 points already there, 8 new
        // points and 6 normals end at 114 * 12 = 1368 bytes. The sum is made in 64 bits so that it
        // cannot wrap. All three limits are tested before the tables or memories change, so a
        // shape refused here leaves them as they were.
        const std::uint64_t points_end = (std::uint64_t{t.running_points} + shape.points.size() + shape.normals.size()) * 12;
        if (points_end > session.object_points.byte_length() ||
            t.faces_used + face_bytes > session.object_faces.byte_length() ||
            t.running_faces + shape.faces.size() > most_faces)
            return Error::bad_input(std::string(shape_does_not_fit));
        t.last_face_taken = shape.face_taken;
        t.last_point_numbers = shape.point_numbers;
        t.last_normal_numbers = shape.normal_numbers;
        t.last_points = shape.file_points, t.last_faces = shape.file_faces, t.last_normals = shape.file_normals;
        const std::uint32_t first_point = t.running_points;
        t.first_point[slot] = first_point;
        t.first_face[slot] = t.running_faces;
        t.last_first_point = first_point, t.last_first_face = t.running_faces;
        for (std::size_t p = 0; p < shape.points.size(); ++p)
            ZELK_TRY(write_at(session.object_points, point_address(first_point + static_cast<std::uint32_t>(p)),
                              point_bytes(shape.points[p]), write_outside_points));
        // Without a last length the scene's temporary keeps its earlier value.
        if (shape.last_length) scene.temporary = *shape.last_length;
        t.greatest_length[slot] = shape.greatest_length;
        t.point_count[slot] = static_cast<std::uint32_t>(shape.points.size());

        // The normals follow straight after the shape's points and share their numbering. With
        // first_point 100 and 8 points, normal 0 of the shape becomes number 108.
        const std::uint32_t first_normal = first_point + static_cast<std::uint32_t>(shape.points.size());
        {
            auto index = session::write(session.object_words);
            for (std::size_t k = 0; k < shape.faces.size(); ++k) {
                const ShapeFace& face = shape.faces[k];
                const std::uint32_t entry = t.running_faces + static_cast<std::uint32_t>(k);
                if (entry >= session::faces_word_count) refuse_face_number();
                // The index holds 1-based byte addresses into the faces memory: the first face
                // gets 1, and after a triangle's 64 bytes the next gets 65.
                const std::uint32_t address = 1 + t.faces_used;
                index->set_u32(4 * std::size_t{entry}, address);
                std::vector<std::uint8_t> record;
                put_u32(record, static_cast<std::uint32_t>(face.vertices.size()));
                put_u32(record, face.texture_word);
                put_u32(record, face.face_word);
                // The shape numbers its points and normals from its own start, so the slot's first
                // numbers are added to make them hold across the whole memory. A shape without
                // normals stores 0.
                put_u32(record, shape.has_normals ? face.normal + first_normal : 0);
                for (const ShapeVertex& v : face.vertices) {
                    put_u32(record, v.point + first_point);
                    put_u32(record, v.second);
                    put_u32(record, v.third);
                    put_u32(record, shape.has_normals ? v.normal + first_normal : 0);
                }
                ZELK_TRY(write_at(session.object_faces, address, record, write_outside_faces));
                t.faces_used += static_cast<std::uint32_t>(record.size());
            }
        }
        t.last_lowest_texture = shape.lowest_texture, t.last_highest_texture = shape.highest_texture;
        // Moved on once the loop is over, because each entry number is this total plus k.
        t.running_faces += static_cast<std::uint32_t>(shape.faces.size());
        t.normals_to_make += shape.normals_to_make;
        for (std::size_t n = 0; n < shape.normals.size(); ++n)
            ZELK_TRY(write_at(session.object_points, point_address(first_normal + static_cast<std::uint32_t>(n)),
                              point_bytes(shape.normals[n]), write_outside_points));
        // Steps over the points and the normals together, so the next shape's points begin after
        // this one's normals.
        t.running_points = first_normal + static_cast<std::uint32_t>(shape.normals.size());
        t.normal_count[slot] = static_cast<std::uint32_t>(shape.normals.size());
        t.face_count[slot] = static_cast<std::uint32_t>(shape.faces.size());
    }
    // This stands outside the shape branch, so an answer without faces is measured too if it asked
    // for a centre. It must follow the storing above, since without given bounds measure_object
    // reads the slot's first point and count.
    if (answer.centre_asked) ZELK_TRY(measure_object(session, scene, slot, answer.bounds));
    return ok();
}

Status measure_object(Session& session, SceneOwner& scene, std::uint32_t slot,
                      const std::optional<ShapeBounds>& given) {
    ObjectTables& t = scene.objects;
    if (slot >= object_slots) return Error::bad_input(std::string(slot_past_tables));
    ShapeBounds bounds;
    // Given bounds are taken as they are, and the stored points are not moved here.
    if (given) {
        bounds = *given;
    } else {
        const std::uint32_t count = t.point_count[slot];
        // The cap of 1,048,576 points bounds the copy gathered below to 12 MiB.
        if (count > 0x100000) return Error::bad_input(std::string(points_without_memory));
        std::vector<Point3> points;
        for (std::uint32_t p = 0; p < count; ++p) {
            // Reading takes a 0-based offset, unlike write_at, so there is no added 1.
            auto bytes = ZELK_TRY(shared_table::read_bytes(session.object_points, 12 * std::size_t{t.first_point[slot] + p}, 12));
            if (!bytes) return Error::bad_input(std::string(shared_table::outside_object_points));
            Point3 point;
            std::memcpy(&point, bytes->data(), 12);
            points.push_back(point);
        }
        if (auto b = bounds_of(points)) {
            bounds = *b;
            for (std::uint32_t p = 0; p < count; ++p) {
                Point3& q = points[p];
                // Subtracting as unsigned lets extreme coordinates wrap instead of overflowing a
                // signed value. The cast back restores the sign: 30 less a centre of 50 gives -20.
                q = {static_cast<std::int32_t>(static_cast<std::uint32_t>(q.x) - static_cast<std::uint32_t>(bounds.centre.x)),
                     static_cast<std::int32_t>(static_cast<std::uint32_t>(q.y) - static_cast<std::uint32_t>(bounds.centre.y)),
                     static_cast<std::int32_t>(static_cast<std::uint32_t>(q.z) - static_cast<std::uint32_t>(bounds.centre.z))};
                ZELK_TRY(write_at(session.object_points, point_address(t.first_point[slot] + p), point_bytes(q),
                                  write_outside_points));
            }
        } else {
            bounds.centre = {0, 0, 0};
            bounds.lowest = {bounds_start, bounds_start, bounds_start};
            bounds.highest = {-bounds_start, -bounds_start, -bounds_start};
            // The result for such a slot therefore depends on the order in which slots are
            // measured.
            bounds.half = t.last_bounds.half;  // not written: the previous slot's
        }
    }
    t.last_bounds = bounds;
    set_measure(t, slot, bounds);
    return ok();
}

std::optional<Error> room_check(Session& session, const SceneOwner& scene) {
    const ObjectTables& t = scene.objects;
    if (t.faces_used > session.object_faces.byte_length())
        return Error::fatal(0x80600011, "out of object poly memory");
    // Widened before multiplying, as 12 times a total above 357,913,941 would wrap in 32 bits. The
    // tests run in order, so if several limits are passed the first one names the error.
    if (std::uint64_t{t.running_points} * 12 > session.object_points.byte_length())
        return Error::fatal(0x80600010, "out of object point memory");
    // Reaching the limit exactly already counts as full.
    if (t.running_faces >= most_faces) return Error::fatal(0x80600012, "out of poly ptr space - max 40960");
    return std::nullopt;
}

}  // namespace zelk::scene
