#include "race/views/effects_frame_inputs.hpp"

namespace zelk::race::plain_slot {

namespace {
// The matrix the effects frame takes: the last of the view matrix cell's four.
constexpr std::size_t effects_matrix = 3;
}  // namespace

EffectsFrameInputs effects_frame_inputs(Session& session, PlainSlot& live) {
    EffectsFrameInputs inputs;
    inputs.engine_tables = &session.engine_tables;
    inputs.fog = &live;
    {
        auto matrices = session.frame.view_matrices.read();
        for (std::size_t k = 0; k < inputs.matrix.size(); ++k)
            inputs.matrix[k] = matrices->u32(effects_matrix * view_matrices::matrix_size + 4 * k);
    }
    inputs.light_colour = live.read<PlainCell::RenderState>()->u32(light_colour_word * 4);
    return inputs;
}

}  // namespace zelk::race::plain_slot
