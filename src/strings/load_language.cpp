/*
 * Runs the steps that switch the program to a language, in a fixed order. The lexicon is compiled
 * first because the corrections at the end mend its result; between them the locale record, the
 * added texts, the keyboard and the case tables are set. Player and keyboard state is touched only
 * under the players' mutex, which is released while files are read. A failing step ends the load,
 * and what earlier steps stored remains.
 */
#include "strings/load_language.hpp"

#include <cstring>
#include <string>

#include "files/open/open_files.hpp"
#include "files/paths/resolve_path.hpp"
#include "files/paths/search.hpp"
#include "strings/case_tables.hpp"
#include "strings/corrections.hpp"
#include "zelk/core/strings/added_texts.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::language {
namespace {

constexpr std::string_view locale_pattern = "files\\%locale\\*.loc";
constexpr std::string_view keyboard_pattern = "files\\%locale\\*.kim";

// Reads the first file of a pattern over the start of the buffer; whether one was read.
Result<bool> load_first_match(std::string_view pattern, std::span<std::uint8_t> buffer) {
    const std::string resolved = ZELK_TRY(files::resolve_path(pattern));
    const bool found = search::find_first(resolved);
    // The name is taken before find_close ends the search, and the close runs whether or not a
    // file was found.
    const std::string name = found ? search::found_name() : std::string();
    search::find_close();
    if (!found) return false;
    const std::size_t cut = pattern.find_last_of("\\/:");
    // The pattern's folder part is joined to the found name: "files\%locale\*.loc" with "x.loc"
    // gives "files\%locale\x.loc".
    auto loaded = ZELK_TRY(files::load_into(std::string(pattern.substr(0, cut + 1)) + name, buffer));
    // An empty file counts as not read.
    return loaded.opened && loaded.count > 0;
}

// The built-in texts chosen by the locale file's name (cut before its last "."); none, with a
// log line, for a language that has none.
Result<strings::AddedTextsRef> own_texts() {
    const std::string resolved = ZELK_TRY(files::resolve_path(locale_pattern));
    const bool found = search::find_first(resolved);
    std::string name = found ? search::found_name() : std::string();
    search::find_close();
    if (!found) return strings::AddedTextsRef{};
    // Cuts at the last dot only: "a.b.loc" becomes "a.b".
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    strings::AddedTextsRef texts = find_builtin_texts(name);
    if (!texts)
        logfile::write_program_line("language::own_texts: no built-in texts for the language " +
                                strings::from_windows_1252(name) + "; the texts are in English");
    return texts;
}

}  // namespace

Status load_language(strings::LanguageOwner& owner, LanguageTargets& targets, const CompileStep& compile) {
    ZELK_TRY(compile());
    {
        std::lock_guard guard(targets.players_mutex);
        reset_keyboard(targets.keyboard);
    }

    // Begins as a copy of the current record, so a file shorter than the record leaves the
    // remaining bytes as they were.
    Image<strings::locale_record_size> locale = *owner.strings.locale_record.read();
    if (!ZELK_TRY(load_first_match(locale_pattern, std::span(locale.data(), strings::locale_record_size))))
        return Error::fatal(code_no_locale, "");
    *owner.strings.locale_record.write() = locale;
    if (std::memcmp(locale.data(), "LOCL", 4) != 0) return Error::fatal(code_not_locale, "");
    owner.language_number = locale.data()[8];
    const std::uint32_t locale_value = locale.data()[15];
    *owner.strings.locale_word.write() = locale_value;
    {
        std::lock_guard guard(targets.players_mutex);
        targets.player_locales.fill(locale_value);
    }

    // An empty reference is stored when the language has no built-in texts; lookups then use the
    // English fallback.
    owner.strings.added_texts.write(ZELK_TRY(own_texts()));

    KeyboardImage keyboard;
    {
        std::lock_guard guard(targets.players_mutex);
        // A copy is taken so the file can be read without holding the mutex; bytes past a short
        // file's end keep the current layout's values.
        keyboard = targets.keyboard.image;
    }
    if (ZELK_TRY(load_first_match(keyboard_pattern, keyboard))) {
        if (std::memcmp(keyboard.data(), "KEYB", 4) != 0) return Error::fatal(code_not_keyboard, "");
        // Parsed before the lock is taken, so a keyboard file that fails to parse does not change
        // the layout.
        const KeyboardTables tables = ZELK_TRY(parse_keyboard(keyboard));
        std::lock_guard guard(targets.players_mutex);
        store_keyboard(targets.keyboard, tables);
    }

    ZELK_TRY(case_tables::build_case_tables(owner));
    if (owner.language_number == 7) targets.font_word = wide_font_word;
    // The language's set-up texts live in the lexicon itself; what the set-up changes there is
    // the corrections' work.
    return lexicon::apply_corrections(owner);
}

}  // namespace zelk::language
