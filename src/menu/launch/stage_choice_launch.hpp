// A single rally or a time trial launched from the command line: the stage set and the stage the
// launch names found among the stage screen's choices, then the event's own flow run with the
// steps that would ask the player answered by the launch (the cars, the first stage choice, the
// time trial's tune and inspection, the first race with its seed and `--then`).
#pragma once

#include <cstdint>
#include <optional>

#include "menu/flow/flow_context.hpp"
#include "menu/launch/launch_choices.hpp"
#include "menu/launch/race_switches.hpp"

namespace zelk::menu::launch {

inline constexpr std::uint32_t stage_sets = 2;          // Simulation, Arcade
inline constexpr std::uint32_t rallies_of_a_set = 6;
inline constexpr std::uint32_t stages_of_a_rally = 6;

// The stage the launch races: its set (0 Simulation, 1 Arcade), the rally (0-based) and the
// stage within it (1-based).
struct ChosenStage {
    std::uint32_t set = 0, rally = 0, stage = 1;
    friend bool operator==(const ChosenStage&, const ChosenStage&) = default;
};

// The stage choices of a set in rally then stage order, keyed "r-s", each named by the English
// name of its track (none past its table or of another pack).
Result<std::vector<LaunchChoice>> stage_choices(Owners& owners, std::uint32_t set);

// The launch's set and stage found; one that names none or several ends the program.
Result<ChosenStage> choose_stage(Owners& owners, const Launch& launch);

// What the launch answers while its event's flow runs.
class LaunchAnswerer : public flow::StepAnswerer {
  public:
    LaunchAnswerer(const Launch& launch, const ChosenStage& stage) : launch_(launch), stage_(stage), cars_left_(launch.players) {}
    std::optional<flow::StepResult> answer(flow::FlowContext& flow, const flow::FlowStep& step) override;

  private:
    flow::StepResult answer_car(flow::FlowContext& flow);
    flow::StepResult answer_stage(flow::FlowContext& flow);
    flow::StepResult answer_tune(flow::FlowContext& flow);
    flow::StepResult answer_race(flow::FlowContext& flow, const flow::FlowStep& step);

    const Launch& launch_;
    ChosenStage stage_;
    std::uint32_t cars_left_;
    bool stage_unanswered_ = true, tune_unapplied_ = true, race_unrun_ = true;
};

// The event's flow of the launch's mode and players on the flow context, its steps answered.
flow::StepResult run_launched_event(flow::FlowContext& flow, const Launch& launch, const ChosenStage& stage);

// The stage found, then the event run on a flow context of the main menu's context.
Status launch_stage_choice(LoopContext& context, const Launch& launch);

}  // namespace zelk::menu::launch
