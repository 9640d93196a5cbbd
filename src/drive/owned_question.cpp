/*
 * Builds the quit question's pad record from the input store and installs it, with the yes and no
 * labels, as two race hooks. The pad comes from player 0's device and first profile, while the
 * labels are asked for the current player.
 */
#include "drive/owned_question.hpp"

#include <array>
#include <mutex>

#include "gfx/buttons/button_pictures.hpp"
#include "gfx/buttons/player_binding.hpp"
#include "input/profiles.hpp"
#include "shell/on_screen_keyboard/osk_screen.hpp"

namespace zelk::drive {

QuestionPad first_player_question_pad(input::InputStore& store) {
    std::uint32_t controller = 0;
    {
        // The lock covers only the pad test and the copy of the controller number; it is released
        // before the binding lookup, which works from the copy.
        input::PlayerDevice& first = store.players[0];
        std::lock_guard guard(first.lock);
        if (!first.pad) return {};
        // Passed on one higher than stored: controller 0 goes to the lookup as 1.
        controller = first.controller + 1;
    }
    const gfx::button_pictures::PlayerBinding binding =
        gfx::button_pictures::player_binding(store, store.profile_list[0].load(), controller);
    if (binding.style == input::no_picture_style) return {};
    // The pictures' set is the pad's picture style; a device other than a gamepad has its own.
    QuestionPad pad;
    pad.device_kind = binding.style;
    pad.style = binding.device_class != input::class_gamepad ? 1 : 0;
    // Each answer's control number is an offset from the first menu entry in the digital bindings,
    // so pad.bindings keeps the order of answer_controls.
    for (std::size_t k = 0; k < answer_controls.size(); ++k)
        pad.bindings[k] = input::profile::digital_entry(
            binding.bindings.digital[input::profile::first_menu_digital + answer_controls[k]]);
    pad.has_picture = gfx::button_pictures::has_picture;
    return pad;
}

void use_owned_question_hints(RaceHooks& hooks) {
    hooks.question_hints = [](RaceContext&) {
        static constexpr std::array<shell::HintAsk, 2> asks{{{0, hint_yes_text}, {1, hint_no_text}}};
        return shell::current_player_hints(asks);
    };
    // The pad is rebuilt from the store at each call, so a changed device or profile shows at the
    // next one.
    hooks.question_pad = [](RaceContext& context) { return first_player_question_pad(context.input_store); };
}

}  // namespace zelk::drive
