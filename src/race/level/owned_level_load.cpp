/*
 * Binds the level load to the real owners: plain pointers and switches are copied into the
 * LevelLoad, and each reporting or loading step becomes a closure over the owners it needs.
 * Nothing is loaded while the closures are being built; the work happens when loadlevel_init calls
 * them. The send and draw closures are also handed to the texture reload, so that it reports
 * through the same record and the same window.
 */
#include "race/level/owned_level_load.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "owners/loop_handles.hpp"
#include "net/progress.hpp"
#include "net/store.hpp"
#include "scene/course/course_prefs.hpp"
#include "race/load_progress/loop_load_frame.hpp"
#include "shell/input/take_screenshot.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {

Status load_owned_level(Owners& owners, OwnedLevel& level) {
    LevelLoad load = owned_level_load(owners, level);
    return loadlevel_init(load);
}

// The result holds references and raw pointers into the owners as well as the level, so the owners
// must outlive it too. The network owner must be present, because its flag is read here.
LevelLoad owned_level_load(Owners& owners, OwnedLevel& level) {
    LevelLoad load{*owners.session, *owners.scene, level.progress};
    load.audio_race_level = &owners.audio->trace_switch;
    load.texture_store = &owners.picture->gfx;
    load.window = &owners.system->window_record;
    net::NetStore* network = owners.network.get();
    load.networked = network->race_networked.load() != 0;
    // One record for the whole load: what it sent last and where it is now.
    auto sent = std::make_shared<net::LoadProgressRecord>();
    sent->store = network;
    // The record is held by shared pointer because copying a std::function copies its closure;
    // with the pointer, every copy updates the same record.
    load.send_load_progress = [sent](std::uint32_t percent) {
        sent->current = percent;
        net::send_load_progress(*sent);
    };
    PictureOwner& picture = *owners.picture;
    const shell::WindowRecord& window = owners.system->window_record;
    load.load_game_fonts = [&picture, &window, &level]() -> Status {
        level.fonts.texture_kind = game_fonts_kind;
        level.fonts.kilobytes = game_fonts_kilobytes;
        return gfx::build_font_picture(level.fonts, picture.gfx, picture.gfx.glyph_store, picture.font_scratch,
                                       picture.font_scratch_kilobytes, gfx::font_screen(picture.gfx, window));
    };
    // The loading frame over the game loop's window, after each stage of the work.
    auto frame = std::make_shared<shell::LoopHandles>(owners::loop_handles(owners));
    load.draw_load_progress = [frame, network](LoadProgress&, std::uint32_t percent) {
        return draw_loop_load_progress(*frame, static_cast<std::int32_t>(percent), network);
    };
    // The screenshot-on-request step over the same window: a picture while keypad 0 is held and
    // screenshots are switched on.
    load.take_screenshot = [frame, &session = *owners.session] {
        // The step works on its own copy of the handles, leaving the shared ones for the next
        // frame. Its result is dropped, so a failed picture does not end the load.
        shell::LoopHandles handles = *frame;
        (void)gfx::take_screenshot(handles, session);
    };
    Session& session = *owners.session;
    load.mipmapping = owner_shared::settings::read(session)->u32(settings_cell::mipmapping);
    SceneOwner& scene = *owners.scene;
    // The draw and send closures are captured by value at this point, so both must already be set
    // in load; set later, they would be empty in here.
    load.reload_system_textures = [&picture, &window, &session, &scene, draw = load.draw_load_progress,
                                   send = load.send_load_progress](
                                      LoadProgress& progress) {
        scene::SystemTextureHandles handles{picture.gfx, window, scene.system_textures, scene.texture_slots, session, {}, {}};
        {
            // The tone is read when the reload runs, not when the closure is made, and the inner
            // scope ends the read borrow before the reload starts.
            const auto vars = session::read(session.scene_vars);
            handles.tone = {vars->u32(prefs::tone_brightness), vars->u32(prefs::tone_saturation)};
        }
        handles.draw_load_progress = draw;
        handles.send_load_progress = send;
        return scene::reload_system_textures(handles, progress);
    };
    return load;
}

}  // namespace zelk::race
