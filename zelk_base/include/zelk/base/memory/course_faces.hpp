// Readers of the course faces (64-byte face records) and the course records (32-byte records,
// one per course cell, naming a run of faces), both shared tables of the CourseTables: single
// fields, the cell and the face under a point, the records near a viewer, and the reset of lit
// faces. Every read is checked against the table's byte length; nothing but the reset writes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/first_error.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/lit_face_list.hpp"
#include "zelk/base/memory/shared_table.hpp"

namespace zelk::course {

inline constexpr std::size_t face_size = 64;
inline constexpr std::size_t record_size = 32;
inline constexpr std::uint32_t none = 0xFFFFFFFFu;
inline constexpr std::uint32_t cell_units = 0x200000;

inline constexpr std::string_view outside = "a read outside the course faces or records";
inline constexpr std::string_view kind_records_bad =
    "a kind's records past g_courseRecordCount, or ending before they begin";
inline constexpr std::string_view record_past_count = "a course record at or past g_courseRecordCount";
inline constexpr std::string_view record_outside = "a course record outside every allocation";
inline constexpr std::string_view faces_past_count = "a record's faces past g_courseFaceCount";
inline constexpr std::string_view lit_count_bad = "no faces, or 0x100000 or more: the original counts round";

// g_courseRecordCount and g_courseFaceCount, as the caller read them from their cell.
struct CourseCounts {
    std::uint32_t record_count = 0;
    std::uint32_t face_count = 0;
};
// The first and last record of each of 256 cell kinds (first all bits set: no records).
struct KindTables {
    std::array<std::uint32_t, 256> first{};
    std::array<std::uint32_t, 256> last{};
};

// Field readers of face n.
Result<std::uint32_t> face_word_1(const SharedTable& faces, std::uint32_t n);
Result<std::uint8_t> face_top_byte(const SharedTable& faces, std::uint32_t n);
Result<std::uint8_t> face_byte(const SharedTable& faces, std::uint32_t n, std::uint32_t k);
Result<std::uint8_t> face_byte_at(const SharedTable& faces, std::uint32_t n, std::uint32_t k);  // k & 63
Result<std::uint32_t> face_word_at(const SharedTable& faces, std::uint32_t n, std::uint32_t k);
// Each byte times 256, each with its own result.
std::array<Result<std::uint32_t>, 3> face_three_bytes(const SharedTable& faces, std::uint32_t n,
                                                      std::array<std::uint32_t, 3> offsets);
Result<std::array<std::uint32_t, 4>> face_vertex_words(const SharedTable& faces, std::uint32_t n);

struct FaceRun {
    std::uint32_t first;
    std::uint32_t last;
    friend bool operator==(const FaceRun&, const FaceRun&) = default;
};
Result<FaceRun> record_face_run(const SharedTable& records, std::uint32_t n);

// The byte at a byte offset; on a refusal 0, with the text kept in the slot if it is empty.
std::uint8_t byte_or_first_error(const SharedTable& table, std::uint32_t offset, FirstErrorSlot& slot);

// The cell key of a point: bits 0..10 the top 11 bits of x, bits 11..21 those of z.
constexpr std::uint32_t cell_key(std::uint32_t x, std::uint32_t z) {
    return (x >> 21) | ((z >> 21) << 11);
}
constexpr std::uint32_t cell_kind(std::uint32_t key) {
    return (key & 15) | ((key >> 7) & 0xF0);
}

// The record of the cell, or none when its kind holds no record with its key.
Result<std::optional<std::uint32_t>> find_cell_record(const CourseTables& tables, const KindTables& kinds,
                                                      const CourseCounts& counts, std::uint32_t key);

// The ground search's probe: the caller's hint face and flag mask; the hit it finds.
struct GroundProbe {
    std::uint32_t hint_face = none;
    std::uint16_t flag_mask = 0;
    std::uint32_t hit_face = none;
    std::uint8_t triangle = 0;  // 0 the first triangle (w1, w2, w3), 1 the second (w4, w3, w2)
    std::array<std::uint32_t, 3> plane{};
    bool hit = false;
};
// The course's geometry the search calls: whether the point (x, z) is not on the outer side of
// the edge from point a to point b, and the height routine run on a hit (whose refused point
// read ends the search with it).
struct GroundOps {
    std::function<Result<bool>(std::uint32_t a, std::uint32_t b, std::uint32_t x, std::uint32_t z)>
        edge_passed;
    std::function<Status(GroundProbe& probe, std::uint32_t x, std::uint32_t z)> ground;
};
// The developer statistics of the search, counted while `on`.
struct GroundStats {
    bool on = false;
    std::atomic<std::uint64_t> searches{0};
    std::atomic<std::uint64_t> hits{0};
};
// Searches the hint face, then the faces of the nine cells around the point.
Status ground_face(const CourseTables& tables, const KindTables& kinds, const CourseCounts& counts,
                   const GroundOps& ops, GroundProbe& probe, std::uint32_t x, std::uint32_t z,
                   GroundStats* stats = nullptr);
// The (dx, dz) cell offsets in the search's order.
inline constexpr std::array<std::pair<int, int>, 9> ground_cells{
    {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

// A test of one record: no result (not this record), or a result that ends the walk.
using NearTest = std::function<std::optional<Result<std::uint32_t>>(std::uint32_t record)>;
// Asks the test for record n - 1, then for each record near the viewer, in order.
std::optional<Result<std::uint32_t>> first_record_near(const CourseTables& tables, std::uint32_t record_count,
                                                       std::uint32_t x, std::uint32_t z,
                                                       const NearTest& test);

// Clears bytes 17..19 and 48..59 of every face whose byte 0 is 0xFF, writing back only the
// faces that changed; then empties the session's lit faces.
Status reset_lit_faces(CourseTables& tables, const CourseCounts& counts,
                       InlineSection<sections::LitFaceList>& lit_faces);

// Whether a face of the list (pairs of a value and a face number) has a ground kind.
bool has_ground_kind(const SharedTable& faces, std::span<const std::array<std::uint32_t, 2>> list,
                     std::uint32_t count);

// The checkpoints from `next` to `end` whose face has a nonzero byte 38; read failures are kept
// in the slot (the first only) and the walk goes on.
struct CheckpointFaces {
    const session::CheckpointPlace& checkpoints;
    const SharedTable& faces;
    std::uint32_t next;
    std::uint32_t end;
    FirstErrorSlot& slot;
};
std::optional<std::uint32_t> next_checkpoint_face(CheckpointFaces& walk);

// The face's level of detail by the height at the word address against a reference height.
Result<std::uint32_t> face_detail_level(const session::CheckpointPlace& checkpoints, const SharedTable& faces,
                                        std::uint32_t address, std::uint32_t reference);

// The sum of two floats rounded to a 32-bit integer in the emulated mode (0x80000000 for a NaN
// or a value out of range).
std::int32_t round_sum_to_int(float x, float y);

}  // namespace zelk::course
