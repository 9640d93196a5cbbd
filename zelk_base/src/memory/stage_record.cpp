// STAND-IN: see stage_record.hpp.
#include "zelk/base/memory/stage_record.hpp"

#include "zelk/base/memory/session.hpp"

namespace zelk::session {

Status stage_record(Session& session) {
    // Stages 0 to 51 pass. Nothing is changed, and the read guard is gone once the test is done.
    if (session.race.settings.read()->u32(race::settings_cell::stage) >= 52) return Error::bad_input(std::string(stage_number_past));
    return ok();
}

}  // namespace zelk::session
