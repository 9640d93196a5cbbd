// A code's best times ranked into one list of ten: the order of each table's rule, the winner of
// equal keys, the places this machine's players keep, and the bytes that stay with a place.
#include "zelk/core/saves/code/ranking.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace zelk::saves::code {
namespace {

constexpr std::size_t tag_at = 12;  // a field that travels in every table

// The key is the value a table's rule compares. The tag plays no part in the rule and lets a test
// recognise a record after it has moved. The player flag marks a record as belonging to one of
// this machine's players.
struct Held {
    std::uint32_t key = 0;
    std::uint32_t tag = 0;
    bool player = false;
};

// The copy goes through memcpy because a field may lie at any byte, aligned or not. Nothing checks
// the bounds, so at + 4 must not pass the end of the bytes.
void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}
std::uint32_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Builds a record that is zero apart from the key, the tag and, for a player, the two marks below.
// The key's place comes from the table's own rule, so the same Held serves every table.
std::vector<std::uint8_t> record_of(std::size_t table, const Held& held) {
    const std::size_t size = best_time_record_sizes[table];
    std::vector<std::uint8_t> record(size, 0);
    put(record, best_table_rule(table).key_at, held.key);
    put(record, tag_at, held.tag);
    // A player's record has 1 in the word at byte 4 and a name. Three letters are copied without a
    // terminator, because the zero fill already ends the name.
    if (held.player) {
        put(record, 4, 1);
        const std::size_t name = time_fields(layout_of_table(table)).name;
        std::memcpy(record.data() + name, "Pat", 3);
    }
    return record;
}

// Records are packed without gaps, so place k starts at k times the record size. The tests below
// reach into the list by that sum.
std::vector<std::uint8_t> list_of(std::size_t table, const std::vector<Held>& ten) {
    std::vector<std::uint8_t> bytes;
    for (const Held& held : ten) {
        const auto record = record_of(table, held);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

std::vector<std::uint32_t> tags_of(std::size_t table, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint32_t> tags;
    const std::size_t size = best_time_record_sizes[table];
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) tags.push_back(word(bytes, at + tag_at));
    return tags;
}

// Computer's records with keys first, first + step, ... and tags 1..10.
std::vector<Held> computers(std::int64_t first, std::int64_t step) {
    // The sum is made in 64 signed bits and then cut to 32, so a negative step works: first 100
    // and step -7 give keys 100, 93 and so on down to 37.
    std::vector<Held> ten;
    for (std::uint32_t k = 0; k < 10; ++k) ten.push_back({static_cast<std::uint32_t>(first + step * k), k + 1, false});
    return ten;
}

void rank(std::size_t table, std::vector<std::uint8_t>& bytes, const std::vector<Held>& incoming) {
    std::vector<std::vector<std::uint8_t>> records;
    for (const Held& held : incoming) records.push_back(record_of(table, held));
    // The spans are views into records, which therefore has to outlive the ranking call.
    std::vector<std::span<const std::uint8_t>> spans(records.begin(), records.end());
    read_best_section(bytes, best_time_record_sizes[table], 0, spans, best_table_rule(table), {"Computer"});
}

TEST(RankingBestTimes, EachTablesRulePlacesTheIncomingRecords) {
    std::vector<Held> mixed = computers(80, -10);  // tags 1..8 at keys 80..10, placed after two players
    // Cutting to eight drops the keys 0 and -10, the second of which would have wrapped to
    // 0xFFFFFFF6.
    mixed.resize(8);
    mixed.insert(mixed.begin(), {{1, 11, true}, {2, 12, true}});
    std::vector<Held> half = computers(10, 10);
    half.resize(5);
    // These players' keys, 1 to 5, are smaller than any computer's key here, yet the smaller-first
    // table 3 is expected to drop all five once enough records come in.
    for (std::uint32_t k = 0; k < 5; ++k) half.push_back({k + 1, 11 + k, true});
    std::vector<Held> twelve;
    for (std::uint32_t k = 0; k < 12; ++k) twelve.push_back({100 + k, 20 + k, false});

    struct Case {
        const char* name;
        std::size_t table;
        std::vector<Held> here;
        std::vector<Held> incoming;
        std::vector<std::uint32_t> tags;
    };
    // Equal keys are told apart by the incoming tag 99: with key 20 it lands before tag 2 in table
    // 1 and after it in table 4. The key 0xFFFFFFFF shows whether a rule compares signed or
    // unsigned: as the largest value it falls off the list of ten, as -1 it comes first. In the
    // last case keys 10 to 50 stay and 100 to 104 fill the other five places.
    const std::vector<Case> cases = {
        {"table 1, equal keys: the code's first", 1, computers(10, 10), {{20, 99}}, {1, 99, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"table 4, equal keys: the computer's first", 4, computers(10, 10), {{20, 99}}, {1, 2, 99, 3, 4, 5, 6, 7, 8, 9}},
        {"table 0, larger first", 0, computers(100, -10), {{95, 99}}, {1, 99, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"table 2, larger first", 2, computers(100, -10), {{95, 99}}, {1, 99, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"table 3, smaller first", 3, computers(10, 10), {{15, 99}}, {1, 99, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"table 4, 0xFFFFFFFF is the largest", 4, computers(10, 10), {{0xFFFFFFFF, 99}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"table 5, 0xFFFFFFFF is the largest", 5, computers(10, 10), {{0xFFFFFFFF, 99}}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"table 1, 0xFFFFFFFF is -1 and first", 1, computers(10, 10), {{0xFFFFFFFF, 99}}, {99, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"nothing in: players below the computer's, sorted", 1, mixed, {}, {8, 7, 6, 5, 4, 3, 2, 1, 11, 12}},
        {"twelve in: the ten best, the players gone", 3, half, twelve, {1, 2, 3, 4, 5, 20, 21, 22, 23, 24}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = list_of(c.table, c.here);
        rank(c.table, bytes, c.incoming);
        EXPECT_EQ(tags_of(c.table, bytes), c.tags) << c.name;
    }
}

// With no incoming record and no player in the list, nothing may be sorted. The falling keys would
// show a sort in tables 1 and 4, which put smaller keys first. The earlier case with two players
// in the list does get sorted.
TEST(RankingBestTimes, AListOfComputersRecordsWithNothingInStaysByteForByte) {
    for (const std::size_t table : {0u, 1u, 2u, 4u}) {
        std::vector<std::uint8_t> bytes = list_of(table, computers(100, -7));  // out of the rule's order
        // Each record's first word gets its own value, so the comparison also covers bytes outside
        // the key and the tag.
        for (std::size_t k = 0; k < 10; ++k) put(bytes, k * best_time_record_sizes[table], 0xC0 + k);
        const std::vector<std::uint8_t> before = bytes;
        rank(table, bytes, {});
        EXPECT_EQ(bytes, before) << table;
    }
}

// Each place is marked with its own number, then one record is ranked into first place. What place
// 0 and place 1 hold afterwards tells which bytes travel with a record and which belong to the
// place.
TEST(RankingBestTimes, SomeBytesStayWithTheirPlace) {
    struct Case {
        std::size_t table;
        std::size_t word_staying;
        bool tail_stays;  // bytes 92..155
    };
    for (const Case c : {Case{1, 0, true}, Case{3, 76, false}, Case{5, 76, false}}) {
        std::vector<std::uint8_t> bytes = list_of(c.table, computers(10, 10));
        for (std::size_t k = 0; k < 10; ++k) {
            put(bytes, k * 156 + c.word_staying, 0xA0 + k);
            std::fill_n(bytes.begin() + k * 156 + 92, 64, static_cast<std::uint8_t>(k));
        }
        // Key 5 beats the lowest key, 10, so this record takes place 0 and moves the old first
        // record to place 1. Its 0xEE bytes would show wherever they replaced a staying byte.
        std::vector<std::uint8_t> incoming = record_of(c.table, {5, 99});
        put(incoming, c.word_staying, 0xEE);
        std::fill(incoming.begin() + 92, incoming.end(), std::uint8_t{0xEE});
        const std::vector<std::span<const std::uint8_t>> spans{incoming};
        read_best_section(bytes, 156, 0, spans, best_table_rule(c.table), {});
        EXPECT_EQ(word(bytes, tag_at), 99u) << c.table;
        EXPECT_EQ(word(bytes, c.word_staying), 0xA0u) << c.table;
        // Byte 100 lies inside the tail. In table 1 place 0 keeps its own 0; in tables 3 and 5 the
        // incoming 0xEE arrives with the record.
        EXPECT_EQ(bytes[100], c.tail_stays ? 0 : 0xEE) << c.table;
        // The record that moved down a place took its bytes along, all but the staying ones.
        EXPECT_EQ(word(bytes, 156 + tag_at), 1u) << c.table;
        EXPECT_EQ(word(bytes, 156 + c.word_staying), 0xA1u) << c.table;
        // In table 1 place 1 still has its own 1, while in tables 3 and 5 the moved record brought
        // the 0 it had at place 0.
        EXPECT_EQ(bytes[156 + 100], c.tail_stays ? 1 : 0) << c.table;
    }
}

TEST(RankingBestTimes, ABestTimeOfAListTheTableDoesNotHaveIsRefused) {
    std::array<std::vector<std::uint8_t>, 6> tables;
    for (std::size_t t = 0; t < 6; ++t) tables[t] = list_of(t, computers(10, 10));
    // A row holds the record, the number of the list within the table, and the table. Key 500 goes
    // to the front of table 2, and tag 1 with the smallest key, 10, drops out. Success is an empty
    // optional, refusal a text.
    const std::vector<BestTimeRow> fine{{record_of(2, {500, 99}), 0, 2}};
    EXPECT_EQ(rank_best_tables(tables, fine, {}), std::nullopt);
    EXPECT_EQ(tags_of(2, tables[2]), (std::vector<std::uint32_t>{99, 10, 9, 8, 7, 6, 5, 4, 3, 2}));  // larger first
    // Each table here holds one list of ten, so list 1 of table 1 does not exist.
    const std::vector<BestTimeRow> past{{record_of(1, {5, 99}), 1, 1}};
    EXPECT_EQ(rank_best_tables(tables, past, {}), std::string(no_such_best_list));
}

}  // namespace
}  // namespace zelk::saves::code
