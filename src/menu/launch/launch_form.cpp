/*
 * Writes launch records as one line of text each, built from small helpers that each write one
 * kind of value. The public functions fill a format string whose placeholders are positional, so
 * the arguments must stay in the order of the field names. Doubled braces in those strings are how
 * fmt prints a single literal brace. Nothing here keeps state or changes the record.
 */
#include "menu/launch/launch_form.hpp"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string_view>

namespace zelk::menu::launch {
namespace {

// Indexed by the numeric value of a launch's mode, so the order must follow that enumeration. A
// mode added there needs its name here at the same position; at() throws for a value past the end.
constexpr std::array<std::string_view, 5> mode_variant_names{"Single", "TimeTrial", "Arcade", "Championship", "A8"};

std::string quoted_form(const std::string& text) { return fmt::format("\"{}\"", text); }
std::string number_form(std::uint32_t number) { return std::to_string(number); }

// The form callable runs just when a value is present, so it never has to deal with an empty
// optional. A level of 3 gives "Some(3)", an empty one "None".
template <typename T, typename Form>
std::string optional_form(const std::optional<T>& value, Form form) {
    return value ? fmt::format("Some({})", form(*value)) : std::string("None");
}

// Anything other than Quit is written as "Menus", so a further enumerator would need its own case
// here.
std::string then_form(Then then) { return then == Then::Quit ? "Quit" : "Menus"; }

// Tests for a place first and then takes the name with std::get, which relies on the variant
// having just these two alternatives. Another one would throw std::bad_variant_access here.
std::string stage_choice_form(const StageChoice& stage) {
    if (const auto* place = std::get_if<StagePlace>(&stage))
        return fmt::format("Place {{ rally: {}, stage: {} }}", place->rally, place->stage);
    return fmt::format("Name({})", quoted_form(std::get<StageName>(stage).name));
}

// All six settings are written, set or not, so an untouched tune reads as six times None.
std::string tune_form(const Tune& tune) {
    return fmt::format(
        "Tune {{ tyres: {}, gear_ratio: {}, ride_height: {}, suspension: {}, brake_balance: {}, steering: {} }}",
        optional_form(tune.tyres, number_form), optional_form(tune.gear_ratio, number_form),
        optional_form(tune.ride_height, number_form), optional_form(tune.suspension, number_form),
        optional_form(tune.brake_balance, number_form), optional_form(tune.steering, number_form));
}

// Writes one entry per player position, empty ones included, so the position in the list tells
// whose car it is. If the first player alone chose "206", the list starts with Some(Name("206"))
// and goes on with None.
std::string cars_form(const std::array<std::optional<NameOrNumber>, launch_players>& cars) {
    std::string form = "[";
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (i > 0) form += ", ";
        form += optional_form(cars[i], name_or_number_form);
    }
    return form + "]";
}

std::string replay_choice_form(const ReplayChoice& choice) {
    if (const auto* slot = std::get_if<ReplaySlot>(&choice)) return fmt::format("Slot({})", slot->slot);
    return fmt::format("File({})", quoted_form(std::get<ReplayFile>(choice).path));
}

// Hosting carries no payload, so the bare word stands for it; joining shows the address as the
// request holds it.
std::string net_role_form(const NetRole& role) {
    if (const auto* join = std::get_if<NetJoin>(&role)) return fmt::format("Join({})", quoted_form(join->host));
    return "Host";
}

}  // namespace

// Also used by resolve_choice in the text of a refusal, so a change here alters what the user
// reads, not just the log. The number 7 gives Number(7), while the text 7 gives Name("7").
std::string name_or_number_form(const NameOrNumber& choice) {
    if (const auto* number = std::get_if<std::uint32_t>(&choice)) return fmt::format("Number({})", *number);
    return fmt::format("Name({})", quoted_form(std::get<std::string>(choice)));
}

// Takes the mode's name from the table and every other value from a helper or directly from the
// record. A new field needs both a placeholder and an argument at the same position.
std::string launch_form(const Launch& launch) {
    return fmt::format(
        "Launch {{ mode: {}, stage: {}, level: {}, tune: {}, stage_set: {}, cars: {}, gearbox: {}, players: {}, "
        "seed: {}, then: {} }}",
        mode_variant_names.at(static_cast<std::size_t>(launch.mode)), optional_form(launch.stage, stage_choice_form),
        optional_form(launch.level, number_form), tune_form(launch.tune),
        optional_form(launch.stage_set, name_or_number_form), cars_form(launch.cars),
        optional_form(launch.gearbox, name_or_number_form), launch.players, optional_form(launch.seed, number_form),
        then_form(launch.then));
}

std::string replay_launch_form(const ReplayLaunch& launch) {
    return fmt::format("ReplayLaunch {{ replay: {}, then: {} }}", replay_choice_form(launch.replay),
                       then_form(launch.then));
}

std::string net_launch_form(const NetLaunch& launch) {
    return fmt::format("NetLaunch {{ role: {}, name: {}, port: {}, then: {} }}", net_role_form(launch.role),
                       optional_form(launch.name, quoted_form),
                       optional_form(launch.port, [](std::uint16_t port) { return std::to_string(port); }),
                       then_form(launch.then));
}

}  // namespace zelk::menu::launch
