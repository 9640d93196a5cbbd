#include "saves/loaded_options.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

#include "saves/options_state.hpp"
#include "saves/save_game_data.hpp"

namespace zelk::menu {

namespace {
struct Marks {
    std::mutex lock;
    std::vector<std::uint64_t> sessions;  // the serials of the Sessions whose menu state is marked
};
Marks& marks() {
    static Marks held;
    return held;
}
bool marked(const Marks& held, std::uint64_t serial) {
    return std::find(held.sessions.begin(), held.sessions.end(), serial) != held.sessions.end();
}
}  // namespace

Status apply_loaded_options(Owners& owners, const options::OptionsModel& model) {
    ZELK_TRY(saves::options_state::read_option_bytes(owners, model));
    ZELK_TRY(saves::rebuild_car_lists(owners));
    std::lock_guard lock(marks().lock);
    if (!marked(marks(), owners.session->serial)) marks().sessions.push_back(owners.session->serial);
    return ok();
}

bool loaded_options_in_force(const Owners& owners) {
    std::lock_guard lock(marks().lock);
    return marked(marks(), owners.session->serial);
}

}  // namespace zelk::menu
