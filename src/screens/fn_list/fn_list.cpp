/*
 * Unpacks a key into a function list and a starting position, then runs the list's opcodes in
 * order through a table of steps, stopping at the first that fails.
 */
#include "screens/fn_list/fn_list.hpp"

#include <fmt/format.h>

namespace zelk::screens {

Status run_fn_list_with(Owners& owners, FnListKey key, const OpcodeSteps& steps) {
    // A set bit 0 means there is nothing to run. Otherwise 0x0000000200030000 names list 3 from
    // position 2.
    if (key & 1) return ok();
    const auto number = static_cast<std::size_t>((key >> 16) & 0xFFFF);
    const auto position = static_cast<std::size_t>((key >> 32) & 0xFFFF);
    if (number >= fn_list_count)
        panic(fmt::format("a function list past the table's {}: list {}", fn_list_count, number));
    const std::span<const std::uint8_t> opcodes = fn_lists()[number].opcodes();
    // A position equal to the size is allowed and runs no step.
    if (position > opcodes.size())
        panic(fmt::format("a function list's position past its end: list {} from {} of {}", number, position,
                          opcodes.size()));
    for (const std::uint8_t opcode : opcodes.subspan(position)) ZELK_TRY(steps[opcode](owners));
    return ok();
}

Status run_fn_list(Owners& owners, FnListKey key) {
    return run_fn_list_with(owners, key, opcode_steps());
}

}  // namespace zelk::screens
