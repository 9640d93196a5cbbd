// The render-state setters of a recorder, with the marking rule the drawing parts read, the
// pipeline key derived from the 64 states, and noting fans into the recorder.
#pragma once

#include <cstdint>
#include <span>

#include "draw_calls/states/records.hpp"

namespace zelk::draw_calls::states {

// The snapshot payload of 64 states: the values unchanged and the codes derived from them.
StateSnapshotData state_pipeline_key(const StateValues& values);

// Notes one triangle fan (vertex 0 its centre); fewer than 3 vertices change nothing.
void note_fan(DrawRecorder& recorder, std::span<const ScreenVertex> vertices);

// The records of other owners the setters read.
struct DisplayStates {
    std::uint8_t states_set = 0;  // raised by the default states; its owner clears it after the frame
    std::int32_t dithering = 0;
};
struct BlendTexture {
    std::uint8_t texture_on = 0;
    std::int32_t texture_slot = no_texture;
};

void set_state(DrawRecorder& recorder, std::int32_t value, std::uint32_t state_number);
void set_texture(DrawRecorder& recorder, std::int32_t pool_slot);
// The texture, only while the switch (the race plain slot's texture switch) is not 0.
void set_texture_if_on(DrawRecorder& recorder, std::uint32_t texture_switch, std::int32_t pool_slot);
void set_default_states(DrawRecorder& recorder, DisplayStates& display);
void set_texture_filters(DrawRecorder& recorder, bool mipmapping);
void set_3d_states(DrawRecorder& recorder, bool mipmapping, DisplayStates& display);
void set_depth(DrawRecorder& recorder, std::int32_t on);
void set_depth_writes(DrawRecorder& recorder);
void set_depth_always(DrawRecorder& recorder);
void set_blend_states(DrawRecorder& recorder, const BlendTexture& frame, bool inverse);
void set_overlay_states(DrawRecorder& recorder);

// The main recorder's states for the drawing after a race frame's views, which lies over them:
// with 0 the depth test and writes go off and, while the frame word is set (a race frame is being
// drawn), the views' last texture is let go; with 1 the overlay blend is set.
void set_frame_states(DrawRecorder& recorder, std::uint32_t which, std::uint32_t frame_word);
// After the lamps: the recorder's two held values, its current texture and the held texture its
// last fan resolved, are let go, so that the next fan resolves its own.
void settle_frame_states(DrawRecorder& recorder);

}  // namespace zelk::draw_calls::states
