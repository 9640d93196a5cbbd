// The installer's variables: the folders it works on, the installation status, the language
// list and the flags the installer pages and the main loop share.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::install {

// A byte text behind a borrow flag: shared readers or one writer; a conflict stops the thread.
struct TextCell {
    session::BorrowFlag flag = 0;
    std::string bytes;
};

struct Language {
    std::string name;  // Windows-1252, as lang.cfg has it
    std::string folder;
};

// Install status: 0 not installed, 1 installed, 2 an install or uninstall under way.
struct InstallVars {
    TextCell source_folder;           // absolute, UTF-8, ending in "/"
    TextCell normalised_destination;  // made absolute by normalise_folder
    TextCell destination;             // as the destination page shows it
    std::array<std::uint64_t, 6> remembered_items{};
    std::array<std::array<std::uint32_t, 2>, 26> drive_table{};
    std::uint8_t same_version = 0;
    std::uint8_t installed_now = 0;
    std::uint8_t uninstalled_now = 0;
    TextCell installed_folder;  // game-path form, ending in "\" or "/"
    session::BorrowFlag languages_flag = 0;
    std::vector<Language> languages;
    std::uint8_t status = 0;
    std::uint8_t keep_saved_data = 0;
    std::uint8_t uninstall_requested = 0;
    std::uint8_t go_to_installed_folder = 0;
    std::uint8_t skip_space_check = 0;
    // The installer's glyph block (files\d\gfx\install.bun) while the pages run: the list it
    // is charged to, the bytes counted for it and its glyph table's handle.
    gfx::ListFields glyph_slot;
    std::uint32_t glyph_counted = 0;
    std::uint32_t glyph_table = 0;
};

namespace vars {
// Replace a cell's bytes under its write borrow.
void set_text(TextCell& cell, std::string_view bytes);
inline void replace_text(TextCell& cell, std::string_view bytes) {
    set_text(cell, bytes);
}
// A copy of a cell's bytes under a shared borrow.
std::string text(TextCell& cell);
// A copy of language pair `index` (0-based), or none.
std::optional<Language> language(InstallVars& vars, std::size_t index);
void set_languages(InstallVars& vars, std::vector<Language> languages);
std::size_t language_count(InstallVars& vars);
}  // namespace vars

}  // namespace zelk::install
