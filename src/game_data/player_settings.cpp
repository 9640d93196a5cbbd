/*
 * Runs one menu action on the current player's record. act reads the player's index from the event
 * store, refuses one past 3, then reads the old value and stores the new one under a single write
 * borrow of that player's cell. StepSetting and Toggle go through stepped, which picks the field
 * and its next value; the other actions work on fixed fields. Choices wrap round, while
 * sensitivity and strength stop at their ends.
 */
#include "game_data/player_settings.hpp"

#include "game_data/players_store.hpp"
#include "owners/access.hpp"

namespace zelk::player_settings {

namespace {

namespace pf = player_field;

// The record fields of the settings that are switches, from CodriverSex on, in Setting order.
constexpr std::size_t switch_fields[] = {0x154, 0x158, 0x15C, 0x160, 0x164, 0x168, 0x16C, 0x170, 0x174, 0x178};
constexpr std::size_t strength = 0x48;
constexpr std::size_t codriver_sex = 0x154;

// `last` is included: with last 39, up from 39 gives 0 and down from 0 gives 39.
std::uint32_t wrap(std::uint32_t v, bool up, std::uint32_t last) {
    if (up) return v >= last ? 0 : v + 1;
    return v == 0 ? last : v - 1;
}

// Stops at the ends instead of wrapping: up from 100 stays 100, down from 1 or 0 gives 0.
std::uint32_t sensitivity(std::uint32_t v, bool up) {
    if (up) return std::min<std::uint32_t>(v + 1, 100);
    return v >= 2 ? v - 1 : 0;
}

// The field a setting changes and its new value.
std::pair<std::size_t, std::uint32_t> stepped(Setting setting, const PlayerRecord& record, bool up) {
    const auto at = [&](std::size_t field) { return record.u32(field); };
    switch (setting) {
        case Setting::Nationality: return {pf::nationality, wrap(at(pf::nationality), up, 39)};
        case Setting::View: return {pf::view, wrap(at(pf::view), up, 6)};
        case Setting::SecondView: return {pf::second_view, wrap(at(pf::second_view), up, 4)};
        // Numbers run 1..90, so wrap, which starts at 0, does not fit: up from 90 gives 1, down
        // from 1 or 0 gives 90.
        case Setting::RaceNumber: {
            const std::uint32_t v = at(pf::race_number);
            if (up) return {pf::race_number, v + 1 <= 90 ? v + 1 : 1};
            return {pf::race_number, v >= 2 ? v - 1 : 90};
        }
        case Setting::Sensitivity:
            return {pf::controller_sensitivity, sensitivity(at(pf::controller_sensitivity), up)};
        default: {
            // The enum's order is the index: MetricUnits lies 9 past CodriverSex and gives 0x178.
            // A setting without a case above needs its entry in switch_fields.
            const std::size_t field =
                switch_fields[static_cast<std::size_t>(setting) - static_cast<std::size_t>(Setting::CodriverSex)];
            return {field, at(field) ^ 1u};
        }
    }
}

}  // namespace

Status act(Owners& owners, Action action, Setting setting, bool up) {
    const std::uint32_t current =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    if (current > 3) {
        const bool strength_action = action == Action::RaiseStrength || action == Action::LowerStrength;
        return Error::bad_input(strength_action ? "no current player (or one past the four)" : "no current player");
    }
    system::owner::write(owners.players->players[current], [&](PlayerRecord& record) {
        switch (action) {
            case Action::FlipCodriver: record.set_u32(codriver_sex, record.u32(codriver_sex) ^ 1u); break;
            case Action::RaiseStrength:
                // The test is for equality, so the bound relies on multiples of 10: 90 goes to 100
                // and stays there.
                if (record.u32(strength) != 100) record.set_u32(strength, record.u32(strength) + 10);
                break;
            case Action::LowerStrength:
                if (record.u32(strength) != 0) record.set_u32(strength, record.u32(strength) - 10);
                break;
            case Action::RaiseSensitivity:
            case Action::LowerSensitivity:
                record.set_u32(pf::controller_sensitivity,
                               sensitivity(record.u32(pf::controller_sensitivity), action == Action::RaiseSensitivity));
                break;
            case Action::StepSetting:
            case Action::Toggle: {
                const auto [field, value] = stepped(setting, record, action == Action::StepSetting ? up : true);
                record.set_u32(field, value);
                break;
            }
        }
    });
    return ok();
}

}  // namespace zelk::player_settings
