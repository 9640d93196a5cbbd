#include "drive/owned_question.hpp"

#include <array>

#include "shell/on_screen_keyboard/osk_screen.hpp"

namespace zelk::drive {

void use_owned_question_hints(RaceHooks& hooks) {
    hooks.question_hints = [](RaceContext&) {
        static constexpr std::array<shell::HintAsk, 2> asks{{{0, hint_yes_text}, {1, hint_no_text}}};
        return shell::current_player_hints(asks);
    };
}

}  // namespace zelk::drive
