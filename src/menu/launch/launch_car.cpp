// STAND-IN: see launch_car.hpp.
#include "menu/launch/launch_car.hpp"

#include <fmt/format.h>

#include "game_data/cars_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/launch/launch_choices.hpp"
#include "menu/launch/launch_form.hpp"
#include "owners/access.hpp"
#include "strings/language_owner.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::launch {
namespace {

constexpr std::uint8_t every_car_kind = 5;
constexpr strings::TextId first_gearbox_text = 543;
constexpr std::uint32_t gearbox_count = 3;

// The cars of the list by their English names.
Result<std::vector<LaunchChoice>> car_choices(LoopContext& context, std::uint8_t kind) {
    const std::vector<cars_store::ListedCar> cars = ZELK_TRY(cars_store::list_cars(context.owners, kind));
    const string_table::TextContext texts{context.owners.language->strings};
    std::vector<std::string> names;
    for (const cars_store::ListedCar& car : cars)
        names.push_back(ZELK_TRY(english_text(texts, static_cast<strings::TextId>(car.name_text))));
    return choices_from_names(names);
}

Status choose_gearbox(LoopContext& context, const NameOrNumber& gearbox, std::uint32_t player) {
    const string_table::TextContext texts{context.owners.language->strings};
    std::vector<std::string> names;
    for (std::uint32_t g = 0; g < gearbox_count; ++g) names.push_back(ZELK_TRY(english_text(texts, first_gearbox_text + g)));
    const std::size_t chosen = resolve_choice(gearbox, "gearbox", choices_from_names(names));
    system::owner::write(context.owners.players->players[player],
                         [&](PlayerRecord& record) { record.set_u32(player_field::gearing, static_cast<std::uint32_t>(chosen)); });
    return ok();
}

}  // namespace

Result<std::uint8_t> choose_launch_car(LoopContext& context, const Launch& launch, std::uint8_t list_kind) {
    const std::uint32_t player = system::owner::read(context.menu.events, [](const EventStore& e) { return e.current_player; });
    if (player >= launch_players) return Error::bad_input("a current player past the four");
    if (launch.gearbox) ZELK_TRY(choose_gearbox(context, *launch.gearbox, player));
    const std::optional<NameOrNumber>& car = launch.cars[player];
    if (!car) return list_kind;
    const std::string what = fmt::format("car for player {}", player + 1);
    std::vector<LaunchChoice> shown = ZELK_TRY(car_choices(context, list_kind));
    std::vector<std::optional<std::string>> names;
    for (const LaunchChoice& choice : shown) names.push_back(choice.name);
    if (std::holds_alternative<NotFound>(match_name(*car, names)) && list_kind != every_car_kind) {
        // Every car's list, when it holds cars; else the refusal lists the cars shown.
        if (auto every = car_choices(context, every_car_kind); every.ok() && !every->empty()) {
            logfile::write_program_line(fmt::format(
                "menu::launch: {} {}: not in the list shown; taken from every car's (the Unlock Cars list)", what,
                name_or_number_form(*car)));
            list_kind = every_car_kind;
            shown = *std::move(every);
        }
    }
    const std::size_t chosen = resolve_choice(*car, what, shown);
    system::owner::write(context.menu.events, [&](EventStore& e) { e.shown_car = static_cast<std::uint32_t>(chosen); });
    return list_kind;
}

}  // namespace zelk::menu::launch
