/*
 * Reads faces and cell records from the shared course tables and finds the face under a point.
 * Table reads go through read_range, which turns an offset outside the table into an error.
 * ground_face drives the search: the hinted face first, then the cells around the point, where
 * find_cell_record gives a record, record_face_run its faces, and test_face tries them until one
 * is hit. The other functions answer questions about single faces, walk checkpoint faces or clear
 * the lit state.
 */
#include "zelk/base/memory/course_faces.hpp"

#include <cstring>
#include <vector>

#include "zelk/base/math/value.hpp"

namespace zelk::course {

namespace {

// The count bytes at the offset (worked out in 64 bits), refused with the course text.
Result<std::vector<std::uint8_t>> read_range(const SharedTable& table, std::uint64_t offset,
                                             std::size_t count, std::string_view refusal = outside) {
    if (offset > 0xFFFFFFFFull * 64) return Error::bad_input(std::string(refusal));
    // Two kinds of failure: an error from the read passes through as it is, while an empty answer
    // becomes the refusal text.
    auto bytes = ZELK_TRY(shared_table::read_bytes(table, static_cast<std::size_t>(offset), count));
    if (!bytes) return Error::bad_input(std::string(refusal));
    return std::move(*bytes);
}

Result<std::uint32_t> read_u32(const SharedTable& table, std::uint64_t offset) {
    auto bytes = ZELK_TRY(read_range(table, offset, 4));
    std::uint32_t value;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

Result<std::uint8_t> read_u8(const SharedTable& table, std::uint64_t offset) {
    auto bytes = ZELK_TRY(read_range(table, offset, 1));
    return bytes[0];
}

std::uint64_t face_at(std::uint32_t n) {
    // Widened before the product, so a large face number cannot wrap round to an earlier face.
    return std::uint64_t{n} * face_size;
}

std::uint32_t u32_of(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

}  // namespace

Result<std::uint32_t> face_word_1(const SharedTable& faces, std::uint32_t n) {
    return read_u32(faces, face_at(n) + 4);
}

Result<std::uint8_t> face_top_byte(const SharedTable& faces, std::uint32_t n) {
    return read_u8(faces, face_at(n) + 19);
}

Result<std::uint8_t> face_byte(const SharedTable& faces, std::uint32_t n, std::uint32_t k) {
    return read_u8(faces, face_at(n) + k);
}

Result<std::uint8_t> face_byte_at(const SharedTable& faces, std::uint32_t n, std::uint32_t k) {
    // The mask keeps k within 64 bytes, so 70 reads byte 6; face_byte above adds k as given.
    return read_u8(faces, face_at(n) + (k & 63));
}

Result<std::uint32_t> face_word_at(const SharedTable& faces, std::uint32_t n, std::uint32_t k) {
    return read_u32(faces, face_at(n) + k);
}

// Each byte has its own result, so one failed read does not hide the other two. Values come back
// times 256: 255 gives 65280.
std::array<Result<std::uint32_t>, 3> face_three_bytes(const SharedTable& faces, std::uint32_t n,
                                                      std::array<std::uint32_t, 3> offsets) {
    auto one = [&](std::uint32_t k) -> Result<std::uint32_t> {
        auto byte = ZELK_TRY(read_u8(faces, face_at(n) + k));
        return std::uint32_t{byte} * 256;
    };
    return {one(offsets[0]), one(offsets[1]), one(offsets[2])};
}

Result<std::array<std::uint32_t, 4>> face_vertex_words(const SharedTable& faces, std::uint32_t n) {
    std::array<std::uint32_t, 4> words{};
    for (std::size_t i = 0; i < 4; ++i) words[i] = ZELK_TRY(read_u32(faces, face_at(n) + 4 + 4 * i));
    return words;
}

// Both ends belong to the run. search_cells takes a first of none, or a last below first, as a run
// without faces.
Result<FaceRun> record_face_run(const SharedTable& records, std::uint32_t n) {
    std::uint64_t at = std::uint64_t{n} * record_size;
    std::uint32_t first = ZELK_TRY(read_u32(records, at + 8));
    std::uint32_t last = ZELK_TRY(read_u32(records, at + 12));
    return FaceRun{first, last};
}

// A failed read also gives 0, so the slot is what tells it from a stored 0.
std::uint8_t byte_or_first_error(const SharedTable& table, std::uint32_t offset, FirstErrorSlot& slot) {
    auto byte = read_u8(table, offset);
    if (byte) return *byte;
    keep_first_error(slot, byte.error().text);
    return 0;
}

Result<std::optional<std::uint32_t>> find_cell_record(const CourseTables& tables, const KindTables& kinds,
                                                      const CourseCounts& counts, std::uint32_t key) {
    std::uint32_t kind = cell_kind(key);
    std::uint32_t first = kinds.first[kind];
    std::uint32_t last = kinds.last[kind];
    // A kind without records is a plain miss, not an error.
    if (first == none) return std::optional<std::uint32_t>{};
    if (last < first || last >= counts.record_count) return Error::bad_input(std::string(kind_records_bad));
    std::optional<std::string> kept;
    for (std::uint32_t r = first;; ++r) {
        auto word = read_u32(tables.records, std::uint64_t{r} * record_size);
        // A failed read does not stop the walk; its text is kept and the search goes on to the
        // match or the end of the range. Either way the result is then that first error, even if a
        // later record matches. The failed word counts as 0 below, so key 0 would match it, and
        // the test of kept stops that from passing as a find.
        if (!word && !kept) kept = word.error().text;
        if (word.value_or(0u) == key) {
            if (kept) break;
            return std::optional<std::uint32_t>{r};
        }
        if (r == last) break;
    }
    if (kept) return Error::bad_input(*kept);
    return std::optional<std::uint32_t>{};
}

namespace {

// Whether the point is on the inner side of edge (a, b); a degenerate edge is not passed.
Result<bool> passed(const GroundOps& ops, std::uint32_t a, std::uint32_t b, std::uint32_t x,
                    std::uint32_t z) {
    if (a == b) return false;
    return ops.edge_passed(a, b, x, z);
}

// Tests face f; true on a hit, with the probe filled.
Result<bool> test_face(const CourseTables& tables, const GroundOps& ops, GroundProbe& probe, std::uint32_t f,
                       std::uint32_t x, std::uint32_t z) {
    auto face = ZELK_TRY(read_range(tables.faces, face_at(f), face_size));
    std::uint16_t flags;
    std::memcpy(&flags, face.data() + 2, 2);
    // Kinds 0 to 15 can be hit. Byte 0 is compared unsigned here, so 0xFF is out, although
    // has_ground_kind accepts it as -1.
    if (face[0] >= 16 || (flags & probe.flag_mask) != 0) return false;
    std::uint32_t w1 = u32_of(face, 4), w2 = u32_of(face, 8), w3 = u32_of(face, 12), w4 = u32_of(face, 16);
    auto all = [&](std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> edges) -> Result<bool> {
        for (auto [a, b] : edges)
            if (!ZELK_TRY(passed(ops, a, b, x, z))) return false;
        return true;
    };
    bool hit = false;
    std::uint8_t triangle = 0;
    // Equal third and fourth words mean a triangle, tested on three edges. Otherwise the face is
    // split along w2-w3: the side of that edge picks the half, and only the two outer edges of the
    // half remain to be tested.
    if (w3 == w4) {
        hit = ZELK_TRY(all({{w1, w2}, {w2, w3}, {w3, w1}}));
    } else if (ZELK_TRY(passed(ops, w2, w3, x, z))) {
        hit = ZELK_TRY(all({{w3, w1}, {w1, w2}}));
    } else {
        hit = ZELK_TRY(all({{w4, w3}, {w2, w4}}));
        triangle = 1;
    }
    if (!hit) return false;
    // The probe is filled before ops.ground runs, because the probe is what hands it the face and
    // the plane's points.
    probe.hit_face = f;
    probe.triangle = triangle;
    probe.plane =
        triangle == 0 ? std::array<std::uint32_t, 3>{w1, w2, w3} : std::array<std::uint32_t, 3>{w4, w3, w2};
    ZELK_TRY(ops.ground(probe, x, z));
    return true;
}

Result<bool> search_cells(const CourseTables& tables, const KindTables& kinds, const CourseCounts& counts,
                          const GroundOps& ops, GroundProbe& probe, std::uint32_t x, std::uint32_t z) {
    if (probe.hint_face < counts.face_count && ZELK_TRY(test_face(tables, ops, probe, probe.hint_face, x, z)))
        return true;
    // test_face writes hit_face only on a hit, so without this a miss would leave the value of an
    // earlier search.
    probe.hit_face = none;
    for (auto [dx, dz] : ground_cells) {
        // A negative step is cast to unsigned and wraps, which makes the sum a subtraction: dx =
        // -1 gives x - cell_units.
        std::uint32_t key = cell_key(x + static_cast<std::uint32_t>(dx) * cell_units,
                                     z + static_cast<std::uint32_t>(dz) * cell_units);
        auto record = ZELK_TRY(find_cell_record(tables, kinds, counts, key));
        if (!record) continue;
        if (*record >= counts.record_count) return Error::bad_input(std::string(record_past_count));
        auto run = record_face_run(tables.records, *record);
        if (!run) return Error::bad_input(std::string(record_outside));
        if (run->first == none) continue;
        // A run with last below first is let through unchecked, since the loop below does not
        // enter it. The order of ground_cells, then of the run, decides which face wins when
        // several would be hit.
        if (run->last >= run->first && run->last >= counts.face_count)
            return Error::bad_input(std::string(faces_past_count));
        for (std::uint32_t f = run->first; f <= run->last && run->last >= run->first; ++f) {
            if (ZELK_TRY(test_face(tables, ops, probe, f, x, z))) return true;
            if (f == run->last) break;
        }
    }
    return false;
}

}  // namespace

Status ground_face(const CourseTables& tables, const KindTables& kinds, const CourseCounts& counts,
                   const GroundOps& ops, GroundProbe& probe, std::uint32_t x, std::uint32_t z,
                   GroundStats* stats) {
    bool hit = ZELK_TRY(search_cells(tables, kinds, counts, ops, probe, x, z));
    // An error returns before this line, so probe.hit then keeps its old value and the search is
    // not counted; look at the status first.
    probe.hit = hit;
    if (stats && stats->on) {
        stats->searches.fetch_add(1, std::memory_order_relaxed);
        if (hit) stats->hits.fetch_add(1, std::memory_order_relaxed);
    }
    return ok();
}

std::optional<Result<std::uint32_t>> first_record_near(const CourseTables& tables, std::uint32_t record_count,
                                                       std::uint32_t x, std::uint32_t z,
                                                       const NearTest& test) {
    // The last record is tried first, whatever its key, and before the count is checked: with a
    // count of 0 the test is called with 0xFFFFFFFF and must cope with it.
    if (auto result = test(record_count - 1)) return result;
    if (record_count == 0) return std::nullopt;
    auto records = read_range(tables.records, 0, std::size_t{record_count} * record_size);
    if (!records) return Result<std::uint32_t>(std::move(records).error());
    // Adding half of a 2^21 cell rounds to the nearest column: x = 0x180000 gives 1, x = 0x080000
    // gives 0.
    std::uint32_t column = (x + 0x100000) >> 21;
    std::uint32_t row = z + 0x100000;
    for (std::uint32_t e = 0; e < record_count; ++e) {
        std::uint32_t key = u32_of(*records, std::size_t{e} * record_size);
        if (key == none) continue;
        // Columns wrap at 2048, so key column 2047 beside column 0 gives a gap of 0x7FF, which
        // stands for -1 and counts as near.
        std::uint32_t column_gap = ((key & 0x7FF) - column) & 0x7FF;
        std::int32_t row_gap = static_cast<std::int32_t>((((key >> 11) & 0x7FF) << 21) - row) >> 21;
        bool near = (column_gap <= 1 || column_gap == 0x7FF) && row_gap >= -1 && row_gap <= 1;
        if (!near) continue;
        if (auto result = test(e)) return result;
    }
    return std::nullopt;
}

Status reset_lit_faces(CourseTables& tables, const CourseCounts& counts,
                       InlineSection<sections::LitFaceList>& lit_faces) {
    std::uint32_t count = counts.face_count;
    if (count == 0 || count > 0xFFFFF) return Error::bad_input(std::string(lit_count_bad));
    auto faces = ZELK_TRY(read_range(tables.faces, 0, std::size_t{count} * face_size));
    for (std::uint32_t f = 0; f < count; ++f) {
        std::uint8_t* face = faces.data() + std::size_t{f} * face_size;
        if (face[0] != 0xFF) continue;
        // The old bytes are kept so that a face the clearing does not change is not written back.
        std::array<std::uint8_t, face_size> before;
        std::memcpy(before.data(), face, face_size);
        std::memset(face + 17, 0, 3);
        std::memset(face + 48, 0, 12);
        if (std::memcmp(before.data(), face, face_size) == 0) continue;
        ZELK_TRY(shared_table::write_course_bytes(tables, tables.faces, std::size_t{f} * face_size,
                                                  std::span<const std::uint8_t>(face, face_size)));
    }
    // Comes after the faces are written; an error on the way leaves the list's count as it was.
    lit_faces.write()->count = 0;
    return ok();
}

bool has_ground_kind(const SharedTable& faces, std::span<const std::array<std::uint32_t, 2>> list,
                     std::uint32_t count) {
    std::size_t look = std::min<std::size_t>({count, 4096, list.size()});
    for (std::size_t i = 0; i < look; ++i) {
        std::uint32_t face = list[i][1];
        // Bit 31 is not in this mask and falls out of the product below: 0x80000001 * 64 leaves
        // 0x40, the same place as face 1.
        if (face & 0x7F000000) continue;
        if (faces.absent()) return false;
        std::uint32_t at = face * 64;  // the game's 32-bit product
        // A face outside the table ends the whole look with false; the entries after it are not
        // tried.
        if (at >= faces.byte_length()) return false;
        auto kind = read_u8(faces, at);
        if (!kind) return false;
        auto signed_kind = static_cast<std::int8_t>(*kind);
        if (signed_kind >= -1 && signed_kind <= 15) return true;
    }
    return false;
}

std::optional<std::uint32_t> next_checkpoint_face(CheckpointFaces& walk) {
    while (walk.next < walk.end) {
        // Moved on before the reads, so neither a returned nor a failing entry is visited again,
        // and the next call resumes after it.
        std::uint32_t j = walk.next++;
        auto face = session::checkpoint_entry_at(walk.checkpoints, j);
        if (!face) {
            keep_first_error(walk.slot, face.error().text);
            continue;
        }
        auto word = face_word_at(walk.faces, *face, 36);
        if (!word) {
            keep_first_error(walk.slot, word.error().text);
            continue;
        }
        // Bits 16 to 23 of the word at 36 are the face's byte 38. The result is the checkpoint's
        // number, not the face's.
        if (((*word >> 16) & 0xFF) != 0) return j;
    }
    return std::nullopt;
}

Result<std::uint32_t> face_detail_level(const session::CheckpointPlace& checkpoints, const SharedTable& faces,
                                        std::uint32_t address, std::uint32_t reference) {
    std::uint32_t f = session::word_by_address(checkpoints, address);
    std::uint32_t word = ZELK_TRY(read_u32(faces, face_at(f) + 16));
    std::uint32_t near = word & 15;
    // Four bits cannot hold 16, so a stored 0 stands for it; the same goes for far below.
    if (near == 0) near = 16;
    std::uint32_t far = (word >> 4) & 15;
    auto d = static_cast<std::int32_t>(session::word_by_address_2(checkpoints, address) - reference);
    // Negated as unsigned, because negating the lowest 32-bit integer as signed would overflow.
    std::uint32_t magnitude = d < 0 ? 0u - static_cast<std::uint32_t>(d) : static_cast<std::uint32_t>(d);
    // The turning point is 0x20000000: a magnitude of 0x1FFFFFFF gives -2 and the near level,
    // 0x20000000 gives 0 and goes on to the far one.
    if (static_cast<std::int32_t>(magnitude * 2 - 0x40000000u) < 0) return near;
    if (far == 0) return 16u;
    // The far level does not drop below the near one: near 5 and far 3 give 5.
    return std::max(near, far);
}

std::int32_t round_sum_to_int(float x, float y) {
    return (x87::Value(x) + x87::Value(y)).i32();
}

}  // namespace zelk::course
