// The launched race over a damaged demo folder: one file made bad in each run (the course cut, a
// texture of another size, the car's objects cut or emptied, the splines' blend table cut, each
// marks picture emptied, a sound emptied). The program ends
// by itself every time, never by a signal: where the file's loader refuses it, the race does not
// start, the log holds the loader's own text and the run ends with 1; where the loader reads what
// the file holds, the race runs to its frame limit and ends with 0.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/ground_masks.hpp"
#include "effects/init_marks.hpp"
#include "effects/stage_surface.hpp"
#include "launched_race.hpp"
#include "scene/objects.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/demo/files/pictures.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::test {
namespace {

constexpr std::uint32_t frames = 10;  // the race starts and draws a few frames: well inside the countdown

std::vector<std::uint8_t> first_half(const FolderFile& file) {
    return {file.bytes.begin(), file.bytes.begin() + static_cast<std::ptrdiff_t>(file.bytes.size() / 2)};
}

// A 16 x 16 picture of two colours: a texture the card would hold at 256 x 256.
std::vector<std::uint8_t> small_texture() {
    std::vector<Bytes> rows(16, Bytes(16));
    for (std::size_t y = 0; y < 16; ++y)
        for (std::size_t x = 0; x < 16; ++x) rows[y][x] = static_cast<std::uint8_t>(((x ^ y) & 1) ? 7 : 200);
    return pcx_8bit(16, 16, rows);
}

// The car's object files: the objects of its three slots (the car model table's rows 1..3).
std::vector<const FolderFile*> car_objects(const DemoFolder& demo) {
    std::vector<const FolderFile*> files;
    for (const char* path : {"files/b/obj0401.ro3", "files/b/obj0402.ro3", "files/b/obj0501.ro3"})
        files.push_back(&demo.file(path));
    return files;
}

// The marks set-up's text for a marks picture it could not read: the stage picture's (a race
// that does not finish), the surface's two pictures' own or the ground masks' (bad input the
// launch refuses).
std::pair<std::string_view, bool> marks_picture_refusal(std::string_view path) {
    if (path.find("/edge") != std::string_view::npos) return {effects::stage_picture_unread, false};
    if (path.ends_with("surfmask.pcx")) return {effects::surfmask_not_read, true};
    if (path.ends_with("surfdata.pcx")) return {effects::surfdata_not_read, true};
    return {effects::mask_not_read, true};
}

struct BadFile {
    std::string_view name;
    // The files to change and what each becomes.
    std::function<std::vector<std::pair<const FolderFile*, std::vector<std::uint8_t>>>(const DemoFolder&)> change;
    std::string_view refusal;  // the loader's text in the log; empty: the race runs
    // The loader's refusal is bad input that the launch itself refuses, ending the program with
    // the text, rather than a race that did not finish.
    bool launch_refused = false;
};

TEST(WholeRaceBadFiles, EachBadFileEndsTheRunByItselfWithItsLoadersOutcome) {
    using Changes = std::vector<std::pair<const FolderFile*, std::vector<std::uint8_t>>>;
    std::vector<BadFile> cases = {
        {"the course cut",
         [](const DemoFolder& demo) {
             Changes changes;
             for (const FolderFile* file : demo.read_by(FolderReader::course)) changes.emplace_back(file, first_half(*file));
             return changes;
         },
         "A packed data file of the game is damaged (see zelk.log)."},
        {"the car's objects cut",
         [](const DemoFolder& demo) {
             Changes changes;
             for (const FolderFile* file : car_objects(demo)) changes.emplace_back(file, first_half(*file));
             return changes;
         },
         scene::object_damaged},
        // The splines' blend table read into its 3,072 bytes: a cut file is the read's failure.
        {"the blend table cut",
         [](const DemoFolder& demo) {
             const FolderFile* file = &demo.file("files/m/spline.dat");
             return Changes{{file, first_half(*file)}};
         },
         "failed to fill whole buffer"},
        // An empty object file reads as no object: the race runs without the car's shape.
        {"the car's objects emptied",
         [](const DemoFolder& demo) {
             Changes changes;
             for (const FolderFile* file : car_objects(demo)) changes.emplace_back(file, std::vector<std::uint8_t>{});
             return changes;
         },
         ""},
        {"every texture 16 x 16",
         [](const DemoFolder& demo) {
             Changes changes;
             for (const FolderFile* file : demo.read_by(FolderReader::texture)) changes.emplace_back(file, small_texture());
             return changes;
         },
         ""},
        {"every sound emptied",
         [](const DemoFolder& demo) {
             Changes changes;
             for (const FolderFile* file : demo.read_by(FolderReader::sound))
                 changes.emplace_back(file, std::vector<std::uint8_t>{});
             return changes;
         },
         ""},
    };
    const DemoFolder demo = demo_folder();
    // Each of the marks' pictures the demo car's race reads emptied in turn: no picture to read.
    std::vector<std::string> picture_names;
    for (const FolderFile* file : demo.read_by(FolderReader::marks_picture))
        if (!demo.read_by_others_alone(file->path)) picture_names.push_back("emptied " + file->path);
    for (const std::string& name : picture_names) {
        const std::string path = name.substr(std::string_view("emptied ").size());
        const auto [refusal, launch_refused] = marks_picture_refusal(path);
        cases.push_back({name,
                         [path](const DemoFolder& d) {
                             return Changes{{&d.file(path), std::vector<std::uint8_t>{}}};
                         },
                         refusal, launch_refused});
    }
    ASSERT_EQ(picture_names.size(), 6u);
    for (const BadFile& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        TempDir dir;
        write_folder(dir.path(), demo);
        const auto changes = c.change(demo);
        ASSERT_FALSE(changes.empty());
        for (const auto& [file, bytes] : changes) dir.write(file->path, bytes);
        const ProgramRun run = run_launched_race(dir.path(), demo, frames);
        const std::string log = read_text(dir.path() / "zelk.log");
        if (c.refusal.empty()) {
            EXPECT_EQ(run.exit_code, 0) << run.err << log;
            EXPECT_NE(log.find("\nmenu::launch: the race is over; leaving (--then quit)"), std::string::npos) << log;
        } else if (c.launch_refused) {
            EXPECT_EQ(run.exit_code, 1) << run.err << log;
            EXPECT_TRUE(log.ends_with("standalone: ending: menu::launch refused: " + std::string(c.refusal) + "\n")) << log;
        } else {
            EXPECT_EQ(run.exit_code, 1) << run.err << log;
            EXPECT_NE(log.find("menu::launch: the race did not finish; leaving (--then quit): " + std::string(c.refusal)),
                      std::string::npos)
                << log;
            EXPECT_TRUE(log.ends_with("standalone: ending: the launched race did not finish\n")) << log;
        }
    }
}

}  // namespace
}  // namespace zelk::test
