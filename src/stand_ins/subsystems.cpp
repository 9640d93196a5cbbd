// STAND-INS: see subsystems.hpp.
#include "stand_ins/subsystems.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <fmt/format.h>

#include "logfile/game_log.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {

void menu::place_car_lists(Owners& owners) {
    namespace car_lists = saves::car_lists;
    for (std::size_t list : {car_lists::kept_list, car_lists::second_list}) {
        auto entries = owners.players->car_lists->store_lists[list].write();
        (*entries)[0] = car_lists::handle_base;
        (*entries)[1] = car_lists::end_mark;
    }
}


Status gfx::take_block(PictureOwner& picture, Bytes block, std::uint32_t counted) {
    picture.buffers[1] = std::move(block);
    picture.counted_bytes = counted;
    return ok();
}

}  // namespace zelk
