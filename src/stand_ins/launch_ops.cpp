// STAND-INS: see launch_ops.hpp.
#include "stand_ins/launch_ops.hpp"

#include "fatal/refuse.hpp"
#include "sound/requests.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk {

// Never returns to its caller. The message is logged first, so it is kept whichever way out
// follows.
void menu::report_recovery(const std::string& message) {
    logfile::write_program_line("recover: back to the main menu: " + message);
    // With no recovery point there is nowhere for the throw to lead, so the process ends here.
    if (race::recovery_point_count().load() == 0)
        fatal::refuse("menu::report_recovery", "an error with nowhere to go back to: " + message);
    throw race::RecoveryStop(message);
}

// The entries hold references to the owners and their race sounds, so both must outlive the table.
race::LaunchOps race::launch_ops(Owners& owners) {
    LaunchOps ops;
    RaceSounds& sounds = *owners.sounds->race_sounds;
    ops.start_sounds = [&owners, &sounds] {
        // Read when the sounds start, not when the table is made, so the current car count is
        // used.
        const std::uint32_t cars = owners.session->race.view.read()->u32(view_cell::car_count);
        return race::start_sounds(sounds, cars, false, {});
    };
    ops.stop_sounds = [&sounds] { return race::stop_sounds(sounds, {}); };
    // Copies the entry above, so it must come after that assignment.
    ops.clear_race_sound_objects = ops.stop_sounds;
    ops.report_recovery = [](const std::string& message) { menu::report_recovery(message); };
    ops.window_closed = [&owners] { return owners.system->window.quit.load() != 0; };
    ops.stop_tune = [&owners] { return sound::sound_request(owners, sound::request_of(sound::stop_tune_and_wait)); };
    return ops;
}

}  // namespace zelk
