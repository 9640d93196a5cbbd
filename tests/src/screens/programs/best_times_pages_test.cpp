// The best scores and best times pages on the recording sink: which rows a group or a stage block
// draws and where, the records' fields as the pages read them, the record holders' lines, the
// seal codes, and the tables' refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <map>
#include <string>

#include "gfx/typefaces/typefaces_fixed_pitch.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/menu_texts.hpp"
#include "strings/language_owner.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/menu_screen.hpp"
#include "owners/access.hpp"
#include "records/stage_list.hpp"
#include "screens/best_times/best_scores_table.hpp"
#include "screens/best_times/best_times_views.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/best_times/record_holders.hpp"
#include "screens/best_times/seal_codes.hpp"
#include "screens/best_times/stage_best_times.hpp"
#include "screens/best_times/stage_card.hpp"
#include "screens/value_texts.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/saves/best_times_store.hpp"

namespace zelk::screens {
namespace best_times_pages_test {

namespace tn = saves::table_number;

// The value only has to be recognisable: the sprite records are compared with it to show that the
// context's glyph table reaches the sink.
constexpr std::uint32_t rig_glyph_table = 0x5000;
// The last field decides whether a row is empty: all ones mean unused, whatever name the row's
// bytes still hold. The tests end a list by setting this reference and leaving the row itself
// alone.
constexpr saves::PlayerNameRef unused_slot{1, 0, 0xFFFFFFFFu};
constexpr saves::PlayerNameRef named_slot{1, 0, 0};

// Writes four bytes in the machine's own order without checking the range, so `at` must leave room
// for four.
void put_word(std::span<std::uint8_t> bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// The best-times store with its tables made at their sizes (`blocks` stage blocks for the tables
// that follow the stage count) and every row named "N{k}".
struct Tables {
    // A stage block is ten rows of 156 bytes, 1560 in all. The default of three blocks gives 30
    // rows, numbered 0 to 29, and block b starts at row 10 * b. The names N{k} therefore show
    // which block or group a page has read.
    explicit Tables(std::size_t blocks = 3) {
        std::array<std::string_view, saves::table_count> absent;
        absent.fill("the table is absent");
        store = std::make_unique<saves::BestTimesStore>(absent, std::array<saves::RallyList, saves::rally_list_count>{});
        for (std::size_t t = 0; t < saves::table_count; ++t) {
            // A plan with size 0 is one whose length follows the number of stages; the others keep
            // their fixed size whatever `blocks` says.
            const std::size_t size = saves::table_plans[t].size != 0 ? saves::table_plans[t].size : blocks * 1560;
            EXPECT_TRUE(store->table(t).create_at_size(list, size));
            EXPECT_TRUE(store->table(t).with_records([&](saves::TableRecords& rows) {
                // The name starts at byte 24 in a best-scores row and at byte 32 in the other
                // tables' rows.
                const std::size_t name_at = t == tn::best_scores ? 24 : 32;
                for (std::size_t k = 0; k < rows.count; ++k) {
                    const std::string name = "N" + std::to_string(k);
                    // The ending NUL is not copied: the name ends at the zero bytes of the freshly
                    // made row. A test that puts a shorter name over this one has to write its own
                    // NUL.
                    std::memcpy(rows.record(k).data() + name_at, name.data(), name.size());
                    // Not every table need have references beside its rows, hence the check. Where
                    // they exist, each row is marked as used, so a list runs its full length until
                    // a test ends it.
                    if (!rows.refs.empty()) rows.refs[k] = named_slot;
                }
            }));
        }
    }
    template <typename Edit>
    void edit(std::size_t table, Edit&& edit) {
        // The table stays taken while `edit` runs. Reading the same table from inside is refused
        // as a re-entry, which two tests below use on purpose.
        EXPECT_TRUE(store->table(table).with_records([&](saves::TableRecords& rows) { edit(rows); }));
    }
    memory::MemoryListState list;
    std::unique_ptr<saves::BestTimesStore> store;
};

// The pages put each column at an x of its own, such as 200 for the places and 240 for the names.
// The texts come back in drawing order, so index k is the k-th text drawn in that column.
std::vector<test::TextRecord> texts_at_x(const test::DrawingSink& sink, std::int32_t x) {
    std::vector<test::TextRecord> out;
    for (const test::TextRecord& t : sink.texts())
        if (t.x == x) out.push_back(t);
    return out;
}

// The pages drawn onto the recording sink: typefaces of their own in the slots the pages use, a
// numbered lexicon ("T{k}" for text k, some given) and the menus' stores.
struct PagesRig {
    PagesRig() {
        EXPECT_TRUE(test::make_sink_typefaces(*store, {1, 2, 11, 12, 13, 14, 15, 16, 17, 26, 48}));
        const std::map<std::uint32_t, std::string> given{{0, ""},          {418, "Rec"},      {843, "Time"},
                                                         {844, "Speed"},   {1395, "mph"},     {1396, "km/h"},
                                                         {1401, "+"},      {864, "Class 2"},  {866, "Overall"}};
        // The lexicon must be written before it is published. Texts the tests name are given; the
        // others, up to the 1500 made, read as "T" and their number, so an expected "T1234" shows
        // which text was asked for.
        EXPECT_TRUE(string_table::write_lexicon_room(strings, test::numbered_lexicon(1500, given)));
        string_table::publish_lexicon(strings);
    }
    // Members are built in this order and later ones take earlier ones: `places` needs the menus,
    // `texts` the strings and `places`, the sink the glyph store, and the context nearly all of
    // them. Reordering them would hand out references to members not yet built.
    std::unique_ptr<gfx::GlyphStore> store = std::make_unique<gfx::GlyphStore>();
    std::unique_ptr<menu::MenuOwner> menus = menu::build_menu_owner();
    strings::StringsOwner strings;
    menu::MenuTexts places{*menus};
    string_table::TextContext texts{strings, &places};
    std::unique_ptr<gfx::GameTextBuffer> game_text = std::make_unique<gfx::GameTextBuffer>();
    test::DrawingSink sink{*store};
    DrawContext context{texts, *game_text, menus->text_buffers.text, sink, rig_glyph_table};
};

TEST(BestScoresTable, DrawsRowsUpToTheFirstEndAfterTheFirstRow) {
    struct Case {
        const char* what;
        std::size_t ending_row;
        std::size_t ranks;
    };
    // The overall group is rows 40 to 49. An unused row ends the list, but the first row is drawn
    // without that check: with row 40 unused all ten come out, with row 41 one, with row 44 four.
    for (const Case& c : {Case{"the second row ends", 1, 1}, Case{"the first row ends", 0, 10}, Case{"the fifth", 4, 4}}) {
        SCOPED_TRACE(c.what);
        PagesRig rig;
        Tables tables;
        tables.edit(tn::best_scores, [&](saves::TableRecords& rows) { rows.refs[40 + c.ending_row] = unused_slot; });
        EXPECT_TRUE(draw_best_scores_table(rig.context, *rig.menus, *tables.store, overall_scores_choice));
        const auto ranks = texts_at_x(rig.sink, 200);
        ASSERT_EQ(ranks.size(), c.ranks);
        EXPECT_EQ(ranks[0].text, "1");
        EXPECT_EQ(ranks[0].y, 240);
        if (ranks.size() > 1) {
            EXPECT_EQ(ranks[1].y, 265);
        }
    }
}

TEST(BestScoresTable, ReadsTheRowsFieldsAndExchangesBadges24And25) {
    PagesRig rig;
    Tables tables;
    tables.edit(tn::best_scores, [](saves::TableRecords& rows) {
        // The badge glyph is 68 plus the car, so car 3 gives 71, except that 24 and 25 change
        // places: 24 gives 93 and 25 gives 92.
        const std::array<std::uint32_t, 3> cars{24, 25, 3};
        for (std::size_t k = 0; k < 3; ++k) {
            put_word(rows.record(40 + k), 8, 7);          // nationality
            put_word(rows.record(40 + k), 12, cars[k]);   // car
            put_word(rows.record(40 + k), 56, 900 - k);   // score
        }
        put_word(rows.record(41), 20, 1);  // the player's own row
    });
    EXPECT_TRUE(draw_best_scores_table(rig.context, *rig.menus, *tables.store, overall_scores_choice));
    const auto sprites = rig.sink.sprites();
    ASSERT_GE(sprites.size(), 6u);
    // Each row draws two sprites, nationality then car, so the cars are at the odd indices.
    // Nationality 7 gives glyph 35, which is 28 + 7; the record line further down fits the same
    // sum with 3 and 31.
    EXPECT_EQ(sprites[0].glyph, 35u);
    EXPECT_EQ(sprites[1].glyph, 93u);
    EXPECT_EQ(sprites[3].glyph, 92u);
    EXPECT_EQ(sprites[5].glyph, 71u);
    EXPECT_EQ((std::pair{sprites[1].x, sprites[1].y}), (std::pair{460, 240}));
    const auto scores = texts_at_x(rig.sink, 540);
    EXPECT_EQ(scores[0].text, "900");
    // Row 41 has the word at byte 20 set, which changes the typeface of its texts: 12 for the
    // score and 13 for the place.
    EXPECT_EQ(scores[1].typeface, 12);  // lit
    EXPECT_EQ(texts_at_x(rig.sink, 200)[1].typeface, 13);
    EXPECT_EQ(texts_at_x(rig.sink, 240)[0].text, "N40");
    // The value left behind is the y of the last of ten rows: 240 + 9 * 25 = 465.
    EXPECT_EQ(rig.menus->draw_work_store.read()->screen_result, 240u + 9 * 25);
}

TEST(BestScoresTable, PagesReadTheirGroupFromThePageTable) {
    PagesRig rig;
    Tables tables;
    // The page number is not the group: the list turns page 10 into group 6, which starts at row
    // 60.
    menu::lists::set(rig.menus->lists_store, menu::list_id::best_scores_pages, 10, 6);
    rig.menus->pages_store.write()->pages[menu::page_word::scores] = 10;
    EXPECT_TRUE(draw_best_scores_table(rig.context, *rig.menus, *tables.store, scores_page_choice(10)));
    EXPECT_EQ(texts_at_x(rig.sink, 240)[0].text, "N60");  // the levels' table, group 6

    // Page 11 has no entry in the list of pages. It is refused with a text of its own instead of
    // being read from whatever lies behind the list.
    rig.menus->pages_store.write()->pages[menu::page_word::scores] = 11;
    const Status past = draw_best_scores_table(rig.context, *rig.menus, *tables.store, scores_page_choice(11));
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, scores_page_past_title);
}

// The best scores screen's pages: below page 5 the classes' table storing its glyph line, from it
// the levels' table leaving the line alone; neither lights the player's own rows.
TEST(BestScoresPages, ThePageChoosesTheTableAndTheLineStore) {
    struct Case {
        std::uint32_t page, group;
        const char* first_name;
        std::uint32_t line_stored;
    };
    for (const Case& c : {Case{4, 2, "N20", 240 + 9 * 25}, Case{5, 6, "N60", 0}, Case{10, 0, "N0", 0}}) {
        SCOPED_TRACE(c.page);
        PagesRig rig;
        Tables tables;
        // The two tables mark the player's own row at different places: byte 20 in the classes'
        // rows, byte 64 in the levels'.
        const std::size_t lit_table = c.page < 5 ? tn::best_scores : tn::level_scores;
        const std::size_t lit_at = c.page < 5 ? 20 : 64;
        // Marks the first row that will be drawn. It still comes out in typeface 15 below, so the
        // mark is ignored, not absent.
        tables.edit(lit_table, [&](saves::TableRecords& rows) { put_word(rows.record(10 * c.group), lit_at, 1); });
        menu::lists::set(rig.menus->lists_store, menu::list_id::best_scores_pages, c.page, c.group);
        rig.menus->pages_store.write()->pages[menu::page_word::scores] = c.page;
        ASSERT_TRUE(draw_best_scores_pages(rig.context, *rig.menus, *tables.store));
        EXPECT_EQ(texts_at_x(rig.sink, 747).at(0).text, "Overall");
        const auto names = texts_at_x(rig.sink, 240);
        ASSERT_EQ(names.size(), 10u);
        EXPECT_EQ(names[0].text, c.first_name);
        EXPECT_EQ(names[0].typeface, 15) << "no highlight on these pages";
        // For the levels' pages the expected 0 is what the fresh store holds, which shows that the
        // drawing did not write it. For page 4 it is 465, the last row's y.
        EXPECT_EQ(rig.menus->draw_work_store.read()->screen_result, c.line_stored);
    }
    PagesRig rig;
    Tables tables;
    rig.menus->pages_store.write()->pages[menu::page_word::scores] = 11;
    const Status past = draw_best_scores_pages(rig.context, *rig.menus, *tables.store);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, scores_page_past_title);
}

TEST(BestScoresTable, ABrokenNameIsDrawnEmptyAndRefusedAfterAllRows) {
    PagesRig rig;
    Tables tables;
    tables.edit(tn::best_scores, [](saves::TableRecords& rows) {
        // 36 bytes from byte 24 reach the end of the 60-byte row, so the name has no NUL within
        // its row. The fault is kept until the end: all ten places are drawn, one name is missing,
        // and only then is the refusal returned.
        std::fill_n(rows.record(42).data() + 24, 36, std::uint8_t{'x'});
    });
    const Status drawn = draw_best_scores_table(rig.context, *rig.menus, *tables.store, overall_scores_choice);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().text, best_name_without_end);
    EXPECT_EQ(texts_at_x(rig.sink, 200).size(), 10u);
    EXPECT_EQ(texts_at_x(rig.sink, 240).size(), 9u);  // row 3's name is empty
}

TEST(BestScoresTable, ANameEndsWithinItsTablesWindowOrIsBroken) {
    // The classes' rows end their name within 36 bytes, the levels' within 48 (over the fields
    // behind the name); the third row of the drawn group is edited.
    struct Case {
        std::size_t table;
        BestScoresChoice choice;
        std::size_t record, name_at, window;
    };
    // Both windows end with the row: 24 + 36 = 60 bytes for the classes, 32 + 48 = 80 for the
    // levels. Record 42 is the third row of the overall group 4, and record 2 the third of the
    // levels' group 0.
    const Case cases[] = {{tn::best_scores, overall_scores_choice, 42, 24, 36},
                          {tn::level_scores, {1, 0, nullptr, 0, scores_levels}, 2, 32, 48}};
    for (const Case& c : cases) {
        // One byte less than the window leaves room for the NUL and is drawn whole; a name that
        // fills the window has none and is refused.
        for (const std::size_t length : {c.window - 1, c.window}) {
            PagesRig rig;
            Tables tables;
            tables.edit(c.table, [&](saves::TableRecords& rows) {
                // The whole window is cleared first, so that the shorter name is followed by a NUL
                // and not by what the row held before.
                std::fill_n(rows.record(c.record).data() + c.name_at, c.window, std::uint8_t{0});
                std::fill_n(rows.record(c.record).data() + c.name_at, length, std::uint8_t{'x'});
            });
            const Status drawn = draw_best_scores_table(rig.context, *rig.menus, *tables.store, c.choice);
            const auto names = texts_at_x(rig.sink, 240);
            if (length < c.window) {
                ASSERT_TRUE(drawn) << c.table;
                ASSERT_EQ(names.size(), 10u) << c.table;
                EXPECT_EQ(names[2].text, std::string(length, 'x')) << c.table;
            } else {
                ASSERT_FALSE(drawn) << c.table;
                EXPECT_EQ(drawn.error().text, best_name_without_end);
                EXPECT_EQ(names.size(), 9u) << c.table << ": the row's name is empty";
            }
        }
    }
}

TEST(BestScoresTable, RefusesAbsentTablesGroupsPastTheirCountAndAReentry) {
    PagesRig rig;
    Tables tables;
    const auto refusal = [&](const BestScoresChoice& choice) {
        const Status s = draw_best_scores_table(rig.context, *rig.menus, *tables.store, choice);
        return s ? std::string("drawn") : s.error().text;
    };
    // The classes' table has groups 0 to 4 and the levels' 0 to 6, so 5 and 7 are the first
    // numbers past each.
    EXPECT_EQ(refusal({1, 5, nullptr, 0, 0}), group_past_five);
    EXPECT_EQ(refusal({1, 7, nullptr, 0, scores_levels}), group_past_seven);
    // The drawing is started while the edit still holds the table, so it is refused rather than
    // reading rows that are being changed.
    tables.edit(tn::best_scores, [&](saves::TableRecords&) { EXPECT_EQ(refusal(overall_scores_choice), saves::reentered); });
    // The arcade scores read the levels' table. Once cleared it counts as absent, so this case
    // comes last.
    tables.store->table(tn::level_scores).clear();
    EXPECT_EQ(refusal(arcade_scores_choice), no_best_scores_table);
}

TEST(BestScoresTable, ArcadeScoresPutTheGlyphsFourPixelsUnderTheLine) {
    PagesRig rig;
    Tables tables;
    // The arcade level serves as the group: level 2 gives rows 20 to 29.
    rig.menus->arcade_store.write()->arcade_level = 2;
    EXPECT_TRUE(draw_best_scores_table(rig.context, *rig.menus, *tables.store, arcade_scores_choice));
    EXPECT_EQ(texts_at_x(rig.sink, 240)[0].text, "N20");
    EXPECT_EQ(rig.sink.sprites()[0].y, 244);
    // The stored line is the glyphs' y, not the text's: 240 + 4 for the first row, and 244 + 225 =
    // 469 for the last.
    EXPECT_EQ(rig.menus->draw_work_store.read()->screen_result, 244u + 9 * 25);
}

TEST(BestScoresPage, HeadingByClassOverallOrSection) {
    struct Case {
        const char* what;
        std::uint8_t event_mode;
        std::uint32_t section;
        bool class_heading;
        std::string heading;
    };
    // The same class heading call gives the class name in event mode 2 and a section title in mode
    // 19. There, section 3 leads through the list to text 77, while section 7 lies past the
    // titles. The empty heading stands for the refusal.
    for (const Case& c : {Case{"class 2", 2, 0, true, "Class 2"}, Case{"overall", 2, 0, false, "Overall"},
                          Case{"a section title", 19, 3, true, "T77"}, Case{"section 7", 19, 7, true, ""}}) {
        SCOPED_TRACE(c.what);
        PagesRig rig;
        Tables tables;
        rig.menus->champ_store.write()->event_mode = c.event_mode;
        system::owner::write(rig.menus->events, [&](EventStore& e) {
            e.selected_class = 2;
            e.section = c.section;
        });
        menu::lists::set(rig.menus->lists_store, menu::list_id::section_titles, 3, 77);
        const Status drawn = draw_best_scores_page(rig.context, *rig.menus, *tables.store,
                                                   c.class_heading ? class_scores_choice : overall_scores_choice, c.class_heading);
        if (c.heading.empty()) {
            ASSERT_FALSE(drawn);
            EXPECT_EQ(drawn.error().text, section_past_title);
            continue;
        }
        EXPECT_TRUE(drawn);
        const auto heading = texts_at_x(rig.sink, 747);
        ASSERT_EQ(heading.size(), 1u);
        EXPECT_EQ(heading[0].text, c.heading);
        EXPECT_EQ((std::pair{heading[0].y, heading[0].typeface}), (std::pair{119, 48}));
        // The rows follow the choice, not the heading: class 2 reads from row 20 even under a
        // section title, and the overall scores read from row 40.
        EXPECT_EQ(texts_at_x(rig.sink, 240)[0].text, c.class_heading ? "N20" : "N40");
    }
}

// The characters a fixed-pitch time put at x (its first column is x - 100).
std::string fixed_time_at(const test::DrawingSink& sink, std::int32_t x, std::int32_t y) {
    std::string out;
    for (const test::GlyphRecord& g : sink.glyphs)
        if (g.typeface != test::sprite_face && g.y == y && g.x >= x - 100 && g.x < x) out.push_back(static_cast<char>(32 + g.glyph));
    return out;
}

TEST(StageBestTimes, DrawsTheBlocksRowsUntilAnEmptyOne) {
    PagesRig rig;
    Tables tables;
    // Block 1 starts at row 10. The time 6543 is in hundredths of a second: 65.43 seconds, shown
    // as 01:05.43. Byte 16 holds the car, and byte 64 marks the player's own row.
    tables.edit(tn::rally_times_0, [](saves::TableRecords& rows) {
        put_word(rows.record(10), 20, 6543);
        put_word(rows.record(10), 16, 25);
        put_word(rows.record(10), 64, 1);
        rows.refs[11] = unused_slot;
    });
    const Result<std::uint8_t> more =
        draw_stage_best_times(rig.context, *rig.menus, tables.store->table(tn::rally_times_0), 1, RowsMode::KeepLine, false);
    ASSERT_TRUE(more);
    // The result tells whether the block was full: 0 here because the empty second row ended the
    // list, and 1 in the next test after ten used rows.
    EXPECT_EQ(*more, 0);
    const auto places = texts_at_x(rig.sink, 200);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].typeface, 13);
    EXPECT_EQ(texts_at_x(rig.sink, 240)[0].text, "N10");
    EXPECT_EQ(fixed_time_at(rig.sink, 630, 240), "01:05.43");
    EXPECT_EQ(rig.sink.sprites()[1].glyph, 92u);
    // The line kept is that of the last row drawn. Only one was drawn, so it stays at 240.
    EXPECT_EQ(rig.menus->draw_work_store.read()->screen_result, 240u);
}

TEST(StageBestTimes, TheLastStageOfAnyTableIsInside) {
    // 13 blocks: the game's own layout leaves 136 bytes after them, too few for an entry; the
    // entry past the last block reads as empty all the same.
    for (const std::size_t blocks : {1u, 2u, 3u, 13u, 26u}) {
        // Blocks count from 0, so with n blocks the last is n - 1, which must be drawn in full,
        // and n itself is refused. With one block both ends of the range are the same block.
        SCOPED_TRACE(blocks);
        PagesRig rig;
        Tables tables(blocks);
        const Result<std::uint8_t> more = draw_stage_best_times(
            rig.context, *rig.menus, tables.store->table(tn::rally_times_0), static_cast<std::uint32_t>(blocks - 1),
            RowsMode::Draw, false);
        ASSERT_TRUE(more);
        EXPECT_EQ(*more, 1);
        EXPECT_EQ(texts_at_x(rig.sink, 200).size(), 10u);
        // The counter must agree with the drawing. A refusal becomes 0 through `value_or` and so
        // fails the comparison instead of stopping the test.
        EXPECT_EQ(count_stage_entries(tables.store->table(tn::rally_times_0), static_cast<std::uint32_t>(blocks - 1)).value_or(0u), 10u);
        const Result<std::uint8_t> past = draw_stage_best_times(
            rig.context, *rig.menus, tables.store->table(tn::rally_times_0), static_cast<std::uint32_t>(blocks),
            RowsMode::Draw, false);
        ASSERT_FALSE(past);
        EXPECT_EQ(past.error().text, stage_past_best_times);
    }
}

TEST(StageBestTimes, AnHourOrMoreIsWrittenWithHoursAndModeTwoKeepsTheBadge) {
    PagesRig rig;
    Tables tables;
    tables.edit(tn::rally_times_1, [](saves::TableRecords& rows) {
        // 360'000 hundredths are 3600 seconds, exactly one hour: the smallest time that needs the
        // hours written.
        put_word(rows.record(0), 20, 360'000);
        put_word(rows.record(0), 16, 24);
        rows.refs[1] = unused_slot;
    });
    ASSERT_TRUE(draw_stage_best_times(rig.context, *rig.menus, tables.store->table(tn::rally_times_1), 0,
                                      RowsMode::KeepLineAndBadge, false));
    EXPECT_EQ(fixed_time_at(rig.sink, 630, 240), "01:00:00");  // the eight fixed columns of 01:00:00.00
    // In this mode the glyphs stand 4 pixels under the text line, and the badge of the last row is
    // kept as well: car 24 gives 93.
    EXPECT_EQ(rig.sink.sprites()[0].y, 244);
    EXPECT_EQ(rig.menus->draw_work_store.read()->second_result, 93u);
}

TEST(StageBestTimes, TheRecordLineAt507) {
    PagesRig rig;
    // Nationality 3 gives glyph 31 and car 24 gives 93, by the same rules as in the score rows.
    // The speed is handed in as finished text, so the line does not look at units.
    EXPECT_TRUE(draw_record_line(rig.context, 3, "Holder", 24, "123.4"));
    const auto texts = rig.sink.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], (test::TextRecord{"Rec", 322, 507, 26}));
    EXPECT_EQ(texts[1], (test::TextRecord{"Holder", 370, 507, 15}));
    EXPECT_EQ(texts[2], (test::TextRecord{"123.4", 610, 507, 15}));
    const auto sprites = rig.sink.sprites();
    EXPECT_EQ(sprites[0], (test::GlyphRecord{335, 507, 31, rig_glyph_table, test::sprite_face}));
    EXPECT_EQ(sprites[1], (test::GlyphRecord{549, 507, 93, rig_glyph_table, test::sprite_face}));
}

TEST(RecordHolders, TheSpeedInTheUnitsAndItsLimits) {
    struct Case {
        std::uint32_t unit, speed;
        std::string shown;  // empty: refused with `refusal`
        std::string_view refusal;
    };
    // Speeds are tenths of a mile per hour: 1'000 is 100.0mph and, times about 1.6093, 160.9km/h.
    // The speed 2'668'841'916 becomes 4'294'967'295 tenths, the largest 32-bit number; one more no
    // longer fits and is refused instead of wrapping round. Only units 0 and 1 have a label.
    for (const Case& c : {Case{1, 1'000, "160.9km/h", {}}, Case{0, 1'000, "100.0mph", {}},
                          Case{1, 2'668'841'916u, "429496729.5km/h", {}}, Case{1, 2'668'841'917u, "", div_traps},
                          Case{2, 1'000, "", unit_without_label}}) {
        SCOPED_TRACE(c.speed);
        PagesRig rig;
        const Status drawn = draw_record_holders(rig.context, {"Fast", 1, 24, 12'345}, {"Quick", 2, 24, c.speed}, false, c.unit);
        if (c.shown.empty()) {
            ASSERT_FALSE(drawn);
            EXPECT_EQ(drawn.error().text, c.refusal);
            continue;
        }
        ASSERT_TRUE(drawn);
        EXPECT_EQ(texts_at_x(rig.sink, 680)[0], (test::TextRecord{c.shown, 680, 531, 15}));
        EXPECT_EQ(texts_at_x(rig.sink, 392)[0].text, "Time:  ");
        EXPECT_EQ(texts_at_x(rig.sink, 422)[1], (test::TextRecord{"Quick", 422, 531, 15}));
        // The fastest time, 12'345 hundredths, is 123.45 seconds, so two minutes and 3.45 seconds.
        // It stands on the upper line at y 508, the speed on the lower at 531.
        EXPECT_EQ(fixed_time_at(rig.sink, 788, 508), "02:03.45");
        const auto sprites = rig.sink.sprites();
        ASSERT_EQ(sprites.size(), 4u);
        EXPECT_EQ(sprites[1], (test::GlyphRecord{614, 508, 93, rig_glyph_table, test::sprite_face}));
        EXPECT_EQ(sprites[3], (test::GlyphRecord{614, 531, 93, rig_glyph_table, test::sprite_face}));
    }
}

// Stage table 0 with its records' holders.
struct StageTables {
    // Fills the seven records, 0 to 6, that come before the table's end mark. Each `event_slot`
    // equals its record number, so record r leads to block r of a times table, whose first name is
    // N{10 * r}. The holder's name is copied without a NUL and ends at the zeros the store starts
    // with.
    StageTables() {
        for (std::int32_t r = 0; r < 7; ++r) {
            auto record = *records::stages_store::record_mut(stages, {1, 0, r});
            records::stages_store::set_field(record, records::record_field::event_slot, static_cast<std::uint32_t>(r));
            records::stages_store::set_field(record, records::record_field::fastest_speed, 1'000);
            records::stages_store::set_field(record, records::record_field::fastest_car, 25);
            std::memcpy(record.data() + records::record_field::fastest_name, "Holder", 6);
        }
    }
    // The lookup is not checked, so r must be 0 to 6; record 7 is the end mark. The span gives
    // access to the store itself, so writing through it changes what the pages read.
    std::span<std::uint8_t> record(std::int32_t r) { return *records::stages_store::record_mut(stages, {1, 0, r}); }
    records::StagesStore stages{};
};

TEST(BestTimesViews, TheBestTimeBesideTheRecordHolder) {
    PagesRig rig;
    Tables tables;
    StageTables st;
    // The view is the first row of the block, its best time: block 2 starts at row 20.
    const Result<BestTimeRow> view = best_times_view(tables.store->table(tn::rally_times_1), 2);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->name, "N20");
    EXPECT_TRUE(draw_best_time_and_holder(rig.context, st.stages, *view, {1, 0, 2}, 0, false, 1));
    EXPECT_EQ(texts_at_x(rig.sink, 422)[0].text, "N20");
    EXPECT_EQ(texts_at_x(rig.sink, 422)[1].text, "Holder");
    EXPECT_EQ(texts_at_x(rig.sink, 680)[0].text, "160.9km/h");

    // This table has a fixed length of 36 blocks whatever `Tables` is given, so 36 is the first
    // block past it.
    const Result<BestTimeRow> past = best_times_view(tables.store->table(tn::rally_times_1), 36);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, stage_past_best_times);
    tables.store->table(tn::rally_times_0).clear();
    EXPECT_EQ(best_times_view(tables.store->table(tn::rally_times_0), 0).error().text, no_best_times_table);
}

TEST(BestTimesViews, HolderNamesUpToTheirRoomAndEnd) {
    struct Case {
        std::size_t length;  // of the name's bytes; 0: no NUL to the table's end
        std::string_view refusal;
    };
    for (const Case& c : {Case{64, {}}, Case{65, "a record holder's name past its room"},
                          Case{0, "a record holder's name without its end"}}) {
        SCOPED_TRACE(c.length);
        PagesRig rig;
        Tables tables;
        StageTables st;
        // Record 6 is the table's last: its name runs on into the end word.
        auto record = st.record(6);
        // A length of 0 fills from the name to the record's end. The shorter runs leave a NUL
        // behind them, so 64 bytes just fit and 65 are too many, although the name does end.
        const std::size_t run = c.length == 0 ? records::stage_record_size - records::record_field::fastest_name : c.length;
        std::fill_n(record.data() + records::record_field::fastest_name, std::min(run, record.size() - records::record_field::fastest_name), std::uint8_t{'h'});
        // The last record is followed by the table's end word. Its four bytes are made 'h' (0x68)
        // as well, since a zero in them would end the name.
        if (c.length == 0) st.stages.stage_tables.set_u32(records::stage_table_size, 0x68686868u);
        const Result<BestTimeRow> view = best_times_view(tables.store->table(tn::rally_times_1), 0);
        const Status drawn = draw_best_time_and_holder(rig.context, st.stages, *view, {1, 0, 6}, 0, false, 1);
        if (c.refusal.empty()) {
            ASSERT_TRUE(drawn);
            EXPECT_EQ(texts_at_x(rig.sink, 422)[1].text, std::string(64, 'h'));
        } else {
            ASSERT_FALSE(drawn);
            EXPECT_EQ(drawn.error().text, c.refusal);
        }
    }
}

TEST(BestTimesViews, TheEndMarkIsNoRecord) {
    PagesRig rig;
    Tables tables;
    StageTables st;
    const Result<BestTimeRow> view = best_times_view(tables.store->table(tn::rally_times_1), 0);
    const Status drawn = draw_best_time_and_holder(rig.context, st.stages, *view, {1, 0, 7}, 0, false, 1);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().text, "a table's end mark read as a record");
    // The record is checked before the first glyph, so a refusal does not leave half a line on the
    // screen.
    EXPECT_TRUE(rig.sink.glyphs.empty());
}

TEST(BestTimesPage, TheStagesRowsAndItsRecordLine) {
    PagesRig rig;
    Tables tables;
    StageTables st;
    // Record 3 names block 3 through its `event_slot`, hence the name N30. Unit 0 gives the
    // holder's speed in miles per hour.
    EXPECT_TRUE(draw_best_times_page(rig.context, *rig.menus, st.stages, tables.store->table(tn::rally_times_1), {1, 0, 3},
                                     false, 0));
    EXPECT_EQ(texts_at_x(rig.sink, 240)[0].text, "N30");
    EXPECT_EQ(texts_at_x(rig.sink, 200).size(), 10u);
    EXPECT_EQ(texts_at_x(rig.sink, 370)[0], (test::TextRecord{"Holder", 370, 507, 15}));
    EXPECT_EQ(texts_at_x(rig.sink, 610)[0].text, "100.0mph");
}

TEST(SealCodes, EachWordsBytesFromTheLowest) {
    // The bytes of each word are written from the lowest up, and the two words follow one another.
    // 256 is the bytes 00 01 00 00, so it reads 0001-0000 and not 0000-0100.
    EXPECT_EQ(seal_code_text(1, 256), "0100-0000-0001-0000");
    EXPECT_EQ(seal_code_text(0, 0), "0000-0000-0000-0000");
    EXPECT_EQ(seal_code_text(0xA1B2C3D4u, 0xFFu), "D4C3-B2A1-FF00-0000");
}

// The target refers to the array above it and to a buffer of the menus, so the base must be built
// first and `replay_seal` must stay ahead of `target`.
struct SealRig : PagesRig {
    std::array<std::uint32_t, 2> replay_seal{};
    SealTarget target{replay_seal, menus->text_buffers.seal_text};
    HolderLine holder{"99.0mph", "Holder", 4, 3};
    // Line i is i seconds behind the first, whose time is one minute. Its seal carries i in the
    // first word, so a code or a handed-over seal shows which line it came from.
    std::vector<BestTimeRow> lines(std::size_t n) {
        std::vector<BestTimeRow> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            out[i].name = "L" + std::to_string(i);
            out[i].time = 6'000 + 100 * static_cast<std::uint32_t>(i);
            out[i].seal = {static_cast<std::uint32_t>(i), 256};
        }
        return out;
    }
};

TEST(SealCodes, SealModeDrawsCodesInsteadOfTimesAndHandsTheLastToTheReplay) {
    SealRig rig;
    EXPECT_TRUE(draw_stage_best_times_with_seals(rig.context, *rig.menus, true, false, rig.lines(3), rig.target, rig.holder));
    EXPECT_EQ(rig.replay_seal, (std::array<std::uint32_t, 2>{2, 256}));
    EXPECT_TRUE(texts_at_x(rig.sink, 630).empty());
    // Both the time column at 630 and the gap column at 750 are checked at each fixed-pitch
    // position, because their digits are drawn as separate glyphs and a search for a text would
    // miss them.
    for (const test::GlyphRecord& g : rig.sink.glyphs)
        for (const std::int32_t column : gfx::fixed_pitch_columns)
            EXPECT_TRUE(g.x != 630 + column && g.x != 750 + column) << g.x;  // no time, no gap
    std::string code;
    // A code is 16 digits and 3 dashes, drawn one character at a time 14 pixels apart. Each
    // position thus holds one text for each of the three lines, and index 2 picks the last line's.
    for (std::int32_t j = 0; j < 19; ++j) {
        const auto at = texts_at_x(rig.sink, 522 + 14 * j);
        ASSERT_EQ(at.size(), 3u);
        code += at[2].text;
    }
    EXPECT_EQ(code, "0200-0000-0001-0000");
    // On this page the holder's line stands at 497, ten pixels above its place on the other page.
    EXPECT_EQ(texts_at_x(rig.sink, 370)[0], (test::TextRecord{"Holder", 370, 497, 15}));
}

TEST(SealCodes, TimeModeDrawsTimesAndGapsToTheLeader) {
    SealRig rig;
    EXPECT_TRUE(draw_stage_best_times_with_seals(rig.context, *rig.menus, false, false, rig.lines(2), rig.target, rig.holder));
    // The leader shows a full time. The second line shows a plus sign and its distance to the
    // leader: 6100 - 6000 = 100 hundredths, which is 00:01.00.
    EXPECT_EQ(fixed_time_at(rig.sink, 630, 240), "01:00.00");
    EXPECT_EQ(texts_at_x(rig.sink, 630)[0], (test::TextRecord{"+", 630, 265, 15}));
    EXPECT_EQ(fixed_time_at(rig.sink, 750, 265), "00:01.00");
    EXPECT_EQ(rig.menus->state_store.read()->leader_time, 6'000u);
    // In time mode the replay's seal is left as it was, even though the lines carry seals.
    EXPECT_EQ(rig.replay_seal, (std::array<std::uint32_t, 2>{0, 0}));
}

TEST(SealCodes, NoLinesDrawOnlyTheHolderLine) {
    SealRig rig;
    // With an empty list there is no leader to measure from and no seal to hand over; what remains
    // is the line's label, the holder's name and the speed.
    EXPECT_TRUE(draw_stage_best_times_with_seals(rig.context, *rig.menus, false, false, {}, rig.target, rig.holder));
    EXPECT_EQ(rig.sink.texts().size(), 3u);
    EXPECT_EQ(rig.sink.texts()[0].y, 497);
}

TEST(SealCodes, CountingABlocksEntries) {
    Tables tables;
    saves::TypedTable& table = tables.store->table(tn::time_trial_times_0);
    // Row 11 is the second row of block 1. The count stops at the first empty row, so block 1 has
    // one entry although the rows behind it are still in use.
    tables.edit(tn::time_trial_times_0, [](saves::TableRecords& rows) { rows.refs[11] = unused_slot; });
    EXPECT_EQ(count_stage_entries(table, 1).value_or(0u), 1u);
    EXPECT_EQ(count_stage_entries(table, 0).value_or(0u), 10u);
    tables.edit(tn::time_trial_times_0, [&](saves::TableRecords&) {
        // The table is still held by the edit, so counting is refused and does not give a number
        // that might be mistaken for an empty block.
        const Result<std::uint32_t> again = count_stage_entries(table, 0);
        ASSERT_FALSE(again);
        EXPECT_EQ(again.error().text, saves::reentered);
    });
    EXPECT_EQ(count_stage_entries(table, 3).error().text, stage_past_best_times);
}

struct CardRig : PagesRig {
    // Sets record 2, which `draw` shows by default. The start is hours and minutes in one number,
    // 945 for 9:45. The marker points 100, 110, 120 and 130 are two pairs of x and y, found again
    // as the places of the first two sprites.
    CardRig() {
        auto record = st.record(2);
        records::stages_store::set_field(record, records::record_field::start_hhmm, 945);
        for (std::size_t k = 0; k < 4; ++k)
            records::stages_store::set_field(record, records::record_field::marker_points + 4 * k, 100 + 10 * static_cast<std::uint32_t>(k));
        facts.duration = 30;
        facts.length = 1234;
        facts.temperature = -3;
        facts.distance = 125;
        facts.shares = {10, 20, 30, 40};
        facts.race_word = 77;
        facts.figure = 5;
    }
    Status draw(std::int32_t record = 2) {
        // The facts go in as a call and not as a value, so a test may change `facts` up to the
        // moment it draws.
        return draw_stage_card(context, st.stages, {1, 0, record}, [&]() -> Result<StageCardFacts> { return facts; }, card);
    }
    // Gives the first text at exactly this place, or a word that no expected text equals, so a
    // text that was not drawn can be checked the same way.
    std::string text_at(std::int32_t x, std::int32_t y) {
        for (const test::TextRecord& t : sink.texts())
            if (t.x == x && t.y == y) return t.text;
        return "(none)";
    }
    StageTables st;
    StageCardFacts facts;
    StageCard card;
};

TEST(StageCard, FinishTimesAddMinutes) {
    struct Case {
        std::uint32_t start, duration;
        const char* starts;
        const char* finishes;
    };
    // The minutes carry into the hours: 9:45 and 30 make 75 minutes, so 10:15, and 9:50 with 50
    // makes 100, so 10:40. Adding the numbers as they stand would give 975. The hours do not wrap
    // at midnight: 23:50 and 20 minutes give 24:10.
    for (const Case& c : {Case{945, 30, "9:45", "10:15"}, Case{2350, 20, "23:50", "24:10"}, Case{1250, 20, "12:50", "13:10"},
                          Case{950, 50, "9:50", "10:40"}}) {
        CardRig rig;
        records::stages_store::set_field(rig.st.record(2), records::record_field::start_hhmm, c.start);
        rig.facts.duration = c.duration;
        EXPECT_TRUE(rig.draw());
        EXPECT_EQ(rig.text_at(533, 209), c.starts);
        EXPECT_EQ(rig.text_at(700, 209), c.finishes);
    }
}

TEST(StageCard, TheValuesInTheUnitsAndTheirLabels) {
    CardRig rig;
    std::uint32_t race_stage = 0;
    rig.card.race_stage = &race_stage;
    EXPECT_TRUE(rig.draw());
    // -3 degrees become -3 * 9 / 5 + 32 = 26.6, shown as 27, with the label of the other scale.
    EXPECT_EQ(rig.text_at(533, 367), "27T1398");
    // The distance is in tenths, so 125 is 12.5; the length below is in hundredths, so 1234 is
    // 12.34.
    EXPECT_EQ(rig.text_at(700, 367), "12.5mph");
    EXPECT_EQ(rig.text_at(700, 232), "12.34T1391");
    EXPECT_EQ(rig.text_at(533, 232), "77");  // the course beside its label
    EXPECT_EQ(rig.text_at(700, 288), "30%");
    EXPECT_EQ(rig.text_at(533, 311), "20%");
    EXPECT_EQ(rig.text_at(192, 518), "T857 5");
    // Drawing the card also hands the race word to whoever set the pointer. The metric card below
    // leaves the pointer unset and is drawn all the same.
    EXPECT_EQ(race_stage, 77u);
    EXPECT_EQ(rig.sink.sprites()[0], (test::GlyphRecord{100, 110, 156, rig_glyph_table, test::sprite_face}));
    EXPECT_EQ(rig.sink.sprites()[1], (test::GlyphRecord{120, 130, 157, rig_glyph_table, test::sprite_face}));

    CardRig metric;
    metric.card.unit = 1;
    metric.facts.length = 0;
    metric.facts.flag = true;
    EXPECT_TRUE(metric.draw());
    EXPECT_EQ(metric.text_at(533, 367), "-3T1397");
    // 12.5 times about 1.6093 is 20.116; the digits past the first decimal are cut off.
    EXPECT_EQ(metric.text_at(700, 367), "20.1km/h");
    // With length 0 and the flag set, no length stands at x 700; another text takes the row at x
    // 696, and the bottom line no longer carries the figure.
    EXPECT_EQ(metric.text_at(700, 232), "(none)");
    EXPECT_EQ(metric.text_at(696, 232), "T847");
    EXPECT_EQ(metric.text_at(192, 518), "T856");
}

TEST(StageCard, HeadingTypefacesAndRefusals) {
    for (const std::uint32_t face : {14u, 17u}) {
        CardRig rig;
        rig.card.heading_typeface = face;
        EXPECT_TRUE(rig.draw());
        for (const test::TextRecord& t : rig.sink.texts())
            if (t.x == 614) {
                EXPECT_EQ(t.typeface, static_cast<int>(face)) << t.text;
            }
    }
    CardRig end;
    // The record is looked up before anything is drawn, unlike the unit faults below, which are
    // met halfway down the card.
    const Status past = end.draw(7);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().text, "a table's end mark read as a record");
    EXPECT_TRUE(end.sink.glyphs.empty());

    CardRig units;
    units.card.unit = 2;
    const Status no_label = units.draw();
    ASSERT_FALSE(no_label);
    EXPECT_EQ(no_label.error().text, unit_without_label);
    EXPECT_EQ(units.text_at(614, 342), "T852");  // the card above the temperature stays drawn

    CardRig far;
    far.card.unit = 1;
    // The temperature is drawn before the distance is converted, so it stays on the card while the
    // distance, one past the largest that fits in kilometres, is missing.
    far.facts.distance = 2'668'841'917u;
    const Status traps = far.draw();
    ASSERT_FALSE(traps);
    EXPECT_EQ(traps.error().text, div_traps);
    EXPECT_EQ(far.text_at(533, 367), "-3T1397");
    EXPECT_EQ(far.text_at(700, 367), "(none)");
}

TEST(BestScoresSteps, TheListsOfTheBestScoresScreensRunThemOverTheOwners) {
    // Lists 44, 45 and 46 are the arcade, class and overall best scores screens' programs; over
    // owners whose best scores are not loaded each step refuses the page.
    test::MenuScreenHarness h;
    saves::BestTimesStore& store = *h.owners.saves->best_times_store;
    // Both tables are cleared because the three screens do not read the same one: the arcade
    // scores use the levels' table, the other two the classes'.
    store.table(tn::best_scores).clear();
    store.table(tn::level_scores).clear();
    for (const std::uint16_t list : {44, 45, 46}) {
        // The list's number goes above the low 16 bits of the argument. The refusal coming out of
        // the run shows that the step was reached and its failure was not swallowed.
        const Status ran = run_fn_list(h.owners, std::uint64_t{list} << 16);
        ASSERT_FALSE(ran) << list;
        EXPECT_EQ(ran.error().text, no_best_scores_table) << list;
    }
}

TEST(ResultsSteps, TheRowsCaptionNamesTheTenRowsShown) {
    test::MenuScreenHarness h;
    for (const auto& [first, caption] : {std::pair{1u, "1-10"}, std::pair{11u, "11-20"}}) {
        h.menu.champ_store.write()->first_row = first;
        // The caption runs from the first row to nine rows further: 11 gives 11-20. The step takes
        // the row from the store, so it has to be written before the call.
        ASSERT_TRUE(opcode_steps()[78](h.owners));
        EXPECT_EQ(*plain_buffer::text_before_nul(h.menu.text_buffers.caption.read()->data(), 256), caption);
    }
}

TEST(BestTimesTables, WhichTableIsWhich) {
    // The groups are not in the same order for both kinds: with false, groups 0 and 1 are tables 2
    // and 4; with true they are 8 and 7. The number cannot be worked out by adding the group to a
    // base.
    EXPECT_EQ(saves::stage_times_table(false, 0), 2u);
    EXPECT_EQ(saves::stage_times_table(false, 1), 4u);
    EXPECT_EQ(saves::stage_times_table(true, 1), 7u);
    EXPECT_EQ(saves::stage_times_table(true, 0), 8u);
    // The rows as the landed tables keep them: 60-byte best scores, 80-byte level scores, 156-byte best times.
    EXPECT_EQ(saves::shape_of(saves::table_plans[tn::best_scores].kind).record_size, 60u);
    EXPECT_EQ(saves::shape_of(saves::table_plans[tn::level_scores].kind).record_size, 80u);
    EXPECT_EQ(saves::shape_of(saves::table_plans[tn::rally_times_1].kind).record_size, 156u);
    // Pins the byte places of a times row: seal at 0 and 4, nationality at 8, car at 16, time at
    // 20, name at 32 and the player's mark at 64. Different values in the fields make a mix-up
    // visible.
    std::array<std::uint8_t, 156> entry{};
    put_word(entry, 0, 0x11);
    put_word(entry, 4, 0x22);
    put_word(entry, 8, 5);
    put_word(entry, 16, 6);
    put_word(entry, 20, 7);
    std::memcpy(entry.data() + 32, "Name", 5);
    put_word(entry, 64, 1);
    const BestTimeRow row = best_time_row(entry, unused_slot);
    EXPECT_EQ((std::array<std::uint32_t, 5>{row.seal[0], row.seal[1], row.nationality, row.car, row.time}),
              (std::array<std::uint32_t, 5>{0x11, 0x22, 5, 6, 7}));
    // The row is empty because of the reference passed beside it, although its bytes hold a name
    // and a time.
    EXPECT_TRUE(row.lit && row.empty);
    EXPECT_EQ(row.name, "Name");
}

TEST(BestTimesViews, ArcadeLevelsReadTheirStageTables) {
    const auto table_of = [](std::uint32_t level) {
        const records::StageTableRef ref = *arcade_stage_entry(level);
        return std::array<std::uint32_t, 2>{ref.kind, ref.slot};
    };
    // The levels do not follow the slots: level 5 is slot 0 and level 0 is slot 5. Entry 6 is the
    // list's end mark and 7 lies past the list, and the two are refused with different texts.
    EXPECT_EQ(table_of(5), (std::array<std::uint32_t, 2>{1, 0}));
    EXPECT_EQ(table_of(0), (std::array<std::uint32_t, 2>{1, 5}));
    EXPECT_EQ(arcade_stage_entry(6).error().text, records::end_mark_as_table);
    EXPECT_EQ(arcade_stage_entry(7).error().text, arcade_level_past_list);
}

// Stage table 0's times table: its title (record 0's `name_string`), each record's stage line and
// the block its `event_slot` names, from the rally table of group 1.
struct TimesTableRig {
    // The title comes from record 0 whichever record is drawn. The records are numbered from 1, so
    // record r carries the number r + 1.
    TimesTableRig() {
        records::stages_store::set_field(st.record(0), records::record_field::name_string, 1234);
        for (std::int32_t r = 0; r < 7; ++r) records::stages_store::set_field(st.record(r), records::record_field::number, 1 + r);
    }
    // The choice is made of calls for the stage table, the record and the times table. Level 5 is
    // used because it leads to kind 1, slot 0, the only table the rig fills.
    Status draw(std::uint32_t record) {
        const TimesTableChoice choice{[] { return arcade_stage_entry(5); }, [record] { return record; },
                                  [this]() -> saves::TypedTable& { return tables.store->table(tn::rally_times_1); },
                                  RowsMode::KeepLineAndBadge};
        return draw_times_table(rig.context, *rig.menus, st.stages, choice, false);
    }
    PagesRig rig;
    Tables tables;
    StageTables st;
};

TEST(BestTimesViews, TheTimesTableUnderItsTitleAndLine) {
    TimesTableRig t;
    ASSERT_TRUE(t.draw(2));
    const auto heading = texts_at_x(t.rig.sink, 747);
    ASSERT_EQ(heading.size(), 2u);
    EXPECT_EQ(heading[0], (test::TextRecord{"T1234", 747, 119, 48}));
    // The 3 is record 2's own `number` field, not its index.
    EXPECT_EQ(heading[1], (test::TextRecord{"T1154 3/6: ", 747, 145, 48}));
    EXPECT_EQ(texts_at_x(t.rig.sink, 240)[0].text, "N20");
    EXPECT_EQ(texts_at_x(t.rig.sink, 200).size(), 10u);
    EXPECT_EQ(t.rig.sink.sprites()[0].y, 244);  // mode 2: the glyphs 4 under the line

    // Record 7 is the table's end mark: the title is drawn and the line refuses it, and so does
    // the times table; record 8 is past the table.
    TimesTableRig end;
    // The title needs only record 0, so it is already on the sink when the line meets the end
    // mark. That is why one heading is expected beside a refusal.
    const Status title_only = draw_table_title_and_line(end.rig.context, end.st.stages, [] { return arcade_stage_entry(5); },
                                                        [] { return 7u; });
    ASSERT_FALSE(title_only);
    EXPECT_EQ(title_only.error().text, "a table's end mark read as a record");
    EXPECT_EQ(texts_at_x(end.rig.sink, 747).size(), 1u);
    EXPECT_EQ(end.draw(7).error().text, "a table's end mark read as a record");
    EXPECT_TRUE(texts_at_x(end.rig.sink, 240).empty());
    EXPECT_EQ(end.draw(8).error().text, "a record index past its table's end");

    // Record 3 names the block past the table's 36.
    TimesTableRig past;
    // Valid blocks are 0 to 35. The slot comes from the stage record, so it is checked against the
    // times table and not trusted to fit.
    records::stages_store::set_field(past.st.record(3), records::record_field::event_slot, 36);
    EXPECT_EQ(past.draw(3).error().text, stage_past_best_times);
    TimesTableRig absent;
    absent.tables.store->table(tn::rally_times_1).clear();
    EXPECT_EQ(absent.draw(2).error().text, no_times_table);
    // An absent times table is found before the title is drawn, so nothing appears at all.
    EXPECT_TRUE(absent.rig.sink.glyphs.empty());
}

TEST(BestTimesViews, TheRallyBestTimeFromItsGroupsTableOnceGroupOneIsLoaded) {
    for (const std::uint32_t group : {0u, 1u}) {
        PagesRig rig;
        Tables tables;
        StageTables st;
        // Changes the name in one group's table only, since both would read N10 otherwise. Three
        // bytes are copied so that the NUL covers the last character of the old name.
        tables.edit(tn::rally_times_0, [](saves::TableRecords& rows) { std::memcpy(rows.record(10).data() + 32, "G0", 3); });
        ASSERT_TRUE(draw_rally_best_time(rig.context, st.stages, *tables.store, group, {1, 0, 1}, false, 1));
        EXPECT_EQ(texts_at_x(rig.sink, 422)[0].text, group == 0 ? "G0" : "N10");
        EXPECT_EQ(texts_at_x(rig.sink, 422)[1].text, "Holder");
    }
    PagesRig rig;
    Tables tables;
    StageTables st;
    // Group 0's own table is still there, yet nothing is drawn while group 1's is absent. That
    // counts as a success, so the status alone does not tell whether a line was drawn.
    tables.store->table(tn::rally_times_1).clear();
    EXPECT_TRUE(draw_rally_best_time(rig.context, st.stages, *tables.store, 0, {1, 0, 1}, false, 1));
    EXPECT_TRUE(rig.sink.glyphs.empty());
}

// The sink refuses each glyph in turn, from the first until a drawing goes through whole: after
// every refusal the times table and the shared text buffer are free again (a step taking the
// table once more is not refused as a re-entry, and the buffer's borrow is back).
TEST(BestTimesViews, EveryRefusedDrawGivesTheTableAndTheTextBufferBack) {
    struct Case {
        const char* what;
        std::function<Status(TimesTableRig&)> draw;
        std::size_t table;
    };
    const Case cases[] = {
        {"the times table", [](TimesTableRig& t) { return t.draw(2); }, tn::rally_times_1},
        {"the rally best time", [](TimesTableRig& t) {
             return draw_rally_best_time(t.rig.context, t.st.stages, *t.tables.store, 1, {1, 0, 1}, false, 1);
         }, tn::rally_times_1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimesTableRig t;
        std::size_t refused = 0;
        // The loop has no end condition of its own: it stops when the refused position lies past
        // the last glyph and the drawing succeeds. The same rig serves all rounds, so a table or
        // buffer left taken would also spoil the next one.
        for (std::size_t glyph = 0;; ++glyph) {
            t.rig.sink.glyphs.clear();
            t.rig.sink.refuse_at = glyph;
            const Status drawn = c.draw(t);
            // Checked before the loop is left, so the complete drawing is covered as well as the
            // refused ones. Taking the table with an empty edit is the test that nobody holds it.
            EXPECT_EQ(t.rig.menus->text_buffers.text.flag(), session::BorrowFlag{0}) << glyph;
            EXPECT_TRUE(t.tables.store->table(c.table).with_records([](saves::TableRecords&) {})) << glyph;
            if (drawn) break;
            EXPECT_EQ(drawn.error().text, "the sink is full") << glyph;
            ++refused;
            // Ends the test if a drawing keeps failing for some other reason, which would
            // otherwise loop for good.
            ASSERT_LT(glyph, 2000u) << "a drawing that never ends";
        }
        // Guards against a drawing that succeeds almost at once, which would leave the checks
        // above with hardly anything to show.
        EXPECT_GT(refused, 3u) << "every glyph of the drawing was refused once";
    }
}

TEST(BestTimesViews, AnArcadeBestTimeChecksItsLevelRecordAndSpeedFirst) {
    struct Case {
        std::uint32_t level, record, speed;
        std::string_view refusal;
    };
    // One thing is wrong in each refused case: the level (6 or 7), the record (7 or 8) or the
    // speed. All are checked before the first glyph, so the sink stays empty even for a speed that
    // fails only when it is converted.
    for (const Case& c : {Case{5, 2, 1'000, {}}, Case{6, 2, 1'000, records::end_mark_as_table},
                          Case{7, 2, 1'000, arcade_level_past_list}, Case{5, 7, 1'000, "a table's end mark read as a record"},
                          Case{5, 8, 1'000, "a record index past its table's end"}, Case{5, 2, 2'668'841'917u, div_traps}}) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.record << " " << c.speed);
        PagesRig rig;
        Tables tables;
        StageTables st;
        records::stages_store::set_field(st.record(2), records::record_field::fastest_speed, c.speed);
        // The best time is read beforehand from block 2 and passed in, so it is good in all the
        // cases and the refusals come from the stage record's side.
        const BestTimeRow view = *best_times_view(tables.store->table(tn::rally_times_1), 2);
        const Status drawn = draw_arcade_best_time(rig.context, c.level, c.record, st.stages, view, false, 1);
        if (c.refusal.empty()) {
            ASSERT_TRUE(drawn);
            EXPECT_EQ(texts_at_x(rig.sink, 422)[0].text, "N20");
            EXPECT_EQ(texts_at_x(rig.sink, 680)[0].text, "160.9km/h");
        } else {
            ASSERT_FALSE(drawn);
            EXPECT_EQ(drawn.error().text, c.refusal);
            EXPECT_TRUE(rig.sink.glyphs.empty());
        }
    }
}

TEST(BestTimesViews, TheSecondStageHeadingTakesTheChoicesLine) {
    PagesRig rig;
    StageTables st;
    // The rig's records leave this field at 0, so it is set here to have a number in the line.
    records::stages_store::set_field(st.record(4), records::record_field::number, 5);
    // The text is both returned and kept in the menus' second heading buffer, and the two must be
    // equal.
    EXPECT_EQ(*write_second_stage_heading(rig.context, *rig.menus, st.stages, {1, 0, 4}), "T1154 5/6: ");
    EXPECT_EQ(*rig.menus->text_buffers.second_heading.read_text(), "T1154 5/6: ");
    EXPECT_EQ(write_second_stage_heading(rig.context, *rig.menus, st.stages, {1, 0, 7}).error().text,
              "a table's end mark read as a record");
}

}  // namespace best_times_pages_test
}  // namespace zelk::screens
