// The built program in the smallest complete game folder: the start-up's game-data checks, the
// settings, the language, the options and the front end's fonts read its files and the run reaches
// the front end; each start-up file cut in turn gives its loader's own outcome and a clean end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "program_run.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

const DemoFolder& demo() {
    static const DemoFolder built = demo_folder();
    return built;
}

struct FolderRun {
    TempDir dir;
    FolderRun() { write_folder(dir.path(), demo()); }
    ProgramRun run() const {
        RunOptions options;
        options.environment = {"ZELK_NO_ERROR_DIALOG=1"};
        return run_program(dir.path(), {}, options);
    }
    std::string log() const { return main_thread_lines(read_text(dir.path() / "zelk.log")); }
};

constexpr std::string_view closed = "system::main_loop: leaving (the game was closed)\nstandalone: ending: the game was closed\n";

TEST(DemoFolderStart, TheStartUpReadsTheFolderAndReachesTheFrontEnd) {
    FolderRun folder;
    const ProgramRun run = folder.run();
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string log = folder.log();
    EXPECT_TRUE(log.ends_with(closed)) << log;
    // Every file read as it stands: nothing damaged, no notice.
    EXPECT_EQ(log.find("damaged"), std::string::npos) << log;
    EXPECT_EQ(log.find("notice:"), std::string::npos) << log;
    // The settings text turned the game log on.
    EXPECT_TRUE(std::filesystem::exists(folder.dir.path() / "var/logfile.txt"));
    // The main menu's opening made the default best times, which the end saved whole.
    const std::string best = read_text(folder.dir.path() / "var/hst.dat");
    EXPECT_EQ(best.substr(0, 4), "Q7HS");
    EXPECT_GT(best.size(), 100'000u);
}

TEST(DemoFolderStart, EachStartFileCutEndsCleanlyWithItsLoadersOutcome) {
    struct Case {
        std::string_view path;
        int exit_code;
        std::string_view said;  // a line of zelk.log, from its start
        std::string_view last;  // zelk.log's end
    } cases[] = {
        // Only the marker's presence counts, and a short status, settings text or locale record
        // reads as far as it goes.
        {"files/d/gfx/jade.bun", 0, "", closed},
        {"var/install.cfg", 0, "", closed},
        {"var/tov.cfg", 0, "", closed},
        {"files/english/locale/english.loc", 0, "", closed},
        {"lang.cfg", 1, "language::load_language: raises fatal error 0x80e18010 Error loading lexicon file",
         "standalone: ending: fatal error 0x80e18010\n"},
        {"files/english/locale/lexicon.txt", 1, "language::load_language: raises fatal error 0x80e18051",
         "standalone: ending: fatal error 0x80e18051\n"},
        {"var/zelk.toml", 0, "saves: zelk.toml is damaged: TOML parse error at line 1", closed},
        // A font sheet cut below its glyphs keeps those above the cut; the palette sheet's
        // palette is its end.
        {"files/d/fnt/fnt13_00.pcx", 0, "", closed},
        {"files/d/fnt/fnt21_00.pcx", 0, "", closed},
        {"files/d/fnt/fnt23_00.pcx", 0, "", closed},
        {"files/d/fnt/fnt27_00.pcx", 0, "", closed},
        // The front end's fonts are not built: with no menu to go back to, the run fails.
        {"files/d/fnt/pal_00.pcx", 1,
         "gfx: the picture files\\d\\fnt\\pal_00.pcx was not read: the palette could not be read",
         "standalone: ending: an error with nowhere to go back to: Error loading PCX "
         "file\n"},
    };
    std::set<std::string_view> cut;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        cut.insert(c.path);
        FolderRun folder;
        const FolderFile& file = demo().file(c.path);
        folder.dir.write(c.path, std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.begin() + file.bytes.size() / 2));
        const ProgramRun run = folder.run();
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        const std::string log = folder.log();
        if (!c.said.empty()) EXPECT_NE(log.find("\n" + std::string(c.said)), std::string::npos) << log;
        EXPECT_TRUE(log.ends_with(c.last)) << log;
    }
    // Every file the start-up reads was cut.
    for (FolderReader reader : {FolderReader::marker, FolderReader::start_text, FolderReader::lexicon,
                                FolderReader::locale, FolderReader::options, FolderReader::font_sheet})
        for (const FolderFile* file : demo().read_by(reader)) EXPECT_TRUE(cut.contains(file->path)) << file->path;
}

// The main menu's opening cuts the menu sprites: a sheet of palette indices leaves the menu
// unopened, and the main loop ends the run with the refusal.
TEST(DemoFolderStart, MenuSpritesThatNeedAPaletteKeepTheMainMenuShut) {
    FolderRun folder;
    const std::string_view sprites = "files/g/graphics/sprites/mbuts00.pcx";
    EXPECT_EQ(demo().file(sprites).reader, FolderReader::menu_sprites);
    folder.dir.write(sprites, glyph_row_sheet(7, 161));
    const ProgramRun run = folder.run();
    EXPECT_EQ(run.exit_code, 1) << run.err;
    const std::string log = folder.log();
    EXPECT_TRUE(log.ends_with("standalone: ending: system::main_loop refused: a menu sprite whose pixels need a "
                              "palette\n"))
        << log;
}

TEST(DemoFolderStart, TheCommandNamesTheProgramTheFolderTheStageAndTheCar) {
    EXPECT_EQ(start_command("/opt/zelk", "/tmp/my demo", demo()),
              "cd '/tmp/my demo' && '/opt/zelk' --stage " + demo().stage_switch + " --car " + demo().car_switch);
}

}  // namespace
}  // namespace zelk::test
