/*
 * Holds a typed table's records in memory and converts them to and from a flat byte image. decode
 * moves the name reference of a record out of its bytes into refs and the end word into its own
 * field, and to_bytes puts both back. create_at_size makes a zeroed table and clear drops it,
 * while to_bytes and from_bytes reach the records through with_records and hand on its refusal.
 */
#include "zelk/core/saves/typed_table.hpp"

#include <array>

#include "zelk/core/race/race_tables.hpp"

namespace zelk::saves {

namespace {

// Indexed by TableKind, so the rows must keep the enum's order. The columns are record size,
// record count, offset of the name reference, and whether an end word follows the records. The
// count of the row blocks is worked out from the image size instead.
constexpr std::array<TableShape, 6> shapes{{
    {80, 90, 0, false},                       // start entries
    {60, 50, 0, false},                       // best scores
    {best_time_row_size, rows_per_block, 12, false},  // row blocks
    {80, 70, 12, false},                      // entries
    {best_time_row_size, 2000, 12, true},     // time rows
    {120, 2000, no_ref, true},                // ranked records
}};

std::uint32_t load_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}
void store_u32(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

// The records of an image of `count` records (the bytes checked to hold them).
TableRecords decode(const TableShape& shape, std::size_t count, std::span<const std::uint8_t> bytes) {
    TableRecords records;
    records.record_size = shape.record_size;
    records.count = count;
    std::size_t length = count * shape.record_size;
    // The end word is left out of carried, which holds exactly count * record_size bytes.
    records.carried.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    if (shape.ref_offset != no_ref) {
        records.refs.resize(count);
        for (std::size_t n = 0; n < count; ++n) {
            std::span<std::uint8_t> record = records.record(n);
            records.refs[n] = PlayerNameRef::decode(load_u32(record, shape.ref_offset));
            // Zeroed so that refs alone holds the reference; a change made to this word in carried
            // would be overwritten by to_bytes.
            store_u32(record, shape.ref_offset, 0);
        }
    }
    if (shape.end_word) records.end_word = static_cast<std::int32_t>(load_u32(bytes, length));
    return records;
}

std::size_t image_size(const TableShape& shape, std::size_t count) {
    return count * shape.record_size + (shape.end_word ? 4 : 0);
}

}  // namespace

// Four names lie 32 bytes apart, so names_address + 64 is entry 2. An offset of 36 or 128 is kept
// as a raw word, and so is an address below names_address unless the unsigned difference wraps to
// 0, 32, 64 or 96, which it cannot from below without wrapping that far.
PlayerNameRef PlayerNameRef::decode(std::uint32_t word) {
    std::uint32_t past = word - names_address;
    if (past % 32 == 0 && past <= 96) return {0, static_cast<std::uint8_t>(past / 32), word};
    return {1, 0, word};
}

// Gives back the word that decode took, in either form.
std::uint32_t PlayerNameRef::encode() const {
    return raw_flag & 1 ? raw : names_address + 32u * entry;
}

const TableShape& shape_of(TableKind kind) {
    return shapes[static_cast<std::size_t>(kind)];
}

// The span points into carried, so it is good only until carried is replaced or resized.
std::span<std::uint8_t> TableRecords::record(std::size_t n) {
    if (n >= count) panic("a typed table's record past its count");
    return std::span<std::uint8_t>(carried).subspan(n * record_size, record_size);
}

std::span<const std::uint8_t> TableRecords::record(std::size_t n) const {
    if (n >= count) panic("a typed table's record past its count");
    return std::span<const std::uint8_t>(carried).subspan(n * record_size, record_size);
}

bool TypedTable::exists() const {
    std::lock_guard lock(lock_);
    return data_.has_value();
}

// Turns away the thread whose id stepping_ holds and lets other threads through.
Status TypedTable::enter() const {
    if (stepping_.load() == std::this_thread::get_id()) return Error::bad_input(std::string(reentered));
    return ok();
}

Status TypedTable::create_at_size(memory::MemoryListState& list, std::size_t size) {
    const TableShape& shape = shape_of(kind_);
    std::size_t count = shape.records;
    // Row blocks may have any whole number of blocks, 0 included, which makes an empty table that
    // is not counted in the list. The other kinds take one exact size: 2000 ranked records of 120
    // bytes and an end word need 240004.
    if (kind_ == TableKind::RowBlocks) {
        if (size % row_block_size != 0) return Error::bad_input(std::string(wrong_size));
        count = size / row_block_size * rows_per_block;
    } else if (size != image_size(shape, count)) {
        return Error::bad_input(std::string(wrong_size));
    }
    Bytes zeros(image_size(shape, count), 0);
    TableRecords records = decode(shape, count, zeros);
    // A new table's end word is -1, not the 0 just decoded from the zeroed image.
    records.end_word = -1;
    if (size != 0) {
        list.size += static_cast<std::uint32_t>(size);
        memory::count_in(static_cast<std::uint32_t>(size));
    }
    std::lock_guard lock(lock_);
    data_ = std::move(records);
    return ok();
}

// Drops the records only; the size that create_at_size added to the list stays counted.
void TypedTable::clear() {
    std::lock_guard lock(lock_);
    data_.reset();
}

Result<Bytes> TypedTable::to_bytes() {
    Bytes image;
    ZELK_TRY(with_records([&](const TableRecords& records) {
        if (kind_ == TableKind::StartEntries) {
            image = race::pack_start_entries(records);
            return;
        }
        const TableShape& shape = shape_of(kind_);
        image.assign(image_size(shape, records.count), 0);
        std::copy(records.carried.begin(), records.carried.end(), image.begin());
        // refs is empty for a kind without references, so nothing is written over its records.
        for (std::size_t n = 0; n < records.refs.size(); ++n)
            store_u32(image, n * shape.record_size + shape.ref_offset, records.refs[n].encode());
        if (shape.end_word)
            store_u32(image, records.count * shape.record_size, static_cast<std::uint32_t>(records.end_word));
    }));
    return image;
}

// An image longer than needed is accepted and its tail ignored; for row blocks, bytes after the
// last whole block are dropped. A shorter one is refused before the held records are touched.
Status TypedTable::from_bytes(std::span<const std::uint8_t> bytes) {
    const TableShape& shape = shape_of(kind_);
    std::size_t count = kind_ == TableKind::RowBlocks ? bytes.size() / row_block_size * rows_per_block : shape.records;
    if (bytes.size() < image_size(shape, count)) return Error::bad_input(std::string(short_image));
    return with_records([&](TableRecords& records) { records = decode(shape, count, bytes); });
}

}  // namespace zelk::saves
