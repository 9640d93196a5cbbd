// STAND-INS: see subsystems.hpp.
#include "stand_ins/subsystems.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <fmt/format.h>

#include "gfx/screen_modes/try_screen_mode.hpp"
#include "install/installed/installed_folder.hpp"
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


// The installer's own test: the game data without an installation record or status file.
bool install::installation_pending(Owners&) {
    return install::needs_installing();
}

Status gfx::reopen_screen(Owners& owners) {
    // The screen's own re-opening logs a failure and leaves the old screen (or none) in place.
    gfx::reopen_screen(owners.picture->gfx, owners.system->window_record);
    return ok();
}

Status gfx::take_block(PictureOwner& picture, Bytes block, std::uint32_t counted) {
    picture.buffers[1] = std::move(block);
    picture.counted_bytes = counted;
    return ok();
}

std::uint32_t gfx::pack_colour(const PictureOwner&, std::uint32_t rgb) {
    // The pixel format is always red in the low byte, blue in the third.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

namespace {
std::atomic<bool> auto_save_on{false};
}

bool options::auto_save_progress() {
    return auto_save_on.load();
}
void options::set_auto_save_progress(bool on) {
    auto_save_on.store(on);
}

}  // namespace zelk
