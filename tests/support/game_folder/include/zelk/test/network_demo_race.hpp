// A network race of two machines' players on the demo folder's stage, set up and run as the lobby
// runs it (net::set_up_race, then net::run_network_race with the race's steps on a clock the test
// moves): the owners readied as a start of the game leaves them, the players seated in the net
// store as the lobby leaves them, and the race's steps taken one at a time, each after the test
// has set the controls of that step. For the tests that drive a network race's cars with chosen
// controls.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "draw_calls/handles/platform_handles.hpp"
#include "drive/network_race.hpp"
#include "net/store.hpp"
#include "owners/owners.hpp"
#include "scene/engine_tables_fill.hpp"
#include "shell/window/game_clock.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {

// The lobby's gearbox bytes of a player's record.
inline constexpr std::uint8_t manual_gearbox = 0, automatic_gearbox = 2;
// The key words' bit 0: the gear-up key held.
inline constexpr std::uint32_t gear_up_key_bit = 1;

// The owners over the folder written at `folder` as a start of the game leaves them before any
// lobby: the folder's textures read as plain ground (zero_texture_infos), the screen readied and
// the engine tables filled by the front end's start-up.
inline Status ready_for_network_race(Owners& owners, const std::filesystem::path& folder, const DemoFolder& demo) {
    zero_texture_infos(folder, demo);
    draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
    ZELK_TRY(ready_folder_screen(owners));
    scene::build_engine_tables(*owners.session);
    return ok();
}

// Two players in slots 0 (the host) and 1, both racing the folder's car on the course `track`
// (the folder's stage, or its sprint) with the gearboxes given, this machine's player in slot
// `own`, the race in `game_mode`.
inline void seat_demo_players(Owners& owners, const DemoFolder& demo, std::uint32_t track, std::uint32_t own,
                              std::array<std::uint8_t, 2> gearboxes, std::int32_t game_mode) {
    net::NetStore& store = *owners.network;
    for (std::uint32_t i = 0; i < 2; ++i) {
        net::PlayerRecord record{};
        record[0] =
            static_cast<std::uint8_t>(net::player_flags::racing | (i == 0 ? net::player_flags::hosts : 0));
        record[1] = static_cast<std::uint8_t>(demo.car_model);
        record[2] = gearboxes[i];
        record[4] = static_cast<std::uint8_t>(track);
        record[6] = static_cast<std::uint8_t>(i + 1);
        store.players[i].record.write(record);
        store.players[i].id = 0x100001 + i;
    }
    net::store::set_human_players(store, 2);
    net::store::set_own_slot(store, own);
    store.race_networked.store(1);
    race::owner_shared::settings::write(*owners.session)->set_i32(race::settings_cell::game_mode, game_mode);
}

// The seated race set up and run for `steps` steps of 10 ms: `controls(n)` sets the controls of
// step n (1, 2, ...) before it is taken, `taken(n)` looks at the race after it. The first failing
// set-up, step or end, as its error.
inline Status run_demo_network_race(Owners& owners, std::int32_t steps,
                                    const std::function<void(std::int32_t)>& controls,
                                    const std::function<void(std::int32_t)>& taken) {
    race::LaunchContext context{owners, quiet_launch_ops(owners)};
    context.ops.race_loop = [&]() -> Status {
        std::uint32_t now = 100000;
        system::freeze_clock(owners.system->clock, now);
        ZELK_TRY(context.ops.start_race_frames());
        for (std::int32_t n = 1; n <= steps; ++n) {
            controls(n);
            system::freeze_clock(owners.system->clock, now += 10);
            ZELK_TRY(context.ops.due_steps());
            taken(n);
        }
        return context.ops.end_race_frames();
    };
    ZELK_TRY(net::set_up_race(context));
    ZELK_TRY(net::run_network_race(context));
    return ok();
}

}  // namespace zelk::test
