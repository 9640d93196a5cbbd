/*
 * Takes a demo folder from files on disk to a race with car 0 started. zero_texture_infos and
 * lay_road_ground edit the texture info files, so they count only for a load that comes after
 * them. ready_folder_race then fills the session's words, sets up the screen, loads the level and
 * starts the car, each stage relying on words the earlier ones wrote into the shared Owners.
 * view_car_0 and use_software_screen adjust those same owners for drawing, and tidy_folder_race
 * releases the picture side at the end.
 */
#include "zelk/demo/folder_race.hpp"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "drive/car_fields.hpp"
#include "drive/owned_launch.hpp"
#include "race/set_up/current_car.hpp"
#include "race/set_up/game_mode.hpp"
#include "race/set_up/race_words.hpp"
#include "physics/start/car_starts.hpp"
#include "scene/engine_tables_fill.hpp"
#include "system/font_setup.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_block_readers.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/pool/pool_bytes.hpp"

namespace zelk::test {
namespace {

// The word of a car block that holds its model, and the surface table choice (present, column)
// that the set-up of a stage of the rallies gives car 0.
constexpr std::size_t car_model_word = 48;
constexpr std::size_t surface_present = 0, surface_column = 4;
constexpr std::int32_t simulation_mode = 1;

// Puts the step's name before a failure's text, as in "the fonts: ...", so that a caller of the
// long set-up can tell which step stopped it. A success passes through unchanged.
Status named(std::string_view step, Status status) {
    if (status.ok()) return status;
    Error error = std::move(status).error();
    error.text = std::string(step) + ": " + error.text;
    return error;
}

}  // namespace

// Sizes and kept bytes come from the demo in memory, not from the disk, so this undoes an earlier
// lay_road_ground: call that one afterwards. The road's record is number 1600 of 128 bytes, so the
// first 204800 bytes of files/a/textinfo become zeros and the rest stays; files/b/textinfo becomes
// zeros throughout.
void zero_texture_infos(const std::filesystem::path& folder, const DemoFolder& demo) {
    for (const char* path : {"files/a/textinfo", "files/b/textinfo"}) {
        const std::vector<std::uint8_t>& bytes = demo.file(path).bytes;
        std::vector<char> zeros(bytes.size(), 0);
        const InfoRecordPlace road = road_info_place();
        // The road's record and those after it: the loose stage's and the grass's.
        if (std::string_view(path) == "files/a/textinfo")
            std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(road.at), bytes.end(), zeros.begin() + static_cast<std::ptrdiff_t>(road.at));
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement.
        std::ofstream(folder / path, std::ios::binary | std::ios::trunc).write(zeros.data(),
                                                                               static_cast<std::streamsize>(zeros.size()));
    }
}

void lay_road_ground(const std::filesystem::path& folder, std::uint8_t ground_kind) {
    // Opened for reading as well as writing because writing alone would empty the file; this way
    // it must already exist, and only the four bytes below change.
    std::fstream file(folder / "files/a/textinfo", std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(road_info_place().at + road_ground_kinds_at));
    // One byte for each quarter of a face, all alike, so the whole road face lies on the one
    // ground kind.
    const char kinds[4] = {static_cast<char>(ground_kind), static_cast<char>(ground_kind), static_cast<char>(ground_kind),
                           static_cast<char>(ground_kind)};
    file.write(kinds, sizeof kinds);
}

Status ready_folder_screen(Owners& owners) {
    owners.scene->path_texts = owners::build_path_texts();
    owners.scene->system_textures.texts = owners.scene->path_texts;
    gfx::GfxOwner& gfx = owners.picture->gfx;
    const gfx::TextureLayout argb{{static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}},
                                  0, 4, 6};
    // All five layouts are the same 32-bit one, so whichever is picked gives four bytes a texel.
    gfx.surface.texture_layouts = {argb, argb, argb, argb, argb};
    ZELK_TRY(named("the picture buffer", gfx::allocate_picture_buffer(gfx)));
    // The screen a start-up opens before any race: 800 x 600 at 32 bits.
    shell::ScreenDescription& screen = owners.system->window_record.screen;
    // Unlike the texture layout above, the screen has no alpha bits: its fourth mask is 0.
    screen.masks = {0xFF, 0xFF00, 0xFF0000, 0};
    screen.width = 800;
    screen.height = 600;
    screen.bytes_per_pixel = 4;
    return named("the fonts", system::build_fonts(*owners.picture, owners.system->window_record));
}

// Stops at the first step that fails and returns its named error. Nothing done before it is undone
// here, so the picture buffer may already be allocated by then.
Status ready_folder_race(Owners& owners, race::OwnedLevel& level, const DemoFolder& demo) {
    Session& session = *owners.session;
    {
        // Each write view has a block of its own, so it is gone before a later call is handed the
        // session.
        auto view = session.race.view.write();
        view->set_u32(race::view_cell::car_count, 1);
        view->set_u32(race::view_cell::players, 1);
    }
    {
        auto settings = race::owner_shared::settings::write(session);
        settings->set_u32(race::settings_cell::track, demo.track);
        settings->set_i32(race::settings_cell::car_kind(0), demo.car_model);
    }
    session::car_blocks_mut(session)->set_i32(car_model_word, demo.car_model);
    ZELK_TRY(ready_folder_screen(owners));
    ZELK_TRY(named("the level load", race::load_owned_level(owners, level)));
    // The game's arithmetic tables as the front end fills them before a race, and the game mode
    // as a race start sets it: a simulation with one car, player 1's slot words choosing the
    // demo car, surface column 0 and the manual gearbox.
    scene::build_engine_tables(session);
    {
        namespace rs = race::settings_cell;
        auto settings = race::owner_shared::settings::write(session);
        settings->set_i32(rs::game_mode, simulation_mode);
        settings->set_u32(rs::player_slot(0), 0);
        settings->set_u32(rs::gearbox(0), 0);
    }
    ZELK_TRY(named("the game mode", race::init_game_mode(session, {})));
    {
        auto cars = session::car_blocks_mut(session);
        // surface_column is the index of the word (4), not the column; the column chosen is the 0
        // written there.
        cars->set_u32(surface_present, 1);
        cars->set_u32(surface_column, 0);
        cars->set_u8(drive::car::driver_kind, 1);  // a player drives it
        cars->set_u32(drive::car::out_state, 2);  // in the race
    }
    // Names car 0 as the current car before keep_current_car and current_car_block, which are
    // given only the session.
    race::blocks_store::borrow_blocks_store_mut(session)->set_u32(
        race::blocks_store::word_at(race::blocks_store::current_car_word), 0);
    ZELK_TRY(named("the current car kept", race::keep_current_car(session)));
    race::start_place::PhysicsOwnerWords physics;
    physics::GroundRecords ground;
    race::car_starts::StartContext start{session, physics, ground};
    ZELK_TRY(named("car 0 started", race::car_starts::start_car(start, {})));
    ZELK_TRY(named("the current car block", race::current_car_block(session)));
    return ok();
}

// Starts from the real launch operations and empties those for sound, music, screen modes,
// settings and keys; the others stay as drive::launch_ops made them.
race::LaunchOps quiet_launch_ops(Owners& owners) {
    race::LaunchOps ops = drive::launch_ops(owners);
    // The list holds pointers so that the loop empties the members of ops itself, not copies of
    // them.
    for (race::Op* op : {&ops.stop_tune, &ops.stop_music, &ops.set_race_screen_mode, &ops.open_race_screen_mode,
                         &ops.set_menu_screen_mode, &ops.menu_screen_mode_without_race, &ops.set_up_race_sound_objects,
                         &ops.set_up_race_sounds, &ops.clear_race_sound_objects, &ops.apply_settings, &ops.take_key,
                         &ops.play_tune_3, &ops.start_sounds, &ops.stop_sounds})
        *op = {};
    ops.start_music = {};
    return ops;
}

// Releases what ready_folder_screen and the level load set up. The glyph store's status is dropped
// on purpose, so the picture buffer is freed whatever that step returns.
void tidy_folder_race(Owners& owners) {
    draw_calls::texture_store::release_all_textures(owners.picture->gfx);
    (void)system::release_glyph_store(owners.picture->gfx.glyph_store);
    gfx::free_picture_buffer(owners.picture->gfx);
}

// One view is shown, yet both view words get car 0's handle, so the second never names another
// car.
void view_car_0(Owners& owners) {
    namespace vc = race::view_cell;
    auto view = owners.session->race.view.write();
    view->set_u32(vc::views, 1);
    view->set_u32(vc::view1_car, race::blocks_store::car_handle(0));
    view->set_u32(vc::view2_car, race::blocks_store::car_handle(0));
}

// Call it after ready_folder_screen, which would set the size back to 800 x 600 and whose 4 bytes
// a pixel this relies on. The returned pointer shares the registered pixels, so the caller can
// look at what is drawn into them.
gfx::SharedPixels use_software_screen(Owners& owners, std::uint32_t width, std::uint32_t height) {
    shell::ScreenDescription& described = owners.system->window_record.screen;
    described.width = width;
    described.height = height;
    // Must agree with screen_stride below and with the row length of the pixels: a width of 640
    // gives 2560 bytes a row in all three.
    described.pitch = width * 4;
    // Widening the width first makes the whole product std::size_t, so a large screen does not
    // wrap at 32 bits.
    const std::vector<std::uint8_t> bytes(std::size_t{width} * height * 4, 0);
    auto pixels = std::make_shared<gfx::LockedPixels>(pool::pool_bytes_of(bytes, std::size_t{width} * 4, false));
    gfx::register_locked_pixels(gfx::screen_pixels_handle, pixels);
    gfx::GfxOwner& gfx = owners.picture->gfx;
    gfx.surface.screen_handle = gfx::screen_pixels_handle;
    gfx.surface.screen_stride = width * 4;
    draw_calls::handles::set_target_size(width, height, 32);
    return pixels;
}

}  // namespace zelk::test
