// The save code's payload: what the writer packs, byte for byte where it matters, read back
// unchanged; version 1's order and dropped run; and every refusal of the reader with its text.
#include "zelk/core/saves/code/game_pack.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zelk/test/save_codes.hpp"

namespace zelk::saves::code {
namespace {

using PayloadBytes = std::vector<std::uint8_t>;

// made_at 0, the program "0.1.0" and the sections byte, then the given bytes.
PayloadBytes payload_after_head(std::uint8_t sections, std::initializer_list<std::uint8_t> rest = {}) {
    // Eleven bytes: four of made_at, the length 5, five characters and the sections byte. Offsets
    // worked out below start from this size.
    PayloadBytes bytes{0, 0, 0, 0, 5, '0', '.', '1', '.', '0', sections};
    bytes.insert(bytes.end(), rest);
    return bytes;
}

// The version is passed beside the payload because the payload does not hold it. Success gives
// "read", so accepted and refused input can be compared in the same way.
std::string refusal_of(std::uint8_t version, const PayloadBytes& payload) {
    const auto read = read_code_payload(version, payload);
    return read.ok() ? "read" : read.error().text();
}

// Saved games and set-ups are present with nothing in them, so cases can append to them directly;
// best stays absent and has to be emplaced first.
GatheredSaves empty_saves() {
    GatheredSaves saves;
    saves.program = "0.1.0";
    saves.saved_games.emplace();
    saves.set_ups.emplace();
    return saves;
}

// The state needs its full size even when its content does not matter, since the writer panics on
// any other.
SavedGameEntry game_in_slot(std::uint8_t slot) {
    return {slot, {}, CodeBytes(game_state_size, 0)};
}

// The eleven bytes of the head, then a zero count for each of the two present sections. 0x0C is
// bit 2 for set-ups and bit 3 for saved games.
TEST(SaveCodePayload, NothingGatheredIsThirteenBytes) {
    EXPECT_EQ(pack_code_payload(empty_saves()),
              (PayloadBytes{0, 0, 0, 0, 5, 0x30, 0x2E, 0x31, 0x2E, 0x30, 0x0C, 0, 0}));
    // No sections at all reads as a code with nothing to apply.
    const auto read = read_code_payload(2, payload_after_head(0));
    ASSERT_TRUE(read.ok());
    // A clear section bit leaves the optional without a value, which is not the same as an empty
    // list.
    EXPECT_FALSE(read->saved_games || read->set_ups || read->best);
}

TEST(SaveCodePayload, InRangeContentReadsBackUnchanged) {
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        const GatheredSaves saves = test::random_code_content(seed);
        const auto read = read_code_payload(2, pack_code_payload(saves));
        ASSERT_TRUE(read.ok()) << seed << ": " << read.error().text();
        EXPECT_EQ(*read, saves) << seed;
    }
    // Present but empty sections stay present; absent ones stay absent.
    GatheredSaves sparse = empty_saves();
    // Leaves one section absent, one present without entries, and best present without any
    // content, so equality also compares presence.
    sparse.set_ups.reset();
    sparse.best.emplace();
    const auto read = read_code_payload(2, pack_code_payload(sparse));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, sparse);
}

TEST(SaveCodePayload, StatesStandColumnByColumnWithTheFirstFourBytesAsChanges) {
    GatheredSaves saves = empty_saves();
    SavedGameEntry game = game_in_slot(4);
    // The bytes before the records are expected in the payload unchanged and in their own order.
    for (std::size_t k = 0; k < state_records_at; ++k) game.state[k] = static_cast<std::uint8_t>(k * 7);
    // The square makes the change differ from record to record: in column 0 the values 0, 3, 12,
    // 27 have the changes 0, 3, 9, 15. Adding c tells the columns apart.
    for (std::size_t r = 0; r < state_records; ++r)
        for (std::size_t c = 0; c < state_record_size; ++c)
            game.state[state_records_at + r * state_record_size + c] =
                static_cast<std::uint8_t>(3 * r * r + c);
    saves.saved_games->push_back(game);
    const PayloadBytes payload = pack_code_payload(saves);
    // The head's 11 bytes, the count of games, the slot and the 32 bytes of the name; the state
    // follows without a length of its own.
    const std::size_t state_at = 11 + 1 + 1 + 32;
    EXPECT_TRUE(
        std::equal(game.state.begin(), game.state.begin() + state_records_at, payload.begin() + state_at));
    // From here a column's bytes stand together, one for each record, so record r of column c is
    // at c * state_records + r.
    const std::size_t columns_at = state_at + state_records_at;
    for (std::size_t c = 0; c < state_record_size; ++c) {
        for (std::size_t r = 0; r < state_records; ++r) {
            const std::uint8_t own = static_cast<std::uint8_t>(3 * r * r + c);
            // The first record has none before it, so its change is taken from 0 and equals its
            // own value.
            const std::uint8_t before = r == 0 ? 0 : static_cast<std::uint8_t>(3 * (r - 1) * (r - 1) + c);
            // The subtraction is modulo 256: a value of 44 after one of 243 is stored as 57, and
            // adding 57 to 243 modulo 256 gives 44 again.
            const std::uint8_t expected = c < 4 ? static_cast<std::uint8_t>(own - before) : own;
            ASSERT_EQ(payload[columns_at + c * state_records + r], expected)
                << "column " << c << " record " << r;
        }
    }
    // The last byte is the zero count of the empty set-ups, which stand after the saved games.
    EXPECT_EQ(payload.size(), columns_at + state_records * state_record_size + 1);
}

TEST(SaveCodePayload, VersionOneTakesStatesAsStoredAfterItsDroppedRun) {
    SavedGameEntry game = game_in_slot(9);
    // The bytes vary along the state, so a reader that took it column by column would return a
    // different one.
    for (std::size_t k = 0; k < game_state_size; ++k) game.state[k] = static_cast<std::uint8_t>(k % 251);
    // The dropped run (bit 0) of 65,536 bytes, the best lists (bit 1: nothing in them), then the
    // saved games (bit 3) with the state as it stands.
    PayloadBytes payload = payload_after_head(1 | 2 | 8, {0x80, 0x80, 0x04});
    // The length before it, 0x80 0x80 0x04, is 4 times 128 times 128, or 65,536. The filler must
    // be passed over without reaching the result.
    payload.resize(payload.size() + 65'536, 0xEE);
    // Four zeros say that the three best lists are empty and that there is no tyre change; then
    // come a count of one game and its slot.
    payload.insert(payload.end(), {0, 0, 0, 0, 1, game.slot});
    payload.insert(payload.end(), game.name.begin(), game.name.end());
    payload.insert(payload.end(), game.state.begin(), game.state.end());
    const auto read = read_code_payload(1, payload);
    ASSERT_TRUE(read.ok()) << read.error().text();
    ASSERT_TRUE(read->saved_games && read->best);
    EXPECT_EQ(*read->saved_games, std::vector<SavedGameEntry>{game});
    EXPECT_EQ(read->best->tyre_change, std::nullopt);
    // The same bytes as version 2 know no bit 0; a dropped run one byte longer is refused.
    EXPECT_EQ(refusal_of(2, payload), "a section this program does not know");
    // The low seven bits of 0x81 add one to the length, making 65,537.
    PayloadBytes longer = payload_after_head(1, {0x81, 0x80, 0x04});
    // All the announced bytes are supplied, so the refusal is about the length and not about a
    // payload that ends too soon.
    longer.resize(longer.size() + 65'537);
    EXPECT_EQ(refusal_of(1, longer), "a run longer than it can be");
}

// A number is held seven bits to a byte, lowest first, and a set high bit says that another byte
// follows. The first four bytes carry 28 bits, which leaves four for the fifth.
TEST(SaveCodePayload, NumbersTakeAnyFormOfAtMostFiveBytes) {
    // The program's length as a number: 0x80 0x00 is 0.
    EXPECT_EQ(refusal_of(2, {0, 0, 0, 0, 0x80, 0x00, 0}), "read");
    // 0x10 in the fifth byte is 16 times 2 to the 28th, or 2 to the 32nd, one past the largest
    // 32-bit value.
    EXPECT_EQ(refusal_of(2, {0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x10}), "a number too large");
    // The fifth byte's high bit asks for a sixth. That is refused as length, although the value
    // bits here and in the next case would fit.
    EXPECT_EQ(refusal_of(2, {0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x81}), "a number too long");
    EXPECT_EQ(refusal_of(2, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x8F}), "a number too long");
    // Fifteen in the fifth byte is in range: a length far past 32.
    EXPECT_EQ(refusal_of(2, {0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x0F}), "a run longer than it can be");
}

// One way to spoil otherwise acceptable saves. The change is made before packing, so the writer
// must pack such content without objecting and leave the refusal to the reader.
struct PayloadRefusal {
    std::string what;
    std::function<void(GatheredSaves&)> change;
    std::string text;
};

TEST(SaveCodePayload, OutOfRangeContentIsRefusedWithItsText) {
    // Fills the whole array, so no terminating 0 is left anywhere in it.
    const auto name_without_nul = [] {
        CodeName name;
        name.fill('N');
        return name;
    };
    // The row is built as record, list, table, while the helper takes the table first; rows
    // written out in the cases below follow the row's own order.
    const auto best_time = [](std::uint8_t table, std::size_t size, std::uint16_t list = 0) {
        return BestTimeRow{CodeBytes(size, 0), list, table};
    };
    const auto stage = [](std::uint8_t kind, std::uint8_t table, std::uint16_t number,
                          std::size_t size = 164) {
        return StageRecordRow{CodeBytes(size, 0), number, kind, table};
    };
    // A zeroed record with one four-byte value at the given offset, which must leave room for all
    // four bytes.
    const auto word_at = [](std::size_t at, std::uint32_t value, std::size_t size) {
        CodeBytes record(size, 0);
        std::memcpy(record.data() + at, &value, 4);
        return record;
    };
    const std::vector<PayloadRefusal> cases = {
        {"program of 33 bytes", [](auto& s) { s.program = std::string(33, 'p'); },
         "a run longer than it can be"},
        {"program not UTF-8", [](auto& s) { s.program = "0.\xFF"; }, "a program name that is not text"},
        {"101 games",
         [](auto& s) {
             // The remainder keeps every slot in range but repeats slot 0, so this case also shows
             // that the count is refused ahead of the doubled slot.
             for (int n = 0; n <= 100; ++n) s.saved_games->push_back(game_in_slot(n % 100));
         },
         "more saved games than slots"},
        {"game in slot 100", [](auto& s) { s.saved_games->push_back(game_in_slot(100)); },
         "a saved game of a slot there is not"},
        {"two games of slot 7",
         [](auto& s) {
             // Another slot stands between the two of slot 7, so comparing neighbours alone would
             // not find the pair.
             s.saved_games->insert(s.saved_games->end(), {game_in_slot(7), game_in_slot(3), game_in_slot(7)});
         },
         "two saved games in a slot"},
        {"game name without a 0",
         [&](auto& s) {
             s.saved_games->push_back(game_in_slot(1));
             s.saved_games->back().name = name_without_nul();
         },
         "a name that is not one"},
        {"game name with a control byte",
         [](auto& s) {
             s.saved_games->push_back(game_in_slot(1));
             // The rest of the array stays zero, so the name does end properly and only the byte
             // 0x1F is at fault.
             s.saved_games->back().name = {'A', 0x1F, 'C'};
         },
         "a name that is not one"},
        {"101 set-ups", [](auto& s) { s.set_ups->resize(101); }, "more set-ups than slots"},
        {"set-up value 4097",
         [](auto& s) {
             // Only the last of the six values is out of range, by one, so a check that stopped
             // early would miss it.
             s.set_ups->push_back({{}, {0, 0, 0, 0, 0, 4097}, 2});
         },
         "a set-up value out of its range"},
        {"set-up in slot 100",
         [](auto& s) {
             s.set_ups->push_back({{}, {}, 100});
         },
         "a set-up of a slot there is not"},
        {"two set-ups of slot 5 beside two games of slot 7",
         [](auto& s) {
             // Saved games come first in the payload, yet the answer names the set-ups: doubled
             // slots are not reported in the order in which the sections stand.
             s.set_ups->insert(s.set_ups->end(), {SetUpEntry{{}, {}, 5}, SetUpEntry{{}, {}, 5}});
             s.saved_games->insert(s.saved_games->end(), {game_in_slot(7), game_in_slot(7)});
         },
         "two set-ups in a slot"},
        {"4097 best times", [&](auto& s) { s.best.emplace().best_times.assign(4097, best_time(0, 60)); },
         "too many best times"},
        {"best time of table 6", [&](auto& s) { s.best.emplace().best_times = {best_time(6, 156)}; },
         "a best time of a table there is not"},
        {"table 0 with a 156-byte record",
         [&](auto& s) { s.best.emplace().best_times = {best_time(0, 156)}; },
         "a best time of the wrong size or list"},
        {"table 0 in list 64", [&](auto& s) { s.best.emplace().best_times = {best_time(0, 60, 64)}; },
         "a best time of the wrong size or list"},
        {"table 0's value at 12 past 1023",
         [&](auto& s) {
             // The record has the 60 bytes table 0 requires; with another size the refusal would
             // be about the size instead.
             s.best.emplace().best_times = {{word_at(12, 1024, 60), 0, 0}};
         },
         "a best time with a value out of its range"},
        {"table 3's player word 5",
         [&](auto& s) {
             // The size a record needs depends on its table: 156 bytes here, 60 for table 0 and 80
             // for table 2.
             s.best.emplace().best_times = {{word_at(4, 5, 156), 0, 3}};
         },
         "a best time with a value out of its range"},
        {"table 2's value at 64 of 2",
         [&](auto& s) {
             s.best.emplace().best_times = {{word_at(64, 2, 80), 0, 2}};
         },
         "a best time with a value out of its range"},
        {"4097 rally times", [](auto& s) { s.best.emplace().rally_times.resize(4097); },
         "too many rally times"},
        {"rally 6",
         [](auto& s) {
             // Rallies run from 0 to 5 and lists from 0 to 1; the next two cases pass the other
             // limits one at a time.
             s.best.emplace().rally_times = {{CodeBytes(156, 0), 6, 0}};
         },
         "a rally time of the wrong place or size"},
        {"rally list 2",
         [](auto& s) {
             s.best.emplace().rally_times = {{CodeBytes(156, 0), 0, 2}};
         },
         "a rally time of the wrong place or size"},
        {"rally time of 80 bytes",
         [](auto& s) {
             s.best.emplace().rally_times = {{CodeBytes(80, 0), 0, 0}};
         },
         "a rally time of the wrong place or size"},
        {"rally time's value at 28 of 256",
         [&](auto& s) {
             // Rally 5 in list 1 is the highest accepted place, so only the value can be refused.
             s.best.emplace().rally_times = {{word_at(28, 256, 156), 5, 1}};
         },
         "a rally time with a value out of its range"},
        {"4097 stage records", [&](auto& s) { s.best.emplace().stage_records.assign(4097, stage(0, 0, 0)); },
         "too many stage records"},
        {"stage record kind 2", [&](auto& s) { s.best.emplace().stage_records = {stage(2, 0, 0)}; },
         "a stage record of a place there is not"},
        {"stage record table 12", [&](auto& s) { s.best.emplace().stage_records = {stage(1, 12, 0)}; },
         "a stage record of a place there is not"},
        {"stage record number 256", [&](auto& s) { s.best.emplace().stage_records = {stage(0, 0, 256)}; },
         "a stage record of a place there is not"},
        {"stage record of 163 bytes",
         [&](auto& s) { s.best.emplace().stage_records = {stage(1, 11, 255, 163)}; },
         "a stage record of the wrong size"},
        {"stage holder without a 0",
         [&](auto& s) {
             auto row = stage(0, 0, 0);
             // The holder's name is the 32 bytes from 124 to 155 of the 164-byte record; filling
             // all of them leaves no 0.
             std::fill_n(row.record.begin() + 124, 32, 'H');
             s.best.emplace().stage_records = {row};
         },
         "a record holder's name that is not one"},
        {"tyre-change holder without a 0",
         [&](auto& s) {
             // The tyre-change name gets the same refusal text as a saved game's name, not that of
             // a stage record's holder.
             s.best.emplace().tyre_change = TyreChangeEntry{name_without_nul(), 5};
         },
         "a name that is not one"},
    };
    // Every case starts from fresh saves, so no change carries over into the next.
    for (const PayloadRefusal& c : cases) {
        GatheredSaves saves = empty_saves();
        c.change(saves);
        EXPECT_EQ(refusal_of(2, pack_code_payload(saves)), c.text) << c.what;
    }

    // A best time's list past 65,535 is refused while it is read.
    PayloadBytes far_list = payload_after_head(2, {1, 0, 0x80, 0x80, 0x04});
    // The payload stops right after the list number 65,536, and still the answer is not that it
    // ends too soon. The bytes are written by hand because a row's 16-bit list could not hold that
    // number.
    EXPECT_EQ(refusal_of(2, far_list), "a best time of a list there is not");
    // A time's name of 32 bytes without a 0 passes inside a best time or rally time.
    GatheredSaves named = empty_saves();
    auto& best = named.best.emplace();
    best.best_times = {{CodeBytes(60, 'T'), 0, 0}};
    // Clears the first 24 bytes and then the last four, leaving the name's 32 bytes from 24 to 55.
    // Left as 'T', the range-checked value at 12 would be far past 1023.
    std::fill_n(best.best_times[0].record.begin(), 24, 0);
    std::fill_n(best.best_times[0].record.begin() + 56, 4, 0);
    best.rally_times = {{CodeBytes(156, 0), 5, 1}};
    // The name starts at 32, directly after the range-checked value at 28, which stays zero.
    std::fill_n(best.rally_times[0].record.begin() + 32, 32, 'R');
    EXPECT_EQ(refusal_of(2, pack_code_payload(named)), "read");
    // 4096 passes as a set-up value.
    GatheredSaves most = empty_saves();
    // Slot 99 is also the highest there is, so both limits are met at once.
    most.set_ups->push_back({{}, {4096, 4096, 4096, 4096, 4096, 4096}, 99});
    EXPECT_EQ(refusal_of(2, pack_code_payload(most)), "read");
}

TEST(SaveCodePayload, SectionsAndBytesOutsideTheFormatAreDamage) {
    // Bit 0, the dropped run, is known to version 1 only; bit 4, in the two lines after, is known
    // to neither version.
    EXPECT_EQ(refusal_of(2, payload_after_head(1)), "a section this program does not know");
    EXPECT_EQ(refusal_of(2, payload_after_head(16)), "a section this program does not know");
    EXPECT_EQ(refusal_of(1, payload_after_head(16)), "a section this program does not know");
    PayloadBytes extra = pack_code_payload(test::random_code_content(4, 0));
    extra.push_back(0);
    EXPECT_EQ(refusal_of(2, extra), "bytes left after the code's end");
}

TEST(SaveCodePayload, ACutAnywhereEndsTooSoon) {
    const PayloadBytes lists = pack_code_payload(test::random_code_content(5, 0));
    // Every proper prefix is tried, the empty one included. None may be taken as complete or give
    // another refusal, wherever the cut falls in a number, name or record.
    for (std::size_t cut = 0; cut < lists.size(); ++cut)
        ASSERT_EQ(refusal_of(2, PayloadBytes(lists.begin(), lists.begin() + cut)), "the code ends too soon")
            << cut;
    const PayloadBytes games = pack_code_payload(test::random_code_content(6, 2));
    // Each cut copies and reads the prefix again, so steps of 97 keep the work down while still
    // landing at varied places within the states.
    for (std::size_t cut = 0; cut < games.size(); cut += 97)
        ASSERT_EQ(refusal_of(2, PayloadBytes(games.begin(), games.begin() + cut)), "the code ends too soon")
            << cut;
}

TEST(SaveCodePayload, AStateOfAnotherSizeIsAProgrammingFault) {
    GatheredSaves saves = empty_saves();
    // The payload carries no length for a state, so one byte fewer would shift everything after
    // it. The writer therefore throws instead of packing it.
    saves.saved_games->push_back({1, {}, CodeBytes(game_state_size - 1, 0)});
    EXPECT_THROW((void)pack_code_payload(saves), Panic);
}

}  // namespace
}  // namespace zelk::saves::code
