// Every file the folder's own records name is in the folder: each course the built-in stage
// tables race (every stage list, championship and demonstration of the folder goes through them),
// and every car the car screens offer.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <set>
#include <span>
#include <string>

#include "records/stages_store.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "zelk/test/course_file.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/marks_files.hpp"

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
    for (const records::StageTableRef& table : records::thirteen_tables) {
        const std::vector<std::uint8_t> bytes = records::stages_store::read_stage_records(*tables, table.kind, table.slot);
        const std::size_t records = records::stages_store::table_records(table.kind);
        for (std::size_t r = 0; r < records; ++r) {
            const auto record = std::span(bytes).subspan(r * records::stage_record_size, records::stage_record_size);
            const std::int32_t tag = records::stages_store::field_i32(record, rf::tag);
            if (tag == records::record_tag::table_end) break;
            if (tag != records::record_tag::stage) continue;
            if (!table.stage_table()) ++championship_stages;
            const auto track = static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::track));
            const Result<std::uint32_t> course =
                records::stages_store::track_entry_word(*tables, track & records::track_bits, records::track_word::course);
            const std::string where = fmt::format("{} {}, record {}", table.stage_table() ? "stage table" : "championship",
                                                  table.slot, r);
            ASSERT_TRUE(course) << where << ": " << course.error().text;
            for (const std::string& path : course_paths(*course))
                EXPECT_TRUE(held.contains(path)) << where << " races course " << *course << ", whose " << path
                                                 << " the folder lacks";
        }
    }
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

}  // namespace
}  // namespace zelk::test
