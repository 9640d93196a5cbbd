#include "hud/shapes/step_record.hpp"

#include <bit>
#include <memory>

namespace zelk::hud {

float StepOutput::word_f32(std::size_t k) const {
    return std::bit_cast<float>(words.at(k));
}

float StepOutput::wide_f32(std::size_t k) const {
    return std::bit_cast<float>(static_cast<std::uint32_t>(values.wide >> (k == 0 ? 0 : 32)));
}

StepOutput run_step_record(const race::HudStateRecord& state, std::size_t marker_at, const StepRecord& step) {
    const std::array<std::uint32_t, 5> words = step.words ? step.words() : std::array<std::uint32_t, 5>{};
    StepOutput out;
    if (step.values) {
        // The value function reads its own copy, so that it cannot write the values it is given.
        const auto copy = std::make_unique<race::HudStateRecord>(state);
        out.values = step.values(*copy);
    }
    for (std::size_t k = 0; k < out.words.size(); ++k) out.words[k] = words[k];
    if (step.flag && state.u32(marker_at) == 0) out.words[3] = words[4];
    return out;
}

}  // namespace zelk::hud
