/*
 * Plans a race's sound sets as plain steps and turns each step into one command, so the plan
 * itself needs no audio state. race_kind_set packs section and entry into a handle, which
 * set_step_command takes apart and checks against the section's size.
 */
#include "sound/race_sets.hpp"

#include "audio/sample_table.hpp"

namespace zelk::sound {

std::vector<SetStep> race_set_steps(bool shared_set, std::uint32_t first_kind, std::uint32_t second_kind,
                                    std::int32_t player_count, std::int32_t sound_object_count) {
    if (shared_set) return {{0, 0, 0}};
    // One player alone in the race gets just these four steps; two players among four cars get
    // eight, ending with step 5.
    std::vector<SetStep> steps = {{1, first_kind, 0}, {2, 0, 0}, {2, 0, 1}, {2, 0, 2}};
    if (player_count != 1) {
        steps.push_back({3, second_kind, 0});
        steps.push_back({4, 0, 0});
        steps.push_back({4, 0, 1});
    }
    if (player_count != sound_object_count) steps.push_back({5, 0, 0});
    return steps;
}

std::uint32_t race_kind_set(std::uint32_t kind, int player) {
    // Entries are three apart for each kind: kind 4 for the second player gives entry 12 and
    // handle 0xC403000C.
    const std::uint32_t entry = kind <= 33 ? 3 * kind : 51;  // kinds 34 and 35 repeat kind 17's
    return 0xC4000000u | std::uint32_t{player == 0 ? 0u : 3u} << 16 | entry;
}

Result<audio::AudioCommand> set_step_command(const SetStep& step) {
    std::uint32_t section = 0, entry = 0;
    switch (step.step) {
        case 0:
            section = 8;
            break;
        case 1:
        case 3: {
            if (step.value > 35) return Error::bad_input("a race sound kind past the table");
            const std::uint32_t handle = race_kind_set(step.value, step.step == 1 ? 0 : 1);
            section = handle >> 16 & 0xFF;
            entry = handle & 0xFFFF;
            if ((handle & 0xFFFF0000u) > 0xC40A0000u || entry >= audio::set_section_sizes[section]) {
                return Error::bad_input("a sound table's entry off its piece");
            }
            break;
        }
        case 2:
            // The index must be 0 to 2 here and 0 or 1 for step 4, as race_set_steps makes it; at
            // throws for anything else.
            section = std::array<std::uint32_t, 3>{1, 7, 2}.at(step.index);
            break;
        case 4:
            section = std::array<std::uint32_t, 2>{4, 5}.at(step.index);
            break;
        // Takes step 5 and any other number.
        default:
            section = 6;
            break;
    }
    return audio::sound_set(audio::ListKind::SetsEntry, static_cast<std::uint8_t>(section), entry, 0);
}

Result<std::array<std::uint32_t, 95>> speech_name_lengths(const std::vector<std::uint8_t>& store, std::uint32_t key) {
    std::array<std::uint32_t, 95> lengths{};
    for (std::uint32_t& length : lengths) {
        const std::string_view name = ZELK_TRY(audio::sample_name(store, key));
        // Names lie end to end with one closing byte each: lengths 5 and 7 put the second name at
        // key + 6 and the third at key + 14.
        if (name.size() >= 256) return Error::bad_input("a speech file's name without its end");
        length = static_cast<std::uint32_t>(name.size());
        key += length + 1;
    }
    return lengths;
}

}  // namespace zelk::sound
