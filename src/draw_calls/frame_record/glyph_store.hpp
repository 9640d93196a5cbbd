// The glyph store: held palettes and glyph tables named by game addresses, the two fixed 1 KB
// palette windows (the blended palette and the palette sheet) and the read-only jade font.
// Every read and write through an address is bounds-checked here.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw_calls/frame_record/typefaces.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::string_view nothing_there = "no palette or glyph table there";

// The accounting fields of a memory list that palettes and tables are charged to: block
// address, size, next address and free bytes.
struct ListFields {
    std::uint32_t block = 0;
    std::uint32_t size = 0;
    std::uint32_t next = 0;
    std::uint32_t free = 0;
};

inline constexpr std::uint32_t blended_palette_address = 0x4000;
inline constexpr std::uint32_t palette_sheet_address = 0x4800;
inline constexpr std::uint32_t first_table_handle = 0x4C00;
inline constexpr std::uint32_t jade_first = 0xA000;
inline constexpr std::uint32_t jade_last = 0xB418;
inline constexpr std::size_t jade_font_bytes = 5120;

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

enum class EntryState : std::uint8_t { ForGood = 0, Charged = 1, Free = 2 };

struct StoreEntry {
    EntryState state = EntryState::Free;
    const ListFields* list = nullptr;
    SharedBytes bytes;
    std::uint64_t generation = 0;
};

struct JadeFont {
    std::array<std::uint8_t, jade_font_bytes> font{};
    std::uint32_t word = 0;
    std::array<std::uint8_t, 21> record{};
};

enum class SourceKind : std::uint8_t { Entry = 0, Jade = 1, Window = 2 };

// What an address gives: a source of bytes read from an offset on.
struct GlyphSource {
    SourceKind kind = SourceKind::Entry;
    std::uint32_t window = 0;  // Window: 0 the blended palette, 1 the palette sheet
    std::uint64_t offset = 0;
    SharedBytes bytes;  // Entry: the entry's bytes; Jade and Window: a copy of the window's bytes
};
// The byte at position p, or none past the source.
std::optional<std::uint8_t> source_byte(const GlyphSource& source, std::uint64_t p);
std::optional<std::uint32_t> source_word(const GlyphSource& source, std::uint64_t p);
// The bytes from the source's offset to its end.
std::span<const std::uint8_t> source_span(const GlyphSource& source);

struct GlyphStore {
    TypefaceTable typefaces = initial_typefaces();  // slots 0..62 and the spare typeface
    std::array<std::uint32_t, 256> blended_palette{};
    JadeFont jade;
    std::mutex lock;
    std::array<StoreEntry, 18> palettes{};
    std::vector<StoreEntry> tables;
    std::uint64_t generation = 0;
    std::array<std::uint32_t, 256> palette_sheet{};

    // Written by the font set-up.
    std::uint32_t fonts_palette = 0;
    std::uint32_t fnt27_table = 0;
    std::uint32_t fnt23_table = 0;
    std::uint32_t fnt21_table = 0;
    std::uint32_t fnt13_table = 0;
    ListFields fonts_list;
    std::uint32_t fonts_kilobytes = 0;
};

Result<GlyphSource> glyph_source(GlyphStore& store, std::uint32_t address);
Result<std::vector<std::uint8_t>> read_glyph_source(GlyphStore& store, std::uint32_t address, std::uint64_t offset,
                                                    std::uint64_t length);
Status write_glyph_source(GlyphStore& store, std::uint32_t address, std::uint64_t offset,
                          std::span<const std::uint8_t> bytes);
// A new empty table charged to the list: its handle 0x4C00 + index (lowest free index).
Result<std::uint32_t> hold_glyph_table(GlyphStore& store, ListFields& list);
// A zeroed palette: its address, or 0 when the list has fewer than 1,024 free bytes.
Result<std::uint32_t> hold_palette(GlyphStore& store, ListFields& list);
// Frees every palette and table charged to the list.
void release_glyph_tables_at(GlyphStore& store, const ListFields& list);

// The text of a 25-byte array up to its zero byte ("a text with no end in its buffer").
Result<std::string> own_text_25(const std::array<std::uint8_t, 25>& text);

}  // namespace zelk::gfx
