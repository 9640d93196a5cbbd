// A fresh set of owners with synthetic players and drivers for the game-data stores' tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "game_data/drivers_store.hpp"
#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::test {

class GameDataTest : public ::testing::Test {
  protected:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    ReportCatcher reports;

    void set_player_count(std::uint32_t count) {
        system::owner::write(owners->screens->events, [&](EventStore& e) { e.player_count = count; });
    }
    void set_current_player(std::uint32_t n) {
        system::owner::write(owners->screens->events, [&](EventStore& e) { e.current_player = n; });
    }
    void set_player_word(std::uint32_t n, std::size_t at, std::uint32_t value) {
        system::owner::write(owners->players->players[n], [&](PlayerRecord& r) { r.set_u32(at, value); });
    }
    std::uint32_t player_word(std::uint32_t n, std::size_t at) {
        return players_store::record(*owners, n).u32(at);
    }
    // Driver slots from `count` on end the table (name entry -1); 180 leaves the end word alone.
    void set_driver_count(std::uint32_t count, std::int32_t end_word = -1) {
        system::owner::write(owners->players->drivers, [&](DriversTable& t) {
            for (std::uint32_t slot = 0; slot < 180; ++slot)
                t.set_i32(slot * driver_record_size, slot < count ? static_cast<std::int32_t>(slot) : -1);
            t.set_i32(180 * driver_record_size, end_word);
        });
    }
    void set_driver_word(std::uint32_t slot, std::size_t at, std::uint32_t value) {
        system::owner::write(owners->players->drivers,
                             [&](DriversTable& t) { t.set_u32(slot * driver_record_size + at, value); });
    }
    // Car description n: its number, name text id, class and figures table address (words 0, 1,
    // 2 and 29).
    void set_car(std::uint32_t n, std::uint32_t number, std::uint32_t name_id = 0, std::uint32_t car_class = 0,
                 std::uint32_t figures = 0) {
        auto& bytes = owners->players->cars.at(n);
        const std::uint32_t words[][2] = {{0, number}, {1, name_id}, {2, car_class}, {29, figures}};
        for (const auto& [word, value] : words) std::memcpy(bytes.data() + 4 * word, &value, 4);
    }
    // Store list `list` holds the descriptions' handles, then end marks.
    void set_store_list(std::size_t list, std::initializer_list<std::uint32_t> descriptions) {
        auto entries = owners->players->car_lists->store_lists.at(list).write();
        std::fill(entries->begin(), entries->end(), saves::car_lists::end_mark);
        std::size_t at = 0;
        for (const std::uint32_t d : descriptions) (*entries)[at++] = saves::car_lists::handle_base | d;
    }
    std::uint32_t driver_word(std::uint32_t slot, std::size_t at) {
        return system::owner::read(owners->players->drivers,
                                   [&](const DriversTable& t) { return t.u32(slot * driver_record_size + at); });
    }
};

}  // namespace zelk::test
