/*
 * Readies the installer's variables and runs its pages from start to end. Languages, fonts and
 * palette are loaded before the host is made, because the host looks up and prints texts with
 * them. The host then serves twice: prepare_installer_vars joins the offered destination from its
 * texts, and the pages draw through it.
 */
#include "system/installer_road.hpp"

#include "install/config_files.hpp"
#include "install/directories.hpp"
#include "install/installed_folder.hpp"
#include "install/version_check.hpp"
#include "install/window_host.hpp"
#include "stand_ins/subsystems.hpp"
#include "system/font_setup.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::system {

Status prepare_installer_vars(Owners& owners, install::PageSink& texts) {
    install::InstallVars& vars = *owners.install_vars;
    const auto source = ZELK_TRY(install::normalise_folder(""));
    if (!source) return Error::fatal(no_current_folder, "");
    install::vars::set_text(vars.source_folder, *source);
    std::string offered;
    for (std::uint16_t id : default_folder_ids) offered += texts.id_text(id);
    install::vars::set_text(vars.destination, strings::from_windows_1252(offered));
    install::config_files::read_status(vars);
    // The later set_text wins, so a known installed folder replaces the offer made above.
    if (const std::string installed = install::vars::text(vars.installed_folder); !installed.empty())
        install::vars::set_text(vars.destination, installed);
    install::default_destination(vars);
    ZELK_TRY(install::installed_folder::check_version(vars));
    if (vars.same_version != 0) {
        // The main page's focus starts on its second choice, going to the installed game.
        vars.remembered_items[1] = 1;
        install::enter_folder(install::vars::text(vars.normalised_destination));
        // The result is held, not tried at once, so that the current folder goes back to the
        // source even when the record cannot be read.
        Status record = install::config_files::load_record();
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
    install::clear_data_folder();
    ZELK_TRY(install::config_files::load_languages(vars));
    ZELK_TRY(build_fonts(picture, window));
    ZELK_TRY(load_install_palette(picture, window));
    install::WindowHost host(owners);
    ZELK_TRY(prepare_installer_vars(owners, host));
    const int start_page = vars.uninstall_requested != 0 ? install::uninstall_page : install::first_page;
    ZELK_TRY(install::installer(vars, host, start_page));
    ZELK_TRY(release_glyph_store(picture.gfx.glyph_store));
    if (vars.go_to_installed_folder == 0) install::config_files::read_status(vars);
    // Cleared only at the end, after the start page has been chosen from it; a road that fails
    // earlier leaves the request set.
    vars.uninstall_requested = 0;
    return ok();
}

}  // namespace zelk::system
