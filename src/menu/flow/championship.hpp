// The championship and the A8 championship as one flow over the championship table's sections:
// the start, the walk over a section's records (stages, service areas, welcome records and the
// section ends), the standings at a section's end and the closing screens; the championship
// steps the new championship is set up with, the new-championship flow itself and the resume of
// a saved championship.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "menu/flow/flow_context.hpp"
#include "menu_state/menu_action.hpp"

namespace zelk::menu::flow {

inline constexpr std::uint32_t invalid_level_type = 0x8070DBA0;
inline constexpr std::uint32_t invalid_level_type_a8 = 0x8070DBA9;
inline constexpr std::string_view invalid_level_type_text = "Invalid Level Type";
inline constexpr std::string_view invalid_level_type_a8_text = "Invalid Level Type(A8)";

// The steps of a new championship: 0..6 a car choice with that carry, then the named steps.
enum class ChampionshipStep : std::uint8_t {
    ResetCurrentPlayer = 7,
    NewEvent = 8,
    ClearDriverFigures = 9,
    DriverOpeningWords = 10,
    TakeCar = 12,
    BlankPlayerItems = 13,
    RunA8 = 14,
    SetPlayerItems = 15,
    RunChampionship = 16,
};

// Answers a car choice of a carry in place of the choice screen: a car's carry, 255 for no
// answer (the screen is shown), or a failure.
using CarChoiceAnswerer = std::function<Result<std::uint8_t>(std::uint8_t carry)>;

// What the championship steps receive: the menu context, the answerer (none: the screens ask)
// and the carry.
struct NewChampionship {
    LoopContext& context;
    const CarChoiceAnswerer* answerer = nullptr;
    std::uint8_t carry = no_carry;
};

StepResult run_championship_step(NewChampionship& champ, std::uint8_t step);
StepResult run_championship(FlowContext& flow, bool a8);
StepResult resume_championship(LoopContext& context, bool a8);
// The new championship of an arrangement: the players' records and names kept and written back
// at its end, each player's car chosen, then the championship.
Status launch_championship(LoopContext& context, bool a8, PlayerMode mode, const CarChoiceAnswerer* answerer);

// `given_up` := 1, every player given up, `leave_code` := 0 (and for the section `section_open`
// := 0); Ok(3).
StepResult give_up_event(FlowContext& flow);
StepResult give_up_section(FlowContext& flow);
// The tag of the record after the current one (a pending refusal first).
StepResult next_record_tag(FlowContext& flow);

}  // namespace zelk::menu::flow
