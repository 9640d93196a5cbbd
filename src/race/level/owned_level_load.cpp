#include "race/level/owned_level_load.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "owners/loop_handles.hpp"
#include "race/load_progress/loop_load_frame.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/race_shared.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {
namespace {

// The race's cars as the system textures' reload sees them: their count and models.
scene::RaceCars race_cars(Session& session) {
    scene::RaceCars cars;
    cars.car_count = std::min<std::uint32_t>(session.race.view.read()->u32(view_cell::car_count), blocks::car_count);
    cars.more_than_two_views = session.race.view.read()->u32(view_cell::views) > 2;
    const auto state = session.race.state.read();
    const std::size_t kinds[] = {state_cell::car_kind_1, state_cell::car_kind_2, state_cell::car_kind_3,
                                 state_cell::car_kind_4};
    for (std::size_t n = 0; n < cars.models.size(); ++n) cars.models[n] = state->u32(kinds[n % 4]);
    return cars;
}

// The word of a car block that holds the car's model.
constexpr std::size_t car_model_word = 48;

}  // namespace

void share_race_words(Session& session) {
    namespace rs = sections::race_shared;
    namespace sc = settings_cell;
    const auto settings = *session.race.settings.read();
    std::uint32_t cars = 0, players = 0;
    {
        const auto view = session.race.view.read();
        cars = view->u32(view_cell::car_count);
        players = view->u32(view_cell::players);
    }
    std::array<std::int32_t, blocks::car_count> models{};
    {
        const auto blocks = session::read(session.car_blocks);
        for (std::size_t car = 0; car < models.size(); ++car)
            models[car] = blocks->i32(car * blocks::car_size + car_model_word);
    }
    auto shared = session.race_shared.write();
    const std::pair<std::size_t, std::size_t> words[] = {
        {rs::track_number, sc::track}, {rs::course_direction, sc::direction}, {rs::rally_number, sc::rally},
        {rs::stage_number, sc::stage}, {rs::game_mode, sc::game_mode},        {rs::mipmapping, sc::mipmapping},
    };
    for (auto [to, from] : words) shared->set_u32(to, settings.u32(from));
    shared->set_u32(rs::car_count, cars);
    shared->set_u32(rs::player_count, players);
    for (std::size_t car = 0; car < models.size(); ++car) shared->set_i32(rs::car_model(car), models[car]);
}

Status load_owned_level(Owners& owners, OwnedLevel& level) {
    share_race_words(*owners.session);
    LevelLoad load = owned_level_load(owners, level);
    return loadlevel_init(load);
}

LevelLoad owned_level_load(Owners& owners, OwnedLevel& level) {
    LevelLoad load{*owners.session, *owners.scene, level.progress};
    load.audio_race_level = &owners.audio->trace_switch;
    load.texture_store = &owners.picture->gfx;
    load.networked = false;
    PictureOwner& picture = *owners.picture;
    const shell::WindowRecord& window = owners.system->window_record;
    load.load_game_fonts = [&picture, &window, &level]() -> Status {
        level.fonts.texture_kind = game_fonts_kind;
        level.fonts.kilobytes = game_fonts_kilobytes;
        return gfx::build_font_picture(level.fonts, picture.gfx, picture.gfx.glyph_store, picture.font_scratch,
                                       picture.font_scratch_kilobytes, gfx::font_screen(picture.gfx, window));
    };
    level.pictures.language = owners.language.get();
    {
        session::borrow_for_reading(window.screen_flag);
        session::ReadHold hold(window.screen_flag);
        if (window.screen.width != 0) level.pictures.screen_width = window.screen.width;
        if (window.screen.height != 0) level.pictures.screen_height = window.screen.height;
    }
    // The loading frame over the game loop's window, after each stage of the work.
    auto frame = std::make_shared<shell::LoopHandles>(owners::loop_handles(owners));
    load.draw_load_progress = [frame](LoadProgress&, std::uint32_t percent) {
        return draw_loop_load_progress(*frame, static_cast<std::int32_t>(percent));
    };
    Session& session = *owners.session;
    SceneOwner& scene = *owners.scene;
    load.reload_system_textures = [&picture, &window, &level, &session, &scene, draw = load.draw_load_progress](
                                      LoadProgress& progress) {
        level.cars = race_cars(session);
        scene::SystemTextureHandles handles{picture.gfx,          window,        level.pictures,
                                            scene.system_textures, scene.texture_slots, level.cars,
                                            level.scene_work};
        handles.draw_load_progress = draw;
        return scene::reload_system_textures(handles, progress);
    };
    return load;
}

}  // namespace zelk::race
