/*
 * Carries the installer from its first preparations through its pages to the release of its glyphs
 * and fonts. `run_installer_road` is the driver and the other functions are its steps, which share
 * the `InstallVars` record and the picture owner's glyph store. The order matters: the picture
 * buffer comes before the fonts and the backdrop that use it, and folders and version are settled
 * before the pages open. One `WindowHost` draws the backdrop, supplies the texts for the default
 * folder and then serves the pages.
 */
#include "system/installer/installer_road.hpp"

#include "files/open/open_files.hpp"
#include "files/paths/directories.hpp"
#include "gfx/scaling/rescale_picture.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "install/installed/installed_folder.hpp"
#include "install/steps/config_files.hpp"
#include "install/steps/version_check.hpp"
#include "shell/window/window_closed_watch.hpp"
#include "owners/owners.hpp"
#include "system/font_setup.hpp"
#include "system/installer/installer_window_host.hpp"
#include "system/start/language_step.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::system {

Status load_installer_glyphs(install::InstallVars& vars, gfx::GlyphStore& store) {
    memory::count_in(install_glyphs_counted);
    // Remembers what was added to the memory count, so that `release_installer_glyphs` can take
    // the same amount off.
    vars.glyph_counted += install_glyphs_counted;
    vars.glyph_table = ZELK_TRY(gfx::hold_glyph_table(store, vars.glyph_slot));
    std::vector<std::uint8_t> block(install_glyphs_size, 0);
    // The file fills only the first `install_glyphs_read` bytes; the rest of the block stays zero
    // and is handed on with it. `install_glyphs_read` must therefore not exceed
    // `install_glyphs_size`.
    const files::LoadResult loaded =
        ZELK_TRY(files::load_into(install_glyphs, std::span(block).first(install_glyphs_read)));
    if (!loaded.opened || !loaded.ok) return Error::fatal(install_glyphs_unreadable, "");
    return gfx::write_glyph_source(store, vars.glyph_table, 0, block);
}

Status release_installer_glyphs(install::InstallVars& vars, gfx::GlyphStore& store) {
    // The tables are freed before the slot is tested, and the count and slot are cleared only once
    // no block is left, so a refusal keeps the record of what is still held.
    gfx::release_glyph_tables_at(store, vars.glyph_slot);
    if (vars.glyph_slot.block != 0) return Error::bad_input(std::string(memory::holding_a_block));
    if (vars.glyph_counted != 0) memory::count_out(vars.glyph_counted);
    vars.glyph_counted = 0;
    vars.glyph_slot = {};
    vars.glyph_table = 0;
    return ok();
}

Status show_installer_backdrop(Owners& owners, install::WindowHost& host) {
    PictureOwner& picture = *owners.picture;
    gfx::GfxOwner& gfx = picture.gfx;
    const shell::WindowRecord& window = owners.system->window_record;
    gfx::BufferPathSource path(installer_backdrop, 256);
    const gfx::LoadResult loaded = ZELK_TRY(gfx::rescale_picture(path, gfx, window));
    if (loaded != gfx::LoadResult::Loaded) return Error::bad_input(std::string(gfx::no_picture_buffer));
    picture.picture_present = 1;
    picture.picture_mode = picture.screen_mode & 0xFFF;
    ZELK_TRY(gfx::picture_as_surface(gfx));
    ZELK_TRY(host.print_game_text(installer_title_slot, installer_title_id, 790, 47));
    ZELK_TRY(host.print_game_text(backdrop_right_text_slot, backdrop_right_text_id, 800, 587));
    ZELK_TRY(host.print_game_text(backdrop_left_text_slot, backdrop_left_text_id, 0, 587));
    host.use_backdrop();
    if (host.lock_screen()) {
        // The result is held back until `show_frame` has run; returning on it at once would leave
        // a locked screen without its frame. When the lock is not obtained, both are skipped and
        // the backdrop still counts as shown.
        Status washed = host.wash();
        host.show_frame();
        ZELK_TRY(washed);
    }
    return ok();
}

Status prepare_installer_vars(Owners& owners, install::PageSink& texts) {
    install::InstallVars& vars = *owners.install_vars;
    const auto source = ZELK_TRY(install::normalise_folder(""));
    if (!source) return Error::fatal(no_current_folder, "");
    install::vars::set_text(vars.source_folder, *source);
    // The offered folder is pieced together from several texts in the order of
    // `default_folder_ids`. It is only a first proposal: the folder of an existing installation
    // replaces it below, and `default_destination` then works on whichever was set.
    std::string offered;
    for (std::uint16_t id : default_folder_ids) offered += texts.id_text(id);
    install::vars::set_text(vars.destination, strings::from_windows_1252(offered));
    install::config_files::read_status(vars);
    if (const std::string installed = install::vars::text(vars.installed_folder); !installed.empty())
        install::vars::set_text(vars.destination, install::installed_host_folder(installed));
    install::default_destination(vars);
    ZELK_TRY(install::installed_folder::check_version(vars));
    if (vars.same_version != 0) {
        // The main page's focus starts on its second choice, going to the installed game.
        vars.remembered_items[1] = 1;
        // The record is loaded from inside the installed folder. Its result is tested only after
        // the return to `source`, so that a failed load does not leave the program in the other
        // folder.
        install::enter_folder(install::vars::text(vars.normalised_destination));
        Status record = install::config_files::load_record(owners.system->scratch);
        install::clear_data_folder();
        install::enter_folder(*source);
        ZELK_TRY(record);
        ZELK_TRY(language::load_language(owners));
    }
    return ok();
}

Status run_installer_road(Owners& owners) {
    install::InstallVars& vars = *owners.install_vars;
    PictureOwner& picture = *owners.picture;
    const shell::WindowRecord& window = owners.system->window_record;
    // A close during the pages starts the window-closed watch again, so that a copy that goes on
    // cannot keep the program from ending.
    files::note_installer_pages_run();
    install::clear_data_folder();
    ZELK_TRY(install::config_files::load_languages(vars, owners.system->scratch));
    // The start-up's picture buffer is still the picture owner's own; the 2D layer's, which the
    // font sheets are read into and the backdrop is rescaled into, is made here when there is
    // none and given back after the pages.
    gfx::GfxOwner& gfx = picture.gfx;
    // Noted before the allocation, because afterwards the buffer is there in both cases and its
    // owner could no longer be told.
    const bool own_buffer = gfx.picture_buffer == 0;
    if (own_buffer) ZELK_TRY(gfx::allocate_picture_buffer(gfx));
    // Frees the buffer on the early returns as well as at the end, and only if it was made here.
    // It is declared before `host`, so it is destroyed after it.
    struct GiveBack {
        gfx::GfxOwner& gfx;
        bool own;
        ~GiveBack() {
            if (own) gfx::free_picture_buffer(gfx);
        }
    } give_back{gfx, own_buffer};
    ZELK_TRY(build_fonts(picture, window));
    ZELK_TRY(load_installer_glyphs(vars, picture.gfx.glyph_store));
    ZELK_TRY(load_install_palette(picture, window));
    install::WindowHost host(owners);
    ZELK_TRY(show_installer_backdrop(owners, host));
    ZELK_TRY(prepare_installer_vars(owners, host));
    // The request is read here and cleared after the pages have run, so it chooses the start page
    // for this run only.
    const int start_page = vars.uninstall_requested != 0 ? install::uninstall_page : install::first_page;
    ZELK_TRY(install::installer(vars, host, start_page));
    // The installer's own table has its own slot in the store, apart from the fonts' list, so each
    // needs its own release.
    ZELK_TRY(release_installer_glyphs(vars, picture.gfx.glyph_store));
    ZELK_TRY(release_glyph_store(picture.gfx.glyph_store));
    // The status is read afresh after the pages, except when the program is to go on in the
    // installed folder; then the record stays as the pages left it.
    if (vars.go_to_installed_folder == 0) install::config_files::read_status(vars);
    vars.uninstall_requested = 0;
    return ok();
}

}  // namespace zelk::system
