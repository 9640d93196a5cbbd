// Any bytes as one file of the game's own data, the others as a first start leaves them: the
// first byte picks var/zelk.toml, var\hst.dat, var\tov.cfg, var\name.cfg, a saved game, a replay
// or a car set-up, the rest are its bytes. Fresh owners are then started as the game starts them
// up to its data (the car lists placed, the language chosen and loaded) and the whole game-data
// load runs: the options, the best times, the settings again, the run count, the driver names,
// the physics patches, the secret cars, the default names and the slots' names. Loaded or
// refused, never a fault.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "../support/work_folder.hpp"
#include "error_dialog/notices.hpp"
#include "files/paths/directories.hpp"
#include "game_data/starting_car_lists.hpp"
#include "install/steps/config_files.hpp"
#include "owners/owners.hpp"
#include "strings/language_text.hpp"
#include "system/start/language_step.hpp"
#include "system/start/load_game_data.hpp"
#include "zelk/core/strings/code_page.hpp"
#include "zelk/test/language_files.hpp"

namespace {

constexpr const char* data_files[] = {
    "var/zelk.toml", "var/hst.dat", "var/tov.cfg", "var/name.cfg", "savedata/savegame/svgame05",
    "savedata/replay/replay07.zelr", "savedata/carsetup/carset03",
};

struct GameFolder {
    zelk::fuzz::WorkFolder work;
    GameFolder() {
        work.write("var/keep", {});
        work.write("lang.cfg", zelk::fuzz::text_bytes("lang1=English:english\\\r\n"));
        work.write("files/english/locale/lexicon.txt", zelk::fuzz::text_bytes(zelk::test::lexicon_source()));
        work.write("files/english/locale/english.loc", zelk::fuzz::text_bytes(zelk::test::locale_file()));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk;
    static const GameFolder folder;
    if (size == 0) return 0;
    const std::string path = data_files[data[0] % std::size(data_files)];
    folder.work.write(path, std::span<const std::uint8_t>(data + 1, size - 1));
    install::reset_directories();
    error_dialog::forget_notices();
    {
        Owners owners = owners::construct_owners();
        language::set_thread_language(owners.language.get());
        game_data::place_starting_car_lists(*owners.players->car_lists);
        if (!install::config_files::load_languages(*owners.install_vars, owners.system->scratch) ||
            !install::config_files::load_record(owners.system->scratch) || !language::load_language(owners))
            std::abort();  // the folder's own language always loads
        (void)system::load_game_data(owners);
        language::set_thread_language(nullptr);
    }
    strings::reset_lower_table();
    error_dialog::forget_notices();
    std::filesystem::remove(folder.work.path() / path);
    return 0;
}
