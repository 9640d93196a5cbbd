// STAND-INS: see subsystems.hpp.
#include "stand_ins/subsystems.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <fmt/format.h>

#include "logfile/game_log.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {

Status gfx::take_block(PictureOwner& picture, Bytes block, std::uint32_t counted) {
    // Slot 1 takes over the block, and its former contents are dropped. The count is stored as
    // given, not compared with the block's size.
    picture.buffers[1] = std::move(block);
    picture.counted_bytes = counted;
    return ok();
}

}  // namespace zelk
