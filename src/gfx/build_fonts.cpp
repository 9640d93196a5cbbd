/*
 * Loads numbered 8-bit font sheets, cuts them into glyph tables kept in the glyph store, and
 * points the typeface slots at the results. build_fonts reserves a palette and a table for each
 * sheet path, glyph_builder walks the files of a path, and build_sheet cuts one file and merges
 * its glyphs into the table. The decoded picture and its palette travel between these steps in the
 * GfxOwner. The ListFields are byte budgets that can fail a build, and the slots are filled last
 * because they copy the finished handles.
 */
#include "gfx/build_fonts.hpp"

#include <array>
#include <cstring>

#include "fatal/refuse.hpp"
#include "files/open_files.hpp"
#include "gfx/glyph_record.hpp"
#include "gfx/read_pcx_8bit.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/core/gfx/glyph_sheet.hpp"

namespace zelk::gfx {

namespace {

// A file whose close fails counts as one that does not open, which ends the series in
// glyph_builder.
bool file_opens(const std::string& path) {
    const auto opened = files::open_for_game(path, 0);
    if (opened.id == 0) return false;
    return files::close_for_game(opened.id).ok();
}

// Takes the bytes or leaves the list untouched, so a refused charge needs no undoing.
bool charge(ListFields& list, std::uint32_t bytes) {
    if (list.free < bytes) return false;
    list.next += bytes;
    list.free -= bytes;
    return true;
}

// Cuts one loaded sheet and appends its glyphs to the target's table.
Status build_sheet(SheetBuild& build, std::string_view path, ListFields& table_list, GfxOwner& owner,
                   GlyphStore& store, ListFields& scratch) {
    const LoadResult loaded = ZELK_TRY(load_pcx_indices(path, owner));
    if (loaded != LoadResult::Loaded) return game_error(0x80E4F010, "Error loading PCX file");
    if (owner.picture.bits != 8) return Error::bad_input("no pixel layout for a sheet of components");
    build.flags &= ~0x6u;
    build.target.bytes_per_pixel = 1;
    const PictureDescription sheet_shape = owner.picture;
    if (sheet_shape.width == 0) return Error::bad_input("a sheet without columns");
    if (sheet_shape.height > row_table_rows) fatal::refuse("gfx::row_address", "a row past the row table's 602");
    ZELK_TRY(set_row_table(sheet_shape.pitch, sheet_shape.height, owner));

    // Each sheet starts the scratch list afresh, so its charges cover one sheet and not the whole
    // series.
    scratch.next = scratch.block != 0 ? scratch.block + 64 : 0;
    scratch.free = scratch.size;
    std::vector<CutGlyph> glyphs;
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
        std::span<std::uint8_t> bytes = held.for_writing();
        if (std::uint64_t{sheet_shape.height} * sheet_shape.pitch > bytes.size() || sheet_shape.pitch < sheet_shape.width)
            fatal::refuse("gfx::glyph_builder", "a sheet's pixel past the decoded picture");
        IndexSheet sheet{bytes, sheet_shape.width, sheet_shape.height, sheet_shape.pitch};
        const SheetColours colours = sheet_colours(sheet, owner.palette);
        glyphs = ZELK_TRY(cut_sheet(sheet, colours));
    }
    // Two glyphs with records of 100 and 50 bytes take 128 + 78 = 206 bytes of scratch before the
    // table block is counted.
    for (const CutGlyph& glyph : glyphs)
        if (!charge(scratch, static_cast<std::uint32_t>(glyph.record.size()) + 28)) return game_error(0x80E48001);
    const std::vector<std::uint8_t> block = table_block(glyphs);
    // Read between the two kinds of charge: it is where the block would start, and it is 0 when
    // there is neither a scratch block nor a glyph, so nothing to append.
    const std::uint32_t block_address = scratch.next;
    const auto length = static_cast<std::uint32_t>(block.size());
    if (!charge(scratch, length)) return game_error(0x80E48011);
    if (!charge(table_list, length)) return game_error(0x80E48012);
    if (block.empty() || block_address == 0) return ok();

    auto append_failed = [](std::string text) { return game_error(0x80E48077, std::move(text)); };
    if (build.target.table == 0) return append_failed({});
    // The table is read whole, merged and written back from offset 0. The size moves on only after
    // the write succeeds, so a failed append leaves it at the old table's length.
    auto old_table = read_glyph_source(store, build.target.table, 0, build.target.size);
    if (!old_table.ok()) return append_failed(old_table.error().text);
    auto merged = append_table(*old_table, block);
    if (!merged.ok()) return append_failed(merged.error().text);
    if (const Status written = write_glyph_source(store, build.target.table, 0, *merged); !written.ok())
        return append_failed(written.error().text);
    build.target.size = static_cast<std::uint32_t>(merged->size());
    return ok();
}

}  // namespace

// A series ends at the first file that does not open: with slots 00, 01 and 03 present, 03 is not
// reached. A missing slot 00 gives success with nothing appended.
Status glyph_builder(SheetBuild& build, std::string_view path_template, ListFields& table_list, GfxOwner& owner,
                     GlyphStore& store, ListFields& scratch) {
    if ((build.flags & sheet_one_file) && (build.flags & sheet_pairs)) return game_error(0x80E4F411);
    // Alpha and colour pairs and raw records are for the font picture, which is not built here.
    if ((build.flags & sheet_pairs) || !(build.flags & sheet_cut_records))
        return Error::bad_input("a sheet series this builder does not cut");
    if (build.flags & sheet_one_file) return build_sheet(build, path_template, table_list, owner, store, scratch);
    // Two digits name at most 100 slots: the series ends after slot 99.
    for (build.slot = 0; build.slot < 100; ++build.slot) {
        auto path = files::paths::slot_path(path_template, build.slot);
        if (!path.ok()) {
            if (path.error().kind == ErrorKind::Fatal) return game_error(0x80F19001);
            return path.error();
        }
        if (!file_opens(*path)) return ok();
        ZELK_TRY(build_sheet(build, *path, table_list, owner, store, scratch));
    }
    return ok();
}

// The size adds up over calls while next and free start again, so a call forgets what was charged
// before and belongs ahead of the first hold. 10 kilobytes at 4 bytes a pixel add 40,960 bytes.
void grow_font_list(ListFields& list, std::uint32_t kilobytes, std::uint32_t bytes_per_pixel) {
    const std::uint32_t bytes = kilobytes * bytes_per_pixel * 1024;
    memory::count_in(bytes);
    list.size += bytes;
    list.next = list.block != 0 ? list.block + 64 : 0;
    list.free = list.size;
}

namespace {

enum Source : std::uint8_t { FontsPalette, Fnt13, Fnt21, Fnt23, Fnt27 };

// A run of slots given one palette offset and one font.
struct StyleRun {
    std::uint8_t first, last;
    std::int32_t palette_offset;  // -1: the palette is not set
    Source font;
};

// The runs cover slots 0 to 62 without gap or overlap, both ends included. Offsets are bytes into
// the packed palette of 4 bytes a colour, so 768 starts at colour 192.
constexpr std::array<StyleRun, 25> style_runs{{
    {0, 0, 0, Fnt13},     {1, 3, 768, Fnt13},   {4, 4, 0, Fnt21},     {5, 7, 384, Fnt21},
    {8, 10, 512, Fnt21},  {11, 13, 128, Fnt21}, {14, 16, 0, Fnt21},   {17, 19, 896, Fnt21},
    {20, 20, 0, Fnt23},   {21, 23, 128, Fnt23}, {24, 26, 0, Fnt23},   {27, 29, 896, Fnt23},
    {30, 32, 832, Fnt23}, {33, 35, 384, Fnt23}, {36, 36, 0, Fnt27},   {37, 39, 128, Fnt27},
    {40, 42, 0, Fnt27},   {43, 45, 256, Fnt27}, {46, 48, 896, Fnt27}, {49, 51, 384, Fnt27},
    {52, 54, 832, Fnt27}, {55, 55, 192, Fnt27}, {56, 56, -1, Fnt27},  {57, 59, 768, Fnt13},
    {60, 62, 0, Fnt21},
}};

std::uint32_t source_value(const GlyphStore& store, Source source) {
    switch (source) {
        case FontsPalette: return store.fonts_palette;
        case Fnt13: return store.fnt13_table;
        case Fnt21: return store.fnt21_table;
        case Fnt23: return store.fnt23_table;
        case Fnt27: return store.fnt27_table;
    }
    return 0;
}

void apply_styles(GlyphStore& store) {
    for (const StyleRun& run : style_runs) {
        for (std::uint32_t slot = run.first; slot <= run.last; ++slot) {
            if (slot >= typeface_slots) fatal::refuse("gfx::build_fonts", "a typeface slot past 62");
            Typeface& face = store.typefaces[slot];
            if (run.palette_offset >= 0)
                face.palette = source_value(store, FontsPalette) + static_cast<std::uint32_t>(run.palette_offset);
            face.glyph_table = source_value(store, run.font);
        }
    }
}

struct FontSheet {
    std::string_view path;
    std::uint32_t GlyphStore::*field;
};

// The palette sheet must stay first, as build_fonts takes the colours at index 0. Its table goes
// into fnt27_table for the time being, and the last entry replaces it.
constexpr std::array<FontSheet, 5> font_sheets{{
    {"files\\d\\fnt\\pal_00.pcx", &GlyphStore::fnt27_table},
    {"files\\d\\fnt\\fnt13_00.pcx", &GlyphStore::fnt13_table},
    {"files\\d\\fnt\\fnt21_00.pcx", &GlyphStore::fnt21_table},
    {"files\\d\\fnt\\fnt23_00.pcx", &GlyphStore::fnt23_table},
    {"files\\d\\fnt\\fnt27_00.pcx", &GlyphStore::fnt27_table},
}};

}  // namespace

Status build_fonts(GfxOwner& owner, GlyphStore& store, ListFields& scratch, std::uint32_t scratch_kilobytes,
                   const FontScreen& screen) {
    // A palette handle already held means the fonts were set up before; a second run would grow
    // the list and reset its free space under the tables in use.
    if (store.fonts_palette != 0) return game_error(0x80A48020);
    grow_font_list(store.fonts_list, store.fonts_kilobytes, screen.bytes_per_pixel);
    owner.room_width = 800;
    owner.room_height = 600;
    owner.pitch_code = -3;
    grow_font_list(scratch, scratch_kilobytes, screen.bytes_per_pixel);
    SheetBuild build;
    build.flags = sheet_cut_records;
    store.fonts_palette = ZELK_TRY(hold_palette(store, store.fonts_list));
    for (std::size_t i = 0; i < font_sheets.size(); ++i) {
        ListFields& list = store.fonts_list;
        // Rounds the previous table's end up to four bytes: a size of 10 needs 2 more, 12 needs
        // none. It must come before the target is replaced, and is left out without an error when
        // the list is too full.
        const std::uint32_t pad = (0u - build.target.size) & 3u;
        if (list.free >= pad) {
            list.next += pad;
            list.free -= pad;
        }
        build.target = {ZELK_TRY(hold_glyph_table(store, list)), 0, 1, 0};
        ZELK_TRY(glyph_builder(build, font_sheets[i].path, list, owner, store, scratch));
        store.*font_sheets[i].field = build.target.table;
        if (i == 0) {
            // pal_00's colours: packed for the screen into the fonts' palette, as decoded into
            // the palette sheet.
            if (store.fonts_palette != 0) {
                std::vector<std::uint8_t> packed(1024);
                // Colour 0 stays 0 and does not go through pack_colour; 256 colours of 4 bytes
                // fill the 1,024.
                for (std::size_t c = 0; c < 256; ++c)
                    store_colour(packed.data() + 4 * c,
                                 owner.palette[c] == 0 ? 0 : pack_colour(screen.layout, owner.palette[c]));
                ZELK_TRY(write_glyph_source(store, store.fonts_palette, 0, packed));
            }
            store.palette_sheet = owner.palette;
        }
    }
    // Only the byte count of the scratch list is handed back here, so a list that still holds a
    // block is refused.
    if (scratch.block != 0) return Error::bad_input(std::string(memory::holding_a_block));
    if (scratch.size != 0) {
        memory::count_out(scratch.size);
        scratch = {};
    }
    apply_styles(store);
    return ok();
}

}  // namespace zelk::gfx
