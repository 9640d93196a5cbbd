// A race over the owners: it reads its words from the Session's race cells and the window record,
// it runs on the system owner's clock, draws into the scene owner's recorders, and a window
// closed during the race takes the caller's closing path.
#include "drive/owned_race.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "draw_calls/frame_record/glyph_store.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "drive/car_fields.hpp"
#include "drive/race_loop.hpp"
#include "drive/race_textures.hpp"
#include "gfx/screen/screen.hpp"
#include "hud/frame/skid_laying.hpp"
#include "hud/plates/texture_canvas.hpp"
#include "render/display_options.hpp"
#include "shell/input/take_screenshot.hpp"
#include "shell/window/game_clock.hpp"
#include "shell/window/window_follow.hpp"
#include "system/start/settings_step.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/split_record.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/platform/ffi/sdl.hpp"
#include "zelk/platform/ffi/sdl_events.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/demo/folder_race.hpp"
#include "zelk/demo/files/glyph_records.hpp"
#include "zelk/demo/input_tape.hpp"
#include "zelk/test/race_cars.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::drive {
namespace {

namespace vc = race::view_cell;
using race::blocks_store::car_handle;

void no_watch() {}

class OwnedRaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::place_race_cars(session(), 2);
        set_view(2, 1, 1);
        auto view = session().race.view.write();
        view->set_u32(vc::view1_car, car_handle(0));
        view->set_u32(vc::view2_car, car_handle(1));
        owners.system->window_record.screen.width = 640;
        owners.system->window_record.screen.height = 480;
    }
    Session& session() { return *owners.session; }
    void set_view(std::uint32_t cars, std::uint32_t players, std::uint32_t views) {
        auto view = session().race.view.write();
        view->set_u32(vc::car_count, cars);
        view->set_u32(vc::players, players);
        view->set_u32(vc::views, views);
    }
    std::int32_t car_i32(std::uint32_t car, std::size_t at) {
        return race::blocks_store::car_blocks_ref(session())->i32(car * blocks::car_size + at);
    }

    Owners owners = owners::construct_owners();
};

TEST_F(OwnedRaceTest, TheRaceRunsOnTheOwnersRecords) {
    auto owned = owned_race(owners, [] {});
    EXPECT_EQ(&owned->context.session, owners.session.get());
    EXPECT_EQ(&owned->context.clock, &owners.system->clock);
    EXPECT_EQ(owned->context.audio, static_cast<audio::AudioShared*>(owners.audio.get()));
    EXPECT_EQ(&owned->context.race, &owned->race);
    EXPECT_EQ(owned->frame.owner->scratch[0].recorder, &owners.scene->recorders.slots[0]);
    EXPECT_EQ(owned->race.screen_width, 640u);
    EXPECT_EQ(owned->race.screen_height, 480u);
}

// Each race ranks its splits in a record of its own, over the course's split count as the race
// starts, and moves a race camera set back to its first settings.
TEST_F(OwnedRaceTest, EachRaceHasItsOwnSplitRankingAndAFreshRaceCamera) {
    session().split_record.write()->set_u32(sections::split_record::split_count, 5);
    {
        auto camera = session().race.race_camera.write();
        camera->work.zoom_word = 77;
        camera->words.seed = 3;
    }
    auto owned = owned_race(owners, [] {});
    ASSERT_EQ(owned->context.split_ranking, &owned->split_ranking);
    EXPECT_EQ(owned->split_ranking.split_count, 5u);
    EXPECT_EQ(owned->split_ranking.ranking_mode, 1) << "a single rally ranks against the field";
    // Without a best line, or a best time in the start entries, every split takes the whole of
    // the field leader's time: the fastest class's time of the event's stage as the owners start
    // (a loop of the built-in tables, 12.00 s).
    for (std::size_t s = 0; s < 5; ++s) EXPECT_EQ(owned->split_ranking.reference_split_times[s], 1200u) << s;
    EXPECT_EQ(owned->split_ranking.reference_split_times[5], 0u);
    const auto camera = session().race.race_camera.read();
    EXPECT_EQ(camera->work.zoom_word, 0);
    EXPECT_EQ(camera->words.seed, 0u);
    EXPECT_EQ(camera->work.default_zoom, 384.0f);
}

// The race's ranking mode as its cells set it when the race starts: the league switch ranks
// against the league, the arcade (game mode 2) takes the place kept in the first car block, the
// credits race ranks nothing, and every other race ranks against the field, whose names, logos
// and stage times the record holds from the start (the event's stage's field: its slowest driver
// on the slowest class's time, 15.60 s on the loop the owners start with). A replay playing back
// ranks as its race did.
TEST_F(OwnedRaceTest, TheRaceStartSetsTheRankingModeFromTheRaceCells) {
    namespace sc = race::settings_cell;
    struct Case {
        std::uint32_t league, game_mode, replay_mode;
        std::uint8_t credits;
        std::int32_t mode;
    };
    for (const Case c : {Case{0, 0, 0, 0, 1}, Case{0, 1, 1, 0, 1}, Case{0, 3, 0, 0, 1}, Case{1, 1, 0, 0, 3},
                         Case{1, 2, 0, 0, 3}, Case{0, 2, 0, 0, 2}, Case{0, 1, 2, 0, 1}, Case{1, 2, 2, 0, 3},
                         Case{0, 1, 0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.league << " " << c.game_mode << " " << c.replay_mode << " " << int{c.credits});
        {
            auto settings = race::owner_shared::settings::write(session());
            settings->set_u32(sc::league, c.league);
            settings->set_u32(sc::game_mode, c.game_mode);
            settings->set_u8(sc::credits_byte, c.credits);
        }
        session().replay_mode.write()->set_u32(sections::replay_mode::mode, c.replay_mode);
        auto owned = owned_race(owners, [] {});
        const physics::SplitRanking& ranking = owned->split_ranking;
        EXPECT_EQ(ranking.ranking_mode, c.mode);
        EXPECT_EQ(physics::name_value(ranking.field_names[89]), 1534u);
        EXPECT_EQ(ranking.field_logos[89], 20u);
        EXPECT_EQ(ranking.field_stage_times[89], 1560u);
    }
}

// The race takes the display options as it starts: the frame's view settings, its blend of smooth
// frames, the race's split-layout word and the quit question's pictures; a later change of the
// options waits for the next race.
TEST_F(OwnedRaceTest, TheRaceStartTakesTheDisplayOptions) {
    render::DisplayOptions& options = render::display_options();
    struct Case {
        std::uint32_t draw_threads, hud_box, split_layout;
        std::uint8_t quit_pictures;
        std::uint32_t mipmapping;
        bool smooth;
    };
    for (const Case c : {Case{1, 1, 2, 0, 1, true}, Case{0, 3, 0, 1, 0, false}}) {
        options.draw_threads.store(c.draw_threads);
        options.hud_box.store(c.hud_box);
        options.split_layout.store(c.split_layout);
        options.quit_pictures.store(c.quit_pictures);
        owners.picture->gfx.modes.mipmapping = c.mipmapping;
        pacing::inputs().smooth_frames.store(c.smooth);
        auto owned = owned_race(owners, [] {});
        options.hud_box.store(2);
        EXPECT_EQ(owned->frame.settings.draw_threads, c.draw_threads);
        EXPECT_EQ(owned->frame.settings.hud_box, c.hud_box);
        EXPECT_EQ(owned->frame.settings.split_layout, c.split_layout);
        EXPECT_EQ(owned->frame.settings.mipmapping, c.mipmapping == 1);
        EXPECT_EQ(owned->frame.smooth, c.smooth);
        EXPECT_EQ(race::owner_shared::split_choice(session()), c.split_layout) << "the race's split-layout word";
        EXPECT_EQ(owned->race.quit_pictures, c.quit_pictures);
    }
    options.draw_threads.store(0);
    options.hud_box.store(0);
    options.split_layout.store(0);
    options.quit_pictures.store(1);
    owners.picture->gfx.modes.mipmapping = 0;
    pacing::inputs().smooth_frames.store(false);
}

// A race over a loaded level holds the objects' memories its views read, until it ends.
TEST_F(OwnedRaceTest, ARaceOverALevelHoldsTheObjectsMemories) {
    EXPECT_FALSE(owned_race(owners, [] {})->objects) << "no level: no objects";
    session().level.write()->race_level = 1;
    auto owned = owned_race(owners, [] {});
    EXPECT_TRUE(owners.scene->objects.memories_held);
    owned.reset();
    EXPECT_FALSE(owners.scene->objects.memories_held);
}

// The race's start settles the race view cell's counts in the cell itself, where every step of the
// race reads them, and leaves the views' cars as the set-up put them.
TEST_F(OwnedRaceTest, TheRaceStartSettlesTheCountsInTheRaceViewCell) {
    struct Case {
        std::uint32_t cars, players, views;
        std::uint32_t want_cars, want_players, want_views, want_sound_views;
    };
    const Case cases[] = {
        {2, 1, 1, 2, 1, 1, 2},
        {4, 4, 4, 4, 4, 4, 4},
        {0, 0, 0, 1, 1, 1, 2},  // a cell not yet set: one car, one player, one view
        {9, 9, 7, 8, 8, 4, 4},  // past the race's room
        {2, 3, 2, 2, 2, 2, 2},  // no more players than cars
    };
    namespace shared = race::owner_shared;
    for (const Case& c : cases) {
        set_view(c.cars, c.players, c.views);
        RaceWords race;
        settle_race_start(race, session(), owners.system->window_record);
        EXPECT_EQ(shared::car_count(session()), c.want_cars) << c.cars;
        EXPECT_EQ(shared::player_count(session()), c.want_players) << c.players;
        EXPECT_EQ(shared::views(session()), c.want_views) << c.views;
        EXPECT_EQ(race.sound_views, c.want_sound_views) << c.views;
    }
    session().race.view.write()->set_u32(vc::view1_car, car_handle(1));
    RaceWords race;
    settle_race_start(race, session(), owners.system->window_record);
    EXPECT_EQ(shared::view_car_1(session()), car_handle(1));
    EXPECT_EQ(shared::view_car_2(session()), car_handle(1));
}

TEST_F(OwnedRaceTest, ARaceDrivesByTheTapeUntilTheWindowClosesAndThenTakesTheClosingPath) {
    ASSERT_TRUE(sdl::init_video());
    shell::set_close_watch(no_watch);
    while (sdl::poll_event()) {
    }
    struct Closed {};
    int leaves = 0;
    auto owned = owned_race(owners, [&] {
        ++leaves;
        throw Closed{};
    });
    test::use_input_tape(owned->hooks, *owners.input, {{0, 0, 0x1FF, 0, 0, 0}});
    // A stand-in car step that moves each car by its throttle, as the fixtures' races do.
    owned->hooks.car_physics_step = [](RaceContext& context) {
        auto car = context.session.current_car.write();
        car->set_i32(car::position, car->i32(car::position) + car->i32(car::throttle));
        return ok();
    };
    // Each turn moves the frozen clock 20 ms on; turn 50 closes the window.
    std::uint32_t now = 100000, turns = 0;
    system::freeze_clock(owners.system->clock, now);
    owned->hooks.key_step = [&](RaceContext&) {
        system::freeze_clock(owners.system->clock, now += 20);
        if (++turns == 50) {
            sdl::Event quit;
            quit.kind = sdl::Event::Kind::Quit;
            [&] { ASSERT_TRUE(sdl::push_event(quit)); }();
        }
        return ok();
    };
    try {
        const Status ran = race_loop(owned->context);
        ADD_FAILURE() << "the race ended without the window: " << (ran.ok() ? "ok" : ran.error().text);
    } catch (const Closed&) {
    }
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(owners.system->window_record.closed, 1);
    EXPECT_GT(owned->race.race_ticks, 90u);
    EXPECT_GT(car_i32(0, car::position), 0) << "the player's car drove by the tape";
    EXPECT_EQ(car_i32(1, car::position), 0) << "car 1 is no player's";
    EXPECT_FALSE(owned->race.loop_running);
    EXPECT_EQ(car_i32(0, car::out_state), 2);
    EXPECT_EQ(car_i32(0, car::out_state_2), 0);
}

// The scene's textures and slots of the frame's kinds, as a level's texture catalogue leaves them:
// kind k's pool texture k + 1000 and its slot k + 2000, unless it is left unmade.
void make_kinds(scene::TextureSlots& slots, std::initializer_list<std::size_t> kinds) {
    for (const std::size_t k : kinds) {
        slots.system_places[k] = static_cast<std::int32_t>(k + 1000);
        slots.card_places[k] = static_cast<std::int32_t>(k + 2000);
    }
}

namespace tk = texture_kinds;
const std::initializer_list<std::size_t> all_kinds = {196, 197, 198, 199, 200, 220, 221, 256, 1009, 1010};

// The race's key step is the keyboard step over the owners' loop handles: with screenshots
// switched on in the settings text and keypad 0 held, a race writes a screenshot of its screen.
TEST_F(OwnedRaceTest, KeypadZeroInARaceWritesAScreenshotWhenTheSettingsSwitchThemOn) {
    test::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    dir.write("var/tov.cfg", "screensnapshot 1\r\n");
    ASSERT_TRUE(settings::read_settings(owners));
    EXPECT_EQ(owners.picture->gfx.screenshot_switch, 1u);
    // An open 32-bit screen of 16 x 8 the step locks for the picture.
    const gfx::SharedPixels pixels = test::use_software_screen(owners, 16, 8);
    shell::ScreenDescription& screen = owners.system->window_record.screen;
    screen.bits = 32;
    screen.bytes_per_pixel = 4;
    shell::ScreenRecord& record = shell::screen_slot().record;
    const std::uint8_t state_before = record.state;
    record.state = 0;
    owners.input->key_state[gfx::key_keypad_0].store(0xFF);

    auto owned = owned_race(owners, [] {});
    // The clock stands still, so no car step of this carless fixture falls due however slowly
    // the turns run.
    system::freeze_clock(owners.system->clock, 100000);
    // Two turns, then the player's car stops and the race ends by itself.
    int frames = 0;
    owned->hooks.show_frame = [&](RaceContext& context) {
        if (++frames == 2) session::car_blocks_mut(context.session)->set_u32(car::out_state, 0);
        return true;
    };
    const Status ran = race_loop(owned->context);
    record.state = state_before;
    owners.input->key_state[gfx::key_keypad_0].store(0);
    const bool written = std::filesystem::exists("savedata/snapshot/001.png");
    std::filesystem::current_path(before);
    ASSERT_TRUE(ran.ok()) << ran.error().text;
    EXPECT_TRUE(written);
    EXPECT_EQ(frames, 2);
}

TEST_F(OwnedRaceTest, TheFrameTexturesComeFromTheOwnersAndTheLevel) {
    make_kinds(owners.scene->texture_slots, all_kinds);
    owners.scene->texture_slots.texture_place = 77;
    race::owner_shared::settings::write(session())->set_u32(race::settings_cell::numsorted, 40);
    auto owned = owned_race(owners, [] {}, true);
    const race::FrameTextures& t = owned->frame.textures;
    EXPECT_EQ(t.store, &owners.picture->gfx);
    EXPECT_TRUE(t.level);
    EXPECT_EQ(t.map_mode, 40u) << "the course's checkpoint count";
    EXPECT_EQ(t.first_view_map, 1198u);
    EXPECT_EQ(t.further_maps, (std::array<std::int32_t, 2>{2009, 2010}));
    EXPECT_EQ(t.further_slots, (std::array<std::int32_t, 2>{3009, 3010}));
    EXPECT_EQ(t.map_kind_handle, 0xCC000003u);
    ASSERT_EQ(t.kind_slots.size(), scene::texture_slot_count);
    EXPECT_EQ(t.kind_slots[220], 2220);
    EXPECT_EQ(t.kind_slots[5], -1);
    EXPECT_EQ(t.mirror_texture, 1200);
    EXPECT_EQ(t.mirror_picture, 77);
    EXPECT_FALSE(t.mirror_shown) << "the frame shows the mirror, not the race start";
    EXPECT_EQ(t.mud_textures.first_texture, 1256u);
    EXPECT_EQ(t.mud_textures.first_slot, 2256u);
    ASSERT_NE(t.texts, nullptr);
    EXPECT_EQ(&t.texts->strings, &owners.language->strings);
    EXPECT_EQ(t.plates.textures, (std::array<std::uint32_t, 2>{1196, 1197}));
}

// A step whose textures were not made is left off: a texture of none would be painted or a slot of
// none refused every frame.
TEST_F(OwnedRaceTest, AFrameTextureStepWithoutItsTexturesIsLeftOff) {
    struct Case {
        const char* name;
        std::size_t unmade;
        bool maps, mud, pieces, plates;
    };
    const Case cases[] = {
        {"a view map", tk::view_maps + 1, false, true, false, true},
        {"a mud texture", tk::mud, true, false, true, true},
        {"a name plate", tk::plates, true, true, false, false},
        {"a countdown icon", tk::countdown + 1, true, true, false, true},
    };
    for (const Case& c : cases) {
        Owners fresh = owners::construct_owners();
        test::place_race_cars(*fresh.session, 2);
        race::owner_shared::settings::write(*fresh.session)->set_u32(race::settings_cell::numsorted, 40);
        make_kinds(fresh.scene->texture_slots, all_kinds);
        fresh.scene->texture_slots.system_places[c.unmade] = scene::no_texture;
        fresh.scene->texture_slots.card_places[c.unmade] = scene::no_texture;
        race::FrameTextures t;
        const string_table::TextContext texts{fresh.language->strings};
        fill_frame_textures(t, fresh, true, &texts);
        EXPECT_EQ(t.map_mode != 0, c.maps) << c.name;
        EXPECT_EQ(t.level, c.mud) << c.name;
        EXPECT_EQ(!t.kind_slots.empty(), c.pieces) << c.name;
        EXPECT_EQ(t.texts != nullptr, c.plates) << c.name;
        EXPECT_EQ(t.store, &fresh.picture->gfx) << c.name;
    }
    auto owned = owned_race(owners, [] {});
    EXPECT_FALSE(owned->frame.textures.level) << "no level: no map and no mud";
    EXPECT_EQ(owned->frame.textures.map_mode, 0u);
}

// The car block takes the plate as drawn only once the plate texture is locked and its text drawn.
TEST_F(OwnedRaceTest, AFrameOfTheRaceDrawsTheFirstViewsNamePlate) {
    constexpr std::uint32_t added_id = 0x2005;
    gfx::GfxOwner& gfx = owners.picture->gfx;
    gfx.surface.texture_layouts[3] = {{static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 1, 4, 6};
    scene::TextureSlots& slots = owners.scene->texture_slots;
    for (const std::size_t k : {tk::plates, tk::plates + 1}) {
        const auto texture = draw_calls::texture_store::allocate_texture(gfx, gfx::TexturePoolId::System,
                                                                         gfx::texture_kind_base | 3, 64, 32, 1);
        ASSERT_TRUE(texture.ok()) << texture.error().text;
        slots.system_places[k] = static_cast<std::int32_t>(*texture);
    }
    // The plates' typeface: one glyph for every character and a palette of one colour.
    gfx::ListFields list{0, 1u << 20, 64, 1u << 20};
    const auto table = gfx::hold_glyph_table(gfx.glyph_store, list);
    const auto palette = gfx::hold_palette(gfx.glyph_store, list);
    ASSERT_TRUE(table.ok() && palette.ok());
    std::vector<test::GlyphBytes> glyphs(64, test::short_glyph(0, 0, {{1, 1}, {1, 1}}));
    ASSERT_TRUE(gfx::write_glyph_source(gfx.glyph_store, *table, 0, test::glyph_table(glyphs)).ok());
    ASSERT_TRUE(gfx::write_glyph_source(gfx.glyph_store, *palette, 0, std::vector<std::uint8_t>(1024, 0xFF)).ok());
    gfx::Typeface& face = gfx.glyph_store.typefaces[race::plate_typeface];
    face.glyph_table = *table;
    face.palette = *palette;
    face.first_char = 32;
    face.last_char = 90;
    face.flags = 0;
    owners.language->strings.fallback_texts.write(
        std::make_shared<strings::AddedTexts>(strings::AddedTexts{{added_id, "ANA"}}));
    session::car_blocks_mut(session())->set_i32(race::skid_car::plate_wanted, added_id);
    auto owned = owned_race(owners, [] {});
    const Status drawn = owned->hooks.draw_race_frame(owned->context);
    draw_calls::texture_store::release_all_textures(gfx);
    ASSERT_TRUE(drawn.ok()) << drawn.error().text;
    EXPECT_EQ(car_i32(0, race::skid_car::plate_drawn), static_cast<std::int32_t>(added_id));
    EXPECT_EQ(car_i32(0, race::skid_car::plate_wanted), 0);
    EXPECT_EQ(race::blocks_store::car_blocks_ref(session())->load<std::uint8_t>(race::skid_car::plate_valid), 1u);
}

}  // namespace
}  // namespace zelk::drive
