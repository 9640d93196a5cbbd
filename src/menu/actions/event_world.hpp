// What the event, stage and results actions reach outside the menus: the stage tables of the
// choice and the stage's texts, the standings and results steps, the arcade's and the events'
// flows, the replay play-back, the lobby's settings entry, the menu tune and the race state words
// they read. The program fills it with the real services (event_world.cpp); tests put their own in
// its place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "menu/loops/loop_context.hpp"
#include "menu_state/menu_action.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu {

// A step that fails with a text (none: it went well).
using FailureText = std::optional<std::string>;

struct EventWorld {
    std::function<Status(Owners&)> stage_tables_for_choice;
    std::function<Status(Owners&)> stage_view_steps;
    std::function<FailureText(Owners&)> standings_caption;
    // The rally results: standings table A from all drivers, the mode-19 results flow, the
    // players' results step (a count), the standings steps, the results list of the players
    // (class-mode flag; its row count) and the results display.
    std::function<Status(Owners&)> build_standings_a;
    std::function<Status(LoopContext&)> mode_19_results;
    std::function<FailureText(Owners&, std::uint32_t count)> players_results;
    std::function<Status(Owners&)> standings_steps;
    std::function<Result<std::uint32_t>(Owners&, bool class_mode)> results_list;
    std::function<Status(LoopContext&)> results_display;
    // The championship standings: table B set up, one standings table of a kind built with two
    // arguments, and the two displays.
    std::function<Status(Owners&)> set_up_standings_b;
    std::function<FailureText(Owners&, std::uint32_t kind, std::uint32_t a, std::uint32_t b)> build_standings_table;
    std::function<Status(LoopContext&)> mode_19_standings_display;
    std::function<Status(LoopContext&)> standings_display;
    // The flows the actions hand over to.
    std::function<Status(LoopContext&, std::uint32_t mode)> arcade_results;
    std::function<Status(LoopContext&, PlayerMode, EventKind)> start_event;
    std::function<Status(LoopContext&, std::uint32_t mode)> play_back;
    std::function<Status(LoopContext&)> network_settings;
    // The viewer's return to the menus, then, when it succeeded, menu tune 4 at the menu music
    // volume and the wait until the audio thread took it.
    std::function<Status(Owners&, const std::function<Status()>& viewer_return)> return_to_menu_tune;
    // The race state store's words: the simulation unlock word and the single-rally launch word;
    // and the replay cell's replay-recorded word.
    std::function<std::uint32_t(Owners&)> simulation_unlocked, replay_recorded, launch_word;
};

EventWorld& event_world();
EventWorld default_event_world();

}  // namespace zelk::menu
