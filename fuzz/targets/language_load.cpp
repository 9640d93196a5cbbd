// Any bytes as one file of the chosen language's folder, the others whole: the first byte picks
// the lexicon source, the locale record or the keyboard file, the rest are its bytes. The language
// is then made current as at start-up (the lexicon compiled, the locale and keyboard read, the case
// tables built, the corrections applied): loaded or refused, never a fault.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "../support/work_folder.hpp"
#include "files/paths/directories.hpp"
#include "install/steps/config_files.hpp"
#include "owners/owners.hpp"
#include "system/start/language_step.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/test/language_files.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A keyboard file of three groups over the fifteen tables, as the keyboard reader takes it.
Bytes keyboard_file() {
    Bytes keyboard(1024);
    keyboard[0] = 'K', keyboard[1] = 'E', keyboard[2] = 'Y', keyboard[3] = 'B';
    keyboard[10] = 2, keyboard[11] = 2;
    for (std::size_t table = 0; table < 15; ++table) keyboard[48 + table * 4] = static_cast<std::uint8_t>(64 + table * 8);
    return keyboard;
}

struct LanguageFolder {
    static constexpr const char* folder = "files/english/locale/";
    zelk::fuzz::WorkFolder work;
    zelk::Owners& owners = zelk::build_owners();
    const Bytes whole[3] = {zelk::fuzz::text_bytes(zelk::test::lexicon_source()),
                            zelk::fuzz::text_bytes(zelk::test::locale_file()),
                            keyboard_file()};
    const char* names[3] = {"lexicon.txt", "english.loc", "english.kim"};

    LanguageFolder() {
        work.write("var/keep", {});
        const std::string list = "lang1=English:english\\\r\n";
        work.write("lang.cfg", zelk::fuzz::text_bytes(list));
        for (std::size_t k = 0; k < 3; ++k) work.write(std::string(folder) + names[k], whole[k]);
        zelk::install::reset_directories();
        if (!zelk::install::config_files::load_languages(*owners.install_vars, owners.system->scratch)) std::abort();
        if (!zelk::install::config_files::load_record(owners.system->scratch)) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LanguageFolder language;
    if (size == 0) return 0;
    const std::size_t chosen = data[0] % 3;
    const std::string path = std::string(LanguageFolder::folder) + language.names[chosen];
    language.work.write(path, std::span<const std::uint8_t>(data + 1, size - 1));
    (void)zelk::language::load_language(language.owners);
    zelk::strings::reset_lower_table();
    language.work.write(path, language.whole[chosen]);
    return 0;
}
