/*
 * Gives access to the shared text cells and the language list under their borrow flags. Each
 * function takes its borrow, then a hold that lasts until it returns; the readers hand out copies,
 * so callers keep no reference into guarded data.
 */
#include "install/pages/vars.hpp"

namespace zelk::install::vars {

void set_text(TextCell& cell, std::string_view bytes) {
    session::borrow_for_writing(cell.flag);
    session::WriteHold hold(cell.flag);
    cell.bytes.assign(bytes);
}

std::string text(TextCell& cell) {
    session::borrow_for_reading(cell.flag);
    session::ReadHold hold(cell.flag);
    return cell.bytes;
}

std::optional<Language> language(InstallVars& vars, std::size_t index) {
    session::borrow_for_reading(vars.languages_flag);
    session::ReadHold hold(vars.languages_flag);
    // Checked under the same hold as the copy, so the list cannot change between the two.
    if (index >= vars.languages.size()) return std::nullopt;
    return vars.languages[index];
}

void set_languages(InstallVars& vars, std::vector<Language> languages) {
    session::borrow_for_writing(vars.languages_flag);
    session::WriteHold hold(vars.languages_flag);
    vars.languages = std::move(languages);
}

std::size_t language_count(InstallVars& vars) {
    session::borrow_for_reading(vars.languages_flag);
    session::ReadHold hold(vars.languages_flag);
    return vars.languages.size();
}

}  // namespace zelk::install::vars
