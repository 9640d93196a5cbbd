// The state setters: every write goes through the marking rule, and a changed value drops the
// current snapshot so that the next fan finds or builds one of the new states.
#include "draw_calls/states/states.hpp"

namespace zelk::draw_calls::states {
namespace {

// While marking, the first write of a state since marking began records the draw position.
void mark(DrawRecorder& recorder, std::int64_t& slot) {
    SharedStates& s = recorder.states;
    // A slot that is not -1 already holds its first write and must keep it.
    if (!s.marking || slot != -1) return;
    if (recorder.borrow != 0) session::borrow_for_writing(recorder.borrow);  // the fatal borrow error
    // With 12 draws noted and a base of 10 the mark is 2. If the drawing has since become shorter
    // than the base, the mark is 0, because a negative one could be mistaken for the -1 of an
    // unwritten state.
    const auto position = static_cast<std::int64_t>(recorder.drawing.draws.size()) - s.base;
    slot = position < 0 ? 0 : position;
}

}  // namespace

void set_state(DrawRecorder& recorder, std::int32_t value, std::uint32_t state_number) {
    SharedStates& s = recorder.states;
    // Numbers past the table wrap round, so with 64 states 70 writes state 6.
    const std::uint32_t n = state_number % state_count;
    // Marked before the comparison, so that writing an unchanged value still counts as a write.
    mark(recorder, s.marks[n]);
    if (s.values[n] == value) return;
    s.values[n] = value;
    session::borrow_for_writing(recorder.borrow);
    session::WriteHold hold(recorder.borrow);
    // Only the current pointer is dropped. The ring keeps its snapshots, so going back to earlier
    // values can find the old one again.
    recorder.snapshot.reset();
}

// The texture is not among the snapshot's values, so the snapshot stays; note_fan reads the slot
// afresh for each fan.
void set_texture(DrawRecorder& recorder, std::int32_t pool_slot) {
    mark(recorder, recorder.states.texture_mark);
    recorder.states.texture = pool_slot;
}

void set_texture_if_on(DrawRecorder& recorder, std::uint32_t texture_switch, std::int32_t pool_slot) {
    if (texture_switch != 0) set_texture(recorder, pool_slot);
}

// Leaves blending, fog and culling as they were, and ends without a texture, so a caller that
// wants one must set it afterwards.
void set_default_states(DrawRecorder& r, DisplayStates& display) {
    display.states_set = 1;
    set_state(r, 1, state::sub_pixel);
    set_state(r, 1, state::depth_test);
    set_state(r, 1, state::depth_write);
    set_state(r, 2, state::shading);
    set_state(r, 4, state::depth_compare);
    set_state(r, 1, state::alpha_test);
    set_state(r, 0, state::alpha_reference);
    set_state(r, 5, state::alpha_compare);
    set_state(r, 1, state::perspective);
    set_state(r, 2, state::mag_filter);
    set_state(r, 2, state::min_filter);
    set_state(r, 0, state::fog_table_mode);
    set_state(r, display.dithering, state::dithering);
    set_texture(r, no_texture);
}

void set_texture_filters(DrawRecorder& r, bool mipmapping) {
    set_state(r, 2, state::mag_filter);
    set_state(r, mipmapping ? 6 : 2, state::min_filter);
    set_state(r, 1, state::anisotropy);
}

// The defaults must come first: they write a min filter of 2, which would undo the 6 that
// mipmapping asks for.
void set_3d_states(DrawRecorder& r, bool mipmapping, DisplayStates& display) {
    set_default_states(r, display);
    set_texture_filters(r, mipmapping);
    set_state(r, 4, state::texture_blend);
    set_state(r, 1, state::fog);
    set_state(r, 5, state::source_blend);
    set_state(r, 6, state::destination_blend);
    set_state(r, 1, state::blending);
}

// The compare value is written even when depth is switched off.
void set_depth(DrawRecorder& r, std::int32_t on) {
    set_state(r, on, state::depth_test);
    set_state(r, on, state::depth_write);
    set_state(r, 4, state::depth_compare);
}

void set_depth_writes(DrawRecorder& r) {
    set_state(r, 1, state::depth_write);
}

void set_depth_always(DrawRecorder& r) {
    set_state(r, 1, state::depth_test);
    set_state(r, 1, state::depth_write);
    // 8 lies outside the 1 to 7 that the pipeline key passes through and gets there as the
    // fallback, which is 8 too.
    set_state(r, 8, state::depth_compare);
}

// The inverse form keeps the current texture and differs in the destination blend, 6 instead of 2.
void set_blend_states(DrawRecorder& r, const BlendTexture& frame, bool inverse) {
    if (!inverse && frame.texture_on) set_texture(r, frame.texture_slot);
    set_state(r, 4, state::texture_blend);
    set_state(r, 1, state::fog);
    set_state(r, 5, state::source_blend);
    set_state(r, inverse ? 6 : 2, state::destination_blend);
    set_state(r, 1, state::blending);
}

void set_overlay_states(DrawRecorder& r) {
    set_state(r, 4, state::texture_blend);
    set_state(r, 1, state::blending);
    set_state(r, 5, state::source_blend);
    set_state(r, 6, state::destination_blend);
    set_state(r, 0, state::fog);
}

void set_frame_states(DrawRecorder& r, std::uint32_t which, std::uint32_t frame_word) {
    if (which != 0) {
        set_overlay_states(r);
        return;
    }
    set_state(r, 0, state::depth_test);
    set_state(r, 0, state::depth_write);
    if (frame_word != 0) set_texture(r, no_texture);
}

void settle_frame_states(DrawRecorder& r) {
    set_texture(r, no_texture);
    // A fresh cache is in the empty state, which forces a lookup even when key and change count
    // would match.
    r.held = HeldTextureCache{};
}

}  // namespace zelk::draw_calls::states
