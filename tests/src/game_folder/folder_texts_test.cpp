// Every text the game's built-in data names reads as a word in the demo folder's language, not as
// a numbered text: the rallies' titles and the stage cards' texts of the built-in stage tables, the
// stages' names, and the built-in cars' names and the texts their figures name.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game_data/cars_store.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "records/stages_store.hpp"
#include "zelk/test/game_folder.hpp"
#include "zelk/test/language_files.hpp"
#include "zelk/test/stage_tables.hpp"

namespace zelk::test {
namespace {

namespace rf = records::record_field;

// The failures of the texts, each with where it is named: a text the demo language leaves
// numbered ("Text 12"), or text 0 (which the record holders' labels end with and no place names).
std::string unworded(const std::map<std::uint32_t, std::string>& named) {
    std::string failures;
    for (const auto& [id, where] : named)
        if (id == 0 || demo_message_shown(id) == numbered_message(id))
            failures += fmt::format("text {} ({}): \"{}\"\n", id, where, demo_message_shown(id));
    return failures;
}

TEST(DemoFolderTexts, TheBuiltInStageTablesNameWordedTitlesAndCardTexts) {
    auto tables = std::make_unique<records::StagesStore>();
    records::build_stage_tables(*tables);
    std::map<std::uint32_t, std::string> named;
    // A table's title is its first record's; a section's the record after its header (the
    // section end before it), the first section's record 0.
    each_stage_record(*tables, [&](const records::StageTableRef&, std::size_t, std::span<const std::uint8_t> record,
                                   const std::string& where) {
        if (records::stages_store::field_i32(record, rf::tag) != records::record_tag::welcome) return;
        named.emplace(static_cast<std::uint32_t>(records::stages_store::field_i32(record, rf::name_string)),
                      where + "'s title");
    });
    EXPECT_GE(named.size(), 6u) << "a title for each of the six rallies";
    for (std::uint32_t track = 0; track < 36; ++track)
        for (const std::size_t word : {records::track_word::name_text, records::track_word::long_text, records::track_word::line_text})
            named.emplace(*records::stages_store::track_entry_word(*tables, track, word),
                          fmt::format("track entry {}, word {}", track, word));
    EXPECT_EQ(unworded(named), "");
}

TEST(DemoFolderTexts, TheBuiltInCarsNameWordedNamesAndFigures) {
    auto owners = std::make_unique<Owners>(owners::construct_owners());
    cars_store::give_cars_their_default_descriptions(*owners);
    // The car figures pages' words that are text ids: the engine's kind, the gearbox, the drive,
    // the body, the brakes, the axles and the tyres.
    constexpr std::size_t text_words[] = {1, 4, 11, 12, 13, 14, 17, 18, 19, 20, 28};
    std::map<std::uint32_t, std::string> named;
    for (std::uint32_t car = 0; car < owners->players->cars.size(); ++car)
        for (const std::size_t word : text_words) {
            std::uint32_t id = 0;
            std::memcpy(&id, owners->players->cars[car].data() + 4 * word, 4);
            named.emplace(id, fmt::format("car {}, word {}", car, word));
        }
    EXPECT_EQ(unworded(named), "");
    // Every car its own name.
    std::set<std::string> names;
    for (std::uint32_t car = 0; car < owners->players->cars.size(); ++car) names.insert(demo_message_shown(cars_store::first_car_name_text + car));
    EXPECT_EQ(names.size(), owners->players->cars.size());
}

}  // namespace
}  // namespace zelk::test
