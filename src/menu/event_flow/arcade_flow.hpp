// Arcade mode: one player drives six levels of six stages against the clock and the computer
// cars. Each stage scores; a level whose last stage is won is marked won and gives its car; the
// stage times and level scores enter their best tables. The flow and its numbered steps.
#pragma once

#include <cstdint>
#include <functional>

#include "menu/flow/flow_context.hpp"

namespace zelk::menu {

// The launch's answer to a menu choice (the car choice of a selection): a choice, 255 for none,
// or a failure; asked while the counter is above 0, one taken each time.
struct LaunchAnswers {
    std::function<Result<std::uint8_t>(std::uint8_t selection)> answer;
    std::uint32_t counter = 0;
};
Result<std::uint8_t> launch_choice_counted(LaunchAnswers& answers, std::uint8_t selection);

// The shown car (the event store's shown-car index) out of the shown car list, the later cars
// moved down; then the car numbers for the save listed again. "a list of cars without its end",
// "a shown car past the list".
Status remove_shown_car(Owners& owners);

namespace arcade_flow {

inline constexpr std::uint32_t arcade_event_type = 13;
inline constexpr std::uint32_t last_level = 5, last_stage = 6;

// The whole arcade event from the current level (the arcade store's `arcade_level`).
Status arcade_results(LoopContext& context, std::uint32_t mode);
flow::StepResult run_arcade(LoopContext& context, LaunchAnswers* answers);

// What the steps share: the flow's context, the launch's answers (none once used up) and the
// selection the car choice and the loops start from.
struct ArcadeRun {
    flow::FlowContext flow;
    LaunchAnswers* answers = nullptr;
    std::uint8_t selection = 1;
};
Status arcade_step(ArcadeRun& run, std::uint8_t step, std::uint32_t argument = 0);

}  // namespace arcade_flow
}  // namespace zelk::menu
