/*
 * Checks the choice of the next automatic save file, the names such saves get, and the rows that
 * show them. The choice and the naming are first tried on plain keys and made-up text sources. One
 * fixture then writes real saves in a temporary folder under a clock that moves on a minute at
 * each reading, so file rotation and row order can be followed. The other fills the owners with a
 * lexicon, a car, a track entry and a typeface, and reads names through the game's own sources.
 * The clock and the auto-save setting are shared by the whole process, so the fixture that sets
 * them also resets them.
 */
#include "saves/auto_slots.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "../install/in_folder.hpp"
#include "fatal/local_time.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "owners/access.hpp"
#include "saves/auto_save.hpp"
#include "saves/damaged_notice.hpp"
#include "settings/running_settings.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/strings/string_table.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/plain_typeface.hpp"

namespace zelk::saves::auto_slots {
namespace {

std::vector<SlotKey> keys_of(std::initializer_list<std::pair<int, std::uint32_t>> present, std::size_t n = 10) {
    // Files not listed keep a default key, which stands for a file that is not there. A listed
    // file number must be below n, as the index is not checked.
    std::vector<SlotKey> keys(n);
    for (auto [file, time] : present) keys[file] = {true, time};
    return keys;
}

TEST(AutoSlots, TheNextSaveFollowsTheNewest) {
    struct Case {
        const char* name;
        std::vector<SlotKey> keys;
        std::uint32_t next;
    };
    // File 4 the newest, file 7 the oldest, the others in between.
    std::vector<std::pair<int, std::uint32_t>> all;
    // The files between get times 150 to 159, so 200 is the one newest and 100 the one oldest.
    for (int f = 0; f < 10; ++f) all.push_back({f, f == 4 ? 200u : f == 7 ? 100u : 150u + static_cast<std::uint32_t>(f)});
    // Leaves one file out; -1 matches no file, so all ten are present.
    auto all_keys = [&](int absent) {
        std::vector<SlotKey> keys(10);
        for (auto [f, t] : all)
            if (f != absent) keys[f] = {true, t};
        return keys;
    };
    // When the file after the newest is absent it is taken; with ten present the oldest is
    // replaced, so newest 4 and oldest 7 give 7, not 5. Equal times are settled by going round the
    // ring: 3, 4 and 5 in one minute make 5 the newest and 6 the next, while 9 and 0 make 0 the
    // newest and 1 the next.
    const Case cases[] = {
        {"none yet", keys_of({}), 0},
        {"one written", keys_of({{0, 50}}), 1},
        {"all present, newest 4, oldest 7", all_keys(-1), 7},
        {"file 5 absent", all_keys(5), 5},
        {"3, 4, 5 in one minute", keys_of({{3, 9}, {4, 9}, {5, 9}, {0, 1}}), 6},
        {"9 then 0 in one minute", keys_of({{9, 9}, {0, 9}}), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(choose_slot(c.keys), c.next) << c.name;

    const SlotOrder order = slot_order(keys_of({{3, 9}, {4, 9}, {5, 9}, {0, 1}}));
    EXPECT_EQ(order.count, 10u);
    // The present files come first, newest to oldest, and the absent ones follow by number. The
    // count is ten although only four files are present.
    EXPECT_EQ(std::vector<int>(order.numbers.begin(), order.numbers.begin() + 6), (std::vector<int>{5, 4, 3, 0, 1, 2}));
    const SlotOrder wrapped = slot_order(keys_of({{9, 9}, {0, 9}}));
    EXPECT_EQ(wrapped.numbers[0], 0);
    EXPECT_EQ(wrapped.numbers[1], 9);
}

TEST(AutoSlots, RowsAreNamedByTheirNumbers) {
    // Rows 0 to 99 read as their number plus one. Automatic rows start at 100 and count from one
    // again, so 103 is "auto 4". Row 110 is past the ten automatic rows and reads as a plain
    // number, unless the second argument is false, as for row 119.
    EXPECT_EQ(slot_number_text(103), "auto 4");
    EXPECT_EQ(slot_number_text(99), "100");
    EXPECT_EQ(slot_number_text(110), "111");
    EXPECT_EQ(slot_number_text(119, false), "auto 20");
}

TEST(AutoSlots, NamesFitTheirPlaceAndWidth) {
    SaveHead head;
    // The time is packed as year, month, day, hour and minute from the high bits down, so a later
    // time is also a larger number. This one is 1 March 2026, 07:04.
    const std::uint32_t time = 2026u << 20 | 3u << 16 | 1u << 11 | 7u << 6 | 4u;
    // With no pixel count given each text measures zero wide, so only the byte limit can shorten
    // the name. The save head is held by reference, so the changes made to it further down reach
    // the later calls.
    auto name_of = [&](std::string car, std::string stage, std::uint32_t pixels_per_byte = 0) {
        NameSources sources{[car]() -> Result<std::string> { return car; },
                            [stage]() -> Result<std::string> { return stage; },
                            [pixels_per_byte](std::string_view text) -> Result<std::uint32_t> {
                                return static_cast<std::uint32_t>(text.size()) * pixels_per_byte;
                            }};
        auto name = auto_save_name(sources, time, head);
        EXPECT_TRUE(name.ok());
        return std::string(reinterpret_cast<const char*>(name->data()));
    };
    // The car's first word and its bracketed ending are dropped, but a name of one word stays
    // whole. The "X " put before the car texts below is there to be dropped in this way.
    EXPECT_EQ(name_of("Zelkova Fury (4WD)", "Ridge"), "Fury Ridge 07:04");
    EXPECT_EQ(name_of("Roadster", "Ridge"), "Roadster Ridge 07:04");
    EXPECT_EQ(name_of("", "Ridge"), "Ridge 07:04");
    // 20 and 15 bytes with a 6-byte suffix: the longer is cut, then the stage text on each tie,
    // until the 31 bytes fit.
    const std::string car(20, 'c'), stage(15, 's');
    const std::string fitted = name_of("X " + car, stage);
    // The place holds 31 bytes; the suffix and the space between take 7, leaving 24 for both
    // texts. The car loses 8 bytes and the stage 3, which gives 12 each.
    EXPECT_EQ(fitted, std::string(12, 'c') + " " + std::string(12, 's') + " 07:04");
    // 13 + 1 + 12 + 6 is 32, one byte too many, and it comes off the car as the longer text.
    EXPECT_EQ(name_of("X " + std::string(13, 'c'), std::string(12, 's')), std::string(12, 'c') + " " + std::string(12, 's') + " 07:04");
    // The width counts too: at 10 pixels a byte, 23 bytes are the most below 236.
    EXPECT_EQ(name_of("X " + std::string(12, 'c'), std::string(12, 's'), 10), std::string(8, 'c') + " " + std::string(8, 's') + " 07:04");
    // In this game mode the stage's number follows its text, counted from one, so stage 2 reads
    // "S3".
    head.game_mode = {9, 0};
    head.stage = 2;
    EXPECT_EQ(name_of("", "Ridge"), "Ridge S3 07:04");
}

class AutoSaves : public test::InFolder {
  protected:
    void SetUp() override {
        InFolder::SetUp();
        std::filesystem::create_directories("savedata/savegame");
        // Each reading is one minute later than the last, so no two saves share a time. The
        // function uses this fixture, so it must be taken away in TearDown before the fixture is
        // destroyed.
        os::set_local_clock([this] { return std::optional<os::LocalTime>({2026, 5, 2, 10, minute++, 0}); });
        settings::running_settings().auto_save_progress.store(true);
    }
    void TearDown() override {
        settings::running_settings().auto_save_progress.store(false);
        os::set_local_clock(nullptr);
        InFolder::TearDown();
    }
    std::uint32_t minute = 0;
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
};

TEST_F(AutoSaves, SavesRotateThroughTheFilesAndTheRowsFollow) {
    // No car source and no width source are given: the name is then the stage and the time, and no
    // width limits it.
    NameSources sources{nullptr, [] { return Result<std::string>(std::string("Ridge")); }, nullptr};
    for (std::uint32_t expected : {0u, 1u, 2u}) {
        auto written = write_auto_savegame(*owners, {}, sources);
        ASSERT_TRUE(written.ok()) << written.error().text;
        EXPECT_EQ(**written, expected);
    }
    EXPECT_EQ(std::filesystem::file_size("savedata/savegame/auto2"), 32768u);
    auto& rows = owners->saves->slots;
    EXPECT_EQ(rows.auto_files.size(), 10u);
    // Row 100 shows file 2, written at 10:02, and row 102 shows file 0 from 10:00: the rows follow
    // age, not file number.
    EXPECT_EQ(rows.auto_files[0], 2u);  // the newest first
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rows.savegame_names.read()->data() + 100 * 32)), "Ridge 10:02");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rows.savegame_names.read()->data() + 102 * 32)), "Ridge 10:00");

    // With the setting off the call still succeeds, but its result holds no file number.
    settings::running_settings().auto_save_progress.store(false);
    EXPECT_FALSE(write_auto_savegame(*owners, {}, sources)->has_value());
}

// The game's own sources: player 1's car among the car descriptions, the stage of the course the
// race settings hold among the track entries, and the width in the screen's current typeface.
class GameNameSources : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(string_table::write_lexicon_room(
            owners->language->strings, test::numbered_lexicon(10, {{7, "ZELKOVA FURY"}, {8, "KESTREL RIDGE"}})));
        string_table::publish_lexicon(owners->language->strings);
        system::owner::write(owners->players->players[0], [](PlayerRecord& r) { r.set_u32(8, 21); });
        // The player holds car 21, and description 3 begins with 21 and then text 7. The car must
        // therefore be found by its number, not by its place.
        const std::uint32_t car[] = {21, 7};
        std::memcpy(owners->players->cars[3].data(), car, sizeof car);
        // Track entry 4 loads course 57 under text 8; no other entry loads it.
        system::owner::write(owners->system->stage_tables, [](records::StagesStore& tables) {
            // The other entries load courses from 100 up, so neither 57 nor 58 can match one of
            // them by chance.
            for (std::size_t e = 0; e < records::track_entry_count; ++e)
                tables.track_entries.set_u32(e * records::track_entry_size + 4 * records::track_word::course, 100 + e);
            const std::size_t at = 4 * records::track_entry_size;
            tables.track_entries.set_u32(at + 4 * records::track_word::course, 57);
            tables.track_entries.set_u32(at + 4 * records::track_word::name_text, 8);
        });
        set_course(57);
    }
    void set_course(std::uint32_t course) { owners->session->race.settings.write()->set_u32(race::settings_cell::track, course); }
    // Every glyph `cells` wide in the current typeface.
    void set_glyph_width(int cells) {
        ASSERT_TRUE(test::make_typeface_of(
            owners->picture->gfx, gfx::current_typeface_slot,
            std::vector<test::GlyphBytes>(64, test::short_glyph(0, 0, std::vector<std::vector<int>>(2, std::vector<int>(cells, 1))))));
    }
    Result<std::string> name() {
        const auto made = auto_save_name(auto_name_sources(*owners), 10u << 6 | 5u, {});
        if (!made) return made.error();
        return std::string(reinterpret_cast<const char*>(made->data()));
    }
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
};

TEST_F(GameNameSources, TheNameCarriesTheCarAndTheStageOfTheRacesCourse) {
    set_glyph_width(2);
    // At 3 pixels a byte less the last spacing, these 24 bytes measure 71, so nothing is cut.
    EXPECT_EQ(*name(), "FURY KESTREL RIDGE 10:05");
    set_course(58);  // no track entry loads it: no stage text
    EXPECT_EQ(*name(), "FURY 10:05");
}

TEST_F(GameNameSources, AWideTypefaceShortensTheStageText) {
    set_glyph_width(10);
    // 11 pixels a byte less the last one's spacing: the whole 24 bytes measure 263, 22 bytes 241
    // and 21 bytes 230, the first below 236; the stage text is the longer part and is cut.
    EXPECT_EQ(*name(), "FURY KESTREL RI 10:05");
}

// The lexicon, car and course are set up as in the other tests, so the missing typeface is what
// makes the name fail.
TEST_F(GameNameSources, ATypefaceThatCannotMeasureIsTheError) {
    // No glyph table in the current typeface's slot.
    EXPECT_FALSE(name().ok());
}

}  // namespace
}  // namespace zelk::saves::auto_slots
