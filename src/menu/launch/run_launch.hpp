// The main menu's launch step: on its first run it carries out what the command line asked for
// (a single rally or a time trial through the stage-choice launch, a new championship, an
// arcade level; a replay or the lobby through the front end's service), every later run does
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "menu/launch/launch_request.hpp"
#include "menu/launch/race_switches.hpp"
#include "menu/loops/loop_context.hpp"
#include "menu_state/stores.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::launch {

inline constexpr std::uint32_t last_arcade_level = 6;

// The opened marks of levels first..last (1-based, from 2), each in decimal: a level is open
// once the level before it is won.
std::vector<std::string> opened_level_marks(const ArcadeStore& arcade, std::uint32_t first, std::uint32_t last);

// A launched race by its mode, the launch logged first.
Status launch_race(LoopContext& context, const Launch& launch);

// What carries out a replay or a lobby launch (the program above the menus).
using ReplayOrLobbyLaunch = Status (*)(LoopContext&, const LaunchRequest&);

// The command line's launch the first time; nothing every later time.
Status run_launch(LoopContext& context, ReplayOrLobbyLaunch replay_or_lobby);

}  // namespace zelk::menu::launch
