/*
 * Builds one developer-window frame out of the running game. run_dev_frame gathers sizes, readers
 * and the row source from the owners, then gives run_frame a callback that draws the front end.
 * Probe points, the sun's point and the profiler readings go over as callables, so they are read
 * when called and not while the inputs are gathered. install_dev_frame ties this to the shell's
 * frame hook.
 */
#include "dev_window/dev_window.hpp"

#include "debug/first_view.hpp"
#include "dev_window/dev_front_end.hpp"
#include "drive/owned_race.hpp"
#include "owners/owners.hpp"
#include "render/renderer_start.hpp"
#include "shell/frame/developer_frame.hpp"
#include "zelk/base/memory/physics_records.hpp"

namespace zelk::dev_window {

namespace {

namespace pr = sections::probe_record;

std::array<std::uint32_t, 2> game_screen_size(Owners& owners) {
    const shell::WindowRecord& window = owners.system->window_record;
    session::borrow_for_reading(window.screen_flag);
    // The hold lasts until the returned array is built, so width and height are read under the
    // same hold.
    session::ReadHold hold(window.screen_flag);
    return {window.screen.width, window.screen.height};
}

}  // namespace

// During a race the reference points into that race, so a caller must not keep it beyond the
// race's life.
const physics::SplitRanking& shown_rivals() {
    static const physics::SplitRanking between_races;
    const drive::OwnedRace* race = drive::living_race();
    return race != nullptr ? race->split_ranking : between_races;
}

std::vector<ProbePoint> read_probe_points(Session& session) {
    auto probes = session.probe_record.read();
    // The count comes from the game's record, so it is capped before it sizes the vector and
    // bounds the offsets below.
    const std::size_t count = std::min<std::size_t>(probes->u32(pr::count), most_probe_points);
    std::vector<ProbePoint> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        ProbePoint& p = points[i];
        p.kind = probes->u8(pr::on_ground + i);
        // x, y and z are separate arrays of 64 four-byte words, 256 bytes apart: point 2's y is
        // read at place + 256 + 8. The kind above is one byte a point.
        p.x = probes->i32(pr::place + 4 * i);
        p.y = probes->i32(pr::place + 256 + 4 * i);
        p.z = probes->i32(pr::place + 512 + 4 * i);
        p.ground = probes->i32(pr::ground_height + 4 * i);
        p.above_ground = probes->i32(pr::depth + 4 * i);
    }
    return points;
}

std::optional<std::array<std::int32_t, 2>> read_sun_point() {
    debug::SunPoint& sun = debug::sun_point();
    std::lock_guard hold(sun.lock);
    return sun.place;
}

void run_dev_frame(SDL_Window* window, sdl::RendererHandle renderer, Owners& owners) {
    const auto output = sdl::render_output_size(renderer.renderer, renderer.token);
    const auto size = window ? sdl::window_size(window) : std::nullopt;
    Session& session = *owners.session;
    FrameGame game;
    game.probe_points = [&] { return read_probe_points(session); };
    game.sun_point = [] { return read_sun_point(); };
    game.game_screen = game_screen_size(owners);
    // The rows of the shell's pause flag and the video cars read no record (dev_rows.hpp); "objs"
    // reads what the race frame noted of its first view.
    const std::uint32_t sorted_entries = debug::first_view_sorted_entries().load(std::memory_order_relaxed);
    // The watch context keeps the address of the local sorted_entries, so rows must not outlive
    // this call.
    const RowSource rows{fields::WatchContext{session, nullptr, {nullptr, &sorted_entries}},
                         owners.sounds ? owners.sounds->race_sounds.get() : nullptr};
    // Stays empty without a language, and the front end then gets null. It is declared out here
    // because the callback passes its address on.
    std::optional<string_table::TextContext> texts;
    if (owners.language) texts.emplace(string_table::TextContext{owners.language->strings});
    SdlUiRenderer target(renderer);
    // The callback captures locals by reference, so it has to run before this function returns.
    run_frame(size, output, target, game, [&](KeptRect& kept, std::array<float, 2> display) {
        draw_dev_front_end(DevFrontEndInputs{kept, display, session, rows,
                                             [&] { return read_profiler_readings(owners); },
                                             [] { return render::choose_renderer(); }, monotonic_clock,
                                             [] { return sun_reading(read_sun_point()); }, &shown_rivals(),
                                             texts ? &*texts : nullptr, &owners});
    });
}

void install_dev_frame(Owners& owners) {
    // The hook keeps a reference to owners, which therefore must outlive it.
    shell::set_developer_frame(
        [&owners](SDL_Window* window, sdl::RendererHandle renderer) { run_dev_frame(window, renderer, owners); });
}

}  // namespace zelk::dev_window
