/*
 * Finds the control a player moves by comparing controller readings from frame to frame.
 * learn_from_reading copies the learning state, merges the new reading into the shared one, and
 * compares the new reading with the copy. A control that moved is written into the player's
 * profile.
 */
#include "screens/players/control_learning.hpp"

#include "game_data/controllers.hpp"
#include "input/profiles.hpp"

namespace zelk::screens {

// For example, control 1 gives {2, 1}, 13 gives {13, 13}, 22 gives {0, 7} and 31 gives {17, 7}.
// Numbers 0, 12 and those above 31 get the default code.
ControlCode control_code(std::uint32_t control) {
    const auto as_byte = [](std::uint32_t v) { return static_cast<std::uint8_t>(v); };
    if (control >= 1 && control <= 11) return {as_byte(control + 1), as_byte(control)};
    if (control >= 13 && control <= 15) return {as_byte(control), as_byte(control)};
    if (control == 23) return {1, 23};
    if (control >= 16 && control <= 22) return {0, as_byte(control - 15)};
    if (control >= 24 && control <= 31) return {17, as_byte(control - 24)};
    return {};
}

input::PadReading merge_learned_input(input::InputStore& input, const input::PadReading& reading) {
    auto learning = input.learning.lock();
    input::PadReading& held = learning->held_reading;
    if (learning->held == 0) {
        held = reading;
        learning->held = 1;
    } else {
        // A button that was down at the start and is then released leaves the held mask, so
        // pressing it again counts as a move.
        held.buttons &= reading.buttons;
    }
    // The unsigned cast makes a negative hat reading a huge number, so a hat reported as -1 also
    // replaces the held one.
    for (std::size_t h = 0; h < held.hats.size(); ++h)
        if (static_cast<std::uint32_t>(reading.hats[h]) > 35'999) held.hats[h] = reading.hats[h];
    return held;
}

bool learn_from_reading(input::InputStore& input, std::uint32_t player, std::uint32_t device, std::uint16_t code,
                        const input::PadReading& now) {
    const std::optional<players_store::ControllerIdentity> entry = players_store::controller_identity(input, device);
    if (!entry || player > 3) return false;
    // This must be copied before the merge, which sets the held flag: afterwards the first frame
    // could not be told from later ones.
    const input::LearningState before = input.learning.read();
    merge_learned_input(input, now);
    if (before.held == 0) return false;
    const std::optional<input::profile::CapturedControl> moved = input::profile::capture_control(
        before.held_reading, now, entry->device.axis_count, static_cast<std::uint8_t>(code & 0xFF), std::nullopt);
    if (!moved) return false;
    input::profile::assign_control(input, input.profile_list[player].load(), entry->id, entry->device.device_class,
                                   code, *moved);
    return true;
}

}  // namespace zelk::screens
