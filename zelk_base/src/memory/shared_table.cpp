// Word-packed shared tables: checked reads, tear-free writes and the faces' change counter.
#include "zelk/base/memory/shared_table.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zelk {

Status SharedTable::set_byte_length(std::size_t length) {
    if (length > storage_size_) return Error::bad_input(std::string(shared_table::larger_than_room));
    byte_length_.store(length, std::memory_order_release);
    return ok();
}

// The rooms are large (16 MB for each course table) and mostly unused: the words come from
// calloc, whose fresh pages are zero already and cost nothing until a word on them is touched,
// where zeroing each word would touch the whole room. A zero word is a zero atomic word here.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              alignof(std::atomic<std::uint32_t>) == alignof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

void SharedTable::FreeWords::operator()(std::atomic<std::uint32_t>* words) const { std::free(words); }

std::atomic<std::uint32_t>* SharedTable::words() const {
    std::call_once(words_once_, [this] {
        void* room = std::calloc(std::max<std::size_t>(word_count(), 1), sizeof(std::uint32_t));
        if (room == nullptr) throw std::bad_alloc();
        words_.reset(static_cast<std::atomic<std::uint32_t>*>(room));
    });
    return words_.get();
}

namespace shared_table {
namespace {

Error absent_error(const SharedTable& table) {
    return Error::bad_input(std::string(table.absent_text()));
}
Error refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Whether [offset, offset + count) lies within the byte length, the sum taken without wrapping.
bool within(const SharedTable& table, std::size_t offset, std::size_t count) {
    std::size_t length = table.byte_length();
    return offset <= length && count <= length - offset;
}

// Copies count checked bytes from the offset: whole words on the aligned path, the covering
// words' bytes otherwise.
void copy_out(const SharedTable& table, std::size_t offset, std::uint8_t* out, std::size_t count) {
    const std::atomic<std::uint32_t>* words = table.words();
    std::size_t done = 0;
    if (offset % 4 == 0) {
        std::size_t first = offset / 4;
        for (; done + 4 <= count; done += 4) {
            std::uint32_t word = words[first + done / 4].load(std::memory_order_relaxed);
            std::memcpy(out + done, &word, 4);
        }
    }
    while (done < count) {
        std::size_t at = offset + done;
        std::size_t start = at % 4;
        std::size_t take = std::min<std::size_t>(4 - start, count - done);
        std::uint32_t word = words[at / 4].load(std::memory_order_relaxed);
        for (std::size_t k = 0; k < take; ++k)
            out[done + k] = static_cast<std::uint8_t>(word >> (8 * (start + k)));
        done += take;
    }
}

// Writes checked bytes word by word and tells whether a changed byte lies at 4..7 of a
// 64-byte face.
bool copy_in(SharedTable& table, std::size_t offset, std::span<const std::uint8_t> bytes) {
    std::atomic<std::uint32_t>* words = table.words();
    bool face_word_changed = false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t at = offset + done;
        std::size_t start = at % 4;
        std::size_t take = std::min<std::size_t>(4 - start, bytes.size() - done);
        std::atomic<std::uint32_t>& word = words[at / 4];
        std::uint32_t old;
        std::uint32_t fresh;
        if (take == 4) {
            std::memcpy(&fresh, bytes.data() + done, 4);
            old = word.exchange(fresh, std::memory_order_acq_rel);
        } else {
            old = word.load(std::memory_order_relaxed);
            do {
                fresh = old;
                for (std::size_t k = 0; k < take; ++k) {
                    unsigned shift = static_cast<unsigned>(8 * (start + k));
                    fresh = (fresh & ~(0xFFu << shift)) | (std::uint32_t{bytes[done + k]} << shift);
                }
            } while (!word.compare_exchange_weak(old, fresh, std::memory_order_acq_rel,
                                                 std::memory_order_relaxed));
        }
        for (std::size_t k = 0; k < take; ++k) {
            unsigned shift = static_cast<unsigned>(8 * (start + k));
            bool changed = ((old ^ fresh) >> shift & 0xFFu) != 0;
            std::size_t in_face = (at + k) % 64;
            if (changed && in_face >= 4 && in_face < 8) face_word_changed = true;
        }
        done += take;
    }
    return face_word_changed;
}

// The checked read of count bytes at a 1-based address, with the reader's refusal text.
Status read_at_address(const SharedTable& table, std::uint32_t address, std::uint8_t* out, std::size_t count,
                       std::string_view outside) {
    if (table.absent()) return absent_error(table);
    if (address == 0) return refusal(outside);
    std::uint32_t offset = address - 1;
    if (!within(table, offset, count)) return refusal(outside);
    copy_out(table, offset, out, count);
    return ok();
}

template <typename T>
Result<T> read_value(const SharedTable& table, std::uint32_t address, std::string_view outside) {
    std::array<std::uint8_t, sizeof(T)> bytes{};
    ZELK_TRY(read_at_address(table, address, bytes.data(), bytes.size(), outside));
    T value;
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

}  // namespace

Result<std::optional<std::vector<std::uint8_t>>> read_bytes(const SharedTable& table, std::size_t offset,
                                                            std::size_t count) {
    if (table.absent()) return absent_error(table);
    if (!within(table, offset, count)) return std::optional<std::vector<std::uint8_t>>{};
    std::vector<std::uint8_t> out(count);
    if (count != 0) copy_out(table, offset, out.data(), count);
    return std::optional<std::vector<std::uint8_t>>(std::move(out));
}

Result<bool> write_bytes(SharedTable& table, std::size_t offset, std::span<const std::uint8_t> bytes) {
    if (table.absent()) return absent_error(table);
    if (!within(table, offset, bytes.size())) return false;
    copy_in(table, offset, bytes);
    return true;
}

Status write_course_bytes(CourseTables& tables, SharedTable& table, std::size_t offset,
                          std::span<const std::uint8_t> bytes) {
    if (table.absent()) return absent_error(table);
    if (!within(table, offset, bytes.size())) return refusal(outside_course);
    bool face_word_changed = copy_in(table, offset, bytes);
    if (face_word_changed && &table == &tables.faces)
        tables.face_changes.fetch_add(1, std::memory_order_acq_rel);
    return ok();
}

Status replace_all(SharedTable& table, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > table.storage_size()) return Error::bad_input(std::string(larger_than_room));
    table.set_absent();
    std::atomic<std::uint32_t>* words = table.words();
    const std::size_t whole = bytes.size() / 4;
    // The course's points come with the rest of a 15 MB read buffer, mostly zero: a zero is
    // stored only over a word that is not zero, so the untouched pages of a fresh room stay
    // untouched.
    for (std::size_t w = 0; w < whole; ++w) {
        std::uint32_t word;
        std::memcpy(&word, bytes.data() + 4 * w, 4);
        if (word != 0 || words[w].load(std::memory_order_relaxed) != 0) words[w].store(word, std::memory_order_relaxed);
    }
    if (const std::size_t rest = bytes.size() % 4; rest != 0) {
        std::uint32_t word = 0;
        std::memcpy(&word, bytes.data() + 4 * whole, rest);
        words[whole].store(word, std::memory_order_relaxed);
    }
    return table.set_byte_length(bytes.size());
}

Result<std::uint8_t> object_face_byte(const SharedTable& faces, std::uint32_t address) {
    return read_value<std::uint8_t>(faces, address, outside_object_faces);
}

Result<std::uint32_t> object_face_word(const SharedTable& faces, std::uint32_t address) {
    return read_value<std::uint32_t>(faces, address, outside_object_faces);
}

Status object_faces_copy(const SharedTable& faces, std::uint32_t address, std::span<std::uint8_t> out) {
    return read_at_address(faces, address, out.data(), out.size(), outside_object_faces);
}

Result<std::array<std::uint32_t, 3>> object_face_triple(const SharedTable& faces, std::uint32_t address) {
    return read_value<std::array<std::uint32_t, 3>>(faces, address, outside_object_faces);
}

Result<std::uint32_t> object_point_word(const SharedTable& points, std::uint32_t address) {
    return read_value<std::uint32_t>(points, address, outside_object_points);
}

Result<std::array<std::int32_t, 3>> object_point(const SharedTable& points, std::uint32_t address) {
    return read_value<std::array<std::int32_t, 3>>(points, address, outside_object_points);
}

}  // namespace shared_table
}  // namespace zelk
