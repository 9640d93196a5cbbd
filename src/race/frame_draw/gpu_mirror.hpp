// The SDL GPU backend's half of the mirror copy over the process's backend: the hold keeps the
// drawn frame on the GPU as the mirror's picture, the scaled frame is the drawn frame stretched on
// the GPU and read back. The copy itself lives in draw_calls::texture_store.
#pragma once

#include "draw_calls/texture_store/mirror_picture.hpp"
#include "render/gles/hand_back.hpp"

namespace zelk::race::frame_draw {

// Each half under the backend lock, nothing kept or scaled while no GPU backend runs on a device;
// each read-back counts one hardware wait and a failed one logs its line (gl_mirror.hpp's
// wait_for_scaled_frame). A frame not brought back is finished through the frame hand-back.
draw_calls::texture_store::MirrorBackend gpu_mirror_backend(bool frame_in_flight,
                                                            const render::gles::HandBackScreen& screen);

}  // namespace zelk::race::frame_draw
