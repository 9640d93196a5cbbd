// The main loop's road into the installer pages, taken instead of the front end when the game
// folder waits to be installed or an uninstall was asked for: the languages and the fonts, the
// installer's palette, the installer's variables, the pages themselves over the game's window,
// and the fonts given back.
#pragma once

#include <cstdint>

#include "install/pages/installer.hpp"
#include "owners/owners.hpp"
#include "system/installer/installer_window_host.hpp"
#include "zelk/base/error.hpp"

namespace zelk::system {

inline constexpr std::uint32_t no_current_folder = 0x80AF8101u;
inline constexpr std::string_view install_glyphs = "files\\d\\gfx\\install.bun";
inline constexpr std::string_view installer_backdrop = "files\\d\\gfx\\backdrop.pcx";
inline constexpr std::uint32_t install_glyphs_unreadable = 0x80AF7444u;
inline constexpr std::uint32_t install_glyphs_counted = 0x3000;
inline constexpr std::size_t install_glyphs_size = 16320;
inline constexpr std::size_t install_glyphs_read = 12288;
// The title printed on the backdrop, and the menus' two made texts on its bottom line.
inline constexpr std::uint16_t installer_title_id = 148;
inline constexpr std::uint32_t installer_title_slot = 45;
inline constexpr std::uint16_t backdrop_right_text_id = 0x1000, backdrop_left_text_id = 0x1002;
inline constexpr std::uint32_t backdrop_right_text_slot = 3, backdrop_left_text_slot = 2;
// The texts joined into the destination the installer offers first.
inline constexpr std::uint16_t default_folder_ids[] = {159, 160};

// files\d\gfx\install.bun (up to 12,288 bytes, any number accepted) in a zeroed block of
// 16,320 bytes, held as a glyph table charged to the installer's glyph slot, 0x3000 bytes
// counted. A file that cannot be opened, read or closed is Fatal 0x80AF7444.
Status load_installer_glyphs(install::InstallVars& vars, gfx::GlyphStore& store);
// Releases the tables of the installer's glyph slot and takes its bytes off the count; refused
// with "a memory list holding a block" while the slot holds one.
Status release_installer_glyphs(install::InstallVars& vars, gfx::GlyphStore& store);

// The installer's backdrop, files\d\gfx\backdrop.pcx, rescaled into the picture buffer with
// the installer's title printed on it, washed onto the window and shown; from then on the
// host's wash shows it. A backdrop that did not load is "no picture buffer".
Status show_installer_backdrop(Owners& owners, install::WindowHost& host);

// Fills the installer's variables before the pages: the current folder as the source, the
// offered destination, the installation status, and the installed copy when it is this version
// (its record is read in its folder, and the language loaded again).
Status prepare_installer_vars(Owners& owners, install::PageSink& texts);

// The whole road; its first failure ends it and comes back to be handed over.
Status run_installer_road(Owners& owners);

}  // namespace zelk::system
