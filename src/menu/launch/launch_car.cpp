/*
 * Answers the car choice screen from the command line: the current player's car is looked up in a
 * list of cars, and its place in that list, not its car number, goes to the carousel and the event
 * store. A place means nothing without its list, so the list kind is returned with it and the
 * caller must go on with that kind. The gearbox is settled after the car, and the gearing shown is
 * read last.
 */
#include "menu/launch/launch_car.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/launch/launch_choices.hpp"
#include "menu/loops/loop_neighbours.hpp"
#include "owners/access.hpp"
#include "strings/language_owner.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::launch {
namespace {

constexpr std::uint8_t every_car_kind = 5;
constexpr strings::TextId first_gearbox_text = 543;
constexpr std::uint32_t gearbox_count = 3;

// The cars of a list by their English names.
Result<std::vector<LaunchChoice>> car_choices(LoopContext& context, const std::vector<cars_store::ListedCar>& cars) {
    const string_table::TextContext texts{context.owners.language->strings};
    std::vector<std::string> names;
    // Names are kept in the order of the list, because the place chosen among them is later used
    // as the car's place in it.
    for (const cars_store::ListedCar& car : cars)
        names.push_back(ZELK_TRY(english_text(texts, static_cast<strings::TextId>(car.name_text))));
    return choices_from_names(names);
}

// The car the command line named as it was typed: its name, or its number in decimal.
std::string query_text(const NameOrNumber& query) {
    if (const auto* name = std::get_if<std::string>(&query)) return *name;
    return std::to_string(std::get<std::uint32_t>(query));
}

Status choose_gearbox(LoopContext& context, const NameOrNumber& gearbox, std::uint32_t player) {
    const string_table::TextContext texts{context.owners.language->strings};
    std::vector<std::string> names;
    // A gearbox's text is 543 plus its number, so the place of the name found is also the value
    // stored: text 545, the third, is stored as 2.
    for (std::uint32_t g = 0; g < gearbox_count; ++g) names.push_back(ZELK_TRY(english_text(texts, first_gearbox_text + g)));
    const std::size_t chosen = resolve_choice(gearbox, "gearbox", choices_from_names(names));
    system::owner::write(context.owners.players->players[player],
                         [&](PlayerRecord& record) { record.set_u32(player_field::gearing, static_cast<std::uint32_t>(chosen)); });
    return ok();
}

}  // namespace

Result<std::uint8_t> choose_launch_car(LoopContext& context, const Launch& launch, std::uint8_t list_kind) {
    const std::uint32_t player = system::owner::read(context.menu.events, [](const EventStore& e) { return e.current_player; });
    // The number indexes both launch.cars and the players' records below, so it is checked before
    // either is touched.
    if (player >= launch_players) return Error::bad_input("a current player past the four");
    const std::vector<cars_store::ListedCar> listed = ZELK_TRY(cars_store::list_cars(context.owners, list_kind));
    const std::string what = fmt::format("car for player {}", player + 1);
    std::size_t chosen = 0;
    if (const std::optional<NameOrNumber>& car = launch.cars[player]; !car) {
        // No car named: the carousel stays on the player's own car, or on the first car of the list.
        const std::uint32_t own = players_store::record(context.owners, player).u32(player_field::car_number);
        // Cars are compared by number but kept by place: an own car third in the list gives 2. A
        // car that is not found, or an empty list, leaves 0.
        const auto found = std::find_if(listed.begin(), listed.end(),
                                        [own](const cars_store::ListedCar& c) { return c.number == own; });
        if (found != listed.end()) chosen = static_cast<std::size_t>(found - listed.begin());
    } else {
        std::vector<LaunchChoice> shown = ZELK_TRY(car_choices(context, listed));
        std::vector<std::optional<std::string>> names;
        for (const LaunchChoice& choice : shown) names.push_back(choice.name);
        // A trial match, since resolve_choice ends the program on a name it cannot settle. Only a
        // name found nowhere leads to the longer list; one that fits several cars stays with the
        // list shown and is refused there.
        if (std::holds_alternative<NotFound>(match_name(*car, names)) && list_kind != every_car_kind) {
            // Every car's list, when it holds cars; else the refusal lists the cars shown.
            if (auto every = cars_store::list_cars(context.owners, every_car_kind); every.ok() && !every->empty()) {
                logfile::write_program_line(fmt::format(
                    "menu::launch: {}: not in the list shown; taken from every car's (the Unlock Cars list)",
                    query_text(*car)));
                // The kind and the choices change together, or the place found would be read
                // against the wrong list.
                list_kind = every_car_kind;
                shown = ZELK_TRY(car_choices(context, *every));
            }
        }
        chosen = resolve_choice(*car, what, shown);
    }
    set_carousel_index(context, static_cast<std::uint32_t>(chosen));
    system::owner::write(context.menu.events, [&](EventStore& e) { e.shown_car = static_cast<std::uint32_t>(chosen); });
    if (launch.gearbox) ZELK_TRY(choose_gearbox(context, *launch.gearbox, player));
    // Read after the gearbox has been stored, so a gearbox named on the command line is already in
    // the player's record.
    context.menu.flow_store.write()->gearing_shown = player_gearing(context, player);
    return list_kind;
}

}  // namespace zelk::menu::launch
