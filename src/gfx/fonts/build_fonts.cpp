/*
 * Cuts series of numbered glyph sheets into glyph tables and points typeface records at those
 * tables and their palettes. Both builds take the same route: prepare_build grows the lists and
 * sets the room, build_series aligns the list, holds a table and runs glyph_builder, and the
 * colours that the last decoded sheet left in owner.palette are packed into a held palette. Those
 * colours last only until another sheet is decoded or the palette is rewritten, so the order of
 * the packing steps matters. Scratch memory is shared by the series of a build and released once
 * the last one is cut.
 */
#include "gfx/fonts/build_fonts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "fatal/refuse.hpp"
#include "logfile/game_log.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::gfx {

// The values are copied out while the hold lives, so the caller needs no hold of its own to use
// the result. The layout comes from looking up the screen's masks among the owner's known layouts.
FontScreen font_screen(const GfxOwner& owner, const shell::WindowRecord& window) {
    session::borrow_for_reading(window.screen_flag);
    session::ReadHold hold(window.screen_flag);
    FontScreen screen;
    screen.bytes_per_pixel = window.screen.bytes_per_pixel;
    screen.layout = layout_of_masks(window.screen.masks, owner.surface.known_layouts).layout;
    return screen;
}

// The size grows by the new bytes, but the list itself restarts: next returns to 64 bytes past the
// block (0 without a block) and the whole size counts as free again. With 2 kilobytes at 4 bytes a
// pixel, 2 x 4 x 1,024 = 8,192 bytes are added.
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

// The runs follow one another without a gap from slot 0 to slot 62. Offsets are bytes into the
// fonts' palette of 256 four-byte colours, so 384 starts at colour 96. A new run must stay below
// typeface_slots, or apply_styles ends the program.
constexpr std::array<StyleRun, 25> style_runs{{
    {0, 0, 0, Fnt13},     {1, 3, 768, Fnt13},   {4, 4, 0, Fnt21},     {5, 7, 384, Fnt21},
    {8, 10, 512, Fnt21},  {11, 13, 128, Fnt21}, {14, 16, 0, Fnt21},   {17, 19, 896, Fnt21},
    {20, 20, 0, Fnt23},   {21, 23, 128, Fnt23}, {24, 26, 0, Fnt23},   {27, 29, 896, Fnt23},
    {30, 32, 832, Fnt23}, {33, 35, 384, Fnt23}, {36, 36, 0, Fnt27},   {37, 39, 128, Fnt27},
    {40, 42, 0, Fnt27},   {43, 45, 256, Fnt27}, {46, 48, 896, Fnt27}, {49, 51, 384, Fnt27},
    {52, 54, 832, Fnt27}, {55, 55, 192, Fnt27}, {56, 56, -1, Fnt27},  {57, 59, 768, Fnt13},
    {60, 62, 0, Fnt21},
}};

// Reads the store at the time of the call, so a table's field must already hold its final handle.
std::uint32_t source_value(const GlyphStore& store, Source source) {
    switch (source) {
        case FontsPalette:
            return store.fonts_palette;
        case Fnt13:
            return store.fnt13_table;
        case Fnt21:
            return store.fnt21_table;
        case Fnt23:
            return store.fnt23_table;
        case Fnt27:
            return store.fnt27_table;
    }
    return 0;
}

void apply_styles(GlyphStore& store) {
    for (const StyleRun& run : style_runs) {
        for (std::uint32_t slot = run.first; slot <= run.last; ++slot) {
            if (slot >= typeface_slots) fatal::refuse("gfx::build_fonts", "a typeface slot past 62");
            Typeface& face = store.typefaces[slot];
            // Slot 56 has offset -1: it keeps the palette it had and gets only its glyph table.
            if (run.palette_offset >= 0)
                face.palette =
                    source_value(store, FontsPalette) + static_cast<std::uint32_t>(run.palette_offset);
            face.glyph_table = source_value(store, run.font);
        }
    }
}

struct FontSheet {
    std::string_view path;
    std::uint32_t GlyphStore::*field;
};

// The order matters: the palette sheet comes first because build_fonts takes the colours after
// entry 0, and its table handle sits in the fnt27 field only until the last entry replaces it.
constexpr std::array<FontSheet, 5> font_sheets{{
    {"files\\d\\fnt\\pal_00.pcx", &GlyphStore::fnt27_table},
    {"files\\d\\fnt\\fnt13_00.pcx", &GlyphStore::fnt13_table},
    {"files\\d\\fnt\\fnt21_00.pcx", &GlyphStore::fnt21_table},
    {"files\\d\\fnt\\fnt23_00.pcx", &GlyphStore::fnt23_table},
    {"files\\d\\fnt\\fnt27_00.pcx", &GlyphStore::fnt27_table},
}};

// The room every sheet is loaded into, and the lists grown for a build.
void prepare_build(GfxOwner& owner, ListFields& list, std::uint32_t kilobytes, ListFields& scratch,
                   std::uint32_t scratch_kilobytes, const FontScreen& screen) {
    grow_font_list(list, kilobytes, screen.bytes_per_pixel);
    owner.room_width = 800;
    owner.room_height = 600;
    owner.pitch_code = -3;
    grow_font_list(scratch, scratch_kilobytes, screen.bytes_per_pixel);
}

// Aligns the list for the next table, holds it and builds the series into it.
Status build_series(SheetBuild& build, std::string_view path_template, ListFields& list, GfxOwner& owner,
                    GlyphStore& store, ListFields& scratch) {
    // Bytes needed to bring the previous table's size up to a multiple of 4: a size of 5 gives 3,
    // a size of 8 gives 0. The size must therefore be reset only after this line. A list with too
    // little room for the padding is left as it is.
    const std::uint32_t pad = (0u - build.target.size) & 3u;
    if (list.free >= pad) {
        list.next += pad;
        list.free -= pad;
    }
    build.target.table = ZELK_TRY(hold_glyph_table(store, list));
    build.target.size = 0;
    return glyph_builder(build, path_template, list, owner, store, scratch);
}

Status release_scratch(ListFields& scratch) {
    // A list that still has a block is refused. Otherwise the size that grow_font_list counted in
    // is counted out again and the fields are cleared, so a second call does nothing.
    if (scratch.block != 0) return Error::bad_input(std::string(memory::holding_a_block));
    if (scratch.size != 0) {
        memory::count_out(scratch.size);
        scratch = {};
    }
    return ok();
}

// Word c goes to byte 4 x c, so the 256 words fill the 1,024 bytes exactly.
Status write_words(GlyphStore& store, std::uint32_t address, const std::array<std::uint32_t, 256>& words) {
    std::vector<std::uint8_t> bytes(1024);
    for (std::size_t c = 0; c < words.size(); ++c) store_colour(bytes.data() + 4 * c, words[c]);
    return write_glyph_source(store, address, 0, bytes);
}

// Three of the font picture's typefaces from `from` on: the palette and the fnt22 table.
void set_faces(FontPicture& picture, std::size_t from, std::uint32_t palette) {
    // The table is read from face 0, so that face must have its glyph table before either group of
    // three is set. The array has six faces, which makes 3 the highest valid start.
    const std::uint32_t table = picture.table();
    for (std::size_t i = from; i < from + 3; ++i) {
        picture.faces[i].palette = palette;
        picture.faces[i].glyph_table = table;
    }
}

}  // namespace

Status palette_pixel_layout(GlyphStore& store, const GfxOwner& owner, const PixelLayout& screen,
                            std::uint32_t layout_handle, std::uint32_t address) {
    // Tested before the handle is looked up, so a handle that names no layout is an error only
    // when there is something to write.
    if (address == 0 || owner.picture.bits != 8) return ok();
    const PixelLayout layout = ZELK_TRY(layout_of_handle(owner, screen, layout_handle));
    std::array<std::uint32_t, 256> packed{};
    for (std::size_t c = 0; c < packed.size(); ++c)
        packed[c] = owner.palette[c] == 0 ? 0 : pack_colour(layout, owner.palette[c]);
    return write_words(store, address, packed);
}

Status build_fonts(GfxOwner& owner, GlyphStore& store, ListFields& scratch, std::uint32_t scratch_kilobytes,
                   const FontScreen& screen) {
    if (store.fonts_palette != 0) return game_error(0x80A48020, std::string(fonts_already_built));
    prepare_build(owner, store.fonts_list, store.fonts_kilobytes, scratch, scratch_kilobytes, screen);
    // One build record serves all five series: glyph_builder restarts the slot, and the target's
    // size carries over so that build_series can align the next table.
    SheetBuild build;
    build.flags = sheet_cut_records;
    build.layout_handle = screen_layout_handle;
    build.screen_layout = screen.layout;
    // This field is also what the check at the top reads, so once it is set a further call is
    // refused, even if a later step of this build fails.
    store.fonts_palette = ZELK_TRY(hold_palette(store, store.fonts_list));
    for (std::size_t i = 0; i < font_sheets.size(); ++i) {
        ZELK_TRY(build_series(build, font_sheets[i].path, store.fonts_list, owner, store, scratch));
        // A series starts at its sheet 00: without it the font has no glyph to draw. (The
        // palette sheet cuts no glyph, so the table's size says nothing of the file.)
        if (!first_sheet_there(font_sheets[i].path))
            logfile::write_program_line(fmt::format("gfx::build_fonts: {} is not there", font_sheets[i].path));
        // Stored even when sheet 00 is missing. The table then has no glyphs, which
        // font_without_glyphs can report later.
        store.*font_sheets[i].field = build.target.table;
        if (i == 0) {
            // pal_00's colours: packed for the screen into the fonts' palette, as decoded into
            // the palette sheet.
            ZELK_TRY(
                palette_pixel_layout(store, owner, screen.layout, build.layout_handle, store.fonts_palette));
            // Copied now because loading the fnt13 sheets next puts other colours into
            // owner.palette.
            store.palette_sheet = owner.palette;
        }
    }
    ZELK_TRY(release_scratch(scratch));
    // The slots receive copies of the handles, so this has to wait until all four font fields are
    // final.
    apply_styles(store);
    return ok();
}

// Tries to read one byte at the start of each font's table; a failed read marks that font as the
// one without glyphs.
std::optional<std::string_view> font_without_glyphs(GlyphStore& store) {
    // The palette sheet's series is read into the fnt27 table before fnt27's own: the fonts are
    // the four after it.
    for (std::size_t i = 1; i < font_sheets.size(); ++i)
        if (!read_glyph_source(store, store.*font_sheets[i].field, 0, 1).ok()) return font_sheets[i].path;
    return std::nullopt;
}

Status build_font_picture(FontPicture& picture, GfxOwner& owner, GlyphStore& store, ListFields& scratch,
                          std::uint32_t scratch_kilobytes, const FontScreen& screen) {
    prepare_build(owner, picture.list, picture.kilobytes, scratch, scratch_kilobytes, screen);
    SheetBuild build;
    build.flags = sheet_cut_records | sheet_pairs;
    build.screen_layout = screen.layout;
    if (picture.texture_kind == 0) {
        // The handle becomes 0xCD0001FF, which is not 0 but gives kind 255, past the five texture
        // layouts, so layout_of_handle returns an error for it.
        build.layout_handle = texture_layout_handle + 0xFF;  // names no layout
    } else if (picture.texture_kind - first_texture_kind < 5) {
        // Kind 0xCC000002 becomes handle 0xCD000102. A kind below 0xCC000000 wraps to a large
        // number in the subtraction and falls to the refusal below.
        build.layout_handle = texture_layout_handle + (picture.texture_kind - first_texture_kind);
    } else {
        fatal::refuse("gfx::texture_upload::kind_index", "a texture kind's handle that names none");
    }
    Typeface& first = picture.faces[0];
    first.palette = ZELK_TRY(hold_palette(store, picture.list));
    picture.palette_2 = ZELK_TRY(hold_palette(store, picture.list));
    const Status built =
        build_series(build, "files\\d\\fnt\\fnt22_00.pcx", picture.list, owner, store, scratch);
    // Recorded before the status is examined, so the picture keeps the handle of its table even if
    // the series failed partway.
    first.glyph_table = build.target.table;
    ZELK_TRY(built);
    if (build.target.size == 0) return game_error(0x80E48062, std::string(font_picture_without_glyphs));

    // Colour i: the sheet's colour i mod 16 at alpha (i >> 4) x 17. Words 0..15 keep their
    // colours, so rewriting in place reads them unchanged.
    owner.palette[0] = 0;
    // For i = 0x25 the colour is that of word 5 and the alpha is 0x20 | 0x02 = 0x22, which is 2 x
    // 17.
    for (std::uint32_t i = 0; i < 256; ++i)
        owner.palette[i] = (owner.palette[i % 16] & 0xFFFFFF) + (((i & 0xF0) | (i >> 4)) << 24);
    // Palette 1 must be packed here, since the loop further down brightens owner.palette in place.
    ZELK_TRY(palette_pixel_layout(store, owner, screen.layout, build.layout_handle, picture.palette_1()));
    ZELK_TRY(release_scratch(scratch));
    set_faces(picture, 0, picture.palette_1());

    if (picture.palette_2 == 0 || build.layout_handle == 0)
        return Error::bad_input("no place for the second palette, or no pixel layout");
    const PixelLayout layout = ZELK_TRY(layout_of_handle(owner, screen.layout, build.layout_handle));
    std::array<std::uint32_t, 256> packed{};
    for (std::size_t c = 0; c < packed.size(); ++c) {
        const std::uint32_t word = owner.palette[c];
        // The sum is capped at 255 before it is shifted back, so a bright channel cannot carry
        // into its neighbour. The alpha byte is kept: 0x22F01020 becomes 0x22FF3060.
        auto lift = [&](int shift, std::uint32_t by) {
            return std::min<std::uint32_t>(((word >> shift) & 0xFF) + by, 255) << shift;
        };
        owner.palette[c] = (word & 0xFF000000) | lift(16, 32) | lift(8, 32) | lift(0, 64);
        // Unlike in palette 1, a colour of 0 gets no exception: it is lifted to 0x00202040 and
        // packed like the others.
        packed[c] = pack_colour(layout, owner.palette[c]);
    }
    ZELK_TRY(write_words(store, picture.palette_2, packed));
    set_faces(picture, 3, picture.palette_2);
    return ok();
}

}  // namespace zelk::gfx
