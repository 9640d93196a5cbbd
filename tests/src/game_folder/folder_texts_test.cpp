// Every text the game's built-in data names reads as a word in the demo folder's language, not as
// a numbered text: the rallies' titles and the stage cards' texts of the built-in stage tables, the
// stages' names, and the built-in cars' names and the texts their figures name.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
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
#include "zelk/demo/demo_keyboard.hpp"
#include "zelk/demo/demo_words.hpp"
#include "zelk/demo/game_folder.hpp"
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

// Every lexicon text the program can draw has words in the demo language; the texts nothing draws
// may stay numbered, and the test says how many do.
TEST(NoNumberedText, EveryTextTheProgramDrawsHasWords) {
    EXPECT_EQ(numbered_drawn_texts(demo_language_message), "");
    std::set<std::uint32_t> drawn;
    for (const DrawnText& text : drawn_texts()) drawn.insert(text.id);
    std::size_t numbered = 0;
    for (std::uint32_t id = 0; id < language_messages; ++id)
        if (!drawn.contains(id) && demo_language_message(id) == numbered_message(id)) ++numbered;
    std::printf("%zu of the %u texts are drawn; %zu that nothing draws stay numbered\n", drawn.size(),
                language_messages, numbered);
    ::testing::Test::RecordProperty("numbered_not_drawn", static_cast<int>(numbered));
}

// The keyboard's key names have texts of their own: no other screen reads their ids (the credits
// once rolled "Pad 9" and "Backspace" among the makers, as the names took the credits' texts), and
// no credits row reads as a key's name.
TEST(NoNumberedText, TheKeyNamesShareNoTextWithAnotherScreen) {
    std::string shared;
    for (const DrawnText& text : drawn_texts())
        if (text.id >= first_key_name && text.id < first_key_name + key_name_count && text.where != key_names_drawn)
            shared += fmt::format("text {} ({}): \"{}\"\n", text.id, text.where, demo_message_shown(text.id));
    EXPECT_EQ(shared, "");
    std::set<std::string> key_names;
    for (std::uint32_t code = 0; code < key_name_count; ++code)
        if (const std::string name = demo_key_name(code); !name.empty()) key_names.insert(name);
    EXPECT_TRUE(key_names.contains("Backspace"));
    std::size_t credits_rows = 0;
    for (const DrawnText& text : drawn_texts()) {
        if (!text.where.starts_with("the credits")) continue;
        ++credits_rows;
        EXPECT_FALSE(key_names.contains(demo_message_shown(text.id)))
            << "text " << text.id << " (" << text.where << "): " << demo_message_shown(text.id);
    }
    EXPECT_GT(credits_rows, 200u);
    // The key rows still name the keys by the ids the keyboard file's name table gives.
    EXPECT_EQ(demo_message_shown(first_key_name + 0x0E), "Backspace");
    EXPECT_EQ(demo_message_shown(first_key_name + 0x49), "Pad 9");
}

// The folder's writer stops at a language that leaves a drawn text numbered, naming the text, as
// it stops at one that does not compile.
std::string language_without_the_position_head(std::uint32_t k) {
    return k == 536 ? numbered_message(k) : demo_language_message(k);
}
std::string language_with_an_open_group(std::uint32_t k) {
    return k == 536 ? std::string("{Position") : demo_language_message(k);
}

TEST(NoNumberedText, TheFolderWriterRefusesANumberedDrawnText) {
    EXPECT_NO_THROW(checked_lexicon_source(demo_language_message));
    struct Case {
        MessageOf language;
        const char* named;
    };
    for (const Case& c : {Case{language_without_the_position_head, "text 536 (the players' results"},
                          Case{language_with_an_open_group, "does not compile"}}) {
        SCOPED_TRACE(c.named);
        try {
            (void)checked_lexicon_source(c.language);
            ADD_FAILURE() << "the language was taken";
        } catch (const std::logic_error& refused) {
            EXPECT_NE(std::string(refused.what()).find(c.named), std::string::npos) << refused.what();
        }
    }
}

}  // namespace
}  // namespace zelk::test
