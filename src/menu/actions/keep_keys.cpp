/*
 * Turns the binding bytes of a player's record into digital bindings and stores them in the
 * profile of that player's pending controller. The build starts from the device's kept profile, or
 * from the defaults for its kind, so bindings outside the record's eleven carry over. The profiles
 * are locked once to read and once to store, with the build in between.
 */
#include "menu/actions/keep_keys.hpp"

#include <fmt/format.h>

#include "input/profiles.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::menu {

Result<options::document::Bindings> bindings_for_player(const options::document::Bindings& base,
                                                        const PlayerRecord& record) {
    using options::document::Digital;
    using options::document::HatDirection;
    options::document::Bindings built = base;
    for (std::size_t n = 0; n < record_binding_count; ++n) {
        // Each entry is four bytes and the first two are read: entry 2 has its form at 88 and its
        // number at 89.
        const std::uint8_t form = record.u8(record_bindings_at + 4 * n);
        const std::uint8_t number = record.u8(record_bindings_at + 4 * n + 1);
        std::optional<Digital>& digital = built.digital[n];
        // The two special forms are tested before the hat range; a value that is neither of them
        // nor 0 to 3 ends the build with an error.
        if (form == input::profile::form_unbound) digital.reset();
        else if (form == input::profile::form_button) digital = Digital{Digital::Button, number, HatDirection::up};
        else if (form <= 3) digital = Digital{Digital::Hat, number, static_cast<HatDirection>(form)};
        else return Error::bad_input(std::string(binding_of_unknown_form));
    }
    return built;
}

Status keep_player_keys(input::InputStore& input, std::uint32_t player, const PlayerRecord& record) {
    const std::optional<input::PendingDevice> pending = *input.pending_device.lock();
    if (!pending || pending->player != player || player >= input::player_count) {
        logfile::write_program_line(
            fmt::format("menu::keep_player_keys: player {} has no controller's keys to keep", player + 1));
        return ok();
    }
    const std::uint32_t list = input.profile_list[player].load();
    // The list number is checked apart from the player's, since it is used as an index of its own.
    if (list >= input::player_count) return ok();
    // The bindings are built on a copy, so a failure leaves the profiles as they were.
    options::document::Bindings current = input::profile::default_profile(pending->id, pending->kind).bindings;
    {
        // The block releases this lock before the profiles are locked again below.
        auto lists = input.profiles.lock();
        const input::ProfileList& kept = (*lists)[list];
        for (const input::Profile& profile : kept)
            if (profile.device == pending->id) current = profile.bindings;
    }
    const options::document::Bindings built = ZELK_TRY(bindings_for_player(current, record));
    auto lists = input.profiles.lock();
    input::Profile& profile = input::profile::profile_for_device((*lists)[list], pending->id, pending->kind);
    // The bindings go in only when the profile handed back belongs to this device; otherwise
    // nothing is changed or logged.
    if (profile.device == pending->id) {
        profile.bindings = built;
        logfile::write_program_line(
            fmt::format("menu::keep_player_keys: player {}'s keys kept in the controller's profile", player + 1));
    }
    return ok();
}

}  // namespace zelk::menu
