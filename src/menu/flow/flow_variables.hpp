// The 27 game variables the flows and the command-line launch name by number: the event's
// arrangement, the current player, the championship position, the service and best-time flags,
// the players' times and the fields of the current stage record. A refused access does not stop
// its caller: the refusal waits in the flow context for the next step (the first one wins).
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/flow/flow_context.hpp"

namespace zelk::menu::flow_game {

inline constexpr std::string_view unknown_event_mode = "an event mode that is none of the known ones";
inline constexpr std::string_view unknown_class_mode = "a class mode that is none of the known ones";
inline constexpr std::string_view figure_past_eight = "a cleared figure past the eight";
inline constexpr std::string_view record_written = "a write to a stage record";
inline constexpr std::string_view record_not_found = "a record field read before a record was found";
inline constexpr std::string_view end_mark_read = "a table's end mark read as a record";
inline constexpr std::string_view player_past_four = "a player past the four";
inline constexpr std::string_view variable_past_table = "a flow variable past the 27";

inline constexpr std::uint32_t variable_count = 27;

// The id of variable n: the low byte the number, bit 8 the sub-flag (variable 16), the high 32
// bits the index (variables 9, 10 and 25).
constexpr std::uint64_t variable_id(std::uint8_t number, std::uint32_t index = 0, bool sub_flag = false) {
    return std::uint64_t{index} << 32 | (sub_flag ? 0x100u : 0u) | number;
}

// The value; a refused read gives 0. Byte variables read 0..255.
std::uint32_t read_variable(flow::FlowContext& flow, std::uint64_t id);
// Byte flags are written 1 for the value 1 and 0 for any other.
void write_variable(flow::FlowContext& flow, std::uint64_t id, std::uint32_t value);
// read + 1, wrapping.
void step_variable(flow::FlowContext& flow, std::uint64_t id);

}  // namespace zelk::menu::flow_game
