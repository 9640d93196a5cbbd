/*
 * Carries out one step of one setting as described by an option step record. The setting is
 * reached through a field descriptor, read once, changed according to the step's kind and written
 * back. Kinds with an effect outside the setting then pass it on: to the sound modes, the
 * screen-mode choices or the volume's receiver.
 */
#include "menu/actions/option_step.hpp"

#include <algorithm>
#include <mutex>

#include "audio/sound_modes.hpp"
#include "gfx/screen_modes/screen_mode_choices.hpp"
#include "menu/screen/screen_world.hpp"
#include "menu_state/menu_owner.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/audio/audio_queue.hpp"

namespace zelk::menu {

namespace {

namespace sc = race::settings_copy;

constexpr std::uint32_t loudest = 64;
constexpr std::size_t mode_word_a = 12, mode_word_b = 13;

// Stops at 0 and 64 without wrapping. On the way down a value that is too large falls to the
// loudest: 70 becomes min(70, 65) - 1 = 64.
std::uint32_t stepped_volume(std::uint32_t value, bool up) {
    if (up) return std::min(value + 1, loudest);
    return value == 0 ? 0 : std::min(value, loudest + 1) - 1;
}

// Wraps at both ends: in 0..3, up from 3 gives 0 and down from 0 gives 3. A value above the range
// returns to low on the way up but only loses one on the way down.
std::uint32_t stepped_range(std::uint32_t value, std::uint32_t low, std::uint32_t high, bool up) {
    if (up) return value >= high ? low : value + 1;
    return value <= low ? high : value - 1;
}

Status send_volume(Owners& owners, const OptionStep& step, std::uint32_t value) {
    const std::uint32_t word = step.volume.word;
    if (word == volume_menu_sound_word) {
        // Tested first, since 6 would otherwise fall into the master-volume branch, which takes 4
        // and everything above 6. Words 0 to 3 and 5 go to the second field.
        screen_world().play_menu_sound(owners, step.volume.sound);
    } else if (word < volume_master_word || word == 5) {
        sc::set_field(step.second, *owners.session, value);
    } else {
        audio::send_audio_command(*owners.audio, audio::master_volume(static_cast<std::int32_t>(value)));
    }
    return ok();
}

}  // namespace

sc::Descriptor accessor_field(std::function<std::uint32_t()> get, std::function<void(std::uint32_t)> set) {
    sc::Descriptor field;
    field.tag = sc::Descriptor::Tag::Accessors;
    // The session argument is ignored. Whatever the given functions capture by reference must
    // outlive the descriptor.
    field.get = [get = std::move(get)](Session&) { return get(); };
    field.set = [set = std::move(set)](Session&, std::uint32_t value) { set(value); };
    return field;
}

Status apply_sound_quality(Owners& owners) {
    // Works on a copy, so the options store is not held while the choice's lock is taken.
    const OptionsStore words = *owners.screens->options_store.read();
    audio::SoundModeChoice& choice = owners.audio->device.choice;
    {
        // The braces release the lock before the device modes are chosen.
        std::lock_guard hold(choice.lock);
        choice.quality = words[audio_quality_word];
        choice.channels = words[mode_word_b];
        choice.software_mix = words[mode_word_a];
        choice.chosen = 1;
    }
    return audio::choose_sound_modes(*owners.audio);
}

Status apply_option_step(Owners& owners, const OptionStep& step) {
    Session& session = *owners.session;
    // Read once before anything is written; the cases below rely on t being the old value.
    const std::uint32_t t = sc::get_field(step.target, session);
    const auto set_target = [&](std::uint32_t value) { sc::set_field(step.target, session, value); };
    const auto flip_second = [&] { sc::set_field(step.second, session, sc::get_field(step.second, session) ^ 1); };
    switch (step.kind) {
        case OptionStepKind::Flip: set_target(t ^ 1); return ok();
        case OptionStepKind::FlipPair:
            set_target(t ^ 1);
            if (step.up) {
                flip_second();
            } else {
                // Makes the second equal to the new target, where up flips it on its own: from
                // target 0 and second 1, down gives 1 and 1, up gives 1 and 0.
                sc::set_field(step.second, session, t ^ 1);
            }
            return ok();
        case OptionStepKind::FlipScreenCard:
            set_target(t ^ 1);
            flip_second();
            (void)ZELK_TRY(gfx::screen_mode_choices(owners.picture->gfx, owners.system->window_record, false));
            return ok();
        // The target is set first, because the sound quality is read back from the options store
        // and not passed along.
        case OptionStepKind::FlipSound: set_target(t ^ 1); return apply_sound_quality(owners);
        case OptionStepKind::SoundCycle: set_target(stepped_range(t, 0, 3, step.up)); return apply_sound_quality(owners);
        case OptionStepKind::Volume: {
            const std::uint32_t value = stepped_volume(t, step.up);
            // Stored before it is sent, so a menu sound played as a sample finds the new level in
            // place.
            set_target(value);
            return send_volume(owners, step, value);
        }
        case OptionStepKind::Range: set_target(stepped_range(t, step.low, step.high, step.up)); return ok();
        case OptionStepKind::CountDown:
            // From 0 it goes to the last of the count: 5 gives 4. The count must be at least 1, or
            // the subtraction wraps.
            set_target(t == 0 ? sc::get_field(step.second, session) - 1 : t - 1);
            return ok();
    }
    return ok();
}

}  // namespace zelk::menu
