// The built program in the smallest complete game folder: the start-up's game-data checks, the
// settings, the language, the options and the front end's fonts read its files and the run reaches
// the front end; each start-up file cut in turn gives its loader's own outcome and a clean end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "files/paths/directories.hpp"
#include "owners/access.hpp"
#include "program_run.hpp"
#include "records/stages_store.hpp"
#include "saves/best_times_file.hpp"
#include "zelk/core/options/toml_file.hpp"
#include "zelk/test/best_times_size.hpp"
#include "zelk/test/font_sheets.hpp"
#include "zelk/demo/game_folder.hpp"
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

std::uint32_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

// What a run's main menu made and its end saved, read back as the next start reads it: the
// default best times of var\hst.dat fill the store (the stage times' first row a driver's, with a
// time), and every stage of the saved options' stage tables has its two made-up record holders.
void the_saved_defaults_read_back(const std::filesystem::path& folder) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    install::reset_directories();
    {
        auto owners = std::make_unique<Owners>(owners::construct_owners());
        const std::vector<std::uint8_t> tables = records::stages_store::read_stage_records(owners->system->stage_tables.value, 0, 0);
        saves::BestTimesStore& store = *owners->saves->best_times_store;
        ASSERT_TRUE(saves::read_best_times_file(store, {std::span(tables).first(records::championship_size),
                                                        std::span(tables).subspan(records::championship_size)}));
        EXPECT_TRUE(store.setup.read()->filled);
        const auto images = saves::saved_table_images(store);
        ASSERT_TRUE(images && *images);
        const std::vector<std::uint8_t>& stage_times = (**images)[5];
        EXPECT_NE(stage_times[32], 0) << "a made-up row's driver name";
        EXPECT_GT(word_at(stage_times, 20), 0u);

        const auto loaded = options::toml_file::load_document(read_text(folder / "var/zelk.toml"), "var/zelk.toml",
                                                              options::model::default_options());
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->outcome, options::toml_file::DocumentLoad::Loaded);
        namespace rf = records::record_field;
        std::size_t stages = 0;
        const std::span<const std::uint8_t> championship = loaded->model.records.championship.all();
        for (std::size_t r = 0; r < records::championship_records; ++r) {
            const auto record = championship.subspan(r * records::stage_record_size, records::stage_record_size);
            if (word_at(record, rf::tag) != 0) continue;
            ++stages;
            EXPECT_NE(record[rf::fastest_name], 0) << r;
            EXPECT_NE(record[rf::time_trial_name], 0) << r;
            EXPECT_GE(word_at(record, rf::fastest_speed), 1'000u) << r;
            EXPECT_LT(word_at(record, rf::time_trial_speed), 1'170u) << r;
        }
        EXPECT_EQ(stages, 36u);
    }
    std::filesystem::current_path(before);
    install::reset_directories();
}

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
    EXPECT_EQ(best.size(), test::best_times_file_size(36));
    the_saved_defaults_read_back(folder.dir.path());
}

TEST(DemoFolderStart, EachStartFileCutEndsCleanlyWithItsLoadersOutcome) {
    struct Case {
        std::string_view path;
        int exit_code;
        std::string_view said;  // a line of zelk.log, from its start
        std::string_view last;  // zelk.log's end
        // The cut moves on to the end of the line it falls in: the lexicon's texts change
        // length with the demo language's words, and a source cut between two of its lines
        // is one that holds too few texts, wherever the middle lies.
        bool at_line_end = false;
    } cases[] = {
        // Only the marker's presence counts, and a short status, settings text or locale record
        // reads as far as it goes.
        {"files/d/gfx/jade.bun", 0, "", closed},
        {"var/install.cfg", 0, "", closed},
        {"var/tov.cfg", 0, "", closed},
        {"files/english/locale/english.loc", 0, "", closed},
        {"lang.cfg", 1, "language::load_language: raises fatal error 0x80e18010 Error loading lexicon file",
         "standalone: ending: fatal error 0x80e18010\n"},
        {"files/english/locale/lexicon.txt", 1, "language::load_language: raises fatal error 0x80e18052",
         "standalone: ending: fatal error 0x80e18052\n", true},
        {"var/zelk.toml", 0, "saves: zelk.toml is damaged: TOML parse error at line 3", closed},
        // A font sheet cut below its glyphs keeps those above the cut; the palette sheet's
        // palette is its end.
        {"files/d/fnt/fnt13_00.pcx", 0, "", closed},
        {"files/d/fnt/fnt21_00.pcx", 0, "", closed},
        {"files/d/fnt/fnt23_00.pcx", 0, "", closed},
        {"files/d/fnt/fnt27_00.pcx", 0, "", closed},
        // The front end's fonts are not built: with no menu to go back to, the run fails.
        {"files/d/fnt/pal_00.pcx", 1,
         "gfx: the picture files\\d\\fnt\\pal_00.pcx was not read: the palette could not be read",
         "standalone: ending: an error with nowhere to go back to: the picture files\\d\\fnt\\pal_00.pcx could "
         "not be read\n"},
    };
    std::set<std::string_view> cut;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        cut.insert(c.path);
        FolderRun folder;
        const FolderFile& file = demo().file(c.path);
        auto end = file.bytes.begin() + static_cast<std::ptrdiff_t>(file.bytes.size() / 2);
        if (c.at_line_end) end = std::find(end, file.bytes.end(), std::uint8_t{'\n'});
        folder.dir.write(c.path, std::vector<std::uint8_t>(file.bytes.begin(), end));
        const ProgramRun run = folder.run();
        EXPECT_EQ(run.exit_code, c.exit_code) << run.err;
        const std::string log = folder.log();
        if (!c.said.empty()) {
            EXPECT_NE(log.find("\n" + std::string(c.said)), std::string::npos) << log;
        }
        EXPECT_TRUE(log.ends_with(c.last)) << log;
    }
    // Every file the start-up reads was cut.
    for (FolderReader reader : {FolderReader::marker, FolderReader::start_text, FolderReader::lexicon,
                                FolderReader::locale, FolderReader::options, FolderReader::font_sheet})
        for (const FolderFile* file : demo().read_by(reader)) EXPECT_TRUE(cut.contains(file->path)) << file->path;
}

// A folder without a font's first sheet: the build names the missing file, the front end ends
// with an error naming it, and the game data is written on that way out too (the options file,
// removed before the run, is there again).
TEST(DemoFolderStart, AMissingFontSheetIsNamedAndTheOptionsAreSavedOnTheWayOut) {
    FolderRun folder;
    std::filesystem::remove(folder.dir.path() / "files/d/fnt/fnt21_00.pcx");
    std::filesystem::remove(folder.dir.path() / "var/zelk.toml");
    const ProgramRun run = folder.run();
    EXPECT_EQ(run.exit_code, 1) << run.err;
    const std::string log = folder.log();
    EXPECT_NE(log.find("\ngfx::build_fonts: files\\d\\fnt\\fnt21_00.pcx is not there\n"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("standalone: ending: system::main_loop refused: the font sheet "
                              "files\\d\\fnt\\fnt21_00.pcx is not there\n"))
        << log;
    EXPECT_TRUE(std::filesystem::exists(folder.dir.path() / "var/zelk.toml"));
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
