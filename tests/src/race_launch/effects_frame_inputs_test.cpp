// The effects frame's inputs from the live slot: read at the call, the matrix in the Session's order.
#include "race/views/effects_frame_inputs.hpp"

#include <gtest/gtest.h>

namespace zelk::race::plain_slot {
namespace {

// Fills the session's view matrices and the live slot's light colour, then takes the inputs twice
// with the colour changed in between. The first inputs must keep the old colour, so it is copied
// at the call, while the engine tables and the fog are passed as addresses of the live objects.
TEST(EffectsFrameInputs, TheMatrixAndLightColourAsTheyStandAtTheCall) {
    auto session = session::build_session();
    auto live = std::make_unique<PlainSlot>();
    {
        auto matrices = session->frame.view_matrices.write();
        for (std::size_t k = 0; k < 64; ++k) matrices->set_u32(4 * k, 1000 + static_cast<std::uint32_t>(k));
    }
    live->write<PlainCell::RenderState>()->set_u32(light_colour_word * 4, 0x80402010u);
    const EffectsFrameInputs first = effects_frame_inputs(*session, *live);
    live->write<PlainCell::RenderState>()->set_u32(light_colour_word * 4, 0x01020304u);
    const EffectsFrameInputs second = effects_frame_inputs(*session, *live);

    EXPECT_EQ(first.place_tag, 0u);
    EXPECT_EQ(first.engine_tables, &session->engine_tables);
    EXPECT_EQ(first.fog, live.get());
    // Four matrices of 16 words each are filled, so the fourth starts at word 48, which holds
    // 1048.
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(first.matrix[k], 1048 + k) << k;  // the fourth matrix
    EXPECT_EQ(first.light_colour, 0x80402010u);
    EXPECT_EQ(second.light_colour, 0x01020304u);

    // The writer stays alive through the next line: reading the render state while it is being
    // written must panic.
    auto writer = live->write<PlainCell::RenderState>();
    EXPECT_THROW((void)effects_frame_inputs(*session, *live), Panic);
}

}  // namespace
}  // namespace zelk::race::plain_slot
