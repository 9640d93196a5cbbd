/*
 * Checks the dev window's two row tables, the reading of a row and its text, the name filter, the
 * column layout and the dump lines. Most fixture tests look a row up by section and name, write a
 * known value into a fresh session or into the sounds, read the row back as a 32-bit word and turn
 * that word into text. Write handles end with their statement or inner block, because a record
 * that is still held for writing cannot be read. The filter, layout and dump tests need no row
 * source and call their functions directly.
 */
#include "dev_window/dev_rows.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <vector>

#include "dev_window/dev_tables.hpp"
#include "dev_window/row_readers.hpp"
#include "dev_window/row_tables.hpp"
#include "zelk/base/memory/physics_records.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/race_sounds.hpp"
#include "zelk/test/panic_text.hpp"

namespace zelk::dev_window {
namespace {

std::size_t row_count(std::span<const DevRowSection> sections) {
    std::size_t n = 0;
    for (const DevRowSection& s : sections) n += s.rows.size();
    return n;
}

// A miss is reported without ending the test, and the first row of the first section stands in so
// that the reference stays valid. The table therefore needs at least one section, and its first
// section at least one row. If a name occurs twice in a section, the first one wins.
const DevRow& row_named(std::span<const DevRowSection> sections, std::string_view section, std::string_view name) {
    for (const DevRowSection& s : sections) {
        if (s.name != section) continue;
        for (const DevRow& row : s.rows)
            if (row.name == name) return row;
    }
    ADD_FAILURE() << section << " / " << name;
    return sections.front().rows.front();
}

class DevRows : public ::testing::Test {
  protected:
    std::unique_ptr<Session> session = session::build_session();
    std::uint32_t paused = 0;
    InlineSection<fields::VideoCars> video_cars;
    std::uint32_t sorted = 0;
    race::RaceSounds sounds;
    // Built from the session, the two words, the video cars and the sounds, so it stays below
    // them: members are initialised in the order they are declared.
    RowSource source{fields::WatchContext{*session, &paused, {&video_cars, &sorted}}, &sounds};
};

TEST_F(DevRows, TheTwoTablesHoldTheirSectionsAndRows) {
    EXPECT_EQ(display_sections().size(), 32u);
    EXPECT_EQ(row_count(display_sections()), 348u);
    EXPECT_EQ(watch_sections().size(), 23u);
    EXPECT_EQ(row_count(watch_sections()), 399u);
    for (const DevRowSection& s : display_sections()) {
        for (const DevRow& row : s.rows) {
            // A display row needs a place on the page, and only (0, 0) counts as having none: a
            // row at (0, 5) passes. Bars are allowed for float rows alone.
            EXPECT_FALSE(row.page_x == 0 && row.page_y == 0) << row.name;
            if (row.bar) {
                EXPECT_EQ(row.kind, DevRowKind::Float) << row.name;
            }
        }
    }
    for (const DevRowSection& s : watch_sections()) {
        for (const DevRow& row : s.rows) {
            // Watch rows carry no place, and key_tooltip then gives the digits without the "at"
            // part.
            EXPECT_EQ(row.page_x, 0u) << row.name;
            EXPECT_EQ(row.page_y, 0u) << row.name;
            EXPECT_FALSE(row.bar) << row.name;
            EXPECT_TRUE(row.kind == DevRowKind::Integer || row.kind == DevRowKind::Float) << row.name;
        }
    }
    EXPECT_EQ(row_named(display_sections(), "Player car: heat", "Brake temperature, front").page_x, 68u);
    EXPECT_EQ(row_named(display_sections(), "Player car: heat", "Brake temperature, rear").page_y, 10u);
    const DevRow& force = row_named(display_sections(), "Physics: forces", "Force x");
    EXPECT_EQ(force.page_x, 468u);
    EXPECT_EQ(force.page_y, 232u);
}

// Every row reads through a session field, an own reader or (named here) none, for a value that
// no record holds; and every row reads a fresh session without a fault.
TEST_F(DevRows, EveryRowIsBoundAndReads) {
    // The keys that may lack a home. The check goes one way: an unhomed row with another key
    // fails, but a listed key that has gained a field passes unnoticed.
    const std::set<std::string_view> unhomed_keys = {"lightxs1", "lightys1", "lightzs1", "lightss1", "lightcs1",
                                                     "lightds1", "lightxrs", "lightyrs", "lightzrs", "drnalpha",
                                                     "cdrawmsk", "paused",   "vidcar0a", "vidcar0b", "vidcar0c",
                                                     "vidcar0d"};
    std::set<const fields::SessionField*> display_fields;
    for (auto table : {display_sections(), watch_sections()}) {
        for (const DevRowSection& s : table) {
            for (const DevRow& row : s.rows) {
                if (row.read.unhomed) {
                    EXPECT_TRUE(unhomed_keys.contains(row.key)) << row.name;
                    continue;
                }
                // A row with its own reader has no session field to look up, but it is still read
                // below. An unhomed row has already left the loop by here and is not read.
                if (!row.read.own) {
                    const fields::SessionField* entry = row_field(row.read);
                    EXPECT_NE(entry, nullptr) << s.name << " / " << row.name;
                    // Comparing the data pointers tells which table the loop is in, so only
                    // display rows are counted. The set holds field pointers, so a field shared by
                    // two rows counts once.
                    if (table.data() == display_sections().data() && entry) display_fields.insert(entry);
                }
                (void)read_dev_row(row, source);
            }
        }
    }
    // The keyless wheel rows read twelve fields of their own.
    EXPECT_GE(display_fields.size(), 300u);
    EXPECT_EQ(session->car_blocks.flag(), 0);
}

TEST_F(DevRows, ValuesShowByTheirKind) {
    struct Case {
        std::uint32_t bits;
        DevRowKind kind;
        std::string text;
    };
    // The kind alone decides the text: the same 0xFFFFFFFF is "ffffffff" as hex and "-1" as a
    // signed integer. Floats are rounded to three decimals. Surface 0x1A is 26, whose low four
    // bits are 10, and it gives the name that a plain 10 gives in
    // RowsSharingAKeyReadTheirOwnFields.
    const Case cases[] = {
        {std::bit_cast<std::uint32_t>(12.3456f), DevRowKind::Float, "12.346"},
        {0xFFFFFFFFu, DevRowKind::Hex, "ffffffff"},
        {0xFFFFFFFFu, DevRowKind::Integer, "-1"},
        {0x1A, DevRowKind::Surface, "cattlegrid"},
        {13, DevRowKind::Surface, "null"},
        {14, DevRowKind::Surface, "null"},
        {15, DevRowKind::Surface, "null"},
        {2, DevRowKind::Surface, "gravel"},
    };
    for (const Case& c : cases) EXPECT_EQ(value_text(c.bits, c.kind), c.text) << c.bits;

    const DevRow& force = row_named(display_sections(), "Physics: forces", "Force x");
    // The value is padded to eight hex digits, and the place follows only for a row that has one.
    EXPECT_EQ(key_tooltip(force, 0x12AB), "000012ab; at (468, 232) on the developers' page");
    EXPECT_EQ(key_tooltip(row_named(watch_sections(), "Replay", "Frame"), 7), "00000007");
}

TEST_F(DevRows, TheOwnReadersReadTheirRecords) {
    session->force_readouts.write()->set_f32(sections::force_readouts::force_x, 2.5f);
    const DevRow& force = row_named(display_sections(), "Physics: forces", "Force x");
    EXPECT_EQ(value_text(read_dev_row(force, source), force.kind), "2.500");

    // Car 1's ct slot holding no effect reads -2; holding one, its number.
    const DevRow& effect = row_named(watch_sections(), "Sound", "Car 1, sound ct: effect");
    EXPECT_EQ(static_cast<std::int32_t>(read_dev_row(effect, source)), -2);
    // As a 32-bit word, -2 is fffffffe.
    EXPECT_EQ(key_tooltip(effect, read_dev_row(effect, source)), "fffffffe");
    {
        // Cars are named from 1 and the objects are indexed from 0, so car 3 is objects[2]. It is
        // a separate record and can be written while the first is held.
        auto car = sounds.objects[0].write();
        car->cue.requested = 1;
        car->cue.sample = 40;
        sounds.objects[2].write()->position = {1.0f, 2.0f, 3.0f};
    }
    EXPECT_EQ(read_dev_row(effect, source), 40u);
    const DevRow& z = row_named(watch_sections(), "Sound", "Car 3: z");
    EXPECT_EQ(value_text(read_dev_row(z, source), z.kind), "3.000");
}

// The rows that share a key read the field of their own place.
TEST_F(DevRows, RowsSharingAKeyReadTheirOwnFields) {
    {
        // The offsets are bytes into the image of the car blocks. The four values all differ, so a
        // row that read another row's field would show the wrong number or surface.
        auto cars = session::write(session->car_blocks);
        cars.image().set_u32(116, 4321);   // car 1's time left
        cars.image().set_u32(3160, 77);    // car 1's second wheel ground x
        cars.image().set_u32(1672, 2);     // the front left wheel's surface
        cars.image().set_u32(1692, 10);    // and its second
    }
    EXPECT_EQ(read_dev_row(row_named(watch_sections(), "Cars: progress and times", "Car 1: Time left"), source), 4321u);
    EXPECT_EQ(read_dev_row(row_named(watch_sections(), "Cars: wheels and skids", "Car 1: Wheel ground x [1]"), source),
              77u);
    const DevRow& surface = row_named(display_sections(), "Wheels on the ground", "Surface FL");
    EXPECT_EQ(value_text(read_dev_row(surface, source), surface.kind), "gravel");
    const DevRow& second = row_named(display_sections(), "Wheels on the ground", "Surface FL, second");
    EXPECT_EQ(value_text(read_dev_row(second, source), second.kind), "cattlegrid");
}

// What a filter leaves of a table: the names of the sections with at least one visible row, in
// table order, and the number of visible rows.
struct Kept {
    std::vector<std::string> sections;
    std::size_t rows = 0;
};
Kept kept_by(std::span<const DevRowSection> table, std::string_view filter) {
    Kept kept;
    // row_visible is given text already in lower case, so the filter is lowered once before the
    // loops.
    const std::string lower = lower_text(filter);
    for (const DevRowSection& s : table) {
        std::size_t n = 0;
        for (const DevRow& row : s.rows) n += row_visible(row, lower) ? 1 : 0;
        if (n > 0) kept.sections.emplace_back(s.name);
        kept.rows += n;
    }
    return kept;
}

TEST(DevTableFilter, MatchesNamesAndKeysWithoutRegardToCase) {
    const DevRow tyre{"Tyre 1 (FL) wear", "tyre1"};
    const DevRow keyed{"Front", "tyre1"};
    // The first row matches by its name and key, the second by its key alone. "wear" stands only
    // in the first row's name, so the second must fail it.
    EXPECT_TRUE(row_visible(tyre, lower_text("TYRE")));
    EXPECT_TRUE(row_visible(keyed, lower_text("TYRE")));
    EXPECT_FALSE(row_visible(keyed, lower_text("wear")));

    const Kept gear = kept_by(display_sections(), "gear");
    EXPECT_EQ(gear.rows, 19u);
    // Sections such as "Car 1: set-up" are kept for their rows; the filter never looks at the
    // section name.
    EXPECT_EQ(gear.sections,
              (std::vector<std::string>{"Player car: damage", "Player car: gear wear", "Player car: failure chances",
                                        "Player car: engine and drive", "Car 1: set-up", "Car 2: set-up"}));

    std::vector<std::string> car1;
    for (const DevRowSection& s : watch_sections())
        for (const DevRow& row : s.rows)
            if (s.name == "Sound" && row_visible(row, "car1")) car1.emplace_back(row.name);
    // "car1" has no space, so it cannot match the text "Car 1: x"; that row is found through its
    // key. "Car 1: revs" has the same prefix but is not found.
    EXPECT_NE(std::find(car1.begin(), car1.end(), "Car 1: x"), car1.end());
    EXPECT_EQ(std::find(car1.begin(), car1.end(), "Car 1: revs"), car1.end());
    EXPECT_EQ(kept_by(watch_sections(), "no such row").rows, 0u);
}

TEST(DevTableLayout, ColumnsFollowTheWidthAndFont) {
    // Twice the font size halves the columns here. The number of sections is an upper bound, so 3
    // sections give 3 columns where 20 give 8, and the result is at least 1 even for no sections
    // or a negative width.
    EXPECT_EQ(layout_columns(1000.0f, 13.0f, 32), 2u);
    EXPECT_EQ(layout_columns(1000.0f, 26.0f, 32), 1u);
    EXPECT_EQ(layout_columns(5000.0f, 13.0f, 20), 8u);
    EXPECT_EQ(layout_columns(5000.0f, 13.0f, 3), 3u);
    EXPECT_EQ(layout_columns(5000.0f, 13.0f, 0), 1u);
    EXPECT_EQ(layout_columns(-10.0f, 13.0f, 5), 1u);

    const std::vector<std::size_t> rows = {10, 3, 3, 3};
    // Each section goes to the shortest column so far. Section 0 fills column 0 with 10 rows, and
    // the rest go to column 1, which holds only 6 rows when the last one is placed.
    const auto placed = distribute_sections(rows, 2);
    EXPECT_EQ(placed, (std::vector<std::vector<std::size_t>>{{0}, {1, 2, 3}}));
    // Equal heights: the lower-numbered column takes the next section.
    EXPECT_EQ(distribute_sections(std::vector<std::size_t>{3, 3, 3}, 2),
              (std::vector<std::vector<std::size_t>>{{0, 2}, {1}}));
}

// Stands in for a reader of session words. The index must stay below 12.
std::uint32_t three_values(Session&, std::size_t index) {
    const std::int32_t values[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 120, -5, 0};
    return static_cast<std::uint32_t>(values[index]);
}

TEST(DevDumps, ARowIsItsNumberAndItsValues) {
    auto session = session::build_session();
    std::string line;
    // Row 3 of width 3 starts at index 3 * 3 = 9, so it takes 120, -5 and 0. The words are
    // unsigned but are shown signed.
    dump_row(line, &three_values, *session, 3, 3);
    EXPECT_EQ(line, " 3: 120  -5  0");
    line.clear();
    {
        auto league = session->race.league.write();
        // Word 151 is 15 * 10 + 1, the second value of row 15 at ten to a row; the 4 turns words
        // into bytes.
        league->set_u32(race::league_cell::rows + 4 * 151, 99);
    }
    dump_row(line, &league_row_word, *session, 10, 15);
    EXPECT_EQ(line, "15: 0  99  0  0  0  0  0  0  0  0");
    // The names have indices 0 to 9, so 10 is the first one out of range and must panic.
    EXPECT_NE(test::panic_text([&] { (void)league_name_word(*session, 10); }), "no panic");
}

}  // namespace
}  // namespace zelk::dev_window
