// Owners with the two standings tables made, synthetic driver names and helpers that fill the
// drivers, the players and the championship history's entries for the standings tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game_data/drivers_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/standings/standings_tables.hpp"
#include "owners/access.hpp"
#include "zelk/test/driver_names.hpp"

namespace zelk::test {

// One championship entry as a test writes it.
struct ChampRow {
    // Place is not among the fields because `set_champ_rows` writes 0 for it; tests that need
    // places set them afterwards.
    std::int32_t standing_class = 1, player = 0, name_entry = 0, status = 0;
};

class StandingsTest : public ::testing::Test {
  public:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    memory::MemoryListState list;

    // A failed assertion here keeps the test body from running, so tests may rely on the three
    // tables being there.
    void SetUp() override {
        saves::BestTimesStore& store = *owners->saves->best_times_store;
        ASSERT_TRUE(store.table(menu::standings::timed_table_number).create_at_size(list, 312004).ok());
        ASSERT_TRUE(store.table(menu::standings::champ_table_number).create_at_size(list, 240004).ok());
        ASSERT_TRUE(store.table(menu::standings::summary_table_number).create_at_size(list, 7200).ok());
    }
    saves::TypedTable& table(menu::StandingsTable t) { return menu::standings::table_of(*owners, t); }

    // Drivers 0..count-1 with name entries 0..count-1 named "Driver k"; the rest end the table.
    void set_drivers(std::uint32_t count, std::int32_t end_word = -1) {
        system::owner::write(owners->players->drivers, [&](DriversTable& t) {
            // With a count of 30, slots 0 to 29 name themselves and slots 30 to 179 hold -1.
            for (std::uint32_t slot = 0; slot < 180; ++slot)
                t.set_i32(slot * driver_record_size, slot < count ? static_cast<std::int32_t>(slot) : -1);
            // This word follows the last of the 180 records. With all slots filled it alone can
            // end the table, and passing something other than -1 takes that end away.
            t.set_i32(180 * driver_record_size, end_word);
        });
        // Names lie 20 bytes apart from offset 720. The longest, "Driver 179", needs 11 bytes with
        // its terminator, so neighbours do not overlap.
        for (std::uint32_t k = 0; k < count; ++k)
            set_driver_name(owners->language->strings, strings::first_driver_id + k, 720 + 20 * k,
                            "Driver " + std::to_string(k));
    }
    void set_driver(std::uint32_t slot, std::size_t at, std::int32_t value) {
        // `at` is a byte offset inside one driver record, not a field index.
        system::owner::write(owners->players->drivers,
                             [&](DriversTable& t) { t.set_i32(slot * driver_record_size + at, value); });
    }
    std::int32_t driver(std::uint32_t slot, std::size_t at) {
        return system::owner::read(owners->players->drivers,
                                   [&](const DriversTable& t) { return t.i32(slot * driver_record_size + at); });
    }
    void set_player(std::uint32_t n, std::size_t at, std::int32_t value) {
        system::owner::write(owners->players->players[n], [&](PlayerRecord& r) { r.set_i32(at, value); });
    }
    std::int32_t player(std::uint32_t n, std::size_t at) { return players_store::record(*owners, n).i32(at); }
    template <typename Fn>
    void events(Fn&& fn) {
        system::owner::write(owners->screens->events, std::forward<Fn>(fn));
    }
    EventStore event_store() {
        return system::owner::read(owners->screens->events, [](const EventStore& e) { return e; });
    }
    // Players 1..count with name slots 1..count and the classes given.
    void set_players(const std::vector<std::int32_t>& classes) {
        // The number of classes sets the player count: {0, 3} makes two players, record 0 with
        // name slot 1 and class 0, record 1 with name slot 2 and class 3.
        events([&](EventStore& e) { e.player_count = static_cast<std::uint32_t>(classes.size()); });
        for (std::uint32_t j = 0; j < classes.size(); ++j) {
            set_player(j, player_field::name_slot, static_cast<std::int32_t>(j + 1));
            set_player(j, player_field::player_class, classes[j]);
        }
    }
    // The championship history's entries 0..n-1 as given, entry n its end.
    void set_champ_rows(const std::vector<ChampRow>& rows) {
        namespace cf = menu::standings::champ_field;
        // A failed assertion leaves only this helper, and the calling test goes on with the table
        // as it is.
        ASSERT_TRUE(table(menu::StandingsTable::Champ).with_records([&](saves::TableRecords& r) {
            // Fields not written here keep their earlier values, and so do entries past the end
            // mark. A test that fills the table twice has to allow for that.
            for (std::size_t n = 0; n < rows.size(); ++n) {
                menu::standings::set_field(r, n, cf::standing_class, rows[n].standing_class);
                menu::standings::set_field(r, n, cf::player, rows[n].player);
                menu::standings::set_field(r, n, cf::name_entry, rows[n].name_entry);
                menu::standings::set_field(r, n, cf::status, rows[n].status);
                menu::standings::set_field(r, n, cf::place, 0);
            }
            // An empty list puts the mark on entry 0, which makes an empty history.
            menu::standings::set_field(r, rows.size(), cf::name_entry, -1);
        }).ok());
    }
    std::int32_t champ(std::size_t n, std::size_t at) {
        std::int32_t value = 0;
        // An ASSERT would not compile in a function that returns a value. If the table cannot be
        // reached the test is marked failed and 0 comes back.
        EXPECT_TRUE(table(menu::StandingsTable::Champ).with_records([&](const saves::TableRecords& r) {
            value = menu::standings::field(r, n, at);
        }).ok());
        return value;
    }
    // This gives the whole table as bytes, so a test can compare it before and after a step or
    // pick out words with `word_of`.
    saves::Bytes image(menu::StandingsTable t) { return *table(t).to_bytes(); }
};

inline std::int32_t word_of(const saves::Bytes& bytes, std::size_t at) {
    std::int32_t value = 0;
    // Copying the bytes works at offsets that are not aligned to four. The caller must keep `at` +
    // 4 within the image, as nothing here checks it.
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

}  // namespace zelk::test
