// The loop steps: the 34 small named pieces of work a loop's step lists run at fixed moments of a
// screen's life (tunes, speech, pictures, rankings, name entries, the front end's preparation),
// carried out by kind from one table.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/loops/loop_context.hpp"
#include "menu/loops/loop_descriptor.hpp"
#include "menu_state/menu_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t forget_last_key_kind = 0, draw_backdrop_kind = 1, stop_speech_kind = 6,
                               edit_player_name_kind = 22, edit_setup_name_kind = 23, edit_savegame_name_kind = 24,
                               edit_replay_name_kind = 25, check_cheat_name_kind = 26, prepare_front_end_kind = 31;
inline constexpr std::uint32_t loop_step_kinds = 34;

// The name of a kind (past the 33 stops the program).
std::string_view loop_step_name(std::uint32_t kind);

// Ok(failed) or an error.
Result<bool> run_loop_step(const LoopStep& step, LoopContext& context);

// The backdrop picture record of a loop (a picture source of the backdrop steps).
template <std::uint8_t Loop>
BackdropRecord* backdrop_of_loop(MenuOwner& menu) {
    return backdrop_of(menu.backdrops, Loop);
}

// The audio sync: the sync mark, then the wait until the audio thread has drained its queue,
// the window's events taken between the waits, given up once the quit flag is set.
void sync_audio(Owners& owners);
// The tune stopped (an audio tune command with every field 0), then the audio sync.
void stop_tune_and_wait(Owners& owners);
// The event flow's quiet wait: the streamed speech stopped (the speech command with mode 0),
// then the audio sync.
void stop_speech(Owners& owners);
// The streamed speech of a sample at a volume (mode 2, started), then the audio sync.
void play_speech_and_wait(Owners& owners, std::uint32_t sample, std::int32_t volume);

}  // namespace zelk::menu
