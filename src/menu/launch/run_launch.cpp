#include "menu/launch/run_launch.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game_data/cheats_store.hpp"
#include "game_data/players_store.hpp"
#include "menu/event_flow/arcade_flow.hpp"
#include "menu/flow/championship.hpp"
#include "menu/launch/launch_car.hpp"
#include "menu/launch/launch_choices.hpp"
#include "menu/launch/launch_form.hpp"
#include "menu/launch/launch_request.hpp"
#include "menu/launch/stage_choice_launch.hpp"
#include "menu/launch/then_cell.hpp"
#include "owners/access.hpp"
#include "race/launch/race_seed.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu::launch {
namespace {

constexpr std::uint32_t unlock_arcade_cheat = 1u << 0;
// The menu whose items start an event of each mode (by `LaunchMode`): the players menus of the
// single rally, the time trial, the championship and the A8 championship, the arcade's levels.
constexpr std::array<std::uint32_t, 5> event_menus{4, 3, 6, 10, 11};

// The seed for the first race and what follows it, where the event's races find them.
void keep_race_start(const Launch& launch) {
    if (launch.seed) race::leave_race_seed(*launch.seed);
    keep_then_for_race(launch.then);
}

Status launch_championship(LoopContext& context, const Launch& launch) {
    keep_race_start(launch);
    const bool a8 = launch.mode == LaunchMode::A8;
    const flow::CarChoiceAnswerer answer = [&](std::uint8_t carry) { return choose_launch_car(context, launch, carry); };
    return flow::launch_championship(context, a8, launch.players == 1 ? PlayerMode::One : PlayerMode::Split, &answer);
}

Status launch_arcade(LoopContext& context, const Launch& launch) {
    const std::uint32_t level = launch.level.value_or(1);
    const bool unlocked = (cheats_store::cheat_bits(context.owners) & unlock_arcade_cheat) != 0;
    const ArcadeStore arcade = *context.menu.arcade_store.read();
    if (level > 1 && !unlocked && arcade.levels_won[level - 2] != 1) {
        refuse_launch(fmt::format(
            "arcade level {} is not open (the opened marks of levels 2 .. {}: {}): win the level before it, or turn on "
            "the Unlock Arcade cheat",
            level, last_arcade_level, fmt::join(opened_level_marks(arcade, 2, last_arcade_level), " ")));
    }
    {
        auto store = context.menu.arcade_store.write();
        store->arcade_level = level - 1;
        store->arcade_stage = 0;
    }
    keep_race_start(launch);
    players_store::units_word_to_texts(context.owners);
    LaunchAnswers answers{[&](std::uint8_t selection) { return choose_launch_car(context, launch, selection); }, 1};
    const flow::StepResult ran = arcade_flow::run_arcade(context, &answers);
    if (!ran.ok()) return ran.error();
    return ok();
}

}  // namespace

std::vector<std::string> opened_level_marks(const ArcadeStore& arcade, std::uint32_t first, std::uint32_t last) {
    std::vector<std::string> marks;
    for (std::uint32_t level = first; level <= last; ++level) marks.push_back(std::to_string(arcade.levels_won.at(level - 2)));
    return marks;
}

Status launch_race(LoopContext& context, const Launch& launch) {
    logfile::write_program_line("menu::launch: " + launch_form(launch));
    // Kept from the start: a launch that fails before its first race ends the run as well when it
    // was to end after the race.
    keep_then_for_race(launch.then);
    // The event starts as from the menu the players pick it on, whose items its steps blank and
    // write back: at the main menu's opening no menu has been shown yet.
    context.menu.loop_store.write()->current_menu = event_menus.at(static_cast<std::size_t>(launch.mode)) + 1;
    switch (launch.mode) {
    case LaunchMode::Single:
    case LaunchMode::TimeTrial: return launch_stage_choice(context, launch);
    case LaunchMode::Championship:
    case LaunchMode::A8: return launch_championship(context, launch);
    case LaunchMode::Arcade: return launch_arcade(context, launch);
    }
    return ok();
}

Status run_launch(LoopContext& context, ReplayOrLobbyLaunch replay_or_lobby) {
    const LaunchRequest request = take_launch_request();
    if (std::holds_alternative<std::monostate>(request)) return ok();
    if (const auto* launch = std::get_if<Launch>(&request)) return launch_race(context, *launch);
    return replay_or_lobby(context, request);
}

}  // namespace zelk::menu::launch
