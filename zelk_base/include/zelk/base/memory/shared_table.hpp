// Shared tables: large byte tables of the game (course faces and records, the objects' faces
// and points, ...) kept as 32-bit words that many threads may read and write at once. Bytes
// are packed little-endian into the words; whole words are stored by atomic exchange and
// partial words by compare-and-swap, so two writers of different bytes of one word both keep
// theirs and no reader sees a torn word. Every access is checked against the byte length
// before anything is touched; a table that is not set up is absent and answers with its text.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk {

class SharedTable {
  public:
    static constexpr std::size_t absent_length = ~std::size_t{0};

    // An absent table with its absent text and its storage size (its room) in bytes.
    SharedTable(std::string_view absent_text, std::size_t storage_size)
        : absent_text_(absent_text), storage_size_(storage_size) {}
    SharedTable(const SharedTable&) = delete;
    SharedTable& operator=(const SharedTable&) = delete;

    std::string_view absent_text() const { return absent_text_; }
    std::size_t storage_size() const { return storage_size_; }
    std::size_t byte_length() const { return byte_length_.load(std::memory_order_acquire); }
    bool absent() const { return byte_length() == absent_length; }

    // Sets the bytes accesses may reach; more than the room is refused with
    // "a table larger than its room" and leaves the table as it was.
    Status set_byte_length(std::size_t length);
    void set_absent() { byte_length_.store(absent_length, std::memory_order_release); }

    // The words (storage size / 4 rounded up, all zero at first), made once on first use by
    // whichever thread comes first.
    std::atomic<std::uint32_t>* words() const;
    std::size_t word_count() const { return (storage_size_ + 3) / 4; }

  private:
    struct FreeWords {
        void operator()(std::atomic<std::uint32_t>* words) const;
    };
    std::string_view absent_text_;
    mutable std::unique_ptr<std::atomic<std::uint32_t>[], FreeWords> words_;
    mutable std::once_flag words_once_;
    std::atomic<std::size_t> byte_length_{absent_length};
    std::size_t storage_size_;
};

// The course's tables: the faces (64-byte faces, the watched table of write_course_bytes), the
// course records, the scene points, the course info, and the faces' change counter.
struct CourseTables {
    static constexpr std::size_t room = 0x1000000;
    SharedTable faces{"no course faces", room};
    SharedTable records{"no course records", room};
    SharedTable scene_points{"no scene points", room};
    SharedTable info{"no course info", room};
    std::atomic<std::uint64_t> face_changes{0};
};

namespace shared_table {

inline constexpr std::string_view larger_than_room = "a table larger than its room";
inline constexpr std::string_view outside_course = "a write outside the course faces or records";
inline constexpr std::string_view outside_object_faces = "a read outside the objects' faces";
inline constexpr std::string_view outside_object_points = "a read outside the objects' points";

// The count bytes at the offset; no value (nullopt) when offset + count overflows or passes the
// byte length, for which the caller supplies a text; the absent text as the error.
Result<std::optional<std::vector<std::uint8_t>>> read_bytes(const SharedTable& table, std::size_t offset,
                                                            std::size_t count);
// Writes the bytes at the offset: true when written, false (nothing written) when they pass the
// byte length; the absent text as the error.
Result<bool> write_bytes(SharedTable& table, std::size_t offset, std::span<const std::uint8_t> bytes);
// The writer of the course faces and records: "a write outside the course faces or records"
// past the byte length. Writing the faces table, a change of any byte at 4..7 of a 64-byte face
// adds 1 to the faces' change counter once per call.
Status write_course_bytes(CourseTables& tables, SharedTable& table, std::size_t offset,
                          std::span<const std::uint8_t> bytes);

// Replaces the whole table with the bytes: more than its room is refused with "a table larger
// than its room" and leaves it as it was; otherwise it is absent while the words are copied
// (bytes past the last whole word padded with zero) and then has the bytes' length.
Status replace_all(SharedTable& table, std::span<const std::uint8_t> bytes);

// Readers of the objects' faces and points at 1-based byte addresses (0 is null and refused).
Result<std::uint8_t> object_face_byte(const SharedTable& faces, std::uint32_t address);
Result<std::uint32_t> object_face_word(const SharedTable& faces, std::uint32_t address);
Status object_faces_copy(const SharedTable& faces, std::uint32_t address, std::span<std::uint8_t> out);
Result<std::array<std::uint32_t, 3>> object_face_triple(const SharedTable& faces, std::uint32_t address);
Result<std::uint32_t> object_point_word(const SharedTable& points, std::uint32_t address);
Result<std::array<std::int32_t, 3>> object_point(const SharedTable& points, std::uint32_t address);

// Runs `each` on course record count - 1, then (count above 0) on every record 0..count - 1 whose
// word 0 is not -1 and whose grid cell (x bits 0..10 modulo 2,048, z bits 11..21) lies within one
// cell of the cell of (x, z) (cells of 2^21, (position + 0x100000) >> 21); the first error ends it.
// "a read outside the course faces or records" for a record past the table.
Status course_records_try_each(const SharedTable& records, std::uint32_t count, std::int32_t x, std::int32_t z,
                               const std::function<Status(std::uint32_t record)>& each);

}  // namespace shared_table
}  // namespace zelk
