// A race launch inside its own game folder with the game log on: fresh owners and a launch
// context whose neighbours are scripted: each records its name when called.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../install/game_log_folder.hpp"
#include "race/launch/launch_steps.hpp"

namespace zelk::test {

// A test may replace single operations in `context.ops` after SetUp; a replaced one no longer
// shows in `calls` unless the test records it itself.
class LaunchTest : public GameLogFolder {
  protected:
    void SetUp() override {
        GameLogFolder::SetUp();
        // With one player wanted and stage number 1, the log of a race from the menu shows a
        // player count of 1 and a stage number of 0.
        owners->session->race.state.write()->set_u32(race::state_cell::players_wanted, 1);
        owners->session->race.state.write()->set_u32(race::state_cell::stage_number, 1);
        script_all();
    }
    bool logged(std::string_view text) const {
        // The text may stand anywhere in a line, so a caller can leave out its changing parts.
        for (const std::string& line : program_log.lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::size_t calls_of(std::string_view name) const {
        std::size_t n = 0;
        for (const std::string& call : calls) n += call == name;
        return n;
    }
    // Every operation records its name and succeeds.
    void script_all() {
        // Each operation keeps its own copy of the name, because the parameter is gone by the time
        // the launch calls it.
        auto record = [this](std::string name) {
            return [this, name] {
                calls.push_back(name);
                return ok();
            };
        };
        race::LaunchOps& ops = context.ops;
        // The arrays run in parallel: entry k of `names` is what operation k records, so both need
        // the same order and length. Operations not listed here or set below stay empty.
        race::Op race::LaunchOps::*all[] = {
            &race::LaunchOps::stop_music, &race::LaunchOps::set_menu_screen_mode,
            &race::LaunchOps::clear_race_sound_objects, &race::LaunchOps::apply_settings,
            &race::LaunchOps::set_up_engine, &race::LaunchOps::set_up_front_end_scene, &race::LaunchOps::take_key,
            &race::LaunchOps::release_lists, &race::LaunchOps::release_textures, &race::LaunchOps::race_loop,
            &race::LaunchOps::record_replay_frame, &race::LaunchOps::settling_round, &race::LaunchOps::load_level,
            &race::LaunchOps::tidy_mud, &race::LaunchOps::tidy_render3d, &race::LaunchOps::stop_sounds,
            &race::LaunchOps::dealloc_course};
        const char* names[] = {"stop_music",  "set_menu_screen_mode", "clear_race_sound_objects", "apply_settings",
                               "set_up_engine", "set_up_front_end_scene", "take_key", "release_lists",
                               "release_textures", "race_loop", "record_replay_frame", "settling_round",
                               "load_level", "tidy_mud", "tidy_render3d", "stop_sounds", "dealloc_course"};
        for (std::size_t k = 0; k < std::size(all); ++k) ops.*all[k] = record(names[k]);
        // Set apart from the list because it takes the car's number.
        ops.start_car = [this](std::uint32_t) {
            calls.push_back("start_car");
            return ok();
        };
        // Messages go to `reported`, so they never count in `calls`.
        ops.report_recovery = [this](const std::string& message) { reported.push_back(message); };
    }

    // Declared before `context`, which is built from it: members are made in this order and
    // destroyed in reverse.
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    race::LaunchContext context{*owners, {}};
    std::vector<std::string> calls;
    std::vector<std::string> reported;
};

}  // namespace zelk::test
