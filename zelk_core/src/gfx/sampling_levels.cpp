/*
 * Rounds a wanted sampling level down to one of the listed choices, refusing values below 1 or
 * above the last choice and passing on an error already in the input.
 */
#include "zelk/core/gfx/sampling_levels.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace zelk::gfx {

Result<std::uint32_t> sampling_levels(const SamplingChoices& choices, const Result<std::int64_t>& value) {
    if (!value) return value.error();
    const std::int64_t wanted = *value;
    const std::uint32_t largest = choices.values.empty() ? 0 : choices.values.back();
    if (wanted <= 0 || wanted > std::int64_t{largest}) {
        return Error::bad_input(
            fmt::format("{} is one of [{}] (1 is off)", choices.key, fmt::join(choices.values, ", ")));
    }
    std::uint32_t chosen = 1;
    // The last match wins, so the list must ascend: 5 from [2, 4, 8] gives 4.
    for (const std::uint32_t choice : choices.values) {
        if (std::int64_t{choice} <= wanted) chosen = choice;
    }
    return chosen;
}

}  // namespace zelk::gfx
