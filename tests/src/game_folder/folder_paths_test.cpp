// Every file the folder's own records name is in the folder: each course the built-in stage
// tables race (every stage list, championship and demonstration of the folder goes through them),
// every car the car screens offer, and the course and the car of the saved replay.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <string>

#include "records/stages_store.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "zelk/core/race/replay_v2/header.hpp"
#include "zelk/core/replay/format.hpp"
#include "zelk/test/course_file.hpp"
#include "zelk/demo/demo_replay.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"
#include "zelk/demo/files/marks_files.hpp"
#include "zelk/test/stage_tables.hpp"

namespace zelk::test {
namespace {

const DemoFolder& folder() {
    static const DemoFolder demo = demo_folder();
    return demo;
}

// The paths the folder holds, as the game's paths name them (lower case, with "/").
std::set<std::string> held_paths() {
    std::set<std::string> paths;
    for (const FolderFile& file : folder().files) paths.insert(file.path);
    return paths;
}

// The files a stage's load reads for its own course.
std::vector<std::string> course_paths(std::uint32_t course) {
    return {packed_course_path(course), fmt::format("files/levels/level{:02}/localdat", course),
            fmt::format("files/r/error{:02}", course), fmt::format("files/maps/map{:02}.sq", course)};
}

TEST(DemoFolderPaths, EveryCourseTheStageTablesRaceIsThere) {
    auto tables = std::make_unique<records::StagesStore>();
    records::build_stage_tables(*tables);
    const std::set<std::string> held = held_paths();
    std::set<std::uint32_t> courses;
    for (std::size_t entry = 0; entry < 36; ++entry)
        courses.insert(tables->track_entries.u32(entry * records::track_entry_size + 4 * records::track_word::course));
    ASSERT_EQ(courses.size(), 36u);
    for (const std::uint32_t course : courses)
        for (const std::string& path : course_paths(course)) EXPECT_TRUE(held.contains(path)) << "course " << course << ": " << path;
}

// Each stage record of the championship table and of the twelve stage tables, read as the race
// reads it (its track's entry, that entry's course): every file of that course is in the folder.
// A stage naming a course the folder lacks fails with the table, the record and the file.
TEST(DemoFolderPaths, EveryStageOfTheChampionshipAndTheStageListsRacesACourseTheFolderHolds) {
    namespace rf = records::record_field;
    auto tables = std::make_unique<records::StagesStore>();
    records::build_stage_tables(*tables);
    const std::set<std::string> held = held_paths();
    std::size_t championship_stages = 0;
    each_stage_record(*tables, [&](const records::StageTableRef& table, std::size_t, std::span<const std::uint8_t> record,
                                   const std::string& where) {
        if (records::stages_store::field_i32(record, rf::tag) != records::record_tag::stage) return;
        if (!table.stage_table()) ++championship_stages;
        const auto track = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::track));
        const Result<std::uint32_t> course =
            records::stages_store::track_entry_word(*tables, track & records::track_bits, records::track_word::course);
        ASSERT_TRUE(course) << where << ": " << course.error().text;
        for (const std::string& path : course_paths(*course))
            EXPECT_TRUE(held.contains(path)) << where << " races course " << *course << ", whose " << path
                                             << " the folder lacks";
    });
    // Six rallies of six stages.
    EXPECT_EQ(championship_stages, 36u);
}

// The car screens offer every car model of the car lists (their descriptions 0 to 33): a race of
// any of them reads its three objects, its eight plates, its mud file and its marks kind's stage
// picture; the demo car's among them.
TEST(DemoFolderPaths, EveryCarModelsObjectsAndPlatesAreThere) {
    namespace cm = race::car_models;
    const std::set<std::string> held = held_paths();
    for (std::int32_t model = 0; model < static_cast<std::int32_t>(cm::model_count); ++model) {
        SCOPED_TRACE(fmt::format("car model {}", model));
        for (std::size_t row = 1; row <= 3; ++row)
            EXPECT_TRUE(held.contains(fmt::format("files/b/obj{:04}.ro3", cm::value(row, model)))) << "object row " << row;
        const auto first_plate = static_cast<std::uint32_t>(cm::value(cm::first_plate, model));
        for (std::uint32_t k = 0; k < 8; ++k)
            EXPECT_TRUE(held.contains(fmt::format("files/b/tx{}.pcx", first_plate + k))) << "plate " << first_plate + k;
        EXPECT_TRUE(held.contains(fmt::format("files/b/mudfile.0{:02}", cm::value(4, model))));
        const std::uint32_t marks = marks_picture_number(static_cast<std::uint32_t>(cm::value(4, model)));
        EXPECT_TRUE(held.contains(fmt::format("files/m/edge{:02}.pcx", marks))) << "marks picture " << marks;
    }
    EXPECT_EQ(folder().car_model, 0) << "the demo car, model 0, among them";
}

// The saved replay in slot 0 is a recording of this game's own, under its name, of the race its
// head's header image names (word 0 the course, 1 the game mode, 2 the players, 3 the cars, 4 car
// 0's model): one car of the demo car's model on the folder's sprint, every file of which the
// folder holds. Recorded again, the race gives the same bytes.
TEST(DemoFolderPaths, TheSavedReplayRacesTheSprintWithTheDemoCarAndIsTheSameEveryTime) {
    namespace head = race::replay_v2::head;
    const std::vector<std::uint8_t>& replay = recorded_demo_replay();
    ASSERT_GT(replay.size(), replay_format::header_size + replay_format::chunked_index_size);
    EXPECT_EQ(std::string(replay.begin(), replay.begin() + 4), replay_format::header_magic_zelk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(replay.data() + head::name)), demo_replay_name);
    const auto image_word = [&replay](std::size_t word) {
        std::uint32_t value = 0;
        std::memcpy(&value, replay.data() + head::image + 4 * word, 4);
        return value;
    };
    EXPECT_EQ(image_word(0), demo_replay_course);
    EXPECT_EQ((std::array{image_word(2), image_word(3), image_word(4)}), (std::array<std::uint32_t, 3>{1, 1, 0}));
    const std::set<std::string> held = held_paths();
    for (const std::string& path : course_paths(image_word(0))) EXPECT_TRUE(held.contains(path)) << path;
    EXPECT_TRUE(held.contains(fmt::format("files/b/obj{:04}.ro3", race::car_models::value(1, 0))));
    EXPECT_EQ(std::string(replay.end() - replay_format::chunked_index_size, replay.end() - replay_format::chunked_index_size + 4),
              replay_format::index_magic);
    for (const FolderFile& save : demo_saves()) {
        if (save.path == "savedata/replay/replay00") {
            EXPECT_EQ(save.bytes, replay) << "the folder's replay";
        }
    }
    EXPECT_EQ(record_demo_replay(), replay) << "a second recording";
}

}  // namespace
}  // namespace zelk::test
