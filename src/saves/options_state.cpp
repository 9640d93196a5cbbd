// STAND-IN: see options_state.hpp.
#include "saves/options_state.hpp"

#include <mutex>

namespace zelk::saves {

namespace {
std::mutex held_lock;
options::OptionsModel& held() {
    static options::OptionsModel model = options::model::default_options();
    return model;
}
}  // namespace

Result<options::OptionsModel> options_from_pieces() {
    std::lock_guard lock(held_lock);
    return held();
}

Status options_state::read_option_bytes(const options::OptionsModel& model) {
    std::lock_guard lock(held_lock);
    held() = model;
    return ok();
}

}  // namespace zelk::saves
