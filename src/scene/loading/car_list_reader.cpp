/*
 * Builds the set of callbacks through which the carousel reads the car lists, bound to the players
 * owner's tables. The chosen list number is shared between choosing and reading, so a list is
 * chosen before its entries are asked for.
 */
#include "scene/loading/car_list_reader.hpp"

#include <cstring>

#include "game_data/cars_store.hpp"
#include "owners/owners.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "zelk/core/saves/car_lists.hpp"

namespace zelk::scene {

CarListReader car_list_reader(PlayersOwner& players) {
    saves::car_lists::CarLists& lists = *players.car_lists;
    // Counted and shared, so the number outlives this function and copies of the reader see the
    // same choice. Until a list is chosen it is list 0.
    auto current = std::make_shared<std::uint8_t>(0);
    CarListReader reader;
    // The first form checks the whole list; the second (kind 14's) is walked by the set-up itself.
    reader.choose_list = [&players, current](std::int8_t list, bool second_form) -> Status {
        if (list < 0 || list > 6) return Error::bad_input("a list of cars past the seven");
        if (!second_form) ZELK_TRY(cars_store::check_car_list(players, static_cast<std::uint8_t>(list)));
        *current = static_cast<std::uint8_t>(list);
        return ok();
    };
    reader.next_entry = [&lists, current](std::uint64_t entry) {
        return saves::car_lists::next_entry(lists, *current, entry);
    };
    reader.look_up_entry = [&lists](std::uint32_t value) -> Result<std::uint32_t> {
        for (std::uint8_t kind = 0; kind <= 6; ++kind)
            for (std::uint64_t i = 0;; ++i) {
                auto entry = saves::car_lists::next_entry(lists, kind, i);
                // An error ends a list just as its end mark does, and the search goes on with the
                // next list. The end mark itself is therefore not found as a value.
                if (!entry.ok() || *entry == saves::car_lists::end_mark) break;
                if (*entry == value) return value;
            }
        return Error::bad_input(std::string(entry_of_car_list));
    };
    reader.car_kind_of = [&players](std::uint32_t description) -> std::uint32_t {
        if (description >= players.cars.size()) return 35;  // past the kinds: refused
        std::uint32_t number = 0;
        std::memcpy(&number, players.cars[description].data(), 4);
        return number;
    };
    reader.object_of_kind = [](std::uint32_t kind) -> std::uint32_t {
        // Kind 34 passes the carousel's own check, and gets object 0 here.
        return kind > 33 ? 0 : static_cast<std::uint32_t>(race::car_models::value(1, static_cast<std::int32_t>(kind)));
    };
    return reader;
}

}  // namespace zelk::scene
