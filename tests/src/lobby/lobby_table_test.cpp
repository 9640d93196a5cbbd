/*
 * Fills the player slots of a network store with hand-built records and checks the rows, texts and
 * frame that the lobby table makes from them. The sorting tests read lobby_rows directly, the text
 * tests call the formatting functions with plain numbers, and the drawing tests run a frame
 * through a fake port that records its draw calls. The drawing code sees the store alone, so a
 * record changed in a local variable counts only after it is put into its slot again. The player
 * count is set separately from the slots.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lobby_port.hpp"
#include "menu/net_screens/lobby_table.hpp"
#include "net/progress.hpp"

namespace zelk::menu::net_screens {
namespace {

// Builds a row from the two results that the sort reads: the last one at bytes 8 to 11 of the
// record, the sum at bytes 12 to 15. A value of -1 stands for no result.
LobbyRow table_row(std::uint32_t id, std::int32_t last, std::int32_t sum) {
    LobbyRow row;
    row.id = id;
    std::memcpy(row.record.data() + 8, &last, 4);
    std::memcpy(row.record.data() + 12, &sum, 4);
    return row;
}

// Writes one slot without touching the player count, so callers set that afterwards. The name must
// fit in 32 bytes because the copy has no check of its own; a shorter one is followed by zeros.
void put_table_slot(net::NetStore& store, std::uint32_t slot, const LobbyRow& row, std::string_view name) {
    store.players[slot].id = row.id;
    store.players[slot].record.write(row.record);
    std::array<std::uint8_t, 32> text{};
    std::copy(name.begin(), name.end(), text.begin());
    store.players[slot].name.write(text);
}

// Reads only as many rows as there are players. The count must be one that lobby_rows accepts: the
// expectation does not stop the function, and the rows are read next.
std::vector<std::uint32_t> sorted_ids(net::NetStore& store) {
    const auto rows = lobby_rows(store);
    EXPECT_TRUE(rows.ok());
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < net::store::human_players(store); ++i) ids.push_back(rows.value()[i].id);
    return ids;
}

// Without results the ids decide, giving 4 before 9, while id 0 goes last although it is the
// smallest number and sits in the first slot.
TEST(LobbyTable, RowsGoByResultsThenByIdWithIdZeroLast) {
    net::NetStore store;
    put_table_slot(store, 0, table_row(0, -1, -1), "zero");
    put_table_slot(store, 1, table_row(9, -1, -1), "nine");
    put_table_slot(store, 2, table_row(4, -1, -1), "four");
    net::store::set_human_players(store, 3);
    EXPECT_EQ(sorted_ids(store), (std::vector<std::uint32_t>{4, 9, 0}));

    // A last result ranks above none, whatever the sums.
    put_table_slot(store, 0, table_row(5, -1, 20'000), "none");
    // Id 6 has the larger sum, 30,000 against 20,000, and the larger id, yet comes first because
    // it has a last result.
    put_table_slot(store, 1, table_row(6, 1'000, 30'000), "raced");
    net::store::set_human_players(store, 2);
    EXPECT_EQ(sorted_ids(store), (std::vector<std::uint32_t>{6, 5}));

    net::store::set_human_players(store, 9);
    EXPECT_EQ(lobby_rows(store).error().text, more_than_eight_players);
}

// Times count hundredths of a second: 12,345 is 123.45 seconds, or two minutes and 3.45 seconds.
TEST(LobbyTable, TimesShowGapsToTheFirstRowWithTab) {
    EXPECT_EQ(lobby_time_text(12'345, false, 100), "00:02:03.45");
    EXPECT_EQ(lobby_time_text(12'345, true, 12'345), "00:02:03.45");  // the first row's own time
    // The gap is 12,345 - 12,245 = 100 hundredths, one second. The plus sign takes the place of
    // the first hour digit, so the text keeps its eleven characters.
    EXPECT_EQ(lobby_time_text(12'345, true, 12'245), "+0:00:01.00");
    // A gap of ten hours or more keeps its first digit.
    EXPECT_EQ(lobby_time_text(3'600'100, true, 100), "10:00:00.00");
}

TEST(LobbyTable, CarsLatencyAndTimeTextPlaces) {
    // The glyphs do not follow the order of the car codes, so adding a fixed offset to the code
    // would not do.
    EXPECT_EQ(car_glyph(24), 93u);
    EXPECT_EQ(car_glyph(25), 92u);
    EXPECT_EQ(car_glyph(26), 94u);
    // Latencies above three digits are shown as 999.
    EXPECT_EQ(latency_text(1'500), "999 ms");
    EXPECT_EQ(latency_text(42), "42 ms");

    // The view holds 14 bytes, and the text ends at the NUL after the eleventh; the two letters
    // behind it must not show. Twelve characters without a NUL are an error, but an empty view is
    // simply an empty text.
    EXPECT_EQ(time_text_shown(std::string_view("00:01:02.03\0zz", 14)).value(), "00:01:02.03");
    EXPECT_EQ(time_text_shown("123456789012").error().text, time_text_unended);
    EXPECT_TRUE(time_text_shown("").value().empty());
}

TEST(LobbyTable, TheFrameShowsARacingPlayerWithoutAPercentAsNoResult) {
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    LobbyRow racing = table_row(7, -1, -1);
    racing.record[0] = net::player_flags::racing;
    racing.record[1] = 24;
    put_table_slot(store, 0, racing, "Ann");
    net::store::set_human_players(store, 1);
    // The progress list is shared by the whole program, so it is emptied here; an entry for player
    // 7 would give the row a percent.
    net::race_progress_list().clear();
    ASSERT_TRUE(draw_lobby_frame(screen).ok());
    bool no_result = false, car = false;
    int rules = 0;
    for (const test::DrawnCall& call : port.drawn) {
        if (call.kind == test::DrawnCall::text_id && call.id == no_result_text && call.x == 466) no_result = true;
        if (call.kind == test::DrawnCall::glyph && call.id == 93 && call.x == 394) car = true;
        if (call.kind == test::DrawnCall::rule && call.slot == 800) ++rules;
    }
    EXPECT_TRUE(no_result);
    EXPECT_TRUE(car);
    EXPECT_EQ(rules, 2);
    EXPECT_EQ(port.frames, 1);
}

// A row's two times are each one text, from its column's x: the hours, minutes, seconds and
// hundredths, not a character at a time.
TEST(LobbyTable, EachTimeOfARowIsDrawnAsOneText) {
    // 12,000 hundredths are 120 seconds and 22,000 are 220 seconds, hence 2:00 and 3:40.
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    put_table_slot(store, 0, table_row(7, 12'000, 22'000), "Ann");
    net::store::set_human_players(store, 1);
    ASSERT_TRUE(draw_lobby_frame(screen).ok());
    std::vector<std::pair<std::int32_t, std::string>> times;
    // Slot 25 also draws a text at x 64 that is not one of the times, so it is passed over.
    for (const test::DrawnCall& call : port.texts_at(25))
        if (call.x != 64) times.emplace_back(call.x, call.bytes);
    EXPECT_EQ(times, (std::vector<std::pair<std::int32_t, std::string>>{{466, "00:02:00.00"}, {631, "00:03:40.00"}}));
}

// The heading names the course of the first player that hosts, from the course list; a course the
// list does not hold, or no host, draws no heading.
TEST(LobbyTable, TheCourseHeadingNamesTheHostsCourse) {
    net::NetStore store;
    test::LobbyPort port{store};
    InlineSection<ListState> list;
    NetScreen screen{port, store, list, 0};
    // Pairs a course number with the id of its name; the port gives text 1001 back as "#1001".
    port.course_names = {{21, 1000}, {22, 1001}};
    LobbyRow joiner = table_row(3, -1, -1), host = table_row(5, -1, -1);
    // The joiner stands in the earlier slot with a listed course, so a heading taken from the
    // first player would show "#1000".
    joiner.record[4] = 21;
    host.record[0] = net::player_flags::hosts;
    host.record[4] = 0x80 | 22;  // the high bit is not the course's
    put_table_slot(store, 0, joiner, "Bob");
    put_table_slot(store, 1, host, "Ann");
    net::store::set_human_players(store, 2);
    // Collects the headings and empties the call record, so each check sees only what was drawn
    // since the one before.
    auto headings = [&] {
        std::vector<std::string> drawn;
        for (const test::DrawnCall& call : port.drawn)
            if (call.kind == test::DrawnCall::text && call.x == 168 && call.y == 111 && call.slot == 14)
                drawn.push_back(call.bytes);
        port.drawn.clear();
        return drawn;
    };
    ASSERT_TRUE(draw_lobby_frame(screen).ok());
    EXPECT_EQ(headings(), std::vector<std::string>{"#1001"});
    // Neither 41 nor 0 is in the course list, and the host flag is still set, so the missing name
    // alone suppresses the heading.
    for (const std::uint8_t course : {std::uint8_t{41}, std::uint8_t{0}}) {
        host.record[4] = course;
        put_table_slot(store, 1, host, "Ann");
        ASSERT_TRUE(draw_course_heading(screen).ok());
        EXPECT_TRUE(headings().empty()) << int(course);
    }
    // Now the course is a listed one but nobody hosts.
    host.record[0] = 0;
    host.record[4] = 22;
    put_table_slot(store, 1, host, "Ann");
    ASSERT_TRUE(draw_course_heading(screen).ok());
    EXPECT_TRUE(headings().empty());
}

}  // namespace
}  // namespace zelk::menu::net_screens
