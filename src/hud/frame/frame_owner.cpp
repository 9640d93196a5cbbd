#include "hud/frame/frame_owner.hpp"

namespace zelk::race {

std::unique_ptr<FrameOwner> new_frame_owner() {
    return std::make_unique<FrameOwner>();
}

}  // namespace zelk::race
