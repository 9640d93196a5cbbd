// The replay viewer's screen on the replay of a slot: it opens the replay, sets up the viewer
// race and its status strip, plays the replay from the start at once, and then runs the screen's
// turns (the panel's list, the keys, the marks, the cut, copy, paste and undo, the camera
// editing and the render button) until the player leaves it. The headless render copy plays its
// part of the replay only.
#pragma once

#include <cstdint>
#include <string_view>

#include "menu/replay_viewer/viewer_entry.hpp"
#include "race/viewer/viewer_race.hpp"

namespace zelk::menu {
struct LoopContext;
}

namespace zelk::menu::replay_viewer {

inline constexpr std::uint8_t no_replay_shown = 0;
inline constexpr std::string_view strip_not_drawn = "menu::replay_viewer: the status strip was not drawn: ";

// When the screen ends: after the player leaves it, or once its first play is over (a launch
// from the command line that quits after the replay, and the render copy), which gives 3.
enum class ScreenEnd : std::uint8_t { PlayerLeaves, AfterFirstPlay };

// The screen on the replay of a slot (0-99, 221 the named file, 222 the last race's). With the
// menus' slot screens, opening another replay and saving into another slot run them.
race::viewer::ViewerScreen screen_on(std::uint32_t slot, ScreenEnd end = ScreenEnd::PlayerLeaves,
                                     SlotScreen slot_screen = {});

inline constexpr std::uint8_t replay_saved = 1;

// The menus' slot screens as the viewer runs them: the loop by its number over the screen
// context, its chosen slot, none, or the loop's end without its result.
SlotScreen menu_slot_screens(LoopContext& screen);

// The screen the menus' replay items open, by the entry argument: the replay held in memory (mode
// 1), one chosen on the replay slot screen (mode 2), or, in mode 3, the replay held in memory
// saved into the slot chosen on the save slot screen (1 when it was written, nothing shown).
// A slot screen left without a slot shows nothing (0).
race::viewer::ViewerScreen screen_chosen(SlotScreen slot_screen);

}  // namespace zelk::menu::replay_viewer
