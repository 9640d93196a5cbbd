/*
 * Turns a game address into bytes. The jade range and the two windows are recognised first; what
 * is left goes to entry_at, which looks up a palette slot or table under the lock. A write to an
 * entry swaps in a new byte vector instead of changing the old one, so sources given out earlier
 * keep their content. Jade and window sources are copies made at the time of the call.
 */
#include "draw_calls/frame_record/glyph_store.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zelk::gfx {

namespace {

constexpr std::uint32_t palette_size = 1024;
// The last handle lies just below jade_first, so a table is never mistaken for the jade font. That
// leaves 0x9FFF - 0x4C00 + 1 = 21,504 handles.
constexpr std::uint32_t last_table_handle = 0x9FFF;

bool is_jade(std::uint32_t address) {
    return address >= jade_first && address <= jade_last;
}
// 0 the blended palette, 1 the palette sheet, -1 neither.
int window_of(std::uint32_t address) {
    // The shift gives the 1 KB page: 0x4000 is page 16 and 0x4800 page 18. Page 17 between them is
    // an ordinary palette slot.
    if ((address >> 10) == 16) return 0;
    if ((address >> 10) == 18) return 1;
    return -1;
}

std::vector<std::uint8_t> window_bytes(const std::array<std::uint32_t, 256>& words) {
    std::vector<std::uint8_t> bytes(palette_size);
    std::memcpy(bytes.data(), words.data(), palette_size);
    return bytes;
}

// Font, word (low byte first) and record lie end to end: 5120 + 4 + 21 = 5145 bytes, exactly the
// span from jade_first to jade_last.
std::vector<std::uint8_t> jade_bytes(const JadeFont& jade) {
    std::vector<std::uint8_t> bytes(jade.font.begin(), jade.font.end());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(jade.word >> (8 * i)));
    bytes.insert(bytes.end(), jade.record.begin(), jade.record.end());
    return bytes;
}

// The entry pointer holds only while the lock does, since a new table can make the vector move its
// entries.
struct Found {
    StoreEntry* entry;
    std::uint32_t offset;
};

// With the lock held.
std::optional<Found> entry_at(GlyphStore& store, std::uint32_t address) {
    // A handle names a whole table, so the address carries no offset: 0x4C01 is the second table,
    // not byte 1 of the first.
    if (address >= first_table_handle) {
        const std::size_t index = address - first_table_handle;
        if (index < store.tables.size() && store.tables[index].state != EntryState::Free)
            return Found{&store.tables[index], 0};
        return std::nullopt;
    }
    if (address >= palette_sheet_address) return std::nullopt;
    // Addresses here are below 0x4800, so the index is at most 17, the last slot.
    StoreEntry& slot = store.palettes[address / palette_size];
    if (slot.state == EntryState::Free) {
        // Slot 17 comes into being, zeroed, the first time it is looked up. Being ForGood, it is
        // passed over by release_glyph_tables_at.
        if (address / palette_size != 17) return std::nullopt;
        slot = {EntryState::ForGood, nullptr, std::make_shared<std::vector<std::uint8_t>>(palette_size, 0),
                store.generation++};
    }
    return Found{&slot, address & 0x3FF};
}

}  // namespace

std::optional<std::uint8_t> source_byte(const GlyphSource& source, std::uint64_t p) {
    // Checked before adding, as a wrapped sum would land back inside the bytes.
    if (p > std::numeric_limits<std::uint64_t>::max() - source.offset) return std::nullopt;
    const std::uint64_t q = source.offset + p;
    if (!source.bytes || q >= source.bytes->size()) return std::nullopt;
    return (*source.bytes)[q];
}

// Low byte first: 10 02 00 00 (hex) reads as 0x210. If any of the four bytes is past the end there
// is no word at all.
std::optional<std::uint32_t> source_word(const GlyphSource& source, std::uint64_t p) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = source_byte(source, p + i);
        if (!byte) return std::nullopt;
        word |= std::uint32_t{*byte} << (8 * i);
    }
    return word;
}

std::span<const std::uint8_t> source_span(const GlyphSource& source) {
    if (!source.bytes || source.offset >= source.bytes->size()) return {};
    return std::span<const std::uint8_t>(*source.bytes).subspan(source.offset);
}

// The low ten bits of a window address become the offset, so 0x4010 gives the blended palette from
// byte 16.
Result<GlyphSource> glyph_source(GlyphStore& store, std::uint32_t address) {
    if (is_jade(address))
        return GlyphSource{SourceKind::Jade, 0, address - jade_first,
                           std::make_shared<std::vector<std::uint8_t>>(jade_bytes(store.jade))};
    if (const int window = window_of(address); window >= 0) {
        const auto& words = window == 0 ? store.blended_palette : store.palette_sheet;
        return GlyphSource{SourceKind::Window, static_cast<std::uint32_t>(window), address & 0x3FFu,
                           std::make_shared<std::vector<std::uint8_t>>(window_bytes(words))};
    }
    std::lock_guard guard(store.lock);
    const auto found = entry_at(store, address);
    if (!found) return Error::bad_input(std::string(nothing_there));
    return GlyphSource{SourceKind::Entry, 0, found->offset, found->entry->bytes};
}

Result<std::vector<std::uint8_t>> read_glyph_source(GlyphStore& store, std::uint32_t address,
                                                    std::uint64_t offset, std::uint64_t length) {
    // An empty read succeeds at any address, even one that holds nothing.
    if (length == 0) return std::vector<std::uint8_t>{};
    const bool jade = is_jade(address);
    const int window = window_of(address);
    if (jade || window >= 0) {
        const GlyphSource source = ZELK_TRY(glyph_source(store, address));
        std::vector<std::uint8_t> out;
        for (std::uint64_t i = 0; i < length; ++i) {
            const auto byte = i > std::numeric_limits<std::uint64_t>::max() - offset
                                  ? std::nullopt
                                  : source_byte(source, offset + i);
            if (!byte)
                return Error::bad_input(jade          ? "a read past the jade font"
                                        : window == 0 ? "a read past the blended palette"
                                                      : "a read past the palette sheet");
            out.push_back(*byte);
        }
        return out;
    }
    std::lock_guard guard(store.lock);
    const auto found = entry_at(store, address);
    if (!found) return Error::bad_input(std::string(nothing_there));
    const auto& bytes = *found->entry->bytes;
    // Address and offset add up within the entry: address 0x0410 with offset 1000 starts at byte
    // 1016 of slot 1, where 8 bytes fit and 9 do not.
    const std::uint64_t start = found->offset + offset;
    if (start < offset || start + length < start || start + length > bytes.size())
        return Error::bad_input("a read past a palette or glyph table");
    return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(start + length));
}

Status write_glyph_source(GlyphStore& store, std::uint32_t address, std::uint64_t offset,
                          std::span<const std::uint8_t> bytes) {
    if (is_jade(address)) return Error::bad_input("a write into the jade font");
    if (const int window = window_of(address); window >= 0) {
        // Both checks are made without a sum that could wrap past the window's start.
        const std::uint64_t within = address & 0x3FF;
        // The first test must pass before the second subtracts offset, or the unsigned difference
        // would wrap.
        if (offset > palette_size - within || bytes.size() > palette_size - within - offset)
            return Error::bad_input("a write past a palette");
        const std::uint64_t p = offset + within;
        // Windows are written in whole 4-byte entries, counted from the window's start and not
        // from the address given.
        if (p % 4 != 0 || bytes.size() % 4 != 0)
            return Error::bad_input("a write into a cell palette off its entries");
        auto& words = window == 0 ? store.blended_palette : store.palette_sheet;
        std::memcpy(reinterpret_cast<std::uint8_t*>(words.data()) + p, bytes.data(), bytes.size());
        return ok();
    }
    std::lock_guard guard(store.lock);
    // Taken before the lookup, so a write that then fails still uses up a number.
    const std::uint64_t g = store.generation++;
    const auto found = entry_at(store, address);
    if (!found) return Error::bad_input(std::string(nothing_there));
    const std::uint64_t start = found->offset + offset;
    const std::uint64_t end = start + bytes.size();
    if (start < offset || end < start) return Error::bad_input("a write past a palette");
    const std::size_t current = found->entry->bytes ? found->entry->bytes->size() : 0;
    // Palettes keep their size; only tables may grow.
    if (end > current && address < first_table_handle) return Error::bad_input("a write past a palette");
    // Readers keep the bytes they hold; the writer works on a copy of its own.
    auto own = std::make_shared<std::vector<std::uint8_t>>(found->entry->bytes ? *found->entry->bytes
                                                                               : std::vector<std::uint8_t>{});
    // A write beyond the end leaves zeros in the gap: 4 bytes at offset 100 of an empty table make
    // it 104 bytes long.
    if (end > own->size()) own->resize(end, 0);
    std::copy(bytes.begin(), bytes.end(), own->begin() + static_cast<std::ptrdiff_t>(start));
    found->entry->bytes = std::move(own);
    found->entry->generation = g;
    return ok();
}

Result<std::uint32_t> hold_glyph_table(GlyphStore& store, ListFields& list) {
    std::lock_guard guard(store.lock);
    const std::uint64_t g = store.generation++;
    auto free = std::find_if(store.tables.begin(), store.tables.end(),
                             [](const StoreEntry& e) { return e.state == EntryState::Free; });
    // Freed places are used again, so a handle kept past its table's release may later name
    // another table.
    const std::size_t index = free == store.tables.end() ? store.tables.size() : free - store.tables.begin();
    if (first_table_handle + index > last_table_handle)
        return Error::bad_input("more glyph tables held than there are places");
    if (free == store.tables.end()) store.tables.emplace_back();
    // The list is only noted as the owner here; unlike hold_palette, this takes nothing from its
    // free bytes.
    store.tables[index] = {EntryState::Charged, &list, std::make_shared<std::vector<std::uint8_t>>(), g};
    return static_cast<std::uint32_t>(first_table_handle + index);
}

Result<std::uint32_t> hold_palette(GlyphStore& store, ListFields& list) {
    if (list.free < palette_size) return 0u;
    list.next += palette_size;
    list.free -= palette_size;
    std::lock_guard guard(store.lock);
    // Slot 0 is left out because its address would be 0, the answer for a list without room. Slot
    // 16's addresses belong to the blended palette window. Slot 3, for example, is returned as
    // 0x0C00.
    for (std::uint32_t slot = 1; slot <= 15; ++slot) {
        if (store.palettes[slot].state != EntryState::Free) continue;
        store.palettes[slot] = {EntryState::Charged, &list,
                                std::make_shared<std::vector<std::uint8_t>>(palette_size, 0),
                                store.generation++};
        return slot * palette_size;
    }
    return Error::bad_input("more than fifteen palettes held");
}

void release_glyph_tables_at(GlyphStore& store, const ListFields& list) {
    std::lock_guard guard(store.lock);
    auto release = [&](StoreEntry& entry) {
        // Ownership goes by the list's address, so the same ListFields object must be passed as
        // when holding; an equal copy frees nothing. Its next and free fields are not changed, and
        // emptied table places stay in the vector so that other handles keep their index.
        if (entry.state == EntryState::Charged && entry.list == &list) entry = StoreEntry{};
    };
    std::for_each(store.palettes.begin(), store.palettes.end(), release);
    std::for_each(store.tables.begin(), store.tables.end(), release);
}

// The zero must be among the 25 bytes, so the longest text is 24 characters; a zero in front gives
// an empty text.
Result<std::string> own_text_25(const std::array<std::uint8_t, 25>& text) {
    const auto end = std::find(text.begin(), text.end(), 0);
    if (end == text.end()) return Error::bad_input("a text with no end in its buffer");
    return std::string(text.begin(), end);
}

}  // namespace zelk::gfx
