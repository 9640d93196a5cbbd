// The race's input from the input store: each player's car takes its player's state words, the
// race's keyboard step merges the store's keyboard state into the race's key tables, and the quit
// question answers the last key typed through the language's keyboard layout.
#pragma once

#include "drive/race_records.hpp"
#include "input/layouts.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::drive {

// The input record of the current car from the state words of its player (A accelerate, the keys
// the button word, B steering, C brake); a car no player drives gets none. While the due steps
// run behind the quit question of a network race, this machine's car gets the fixed words
// (0, 4, 0, 256). Refusals: "a current car past 7", "an input device past the table".
Status read_player_input(RaceContext& context, input::InputStore& store);
void use_player_input(RaceHooks& hooks, input::InputStore& store);

// The keyboard step over the loop handles' input store: the key tables, the race freeze and a
// screenshot while keypad 0 is held; the race's pressed and held keys taken from the tables.
void use_race_keys(RaceHooks& hooks, shell::LoopHandles handles);

// The quit question's keys: the key given, else the last key the pump kept, answered through
// the store's keyboard record and the answer texts.
void use_question_keys(RaceHooks& hooks, input::InputStore& store, input::layouts::AnswerTexts texts);

}  // namespace zelk::drive
