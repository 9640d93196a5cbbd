// The championship standings pages over a synthetic championship history: the places a page
// draws (a class's or every one), their columns, the section pictures and the page words.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "menu/standings/standings_tables.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/access.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/standings/championship_table.hpp"
#include "screens/standings/results_table.hpp"
#include "screens/standings/players_overall_results.hpp"
#include "game_data/names_store.hpp"
#include "game_data/players_store.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/menu_screen.hpp"
#include "zelk/test/stage_tables.hpp"
#include "standings_rig.hpp"

namespace zelk::screens {
namespace championship_table_test {

namespace cf = menu::standings::champ_field;

using test::HistoryEntry;
using test::StandingsRig;
using test::TimedEntry;
using test::fill_timed;

std::vector<HistoryEntry> seven_of_class_1() {
    std::vector<HistoryEntry> entries;
    for (std::int32_t k = 0; k < 12; ++k)
        entries.push_back({"D" + std::to_string(k), k < 7 ? k + 1 : k - 6, k < 7 ? 1 : 2, 3, k == 0 ? 24 : 5, k < 3 ? 10 : 0});
    return entries;
}

TEST(ChampionshipTable, AClassPageDrawsThePlacesTheClassHasAndStops) {
    StandingsRig rig(seven_of_class_1());
    system::owner::write(rig.h.menu.events, [](EventStore& e) { e.selected_class = 1; });
    rig.h.menu.champ_store.write()->first_row = 1;
    ASSERT_TRUE(draw_class_championship_table(rig.context, rig.h.owners));
    const auto names = rig.at_x(156);
    ASSERT_EQ(names.size(), 8u);  // the header, then the class's seven places
    EXPECT_EQ(names[1], (test::TextRecord{"D0", 156, 240, 2}));
    EXPECT_EQ(names[7], (test::TextRecord{"D6", 156, 390, 0}));  // no points: slot 0's colours, drawn
    EXPECT_EQ(rig.at_x(115)[1].text, "1");
    EXPECT_EQ(rig.at_x(734)[1].text, "10");
    EXPECT_EQ(rig.at_x(680)[0].text, "5");
    EXPECT_EQ(rig.h.menu.loop_store.read()->first_shown, 8u);
    EXPECT_EQ(rig.h.menu.champ_store.read()->next_page_row, 11u);
    const auto sprites = rig.sink.sprites();
    EXPECT_EQ(sprites[0], (test::GlyphRecord{406, 140, 138, 0x5000, test::sprite_face}));
    EXPECT_EQ(sprites[5].glyph, 143u);
    EXPECT_EQ(sprites[6], (test::GlyphRecord{126, 240, 31, 0x5000, test::sprite_face}));
    EXPECT_EQ(sprites[7], (test::GlyphRecord{340, 240, 93, 0x5000, test::sprite_face}));  // nation 24 exchanged
}

// At the first section's end the class page comes after the class points are given and before
// the overall points are: each page draws its own run of points (the class page the class
// points, 0 included, the overall page the overall points), and a section not yet run, which
// keeps -1, shows no figure, never "-1".
TEST(ChampionshipTable, EachPageDrawsItsOwnPointsAndNoFigureForASectionNotYetRun) {
    StandingsRig rig(seven_of_class_1());
    saves::TypedTable& history = rig.h.owners.saves->best_times_store->table(saves::table_number::history);
    const auto set_points = [&](std::size_t run, const auto& first_section) {
        ASSERT_TRUE(history.with_records([&](saves::TableRecords& rows) {
            for (std::size_t n = 0; n < 12; ++n) {
                const std::int32_t points = first_section(n);
                menu::standings::set_field(rows, n, run, points);
                for (std::size_t k = 1; k < 6; ++k) menu::standings::set_field(rows, n, run + 4 * k, -1);
                menu::standings::set_field(rows, n, run + 24, std::max(points, 0));
            }
        }));
    };
    // The class points of places 1, 2, ... 7 of class 1: 20, 19, ..., the last place 0.
    set_points(cf::stage_points, [](std::size_t n) { return n < 6 ? 20 - static_cast<std::int32_t>(n) : 0; });
    set_points(cf::overall_points, [](std::size_t) { return -1; });
    system::owner::write(rig.h.menu.events, [](EventStore& e) {
        e.selected_class = 1;
        e.section = 0;
    });
    rig.h.menu.champ_store.write()->first_row = 1;
    ASSERT_TRUE(draw_class_championship_table(rig.context, rig.h.owners));
    const auto texts_at = [&](std::int32_t x) {
        std::vector<std::string> texts;
        for (const test::TextRecord& t : rig.at_x(x)) texts.push_back(t.text);
        return texts;
    };
    const std::vector<std::string> class_points{"20", "19", "18", "17", "16", "15", "0"};
    EXPECT_EQ(texts_at(410), class_points);
    for (const std::int32_t x : {464, 518, 572, 626, 680}) EXPECT_TRUE(rig.at_x(x).empty()) << x;
    EXPECT_EQ(texts_at(734), (std::vector<std::string>{"T1273", "20", "19", "18", "17", "16", "15", "0"}));

    // The overall points once given: the overall page draws them, not the class points.
    set_points(cf::overall_points, [](std::size_t n) { return n < 7 ? 4 : 9; });
    rig.sink.glyphs.clear();
    ASSERT_TRUE(draw_championship_table(rig.context, rig.h.owners));
    const std::vector<std::string> overall = texts_at(410);
    ASSERT_FALSE(overall.empty());
    for (const std::string& points : overall) EXPECT_TRUE(points == "4" || points == "9") << points;
    for (const std::int32_t x : {464, 518, 572, 626, 680}) EXPECT_TRUE(rig.at_x(x).empty()) << x;
}

TEST(ChampionshipTable, KindNineteenPicturesAndTheOverallPage) {
    StandingsRig rig(seven_of_class_1());
    rig.h.menu.champ_store.write()->event_mode = 19;
    rig.h.menu.champ_store.write()->first_row = 6;
    system::owner::write(rig.h.menu.events, [](EventStore& e) { e.section = 0; });
    ASSERT_TRUE(draw_championship_table(rig.context, rig.h.owners));
    EXPECT_EQ(rig.sink.sprites()[0].glyph, 144u);
    // Every place from 6 on that the history holds: class 1's 6 and 7, then no place 8.
    const auto places = rig.at_x(115);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1].text, "6");
    EXPECT_EQ(places[2].text, "7");
}

TEST(ChampionshipTable, NoneFoundNoneDrawnAndRefusals) {
    {
        StandingsRig rig(seven_of_class_1());
        rig.h.menu.champ_store.write()->first_row = 11;
        system::owner::write(rig.h.menu.events, [](EventStore& e) { e.selected_class = 1; });
        ASSERT_TRUE(draw_class_championship_table(rig.context, rig.h.owners));
        EXPECT_EQ(rig.at_x(156).size(), 1u);  // the header only
    }
    {
        StandingsRig rig(seven_of_class_1());
        system::owner::write(rig.h.menu.events, [](EventStore& e) { e.section = 63; });
        const Status past = draw_championship_table(rig.context, rig.h.owners);
        ASSERT_FALSE(past);
        EXPECT_EQ(past.error().text, section_past_record_table);
    }
}

// A place's name is read from its entry's name window: the 32 name bytes and then the bytes from
// the total on, the player's own words (name entry, player, nation, car, class) between them
// passed over. Without an end within the window, or past 64 bytes, the page is refused.
TEST(ChampionshipTable, ThePlacesNameIsItsEntrysNameWindow) {
    struct Case {
        const char* what;
        std::size_t name_bytes, more_from_total;  // 'n' bytes from 0, then 'm' bytes from 52 on
        std::string shown;                       // empty: refused
    };
    const Case cases[] = {
        {"a name with its end", 5, 0, "nnnnn"},
        {"all 32 bytes, the player's words after them passed over", 32, 0, std::string(32, 'n')},
        {"run on into the total to 64 bytes", 32, 32, std::string(32, 'n') + std::string(32, 'm')},
        {"run on to 65 bytes", 32, 33, ""},
        {"no end in the window", 32, 68, ""},
    };
    constexpr std::int32_t place_without_zero = 0x01010101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandingsRig rig({{"N", 1, 1, 0, 0, 0}});
        EXPECT_TRUE(rig.h.owners.saves->best_times_store->table(saves::table_number::history)
                        .with_records([&](saves::TableRecords& rows) {
                            std::memset(rows.record(0).data(), 'n', c.name_bytes);
                            // The words between name and total are never zero here ('A' and on).
                            for (std::size_t at = 32; at < 52; ++at) rows.record(0)[at] = static_cast<std::uint8_t>('A' + at - 32);
                            menu::standings::set_field(rows, 0, cf::total, 0);
                            std::memset(rows.record(0).data() + cf::total, 'm', c.more_from_total);
                            // The place lies in the window too: one without a zero byte.
                            menu::standings::set_field(rows, 0, cf::place, place_without_zero);
                        }));
        rig.h.menu.champ_store.write()->first_row = place_without_zero;
        const Status drawn = draw_championship_table(rig.context, rig.h.owners);
        if (c.shown.empty()) {
            ASSERT_FALSE(drawn);
            EXPECT_EQ(drawn.error().text, "a name past its entry");
            EXPECT_TRUE(rig.sink.glyphs.empty());
            continue;
        }
        ASSERT_TRUE(drawn) << drawn.error().text;
        const auto names = rig.at_x(156);
        ASSERT_EQ(names.size(), 2u);  // the header and the place
        EXPECT_EQ(names[1].text, c.shown);
    }
}

TEST(ResultsTable, TheOverallRallyResultsRowsGapsAndNoTimeTexts) {
    StandingsRig rig(seven_of_class_1());
    fill_timed(rig, {{"A", 1, 1, 100'000, 1, 1}, {"B", 2, 2, 100'500}, {"C", 3, 1, 3'600'010, 0}});
    rig.h.menu.champ_store.write()->first_row = 1;
    ASSERT_TRUE(draw_results_table(rig.context, rig.h.owners, overall_rally_results_choice));
    EXPECT_EQ(rig.at_x(784)[0].text, "T1259");
    const auto names = rig.at_x(250);
    ASSERT_EQ(names.size(), 4u);  // the column head, then three places
    EXPECT_EQ(names[1], (test::TextRecord{"A", 250, 240, 12}));
    EXPECT_EQ(names[2], (test::TextRecord{"B", 250, 265, 15}));
    EXPECT_EQ(rig.at_x(630).size(), 1u);  // the gap label of place 2 only
    EXPECT_EQ(rig.at_x(495)[0], (test::TextRecord{"T1275", 495, 290, 15}));
    EXPECT_EQ(rig.h.menu.loop_store.read()->first_shown, 4u);
    EXPECT_EQ(rig.h.menu.champ_store.read()->next_page_row, 11u);
    rig.h.owners.saves->best_times_store->table(saves::table_number::time_rows).clear();
}

TEST(ResultsTable, AClassPageEndsAtItsLastPlace) {
    StandingsRig rig(seven_of_class_1());
    fill_timed(rig, {{"A", 1, 1, 100'000}, {"X", 1, 2, 90'000}, {"B", 2, 1, 100'700}});
    rig.h.menu.champ_store.write()->first_row = 1;
    system::owner::write(rig.h.menu.events, [](EventStore& e) { e.selected_class = 1; });
    ASSERT_TRUE(draw_results_table(rig.context, rig.h.owners, class_rally_results_choice));
    EXPECT_EQ(rig.at_x(250).size(), 3u);
    EXPECT_EQ(rig.at_x(190)[1].text, "2");
    rig.h.owners.saves->best_times_store->table(saves::table_number::time_rows).clear();
}

// The stage results pages open with the section heading of the event's section and stage: a
// championship table of seven sections (titles 700 to 707, section s's header at record 2s), the
// stage at record 1 of section 0 (track 3) and section 2's own title record (5, track 4).
TEST(ResultsTable, TheStagePagesOpenWithTheSectionTitleAndStageLine) {
    constexpr std::uint32_t pack = 0x50414B31;
    test::StageTablesBuilder tables;
    tables.sections(7, 700, pack).stage_record({0, 0, 1}, 0, pack, 3, 1).stage_record({0, 0, 5}, 5, pack, 4, 1);
    tables.track_word(3, 0, 903).track_word(4, 0, 904);
    struct Case {
        std::uint32_t section, stage, event_mode;
        std::string title, line, refusal;
    };
    const Case cases[] = {
        {0, 1, 0, "T700", "T1153 1/6: T903", ""},
        {2, 0, 0, "T702", "T1153 1/6: T904", ""},
        {2, 0, 19, "T82", "T1153 1/6: T904", ""},
        {7, 0, 19, "", "", "a section past its title"},
        {9, 0, 0, "", "", "a section past the record table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "section " << c.section << ", event mode " << c.event_mode);
        StandingsRig rig(seven_of_class_1());
        system::owner::write(rig.h.owners.system->stage_tables, [&](records::StagesStore& s) { s = tables.store; });
        fill_timed(rig, {{"A", 1, 1, 100'000}, {"B", 2, 1, 100'500}});
        rig.h.menu.champ_store.write()->first_row = 1;
        rig.h.menu.champ_store.write()->event_mode = c.event_mode;
        for (std::size_t k = 0; k < 7; ++k) menu::lists::set(rig.h.menu.lists_store, menu::list_id::section_titles, k, 80 + k);
        system::owner::write(rig.h.menu.events, [&](EventStore& e) {
            e.section = c.section;
            e.champ.record = c.stage;
        });
        const Status drawn = draw_results_table(rig.context, rig.h.owners, overall_stage_results_choice);
        rig.h.owners.saves->best_times_store->table(saves::table_number::time_rows).clear();
        if (!c.refusal.empty()) {
            ASSERT_FALSE(drawn);
            EXPECT_EQ(drawn.error().text, c.refusal);
            EXPECT_TRUE(rig.sink.texts().empty());  // neither heading nor rows
            continue;
        }
        ASSERT_TRUE(drawn) << drawn.error().text;
        EXPECT_EQ(rig.at_x(747), (std::vector<test::TextRecord>{{c.title, 747, 119, 48}, {c.line, 747, 145, 48}}));
        EXPECT_TRUE(rig.at_x(784).empty());  // no rally title line
        EXPECT_EQ(rig.at_x(250).size(), 3u);  // the column head and both places
    }
}

void set_player(StandingsRig& rig, std::uint32_t k, std::uint32_t slot, std::uint32_t car) {
    PlayerRecord player = players_store::record(rig.h.owners, k);
    player.set_u32(player_field::name_slot, slot);
    player.set_u32(player_field::nationality, 2);
    player.set_u32(player_field::car_number, car);
    players_store::set_record(rig.h.owners, k, player);
    rig.h.menu.results_store.write()->players[k][menu::result_word::total_after] = static_cast<std::int32_t>(100 + k);
}

TEST(PlayersOverallResults, OneToFourRowsOfTheEventsPlayers) {
    for (const auto& [count, rows] : {std::pair{0u, 1u}, std::pair{2u, 2u}, std::pair{6u, 4u}}) {
        SCOPED_TRACE(count);
        StandingsRig rig(seven_of_class_1());
        for (std::uint32_t k = 0; k < 4; ++k) set_player(rig, k, k + 1, k == 0 ? 25 : 3);
        system::owner::write(rig.h.menu.events, [&](EventStore& e) { e.player_count = count; });
        ASSERT_TRUE(draw_players_overall_results(rig.context, rig.h.owners));
        EXPECT_EQ(rig.at_x(535).size(), rows + 1);  // the heading and each row's total
        EXPECT_EQ(rig.at_x(535)[1], (test::TextRecord{"100", 535, 254, 15}));
        EXPECT_EQ(rig.at_x(234)[1].text, "T1278");
        const auto sprites = rig.sink.sprites();
        ASSERT_EQ(sprites.size(), 2 * rows);
        EXPECT_EQ(sprites[0], (test::GlyphRecord{276, 254, 30, 0x5000, test::sprite_face}));
        EXPECT_EQ(sprites[rows], (test::GlyphRecord{474, 254, 92, 0x5000, test::sprite_face}));
    }
    StandingsRig rig(seven_of_class_1());
    set_player(rig, 0, 1, 3);
    set_player(rig, 1, 5, 3);
    system::owner::write(rig.h.menu.events, [](EventStore& e) { e.player_count = 2; });
    const Status refused = draw_players_overall_results(rig.context, rig.h.owners);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, standings_row_without_name);
    EXPECT_TRUE(rig.sink.glyphs.empty());
}

}  // namespace championship_table_test
}  // namespace zelk::screens
