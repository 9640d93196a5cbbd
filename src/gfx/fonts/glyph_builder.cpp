/*
 * Turns the sheets of a series into glyph records and collects them in one glyph table. For each
 * sheet the picture is loaded into the owner's picture buffer, its form and colours are worked
 * out, a waiting alpha sheet is merged in, the cells are cut and the resulting block is appended
 * to the table. The SheetBuild carries flags, slot and table size from sheet to sheet, while
 * owner.picture and owner.palette describe only the sheet loaded last. The picture buffer is held
 * in short scopes, which end before a step that reads or writes the buffer by its own call.
 */
#include "gfx/fonts/glyph_builder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "fatal/refuse.hpp"
#include "files/open/open_files.hpp"
#include "gfx/pictures/picture_log.hpp"
#include "gfx/pictures/read_pcx_8bit.hpp"
#include "logfile/game_log.hpp"
#include "zelk/core/files/paths.hpp"
#include "zelk/core/gfx/glyph_sheet.hpp"

namespace zelk::gfx {

namespace {

constexpr std::uint8_t builder_log_level = 3;

// Callers ask this first, so the log text is put together only when it will be wanted.
bool logging() {
    return logfile::log_level() >= builder_log_level;
}

void log_line(const std::string& text) {
    logfile::write_line(text, true, builder_log_level);
}

// The file is closed again at once, as the loader takes the path and not an open file. A file that
// opens but fails to close counts as not there.
bool file_opens(const std::string& path) {
    const auto opened = files::open_for_game(path, 0);
    if (opened.id == 0) return false;
    return files::close_for_game(opened.id).ok();
}

// Takes all the bytes or none: when the room is too small the list stays unchanged. A request for
// exactly the free bytes succeeds and leaves 0.
bool charge(ListFields& list, std::uint32_t bytes) {
    if (list.free < bytes) return false;
    list.next += bytes;
    list.free -= bytes;
    return true;
}

Result<std::string> slot_path(std::string_view path_template, std::uint32_t slot) {
    auto path = files::paths::slot_path(path_template, slot);
    // Only an error of the Fatal kind is turned into the game's code; other errors go back to the
    // caller as they came.
    if (!path.ok() && path.error().kind == ErrorKind::Fatal) return game_error(0x80F19001);
    return path;
}

// The loaded sheet's pixels in the held buffer; a sheet that does not fit the decoded picture
// ends the program, as every sheet is sized by the loader.
GlyphSheet sheet_in(std::span<std::uint8_t> bytes, const PictureDescription& shape) {
    // An 8-bit sheet has one byte a pixel, a sheet of components four. The products below are
    // taken in 64 bits, so large dimensions cannot wrap round and pass the test. The result refers
    // to the held bytes and must be used while the hold lasts.
    const std::uint32_t depth = shape.bits == 8 ? 1 : 4;
    if (std::uint64_t{shape.height} * shape.pitch > bytes.size() ||
        shape.pitch < std::uint64_t{shape.width} * depth)
        fatal::refuse("gfx::glyph_builder", "a sheet's pixel past the decoded picture");
    return GlyphSheet{bytes, shape.width, shape.height, shape.pitch, depth};
}

Status set_sheet_rows(const PictureDescription& shape, GfxOwner& owner) {
    // A sheet of exactly 602 rows still passes.
    if (shape.height > row_table_rows) fatal::refuse("gfx::row_address", "a row past the row table's 602");
    return set_row_table(shape.pitch, shape.height, owner);
}

void log_record(std::size_t number, const CutGlyph& glyph, bool cut, std::uint32_t bytes_per_pixel) {
    std::string line =
        fmt::format("{} ({}x{}: {} {})", number, glyph.width, glyph.height, glyph.left, glyph.top);
    if (cut) {
        const auto header = record_header(glyph.record);
        // The last number logged is the record's size less the raw size of the cell. It is signed
        // because a record can be the smaller one: a 10x12 cell at 1 byte a pixel with a 90-byte
        // record gives 90 - 120 = -30.
        const std::int64_t size = static_cast<std::int64_t>(glyph.record.size());
        line += fmt::format(" {} {} {} {} {} {}", header[0], header[1], header[2], header[3], size,
                            size - std::int64_t{glyph.width} * glyph.height * bytes_per_pixel);
    }
    log_line(line);
    static constexpr std::string_view warnings[] = {
        "WARNING: Skip GT 255 bytes", "WARNING: Count GT 255 bytes", "WARNING: XO GT 255",
        "WARNING: YO GT 255",         "WARNING: XS GT 255",          "WARNING: YS GT 255",
    };
    // Bit n of the warnings selects text n, so the texts must keep the order of the bits; bit 2,
    // for example, logs "XO GT 255".
    for (std::uint32_t bit = 0; bit < std::size(warnings); ++bit)
        if (glyph.warnings & (1u << bit)) log_line(std::string(warnings[bit]));
}

// A pair's alpha sheet: loaded and checked, then kept in the buffer's second half.
Status keep_alpha_sheet(SheetBuild& build, std::string_view path, GfxOwner& owner) {
    if (owner.picture.bits != 8) return game_error(0x80E4F412, "Component colour/alpha files must be 8bit");
    build.target.bytes_per_pixel = 1;
    // Clearing the one-file flag matters to the caller's loop, which refuses that flag together
    // with pairs on each round.
    build.flags &= ~(sheet_direct_colour | sheet_long_headers | sheet_one_file);
    const PictureDescription shape = owner.picture;
    ZELK_TRY(set_sheet_rows(shape, owner));
    SheetColours colours;
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
        std::span<std::uint8_t> bytes = held.for_writing();
        if (shape.width > 0) colours = sheet_colours(sheet_in(bytes, shape), owner.palette);
        // The buffer must hold 2 x 960,000 = 1,920,000 bytes, or the copy below would run past its
        // end. The whole first half is copied, whatever the sheet's size, because the colour sheet
        // is loaded next and merge_pair reads a full half.
        if (bytes.size() < 2 * picture_half)
            return Error::bad_input("a picture buffer shorter than two halves");
        std::copy_n(bytes.begin(), picture_half, bytes.begin() + picture_half);
    }
    if (logging()) log_picture_extraction(path, owner, false, colours.background, colours.boundary);
    // Set last, so a failure on the way never announces an alpha sheet that is not in place.
    build.target.second_of_pair = 1;
    return ok();
}

// The colour sheet of a pair takes the waiting alpha sheet's nibbles.
Status merge_pair(GfxOwner& owner) {
    // Both halves are read out, and the merged pixels go back to the first half, where cut_sheet
    // will find them. The second half is left as it was.
    const auto alpha = ZELK_TRY(read_picture_buffer(owner, owner.picture_buffer, picture_half, picture_half));
    auto colour = ZELK_TRY(read_picture_buffer(owner, owner.picture_buffer, 0, picture_half));
    merge_alpha_pairs(colour, alpha);
    return write_picture_buffer(owner, owner.picture_buffer, 0, colour);
}

// Sets the sheet's flags and bytes a pixel, and gives the form its records take.
Result<RecordForm> sheet_form(SheetBuild& build, const GfxOwner& owner) {
    // The flags are worked out afresh for every sheet because the build record outlives it, and a
    // series may go from one depth to the other.
    RecordForm form;
    form.cut = (build.flags & sheet_cut_records) != 0;
    if (owner.picture.bits == 8) {
        build.flags &= ~(sheet_direct_colour | sheet_long_headers);
        build.target.bytes_per_pixel = 1;
        return form;
    }
    if (build.layout_handle == 0) return Error::bad_input("no pixel layout for a sheet of components");
    form.layout = ZELK_TRY(layout_of_handle(owner, build.screen_layout, build.layout_handle));
    build.flags |= sheet_direct_colour | sheet_long_headers;
    // Masks that all lie in the low 16 bits, such as 0xF800, 0x07E0 and 0x001F, give 2 bytes a
    // pixel; a single mask like 0xFF0000 makes it 4.
    const bool narrow = std::all_of(form.layout.masks.begin(), form.layout.masks.end(),
                                    [](std::uint32_t mask) { return mask < 0x10000; });
    build.target.bytes_per_pixel = narrow ? 2 : 4;
    form.pixel_bytes = build.target.bytes_per_pixel;
    return form;
}

// The existing table is read back, joined with the new block in memory and written again from
// offset 0. Whichever step fails, the caller sees code 0x80E48077, with the cause in the text.
Status append_block(SheetBuild& build, GlyphStore& store, std::span<const std::uint8_t> block) {
    auto append_failed = [](std::string text) { return game_error(0x80E48077, std::move(text)); };
    if (build.target.table == 0) return append_failed({});
    auto old_table = read_glyph_source(store, build.target.table, 0, build.target.size);
    if (!old_table.ok()) return append_failed(old_table.error().text);
    auto merged = append_table(*old_table, block);
    if (!merged.ok()) return append_failed(merged.error().text);
    if (const Status written = write_glyph_source(store, build.target.table, 0, *merged); !written.ok())
        return append_failed(written.error().text);
    // Updated only after the write succeeded, since the next append reads exactly this many bytes
    // back.
    build.target.size = static_cast<std::uint32_t>(merged->size());
    return ok();
}

// Cuts one sheet and appends its glyphs to the target's table.
Status build_sheet(SheetBuild& build, std::string_view path, ListFields& table_list, GfxOwner& owner,
                   GlyphStore& store, ListFields& scratch) {
    const LoadResult loaded = ZELK_TRY(load_pcx_indices(path, owner));
    if (loaded != LoadResult::Loaded) return game_error(0x80E4F010, fmt::format("the picture {} could not be read", path));
    RecordForm form = ZELK_TRY(sheet_form(build, owner));
    const PictureDescription shape = owner.picture;
    if (shape.width == 0) return Error::bad_input("a sheet without columns");
    ZELK_TRY(set_sheet_rows(shape, owner));
    const bool pairs = (build.flags & sheet_pairs) != 0;
    // Softening stands in for an alpha sheet, so it applies only to a pair whose alpha sheet was
    // missing or unreadable.
    form.soften = pairs && build.target.second_of_pair == 0;

    SheetColours colours;
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
        // The colours are found before merge_pair runs, because the merge overwrites the pixel
        // values they are derived from.
        colours = sheet_colours(sheet_in(held.for_writing(), shape), owner.palette);
    }
    if (logging()) log_picture_extraction(path, owner, true, colours.background, colours.boundary);
    if (pairs && build.target.second_of_pair == 1) {
        if (shape.bits != 8) return game_error(0x80E4F422, "Component colour/alpha files must be 8bit");
        ZELK_TRY(merge_pair(owner));
    }

    // Scratch starts over for each sheet, so it needs room for the largest sheet and not for the
    // sum of the series.
    scratch.next = scratch.block != 0 ? scratch.block + 64 : 0;
    scratch.free = scratch.size;
    std::vector<CutGlyph> glyphs;
    {
        HeldBuffer held = ZELK_TRY(hold_picture_buffer(owner, owner.picture_buffer));
        GlyphSheet sheet = sheet_in(held.for_writing(), shape);
        glyphs = ZELK_TRY(cut_sheet(sheet, colours, form));
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // The records themselves live in the vector; scratch only accounts for them. Each takes
        // its size plus 28 bytes, so three records of 100 bytes use 384.
        if (!charge(scratch, static_cast<std::uint32_t>(glyphs[i].record.size()) + 28))
            return game_error(0x80E48001);
        if (logging()) log_record(i + 1, glyphs[i], form.cut, build.target.bytes_per_pixel);
    }
    const std::vector<std::uint8_t> block = table_block(glyphs);
    const std::uint32_t block_address = scratch.next;
    const auto length = static_cast<std::uint32_t>(block.size());
    if (!charge(scratch, length)) return game_error(0x80E48011);
    // Unlike scratch, this list is not restarted between sheets, so its room must cover the blocks
    // of the whole series.
    if (!charge(table_list, length)) return game_error(0x80E48012);
    if (logging())
        log_line(fmt::format("Appending: {:08X} {} + {:08X} {}", build.target.table, build.target.size,
                             block_address, length));
    // A sheet that gives no block is no failure: the table keeps its size and the series goes on.
    if (block.empty() || block_address == 0) return ok();
    return append_block(build, store, block);
}

}  // namespace

Result<PixelLayout> layout_of_handle(const GfxOwner& owner, const PixelLayout& screen, std::uint32_t handle) {
    if (handle == screen_layout_handle) return screen;
    // Handle 0xCD000102 gives kind 2. The screen's handle is smaller than the first texture
    // handle, so it has to be answered before this subtraction.
    const std::uint32_t kind = handle - texture_layout_handle;
    if (handle < texture_layout_handle || kind >= owner.surface.texture_layouts.size())
        return Error::bad_input(std::string(no_such_layout));
    return owner.surface.texture_layouts[kind].layout;
}

// A template that yields no path for slot 0 also counts as not there.
bool first_sheet_there(std::string_view path_template) {
    const auto path = slot_path(path_template, 0);
    return path.ok() && file_opens(*path);
}

Status glyph_builder(SheetBuild& build, std::string_view path_template, ListFields& table_list,
                     GfxOwner& owner, GlyphStore& store, ListFields& scratch) {
    // Two digits name at most 100 slots: the series ends at slot 100.
    for (build.slot = 0; build.slot < 100;) {
        // In a series of pairs the even slots are alpha sheets and the odd ones colour sheets: 00
        // with 01, 02 with 03.
        if (build.flags & sheet_pairs) {
            // Reset on every round, so the alpha sheet of the previous pair is not merged into a
            // colour sheet that has none.
            build.target.second_of_pair = 0;
            if (build.flags & sheet_one_file) return game_error(0x80E4F411);
            // A missing or unreadable alpha sheet is passed over: its colour sheet is softened.
            const std::string alpha_path = ZELK_TRY(slot_path(path_template, build.slot));
            if (file_opens(alpha_path)) {
                const LoadResult loaded = ZELK_TRY(load_pcx_indices(alpha_path, owner));
                if (loaded == LoadResult::Loaded) ZELK_TRY(keep_alpha_sheet(build, alpha_path, owner));
            }
            if (++build.slot >= 100) return ok();
        } else if (build.flags & sheet_one_file) {
            // The template is taken as the path itself here; no slot number is put in and only one
            // sheet is built.
            return build_sheet(build, path_template, table_list, owner, store, scratch);
        }
        const std::string path = ZELK_TRY(slot_path(path_template, build.slot));
        // The first gap ends the series without an error: with 00, 01 and 03 present, 03 is not
        // read. If 00 is missing, the result is success with an empty table, so callers must look
        // at the table's size or ask first_sheet_there.
        if (!file_opens(path)) return ok();
        ZELK_TRY(build_sheet(build, path, table_list, owner, store, scratch));
        ++build.slot;
    }
    return ok();
}

}  // namespace zelk::gfx
