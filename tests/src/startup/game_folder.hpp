// The synthetic game folder the whole-run tests start the program in: game data, an installed
// status, a settings text, one language and the front end's fonts.
#pragma once

#include <filesystem>
#include <string>

#include "program_run.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {

struct GameFolder {
    TempDir dir;
    explicit GameFolder(std::string jade = std::string(100, 'j')) {
        dir.write("files/d/gfx/jade.bun", jade);
        dir.write("var/tov.cfg", "logfile 2\r\n");
        // An installed folder: its status file keeps the installer's pages away.
        dir.write("var/install.cfg", "status=1\r\n");
        // The first listed language is the one loaded: its folder "english\\" is the "%" of game paths.
        dir.write("lang.cfg", "lang1=English:english\\\r\n");
        write_language(dir, "files/english/locale/");
        write_front_end_fonts(dir);
    }
    const std::filesystem::path& path() const { return dir.path(); }
    std::string log() const { return main_thread_lines(read_text(path() / "zelk.log")); }
    std::string game_log() const { return read_text(path() / "var/logfile.txt"); }
};

inline RunOptions quiet() {
    RunOptions options;
    options.environment = {"ZELK_NO_ERROR_DIALOG=1"};
    return options;
}

}  // namespace zelk::test
