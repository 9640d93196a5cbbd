#include "hud/frame/frame_owner.hpp"

namespace zelk::race {

std::unique_ptr<FrameOwner> new_frame_owner(draw_calls::DrawRecorders* recorders) {
    auto owner = std::make_unique<FrameOwner>();
    if (recorders == nullptr) {
        owner->own_recorders = std::make_unique<draw_calls::DrawRecorders>();
        recorders = owner->own_recorders.get();
    }
    for (std::size_t n = 0; n < scratch_count; ++n) owner->scratch[n].recorder = &recorders->slots[n];
    return owner;
}

}  // namespace zelk::race
