/*
 * Looks up projected points in a table used as a cache, projecting on a miss, and works out the
 * four vertex colours of a face from colour tables.
 */
#include "zelk/base/memory/course_points.hpp"

#include <algorithm>

#include "zelk/base/memory/course_faces.hpp"

namespace zelk::course {

Result<std::uint32_t> point_record(memory::PointRecordTable& table, std::uint32_t w, const ProjectPoint& project) {
    if (!memory::point_table_ready(table)) return Error::bad_input(std::string(no_point_records));
    std::uint32_t slot = w & point_slot_mask;
    // The slot's first word says which w it holds. Values of w with the same low bits share a slot
    // and replace one another, and project must store w there or the next call projects again.
    if (table.u32(slot * point_slot_size) != w) ZELK_TRY(project(table, slot, w));
    // Counted from 1; cached_point_value takes the 1 off again before indexing.
    return slot + 1;
}

Result<std::uint32_t> point_record(memory::PointRecordTables& tables, std::uint32_t w,
                                   const ProjectPoint& project) {
    return point_record(tables[0], w, project);
}

Result<std::uint32_t> cached_point_value(const SharedTable& faces, memory::PointRecordTables& tables,
                                         std::uint32_t n, std::uint32_t k, const ProjectPoint& project) {
    // Keeps the read within the four vertex words at bytes 4 to 16.
    if (k > 3) return Error::bad_input(std::string(outside));
    std::uint32_t w = ZELK_TRY(face_word_at(faces, n, 4 + 4 * k));
    std::uint32_t slot = ZELK_TRY(point_record(tables, w, project)) - 1;
    return tables[0].u32(slot * point_slot_size + point_slot_value);
}

VertexColours vertex_colours(const SceneColourTables& tables, std::span<const std::uint8_t, 64> face) {
    VertexColours out;
    bool three_tables = (face[2] & 4) != 0;
    for (std::size_t i = 0; i < 4; ++i) {
        std::uint32_t base = tables.colour[face[20 + i]];
        if (three_tables) {
            std::uint32_t add = tables.second[face[40 + i]];
            std::uint32_t top = tables.third[face[44 + i]];
            std::uint32_t mixed = 0;
            // Each byte is added on its own and held at 255 after each step, so 200 + 100 gives
            // 255 and nothing carries into the next channel.
            for (int shift = 0; shift < 32; shift += 8) {
                std::uint32_t c =
                    std::min<std::uint32_t>(((base >> shift) & 0xFF) + ((add >> shift) & 0xFF), 255);
                c = std::min<std::uint32_t>(c + ((top >> shift) & 0xFF), 255);
                mixed |= c << shift;
            }
            base = mixed;
        }
        out.colours[i] = base;
        out.extras[i] = face[34 + i];
    }
    return out;
}

}  // namespace zelk::course
