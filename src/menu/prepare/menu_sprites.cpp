/*
 * Loads the menus' sprite sheet into a glyph table and keeps the table's handle in the loop store,
 * so that later calls find it there. hold_menu_sprites first tries the kept handle, then looks for
 * the file, and only then has load_menu_sprites hold a table and build the sheet into it. A
 * missing file is logged and counts as success.
 */
#include "menu/prepare/menu_sprites.hpp"

#include <string>

#include "files/open/open_files.hpp"
#include "gfx/fonts/glyph_builder.hpp"
#include "zelk/base/memory/texture_infos.hpp"
#include "owners/owners.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {

Result<std::uint32_t> load_menu_sprites(gfx::GfxOwner& gfx, gfx::ListFields& scratch, std::uint32_t scratch_kilobytes,
                                        const gfx::FontScreen& screen) {
    gfx::GlyphStore& store = gfx.glyph_store;
    // The sheet is cut as for an 800 x 600 screen of the screen's own pixels.
    gfx.room_width = 800;
    gfx.room_height = 600;
    gfx.pitch_code = -3;
    gfx::ListFields room;
    gfx::grow_font_list(room, menu_sprites_kilobytes, screen.bytes_per_pixel);
    gfx::grow_font_list(scratch, scratch_kilobytes, screen.bytes_per_pixel);
    gfx::SheetBuild build;
    build.flags = gfx::sheet_cut_records | gfx::sheet_one_file;
    build.layout_handle = session::screen_layout_handle;
    build.screen_layout = screen.layout;
    Result<std::uint32_t> held = gfx::hold_glyph_table(store, store.fonts_list);
    // A failure is kept in built instead of returned, because the two lists grown above must be
    // counted out on either path.
    Status built = held ? ok() : Status(held.error());
    if (held) {
        build.target.table = *held;
        built = gfx::glyph_builder(build, menu_sprites_path, room, gfx, store, scratch);
    }
    memory::count_out(room.size);
    if (scratch.size != 0) memory::count_out(scratch.size);
    // The scratch list belongs to the caller, so it is emptied once its size is counted out; the
    // next load starts from an empty list and grows it again.
    scratch = {};
    ZELK_TRY(built);
    // A sheet of some size is taken only with direct colour; one of size 0 passes without the
    // test.
    if (build.target.size != 0 && (build.flags & gfx::sheet_direct_colour) == 0)
        return Error::bad_input(std::string(sprite_needs_palette));
    return *held;
}

bool menu_sprites_there() {
    // Opening the file is the test, and it is closed again at once. A close that fails counts as a
    // file that is not there.
    const files::OpenOutcome opened = files::open_for_game(menu_sprites_path, 0);
    if (opened.id == 0) return false;
    return files::close_for_game(opened.id).ok();
}

Status hold_menu_sprites(Owners& owners) {
    PictureOwner& picture = *owners.picture;
    const std::uint32_t kept = owners.screens->loop_store.read()->overlay_glyph_table;
    // A handle other than 0 is not enough: the glyph store must still know it, or the sheet is
    // loaded again.
    if (kept != 0 && gfx::glyph_source(picture.gfx.glyph_store, kept)) return ok();
    if (!menu_sprites_there()) {
        logfile::write_program_line(no_menu_sprites_line);
        return ok();
    }
    const gfx::FontScreen screen = gfx::font_screen(picture.gfx, owners.system->window_record);
    const std::uint32_t table =
        ZELK_TRY(load_menu_sprites(picture.gfx, picture.font_scratch, picture.font_scratch_kilobytes, screen));
    // Stored only after the load has succeeded, so a failed one leaves the old handle in place.
    owners.screens->loop_store.write()->overlay_glyph_table = table;
    return ok();
}

}  // namespace zelk::menu
