// The level load's steps in the smallest complete game folder: each step reads its files of the
// stage and the car, and a cut file ends the load with its loader's own error or, for the files
// read over a zeroed room, leaves the room's rest zero.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "demo_folder.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "race/best_line/best_line.hpp"
#include "race/level/owned_level_load.hpp"
#include "race/launch/level_tidy.hpp"
#include "drive/owned_launch.hpp"
#include "shell/input/take_screenshot.hpp"
#include "system/font_setup.hpp"
#include "zelk/platform/pool/locked_pixels.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "owners/owners.hpp"
#include "physics/ground.hpp"
#include "physics/layout.hpp"
#include "logfile/damaged_file.hpp"
#include "scene/course/course_prefs.hpp"
#include "scene/objects.hpp"
#include "race/level/loadlevel_init.hpp"
#include "race/level/marks_services.hpp"
#include "race/level/stage_map/packed_map.hpp"
#include "scene/kind_records.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/demo/effects_pictures.hpp"
#include "draw_calls/texture_store/marks_textures.hpp"
#include "hud/textures/map_step.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::race {
namespace {

namespace rs = race::settings_cell;

// The mud table's bytes as the level load left them (none when absent).
std::vector<std::uint8_t> mud_table(const Session& session) {
    const std::size_t length = session.mud.byte_length();
    if (length == SharedTable::absent_length) return {};
    const auto bytes = shared_table::read_bytes(session.mud, 0, length);
    return bytes.ok() && bytes->has_value() ? **bytes : std::vector<std::uint8_t>{};
}
using test::demo;
using test::demo_close_line_points;
using test::FolderReader;

// A fresh race of one player in the folder's car on its stage, loaded over the owners as a race
// loads it: the game fonts and the system textures with it.
struct StageLoad {
    Owners owners = owners::construct_owners();
    OwnedLevel level;
    std::optional<LevelLoad> load;

    explicit StageLoad(std::uint32_t mipmapping = 0, std::uint32_t track = demo().track) {
        owners.scene->path_texts = owners::build_path_texts();
        owners.scene->system_textures.texts = owners.scene->path_texts;
        {
            auto shared = race::owner_shared::settings::write(*owners.session);
            shared->set_u32(rs::track, track);
            shared->set_i32(rs::car_kind(0), demo().car_model);
            shared->set_u32(rs::mipmapping, mipmapping);
        }
        {
            auto view = race::owner_shared::race_view::write(*owners.session);
            view->set_u32(view_cell::players, 1);
            view->set_u32(view_cell::car_count, 1);
        }
        owners.session->race.state.write()->set_u32(state_cell::car_kind_1, static_cast<std::uint32_t>(demo().car_model));
        // The screen's 32-bit texture layouts, as the race's screen mode leaves them, and the 2D
        // layer's picture buffer the sheets are read into.
        gfx::GfxOwner& gfx = owners.picture->gfx;
        const gfx::TextureLayout argb{
            {static_cast<std::int32_t>(0x80000000), {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}, 0, 4, 6};
        gfx.surface.texture_layouts = {argb, argb, argb, argb, argb};
        draw_calls::handles::set_platform_handles(gfx, owners.scene->recorders);
        EXPECT_TRUE(gfx::allocate_picture_buffer(gfx).ok());
        // The front end's fonts, built before any race from the folder's sheets for a 32-bit screen.
        owners.system->window_record.screen.masks = {0xFF, 0xFF00, 0xFF0000, 0};
        owners.system->window_record.screen.bytes_per_pixel = 4;
        const Status fonts = system::build_fonts(*owners.picture, owners.system->window_record);
        EXPECT_TRUE(fonts.ok()) << fonts.error().text;
        load.emplace(owned_level_load(owners, level));
    }
    ~StageLoad() {
        draw_calls::texture_store::release_all_textures(owners.picture->gfx);
        (void)system::release_glyph_store(owners.picture->gfx.glyph_store);
        gfx::free_picture_buffer(owners.picture->gfx);
    }
    StageLoad(const StageLoad&) = delete;
    StageLoad& operator=(const StageLoad&) = delete;
    Status run() { return loadlevel_init(*load); }
    std::vector<std::uint8_t> info_bytes(std::size_t at, std::size_t count) {
        return **shared_table::read_bytes(owners.session->course.info, at, count);
    }
};

class LevelLoadInFolder : public test::InDemoFolder {};

// Each course builds its best line the way its race drives it: the loop and the sprint, and the
// courses the level load turns round (a loop and a sprint), whose line faces carry the mark of the
// way back (a line of the forward mark left them without a best line, and their races unstarted).
TEST_F(LevelLoadInFolder, EachCourseBuildsItsBestLineTheWayItsRaceDrivesIt) {
    for (const std::uint32_t course : {21u, 22u, 31u, 34u}) {
        SCOPED_TRACE(fmt::format("course {}", course));
        StageLoad stage(0, course);
        const Status loaded = stage.run();
        ASSERT_TRUE(loaded.ok()) << loaded.error().text;
        const Status built = best_line::build(*stage.owners.session, *stage.owners.scene);
        ASSERT_TRUE(built.ok()) << built.error().text;
        EXPECT_GE(owner_shared::numsorted(*stage.owners.session), 2u);
    }
}

// The race settings' mip-mapping word reaches the texture catalogue: at 1 the textures it
// allocates have their smaller levels.
TEST_F(LevelLoadInFolder, ARaceWithMipMappingAllocatesTheTexturesLevels) {
    auto most_levels = [](const Owners& owners) {
        const gfx::TexturePool& pool = owners.picture->gfx.textures.system;
        std::uint32_t most = 0;
        for (std::uint32_t n = 0; n < pool.count; ++n) most = std::max(most, pool.textures[n].level_count);
        return most;
    };
    StageLoad plain(0);
    const Status loaded = plain.run();
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;
    EXPECT_EQ(most_levels(plain.owners), 1u);
    // The demo folder's pictures are too small to halve into every level: the load that follows
    // the catalogue refuses them, after the levels were allocated.
    StageLoad mipmapped(1);
    (void)mipmapped.run();
    EXPECT_GT(most_levels(mipmapped.owners), 1u);
}

// The first texel of each system texture's first level (0 for a texture of no pixels).
std::vector<std::uint32_t> first_texels(Owners& owners) {
    const gfx::TexturePool& pool = owners.picture->gfx.textures.system;
    std::vector<std::uint32_t> texels;
    for (std::uint32_t n = 0; n < pool.count; ++n) {
        const gfx::SharedPixels level = pool.textures[n].level_count == 0 ? nullptr : gfx::find_locked_pixels(pool.textures[n].levels[0] + 1);
        texels.push_back(level && !level->words.empty() ? level->words[0] : 0);
    }
    return texels;
}

// The stage's preferences give the textures their tone: with the brightness halved every texture
// that takes the tone loads darker than the same load at the unchanged 256, and none lighter.
TEST_F(LevelLoadInFolder, TheStagesPreferencesToneTheSystemTextures) {
    std::vector<std::uint32_t> plain, dark;
    {
        StageLoad stage;
        const Status loaded = stage.run();
        ASSERT_TRUE(loaded.ok()) << loaded.error().text;
        plain = first_texels(stage.owners);
    }
    const std::string preferences = fmt::format("files/levels/level{:02}/localdat", demo().track);
    std::vector<std::uint8_t> bytes = bytes_of(preferences);
    bytes.at(prefs::tone_brightness) = 128;  // 256 -> 128: its low byte 0, its second byte 1 -> 0
    bytes.at(prefs::tone_brightness + 1) = 0;
    dir.write(preferences, bytes);
    {
        StageLoad stage;
        const Status loaded = stage.run();
        ASSERT_TRUE(loaded.ok()) << loaded.error().text;
        dark = first_texels(stage.owners);
    }
    ASSERT_EQ(plain.size(), dark.size());
    std::size_t darker = 0;
    for (std::size_t n = 0; n < plain.size(); ++n) {
        for (std::uint32_t shift : {0u, 8u, 16u})
            EXPECT_LE((dark[n] >> shift) & 0xFF, (plain[n] >> shift) & 0xFF) << "texture " << n;
        if (dark[n] != plain[n]) ++darker;
    }
    EXPECT_GT(darker, 0u) << "a texture that takes the tone";
}

// The race tidy gives the course's two memory lists back, and the next race's load takes them
// again: a second race in the same run loads its level as the first did. After the tidy the
// game's memory counters read what they read before the load (the marks' blocks, the ring, the
// particles store and the corner table counted out with the rest).
TEST_F(LevelLoadInFolder, TheTidyGivesTheCourseListsBackAndTheNextRaceLoadsItsLevelAgain) {
    StageLoad stage;
    Session& session = *stage.owners.session;
    auto sizes = [&session] {
        return std::array<std::uint32_t, 2>{session.course_lists[0].read()->size, session.course_lists[1].read()->size};
    };
    const std::uint32_t current_before = memory::counters().current;
    const Status first = stage.run();
    ASSERT_TRUE(first.ok()) << first.error().text;
    const std::array<std::uint32_t, 2> loaded = sizes();
    const std::vector<std::uint32_t> texels = first_texels(stage.owners);
    EXPECT_EQ(loaded, (std::array<std::uint32_t, 2>{0x1300000, 0x400000}));
    race::LaunchContext context{stage.owners, drive::launch_ops(stage.owners)};
    ASSERT_TRUE(race::unload_game_fonts(stage.owners.picture->gfx.glyph_store, stage.level.fonts).ok());
    stage.owners.system->window.quit.store(1);  // no audio thread here: the sounds' waits end after one slice
    const Status tidied = race::tidy_everything(context, false);
    stage.owners.system->window.quit.store(0);
    ASSERT_TRUE(tidied.ok()) << tidied.error().text;
    EXPECT_EQ(sizes(), (std::array<std::uint32_t, 2>{0, 0}));
    EXPECT_EQ(memory::counters().current, current_before) << "bytes of the level still counted";
    const Status again = stage.run();
    ASSERT_TRUE(again.ok()) << again.error().text;
    EXPECT_EQ(sizes(), loaded);
    // The tidy released every texture: the second load reads each picture into them again (the
    // credits race that follows another once drew its course from empty textures).
    EXPECT_EQ(first_texels(stage.owners), texels);
    EXPECT_NE(game_log().find("LOADLEVEL_TIDY : dealloc course"), std::string::npos);
}

// With screenshots switched on and keypad 0 held, the texture levels' step takes a screenshot of
// the screen the frame holds (this test's screen has no rows, so the writer says why there is no
// picture); with the key up it takes none.
TEST_F(LevelLoadInFolder, KeypadZeroHeldDuringTheLoadTakesAScreenshot) {
    auto screenshots_tried = [this] {
        std::size_t tried = 0;
        for (const std::string& line : program_log.lines()) tried += line.starts_with("gfx: the screenshot was not taken");
        return tried;
    };
    for (const bool held : {false, true}) {
        StageLoad stage;
        gfx::GfxOwner& gfx = stage.owners.picture->gfx;
        gfx.screenshot_switch = 1;
        gfx.surface.locked = 1;  // the loading frame holds the screen
        stage.owners.input->key_state[gfx::key_keypad_0].store(held ? 0xFF : 0);
        program_log.clear();
        const Status loaded = stage.run();
        gfx.surface.locked = 0;
        ASSERT_TRUE(loaded.ok()) << loaded.error().text;
        EXPECT_EQ(screenshots_tried(), held ? 1u : 0u) << held;
    }
}

TEST_F(LevelLoadInFolder, EveryStepReadsTheStageAndTheCar) {
    StageLoad stage;
    const Status loaded = stage.run();
    ASSERT_TRUE(loaded.ok()) << loaded.error().text << "\n" << game_log();
    Session& session = *stage.owners.session;

    // The course: a record for each run of the loop's quads in one 32 m cell (twelve) and one for
    // each of the four cells in the loop's middle that only its inner grass reaches; sixteen road
    // quads, the sound spot, the faces of the racing line (one a road point, the close ones after
    // the start line and those between the road points past them), the trackside camera, the
    // forty trackside objects' marks (four boards, twenty-three posts and thirteen trees), and the
    // grass: a band beside each edge of every road quad and a triangle from each inner band to the
    // loop's middle.
    constexpr std::uint32_t road_points = 16, grass_faces = 2 * road_points + road_points;
    const auto header = *session.course_header.read();
    EXPECT_EQ(header.counts.record_count, 12u + 4u);
    const std::size_t line_faces = test::demo_loop_line_point(15) + 1;
    EXPECT_EQ(header.counts.face_count, 18u + line_faces + 40u + grass_faces);
    // Points: an inner and an outer a road point, a point for each line face, the sound spot's,
    // the camera's and each trackside object's; the grass bands' two corners at each edge of every
    // road point, and the loop's middle.
    constexpr std::uint32_t grass_points = 2 * 2 * road_points + 1;
    EXPECT_EQ(header.words[0], 34u + line_faces + 40u + grass_points);
    // The preferences, laid over the record.
    EXPECT_EQ(session::read(session.scene_vars)->u32(prefs::picture_lists_a), 100u);
    EXPECT_EQ(session::read(session.scene_vars)->u32(prefs::slot_kind_defaults + 4), 1u);
    // The info files in the course info, the kind records in the texture infos.
    const auto text_a = bytes_of("files/a/textinfo");
    EXPECT_EQ(stage.info_bytes(0, text_a.size()), text_a);
    const auto kinds = bytes_of("files/a/objsinfo");
    EXPECT_TRUE(std::ranges::equal(session::read(session.texture_infos)->bytes(scene::kind_records_at, kinds.size()), kinds));
    // The error list, the stage map's tiles (round the loop, as far as the map disc reaches from
    // it) and the car's mud map.
    const auto errors = bytes_of("files/r/error21");
    EXPECT_TRUE(std::ranges::equal(session.error_list.read()->bytes(0, errors.size()), errors));
    EXPECT_EQ(session.map_tiles.lock()->value().tile_count, 100u);
    EXPECT_EQ(mud_table(session), bytes_of("files/b/mudfile.000"));
    // The course's object in slot 1 and the car's body in slot 80, eight points each.
    const scene::ObjectTables& objects = stage.owners.scene->objects;
    EXPECT_EQ(objects.slot_numbers[1], 1);
    EXPECT_EQ(objects.point_count[1], 8u);
    EXPECT_EQ(objects.slot_numbers[80], 401);
    EXPECT_GT(objects.point_count[80], 0u);
    // The textures: the course's own, the plates every stage sets and the car's eight.
    const auto& pictures = stage.owners.scene->texture_slots.loaded_pictures;
    for (std::int32_t number : {100, 1800, 900, 1000, 1007})
        EXPECT_NE(std::ranges::find(pictures, number), pictures.end()) << number;
    // The marks set up from the car's marks kind: its pictures read, the particle ring built.
    EXPECT_EQ(session.marks.handover.read()->ready, 1);
    EXPECT_EQ(std::string(session.marks.kind_scales.read()->stage_path.data()), "files\\m\\edge00.pcx");
    EXPECT_EQ(session.marks.ring.variables.read()->head, 1u);
    EXPECT_EQ(session.marks.lists.ring.read()->size, 151552u);
    // The sprite cells, from the marks' info: every cell the effects draw with (the ring's sprites,
    // the flare's parts, the mark slots and the sparks) is a square of its own on the marks
    // texture, as wide as it is high.
    {
        std::vector<std::size_t> drawn = {51, 52, 62, 63, 88};
        for (std::size_t n = 64; n <= 73; ++n) drawn.push_back(n);
        for (std::size_t n = 80; n <= 87; ++n) drawn.push_back(n);
        const auto cells = session.marks.cells.read();
        std::set<std::array<float, 8>> seen;
        for (std::size_t n : drawn) {
            SCOPED_TRACE(n);
            const auto& cell = cells->cells[n];
            std::array<float, 8> corners{};
            std::copy_n(cell.begin(), 8, corners.begin());
            EXPECT_TRUE(seen.insert(corners).second) << "a cell sharing its corners";
            EXPECT_LT(cell[0], cell[2]);  // corner 0 left of corner 1
            EXPECT_LT(cell[1], cell[5]);  // and above corner 3 (the record's words 4 and 5)
            EXPECT_EQ(cell[8], 1.0f);
        }
    }
    EXPECT_NE(game_log().find("LOADLEVEL_INIT : init mark"), std::string::npos);
    EXPECT_NE(game_log().find("LOADLEVEL_INIT : finis"), std::string::npos);
}

// All round the loop, across the road's width, the ground search finds a road quad under the
// place (its cell's records hold it), and the quad's texture gives the road's gravel under each
// of its quarters: a car can drive the whole loop with grip.
TEST_F(LevelLoadInFolder, EveryPlaceOnTheLoopsRoadIsFoundAndIsGravel) {
    StageLoad stage;
    const Status loaded = stage.run();
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;
    Session& session = *stage.owners.session;
    constexpr double metre = 65536.0;
    InlineSection<std::uint32_t> mask;
    InlineSection<physics::GroundQuery> query;
    std::set<std::int32_t> faces;
    for (int degree = 0; degree < 360; degree += 3) {
        for (const double radius : {56.5, 59.0, 62.5}) {
            const double turn = degree * 3.14159265358979 / 180.0;
            *query.write() = physics::GroundQuery{static_cast<std::int32_t>(std::lround(radius * std::cos(turn) * metre)),
                                                  static_cast<std::int32_t>(std::lround(radius * std::sin(turn) * metre))};
            const Result<bool> found = physics::ground_search(mask, query, session);
            ASSERT_TRUE(found.ok()) << found.error().text;
            ASSERT_TRUE(*found) << degree << " degrees, " << radius << " m";
            faces.insert(query.read()->face);
        }
    }
    EXPECT_EQ(faces.size(), 16u) << "every road quad";
    for (const std::int32_t face : faces) {
        const std::uint32_t texture = (*course::face_word_at(session.course.faces, static_cast<std::uint32_t>(face), 0) >> 8) & 0xFF;
        for (std::uint32_t quarter = 0; quarter < 4; ++quarter)
            EXPECT_EQ(session::read(session.texture_infos)->u8(64 * texture + 16 + quarter), test::road_ground_kind) << face << " " << quarter;
    }
}

// The ring's particles (the demo grounds' dust, spray, snow and stones, the game's own smoke and
// twins) draw from the marks texture at the cell places the marks set up: each cell lands on the
// ground mask's rows of the texture (white, its shape in the alpha), not on the HUD's sheet above
// them, and the sprites drawn with it are squares, its cell factor 1 (the ring sprites' factor of
// cell c: word (4c mod 9) - 1 of cell record 4c / 9, or its word 8 when 4c mod 9 is 0).
TEST_F(LevelLoadInFolder, TheParticlesCellsLieOnTheGroundMaskAndDrawSquares) {
    StageLoad stage;
    const Status loaded = stage.run();
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;
    Session& session = *stage.owners.session;
    const marks::PlaceTable places = *session.marks.places.read();
    const auto mask_place = stage.owners.scene->texture_slots.system_places[draw_calls::texture_store::mask_texture_slot];
    const gfx::TexturePool& pool = stage.owners.picture->gfx.textures.system;
    ASSERT_GE(mask_place, 0);
    const gfx::SharedPixels texels = gfx::find_locked_pixels(pool.textures[static_cast<std::size_t>(mask_place)].levels[0] + 1);
    ASSERT_TRUE(texels && texels->words.size() >= 256u * 256u);
    for (const demo::ParticleCell& cell : demo::particle_cells) {
        SCOPED_TRACE(int{cell.cell});
        const marks::Place& p = places[cell.cell];
        const auto x0 = static_cast<std::size_t>(p[0] * 256), y0 = static_cast<std::size_t>(p[1] * 256);
        const auto x1 = static_cast<std::size_t>(p[2] * 256), y1 = static_cast<std::size_t>(p[3] * 256);
        EXPECT_GE(y0, 128u) << "on the ground mask's rows";
        std::uint32_t most = 0;
        for (std::size_t y = y0; y <= std::min<std::size_t>(y1, 253); ++y)
            for (std::size_t x = x0; x <= x1; ++x) {
                const std::uint32_t texel = texels->words[256 * y + x];
                EXPECT_EQ(texel & 0xFFFFFF, 0xFFFFFFu) << x << ", " << y << ": white";
                most = std::max(most, texel >> 24);
            }
        EXPECT_GT(most, 100u) << "the shape's alpha";
        if (cell.look == demo::ParticleLook::stones) continue;  // drawn upright, by sub-cell
        const std::size_t n = 4u * cell.cell;
        const float factor = session.marks.cells.read()->cells[n / 9][n % 9 == 0 ? 8 : n % 9 - 1];
        EXPECT_FLOAT_EQ(factor, 1.0f);
    }
}

// The HUD's map of the loop: a car on the road, on the line position nearest it (as the car's
// checkpoint follows it), has its map place (from the line's map anchors and its distance from
// its line face's point) on the road the stage map draws, a light band; the loop's middle is
// land, darker. The cars stand abeam every line position the races drive (the close points after
// the start line and those between the road points round the bends too): on the line, in the
// road's middle and a metre in from each edge. (Every channel is tested, so that the map's pixel
// layout does not matter.) The line's last position is left out: the best line gives it its map
// place from the pair of anchors before it, not its own anchor's.
// The place of the loop's line position r, its line face's point (x, z).
std::optional<std::array<double, 2>> line_position_place(Session& session, std::uint32_t r) {
    const auto place = session::CheckpointPlace::live(session.checkpoint_tables);
    const auto point = course::face_word_at(session.course.faces, session::word_by_address(place, r), 4);
    if (!point.ok()) return std::nullopt;
    scene_points::PointOverlay overlay;
    const auto px = scene_points::coordinate_at(session.course, overlay, *point, 0, "the test");
    const auto pz = scene_points::coordinate_at(session.course, overlay, *point, 2, "the test");
    if (!px.ok() || !pz.ok()) return std::nullopt;
    return std::array{static_cast<double>(*px), static_cast<double>(*pz)};
}

// The loop's line position whose line face's point lies nearest (x, z).
std::uint32_t nearest_line_position(Session& session, std::int32_t x, std::int32_t z) {
    std::uint32_t best = 0;
    double best_distance = -1;
    for (std::uint32_t r = 0; r < owner_shared::numsorted(session); ++r) {
        const auto at = line_position_place(session, r);
        if (!at) continue;
        const double distance = std::hypot(static_cast<double>(x) - (*at)[0], static_cast<double>(z) - (*at)[1]);
        if (best_distance < 0 || distance < best_distance) best = r, best_distance = distance;
    }
    return best;
}

TEST_F(LevelLoadInFolder, ACarOnTheLoopsRoadStandsOnTheRoadOfTheStageMap) {
    StageLoad stage;
    const Status loaded = stage.run();
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;
    Session& session = *stage.owners.session;
    const auto texel_at = [&](std::int32_t x, std::int32_t y) -> std::optional<std::uint32_t> {
        const auto value = session.map_tiles.lock()->value();
        const MapTile& tile = value.tiles[static_cast<std::size_t>(y / 16) * map_tiles_across + static_cast<std::size_t>(x / 16)];
        if (tile.kind != MapTileKind::Filled) return std::nullopt;
        std::uint32_t texel = 0;
        std::memcpy(&texel, value.pixels.data() + tile.offset + 4 * (static_cast<std::size_t>(y % 16) * 16 + static_cast<std::size_t>(x % 16)), 4);
        return texel;
    };
    const auto channels_at_least = [](std::uint32_t texel, std::uint32_t least) {
        return (texel & 0xFF) >= least && (texel >> 8 & 0xFF) >= least && (texel >> 16 & 0xFF) >= least;
    };
    constexpr double metre = 65536.0;
    // The loop's road runs 4 m either side of its middle, 60 m from the loop's middle.
    constexpr std::array<double, 3> radii{57.0, 60.0, 63.0};
    const std::uint32_t positions = owner_shared::numsorted(session);
    ASSERT_EQ(positions, test::demo_loop_line_point(15) + 1);
    for (std::uint32_t r = 0; r + 1 < positions; ++r) {
        SCOPED_TRACE(r);
        const auto on_line = line_position_place(session, r);
        ASSERT_TRUE(on_line);
        const double turn = std::atan2((*on_line)[1], (*on_line)[0]);
        std::vector<std::array<double, 2>> cars{*on_line};
        for (const double radius : radii) cars.push_back({radius * std::cos(turn) * metre, radius * std::sin(turn) * metre});
        for (const auto& car : cars) {
            const auto x = static_cast<std::int32_t>(std::lround(car[0])), z = static_cast<std::int32_t>(std::lround(car[1]));
            SCOPED_TRACE(std::hypot(car[0], car[1]) / metre);
            const std::uint32_t position = nearest_line_position(session, x, z);
            if (position + 1 == positions) continue;
            const auto at = map_scroll(session, position, x, z);
            ASSERT_TRUE(at.ok()) << at.error().text;
            const std::optional<std::uint32_t> road = texel_at((*at)[0] >> 16, (*at)[1] >> 16);
            ASSERT_TRUE(road) << "a filled tile";
            EXPECT_TRUE(channels_at_least(*road, 0xA0)) << std::hex << *road;
        }
    }
    const auto middle = map_scroll(session, 0, 0, 0);
    ASSERT_TRUE(middle.ok());
    const std::optional<std::uint32_t> land = texel_at((*middle)[0] >> 16, (*middle)[1] >> 16);
    ASSERT_TRUE(land);
    EXPECT_FALSE(channels_at_least(*land, 0x80)) << std::hex << *land;
}

TEST_F(LevelLoadInFolder, EachFileCutEndsTheLoadWithItsLoadersErrorOrReadsAsFarAsItGoes) {
    struct Case {
        FolderReader reader;
        std::string_view error;  // empty: the load goes on
    } cases[] = {
        {FolderReader::course, files::damaged_file_notice},
        // The stage map cut within its tiles' pixels (at a whole pixel): the loop's pixels come in
        // two runs of reads, and the second finds none.
        {FolderReader::stage_map, race::game_map::packed_short_read},
        // Read over a zeroed room: the rest stays zero.
        {FolderReader::stage_data, ""},
        // A picture's rows past its file's end read as the format's empty rows.
        {FolderReader::texture, ""},
        // So do the marks' pictures, whose rows the marks read back whole.
        {FolderReader::marks_picture, ""},
        // The splines' blend table is read whole.
        {FolderReader::marks_table, race::buffer_not_filled},
        // The race's font picture: a cut sheet holds the glyphs above its cut.
        {FolderReader::font_picture, ""},
    };
    for (const Case& c : cases) {
        for (const test::FolderFile* file : demo().read_by(c.reader)) {
            // The loop's load reads none of the other courses' or the other cars' files.
            if (demo().read_by_others_alone(file->path)) continue;
            SCOPED_TRACE(file->path);
            cut(*file);
            StageLoad stage;
            const Status loaded = stage.run();
            if (c.error.empty()) {
                EXPECT_TRUE(loaded.ok()) << loaded.error().text;
            } else {
                EXPECT_EQ(loaded.ok() ? "" : loaded.error().text, c.error);
            }
            dir.write(file->path, file->bytes);
        }
    }
    // The mud map keeps the cut file's bytes and zeros past them.
    const test::FolderFile& mud = demo().file("files/b/mudfile.000");
    cut(mud);
    StageLoad stage;
    ASSERT_TRUE(stage.run().ok());
    std::vector<std::uint8_t> expected = test::cut_bytes(mud);
    expected.resize(mud_map_size, 0);
    EXPECT_EQ(mud_table(*stage.owners.session), expected);
}

TEST_F(LevelLoadInFolder, AFontPictureOfNoGlyphEndsTheLoadWithItsMessage) {
    // The alpha sheet alone: the colour sheet is gone, so the series gives no glyph and the
    // game fonts' failure says so beside its code.
    const test::FolderFile& colour = demo().file("files/d/fnt/fnt22_01.pcx");
    std::filesystem::remove(dir.path() / colour.path);
    StageLoad stage;
    const Status loaded = stage.run();
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().code, 0x80E48062u);
    EXPECT_EQ(loaded.error().text, gfx::font_picture_without_glyphs);
}

TEST_F(LevelLoadInFolder, TheCarsFourWheelsAreItsLowestCollisionPointsAtItsCornersUnderItsBody) {
    StageLoad stage;
    const Status loaded = stage.run();
    ASSERT_TRUE(loaded.ok()) << loaded.error().text;
    namespace car = physics::car;
    const auto cars = session::read(stage.owners.session->car_blocks);
    const std::uint32_t count = cars->u32(car::probe_count);
    ASSERT_GT(count, 6u);
    auto point = [&](std::uint32_t k) {
        return std::array<float, 3>{cars->f32(car::wheel_x + 4 * k), cars->f32(car::wheel_y + 4 * k),
                                    cars->f32(car::wheel_z + 4 * k)};
    };
    // Points 0..3 are the wheels (4 and 5 the car's middle and the probes' height); from 6 on the body.
    const float wheel_height = point(0)[1];
    EXPECT_GE(wheel_height, 0.0f) << "lifted at or over the place";
    std::set<std::pair<bool, bool>> corners;
    for (std::uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(point(k)[1], wheel_height) << k;
        corners.insert({point(k)[0] > 0, point(k)[2] > 0});
    }
    EXPECT_EQ(corners.size(), 4u) << "one wheel at each corner";
    for (std::uint32_t k = 6; k < count; ++k) EXPECT_GT(point(k)[1], wheel_height) << k;
    EXPECT_EQ(point(5)[1], point(6)[1]) << "the probes' height: the lowest body point";
}

TEST_F(LevelLoadInFolder, EachCutObjectFileIsDamagedThoughReadAfterAWholeOne) {
    // Each object file cut in turn, the first the load reads (the course's, slot 1) among them:
    // one read after a whole file never borrows that file's bytes past its cut.
    const auto objects = demo().read_by(FolderReader::object);
    ASSERT_GT(objects.size(), 1u);
    for (const test::FolderFile* file : objects) {
        if (demo().read_by_others_alone(file->path)) continue;
        SCOPED_TRACE(file->path);
        cut(*file);
        StageLoad stage;
        const Status loaded = stage.run();
        EXPECT_EQ(loaded.ok() ? "" : loaded.error().text, scene::object_damaged);
        dir.write(file->path, file->bytes);
    }
}

}  // namespace
}  // namespace zelk::race
