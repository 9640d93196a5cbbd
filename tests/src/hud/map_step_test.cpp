// The view cars' map textures: a car's map position from its course record, the window that
// follows the car, the tiles copied into the map texture (blank outside the grid), copied once
// while the car stands, the tile and further-player refusals, and the draw offsets.
#include "hud/textures/map_step.hpp"

#include <gtest/gtest.h>

#include "draw_calls/texture_store/texture_store.hpp"
#include "hud/elements/hud_words.hpp"
#include "hud/textures/frame_textures.hpp"
#include "hud/textures/overview_map.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/test/course_tables.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/race_frame.hpp"

namespace zelk::race {
namespace {

// Checks the texture work done for the race views: where a car lands on its map, which tiles reach
// the map texture, which slots are marked for reload, and how the mirror's texture and the
// overview map are filled. Each test builds a Maps fixture, changes a few inputs, runs a step and
// reads back car words, texels, the reload list or the error text. The fixture loads its course
// first, and origin() then ties the cars' record to a face, so it comes before a run whose map
// position matters. Tests of throw_mud_texels take the car snapshots beforehand and end them
// afterwards.
constexpr std::uint32_t blank = 0xFF101010, land = 0xFF30C060;
constexpr std::uint32_t record = 3;  // the course record the cars are on
// The fixture stands its cars exactly on the face's point, so their distance is zero and their map
// position equals the origin a test sets.
constexpr std::int32_t point_x = 1000, point_z = 2000;

struct Maps {
    test::DrawScene scene{8, 8};
    test::RaceFrame frame;
    std::uint32_t texture = 0;

    // The second map texture must be made straight after the first, because texel() reaches it by
    // adding n to the first one's number.
    explicit Maps(std::uint32_t views = 1) : frame(views) {
        texture = scene.system_texture(128, 128);
        scene.system_texture(128, 128);  // view slot 1's map texture follows
        FrameTextures& t = frame.context.textures;
        t.store = scene.frame.get();
        t.level = true;
        t.map_mode = 2;
        t.first_view_map = texture;
        test::CourseTablesBuilder course;
        const std::uint32_t p = course.add_point(point_x, 0, point_z);
        course.add_face({p, p, p, p});
        course.load(*frame.session);
        StageMap map;
        map.background = blank;
        // Only tile row 0 is filled. A tile is 16 by 16 texels, so land covers map texels 0 to 127
        // across and 0 to 15 down, and the other tiles show the background.
        for (std::uint32_t c = 0; c < 8; ++c) fill(map, c, 0, land);
        *frame.session->map_tiles.lock() = std::move(map);
        for (std::uint32_t car = 0; car < 4; ++car) {
            frame.set_car<std::uint32_t>(car, map_car::course_record, record);
            frame.set_car<std::int32_t>(car, map_car::x, point_x);
            frame.set_car<std::int32_t>(car, map_car::z, point_z);
        }
    }
    static void fill(StageMap& map, std::uint32_t column, std::uint32_t row, std::uint32_t colour) {
        MapTile& tile = map.tiles[row * map_tiles_across + column];
        tile.kind = MapTileKind::Filled;
        // The offset counts bytes and must be taken before the pushes below. Each tile adds 256
        // texels of 4 bytes, so the tile in column 2 starts at 2048.
        tile.offset = map.pixels.size();
        for (int k = 0; k < 256; ++k)
            for (int b = 0; b < 4; ++b) map.pixels.push_back(static_cast<std::uint8_t>(colour >> (8 * b)));
    }
    // The record's map origin, in whole map texels.
    void origin(std::int32_t x, std::int32_t y) {
        // The tables are addressed by byte, hence the factor 4 on each word index. The origins are
        // 16.16 fixed point, so 10 is stored as 655360. Calling this again replaces the origin,
        // which moves the cars on the map without touching their course position.
        auto tables = session::write(frame.session->checkpoint_tables);
        tables->set_u32(4 * (session::checkpoints::a_first_word + record), 0);  // face 0
        tables->set_i32(4 * (22630 + record), x * 65536);
        tables->set_i32(4 * (27776 + record), y * 65536);
    }
    std::int32_t car(std::uint32_t n, std::size_t at) { return frame.car_word<std::int32_t>(n, at); }
    std::uint32_t texel(std::uint32_t x, std::uint32_t y, std::uint32_t n = 0) {
        return scene.system_picture(texture + n)->words[y * 128 + x];
    }
    Status run() { return frame_maps(*frame.session, frame.context); }
};

TEST(MapScroll, TheCarsDistanceFromItsFacesPointIn96ths) {
    Maps m;
    m.origin(10, 20);
    // The two top bits set on the record must not change the result. The distance of 10001 fits a
    // factor of 96/1000, which gives 960.096: x gains 960 and z loses 960, where rounding down
    // would have made it -961.
    const auto at = map_scroll(*m.frame.session, record | 0xC0000000u, point_x + 10001, point_z + 10001);
    ASSERT_TRUE(at.ok()) << at.error().text;
    EXPECT_EQ((*at)[0], 10 * 65536 + 960);
    EXPECT_EQ((*at)[1], 20 * 65536 - 960) << "z runs the other way, truncated toward zero";
    m.frame.session->course.faces.set_absent();
    EXPECT_EQ(map_scroll(*m.frame.session, record, 0, 0).error().text, "no course faces");
}

// The face's point is its first vertex word: a line's mark face holds its kind and tag in its
// first word, and its point need not be the course's first.
TEST(MapScroll, TheFacesPointIsItsFirstVertexNotItsKindWord) {
    Maps m;
    test::CourseTablesBuilder course;
    // This point takes index 0 as a decoy. Measuring from it instead of the face's own point would
    // put x off by 701000 course units.
    course.add_point(-700000, 0, 900000);
    const std::uint32_t p = course.add_point(point_x, 0, point_z);
    course.add_face({p, p, p, p}, 0xFF, 0x3E00);
    course.load(*m.frame.session);
    m.origin(10, 20);
    const auto at = map_scroll(*m.frame.session, record, point_x + 10001, point_z + 10001);
    ASSERT_TRUE(at.ok()) << at.error().text;
    EXPECT_EQ((*at)[0], 10 * 65536 + 960);
    EXPECT_EQ((*at)[1], 20 * 65536 - 960);
}

TEST(MapStep, TheWindowFollowsTheCarAndTheTilesUnderItAreCopied) {
    struct Case {
        std::int32_t texel;
        std::int32_t window;
        std::uint32_t first_column;  // what texture column 0 shows
    };
    // The window moves in whole tiles of 16 texels. Texel 51 gives -16, so texture columns 0 to 15
    // lie left of the grid and show the background, while 60 and 76 keep column 0 on land.
    const Case cases[] = {{60, 0, land}, {76, 16, land}, {51, -16, blank}};
    for (const Case& c : cases) {
        Maps m;
        m.origin(c.texel, 60);
        const Status status = m.run();
        ASSERT_TRUE(status.ok()) << status.error().text;
        EXPECT_EQ(m.car(0, map_car::window_u), c.window) << c.texel;
        EXPECT_EQ(m.car(0, map_car::window_v), 0) << c.texel;
        EXPECT_EQ(m.car(0, map_car::map_x), c.texel * 65536) << c.texel;
        EXPECT_EQ(m.frame.car_word<std::uint8_t>(0, map_car::redrawn), 1) << c.texel;
        EXPECT_EQ(m.texel(0, 0), c.first_column) << c.texel;
        EXPECT_EQ(m.texel(0, 16), blank) << c.texel << ": tile row 1 is empty";
        // In whole texels the offset is twice the car's place inside the window, less 96. Texel 76
        // with window 16 gives 2 * 60 - 96 = 24, and texel 51 with window -16 gives 2 * 67 - 96 =
        // 38.
        EXPECT_EQ(m.car(0, map_car::offset_x), 2 * c.texel * 65536 - c.window * 0x20000 - 0x600000) << c.texel;
    }
    EXPECT_EQ(map_draw_offsets(0, 0, {0, 0}), (std::array<std::int32_t, 2>{-0x600000, -0x600000}));
}

// A copy is made when the car's window differs from the one saved for its view slot. The first two
// runs share one origin, so the second finds them equal.
TEST(MapStep, AStandingCarCopiesItsTilesOnceAndAnotherWindowRedraws) {
    Maps m;
    m.origin(60, 60);
    ASSERT_TRUE(m.run().ok());
    EXPECT_EQ(m.frame.car_word<std::uint8_t>(0, map_car::redrawn), 1);
    ASSERT_TRUE(m.run().ok());
    EXPECT_EQ(m.frame.car_word<std::uint8_t>(0, map_car::redrawn), 0) << "the window and the saved one agree";
    // The car's window is still 0, 0, so the saved 16 forces a copy although the car has not
    // moved.
    m.frame.owner->map_windows[0] = {1, 16, 0};  // the slot last showed another car's window
    ASSERT_TRUE(m.run().ok());
    EXPECT_EQ(m.frame.car_word<std::uint8_t>(0, map_car::redrawn), 1);
    // The run above left the redrawn byte at 1, so the 0 read below shows that the step clears it
    // in this mode instead of leaving it stale.
    m.frame.context.textures.map_mode = 1;
    ASSERT_TRUE(m.run().ok());
    EXPECT_EQ(m.frame.car_word<std::uint8_t>(0, map_car::redrawn), 0) << "no maps below mode 2";
}

TEST(MapStep, RefusalsGiveTheTexturesLockBack) {
    {
        Maps m;
        m.origin(60, 60);
        // Tile 3 is row 0, column 3, which lies inside the window at 0, 0, so the copy has to deal
        // with it.
        m.frame.session->map_tiles.lock()->value().tiles[3].kind = MapTileKind::Marked;
        EXPECT_EQ(m.run().error().text, tile_never_filled);
        // A lock left behind by the refused step would show here, so the step must release the
        // texture on its error path too.
        EXPECT_TRUE(draw_calls::texture_store::lock_texture(*m.scene.frame, m.texture).ok()) << "unlocked again";
        draw_calls::texture_store::unlock_texture(*m.scene.frame, m.texture);
    }
    {
        Maps m;
        m.origin(60, 60);
        *m.frame.session->map_tiles.lock() = std::nullopt;
        EXPECT_EQ(m.run().error().text, no_map_tiles);
        // With no part of the grid in the window there is no tile to look up, so the missing stage
        // map is no reason to refuse. The background colour comes from the stage map as well,
        // which is why the texels are 0 and not the blank colour.
        m.origin(-2000, 60);  // the whole window left of the grid is blank
        EXPECT_TRUE(m.run().ok());
        EXPECT_EQ(m.texel(5, 5), 0u) << "blank without a stage map";
    }
    {
        Maps m;
        m.frame.session->course.scene_points.set_absent();
        EXPECT_EQ(m.run().error().text, no_faces_or_points);
    }
}

// Players 2 and 3 take their textures and slots from further_maps and further_slots. A refusal for
// player 3 does not undo what was done for player 2, whose slot stays marked and whose window flag
// stays set.
TEST(MapStep, FurtherPlayersNeedTheirMapTexturesAndMarkTheirSlots) {
    Maps m(4);
    m.origin(60, 60);
    EXPECT_EQ(m.run().error().text, further_map_not_made);
    FrameTextures& t = m.frame.context.textures;
    t.further_maps = {static_cast<std::int32_t>(m.texture), static_cast<std::int32_t>(m.texture)};
    // 0x3FF is the last slot accepted and 0x400 the first refused, so one run covers both sides of
    // the limit.
    t.further_slots = {0x3FF, 0x400};
    t.reloads.clear();
    EXPECT_EQ(m.run().error().text, slot_past_3ff) << "player 3's slot";
    EXPECT_EQ(t.reloads, (std::vector<std::uint32_t>{0x3FF}));
    EXPECT_EQ(m.frame.owner->map_windows[2].flag, 1u);
}

TEST(MapStep, TheTextureStepMapsTheGamesOwnCarStateAndPutsTheBlendedOneBack) {
    Maps m;
    m.origin(60, 60);
    // Takes the blend state from the cars' bytes as they stand, so the order of set_car and
    // state() decides which state becomes own and which becomes written.
    const auto state = [&] {
        const auto cars = m.frame.cars();
        return blend::state_of(ImageCRef<blocks::car_size>(cars.data()));
    };
    blend::BlendEntry entry;
    m.frame.set_car<std::int32_t>(0, map_car::x, point_x);
    entry.own = state();
    // The shift must be large enough to show on the map. At the scale of the MapScroll tests it
    // comes to about 9600 in 16.16, so mapping from the written state would miss 60 * 65536.
    m.frame.set_car<std::int32_t>(0, map_car::x, point_x + 100000);  // the blended drawing state
    entry.written = state();
    blend::BlendList list(*m.frame.session);
    list.push(entry);
    frame_view::take_car_snapshots(*m.frame.session);  // the panel reads the cars through them
    const Status status = throw_mud_texels(*m.frame.session, m.frame.context, list);
    ASSERT_TRUE(status.ok()) << status.error().text;
    EXPECT_EQ(m.car(0, map_car::map_x), 60 * 65536) << "mapped from the own state";
    EXPECT_EQ(m.car(0, map_car::x), point_x + 100000) << "the blended state is back";
    m.frame.session->course.faces.set_absent();
    ASSERT_FALSE(throw_mud_texels(*m.frame.session, m.frame.context, list).ok());
    EXPECT_EQ(m.car(0, map_car::x), point_x + 100000) << "also after a refusal";
    frame_view::end_car_snapshots(*m.frame.session, false);
}

TEST(PanelPieces, TheChangedPiecesSlotsAreMarkedOrNoneOfThem) {
    Maps m;
    m.origin(60, 60);
    FrameTextures& t = m.frame.context.textures;
    // The kinds used here come in pairs, by car or view: 198 and 199 for maps, 196 and 197 for
    // plates, 220 and 221 for countdowns. Their slots all differ, so the reload list tells exactly
    // which pieces were marked.
    t.kind_slots.assign(1024, -1);
    t.kind_slots[198] = 10, t.kind_slots[199] = 11, t.kind_slots[196] = 12, t.kind_slots[197] = 13;
    t.kind_slots[220] = 14, t.kind_slots[221] = 15;
    m.frame.set_car<std::uint32_t>(1, 1612, 2);  // car 1's plate asks for a repaint
    m.frame.owner->hud.countdown_changed = {1, 0};
    blend::BlendList list(*m.frame.session);
    frame_view::take_car_snapshots(*m.frame.session);
    const Status status = throw_mud_texels(*m.frame.session, m.frame.context, list);
    ASSERT_TRUE(status.ok()) << status.error().text;
    EXPECT_EQ(t.reloads, (std::vector<std::uint32_t>{10, 13, 14})) << "car 0's map redrawn, car 1's plate, view 0's countdown";
    // 0x19 has three bits set, matching the three reloads, and the tally below holds 0x4000 for
    // each of them.
    EXPECT_EQ(t.piece_flags, 0x19u);
    EXPECT_EQ(t.change_tally, 3u * 0x4000);
    EXPECT_EQ(m.frame.car_word<std::uint32_t>(1, 1612), 1u) << "one repaint taken";

    // 0x400 is past the last slot, so car 1's plate cannot be marked. The list that held 10, 13
    // and 14 ends up empty, and the repaint word stays at 1 because a refused step must not use up
    // the request.
    t.kind_slots[197] = 0x400;
    ASSERT_FALSE(throw_mud_texels(*m.frame.session, m.frame.context, list).ok());
    EXPECT_TRUE(t.reloads.empty()) << "no piece of the group marked";
    EXPECT_EQ(m.frame.car_word<std::uint32_t>(1, 1612), 1u);
    frame_view::end_car_snapshots(*m.frame.session, false);
}

TEST(MirrorStep, TheMirrorsPictureGoesIntoItsTextureWhoseSlotIsMarked) {
    Maps m;
    FrameTextures& t = m.frame.context.textures;
    const std::uint32_t picture = m.scene.system_texture(16, 8), texture = m.scene.system_texture(8, 4, 4);
    // Every word is different, so a wrong row width shows. Column 7 of row 3 holds 0x102030 + 55 =
    // 0x102067 and must land at word 3 * 8 + 7 = 31 of the narrower texture.
    for (std::uint32_t i = 0; i < 16 * 8; ++i) m.scene.system_picture(picture)->words[i] = 0x00102030 + i;
    t.mirror_shown = true;
    t.mirror_picture = static_cast<std::int32_t>(picture);
    t.mirror_texture = static_cast<std::int32_t>(texture);
    blend::BlendList list(*m.frame.session);
    frame_view::take_car_snapshots(*m.frame.session);
    const Status status = throw_mud_texels(*m.frame.session, m.frame.context, list);
    ASSERT_TRUE(status.ok()) << status.error().text;
    const auto copied = m.scene.system_picture(texture);
    EXPECT_EQ(copied->words[0] & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(copied->words[3 * 8 + 7] & 0xFFFFFF, 0x102030u + 3 * 16 + 7) << "row by row at each picture's own width";
    EXPECT_EQ(t.reloads, (std::vector<std::uint32_t>{texture}));
    EXPECT_EQ(t.change_tally, 0x400u);
    EXPECT_EQ(t.piece_flags, 0x20u);
    t.mirror_texture = 0x400;
    EXPECT_EQ(throw_mud_texels(*m.frame.session, m.frame.context, list).error().text, "a texture past the pool");
    frame_view::end_car_snapshots(*m.frame.session, false);
}

TEST(OverviewStep, TheThreeCarsArePlacedEveryTimeAndTheOverviewBuiltOnce) {
    namespace w = hud::words;
    Maps m(3);
    m.origin(60, 40);
    FrameTextures& t = m.frame.context.textures;
    // Takes a fresh copy at each call, so checks after a later step see what that step wrote.
    const auto state = [&] { return *m.frame.session->frame.hud_state.read(); };
    EXPECT_EQ(draw_overview_map(*m.frame.session, m.frame.context).error().text, map_kind_undescribed);
    t.map_kind_handle = 0xCC000003u;
    ASSERT_TRUE(draw_overview_map(*m.frame.session, m.frame.context).ok());
    for (std::size_t car = 0; car < 3; ++car) {
        EXPECT_EQ(state().f32(w::map_player_points + 8 * car), 60.0f) << car;
        EXPECT_EQ(state().f32(w::map_player_points + 8 * car + 4), 40.0f) << car;
    }
    EXPECT_EQ(state().f32(w::map_picture_scale), 1.0f) << "eight tiles across: 128 texels over 128 cells";
    EXPECT_EQ(state().u32(w::map_picture_present), 1u);
    EXPECT_EQ(state().u32(w::overview_built), 1u);
    const auto& cells = m.frame.owner->hud.map_picture.cells;
    // The filled rows run from 0 to 15, so their centre is 8, and half of the 128 cells is 64: the
    // square starts at 8 - 64 = -56. Map row 0 therefore falls on cell row 56, and the cells above
    // it stay empty.
    EXPECT_FALSE(cells[0]) << "the square is centred on the one row of tiles: origin y -56";
    ASSERT_TRUE(cells[56 * 128]);
    EXPECT_EQ(*cells[56 * 128], land & 0xFFFFFF);

    // A second build would meet this marked tile. The call still succeeds and the point moves from
    // 60 to 70, so the cars are placed anew while the built picture is kept.
    m.frame.session->map_tiles.lock()->value().tiles[0].kind = MapTileKind::Marked;
    m.origin(70, 40);
    ASSERT_TRUE(draw_overview_map(*m.frame.session, m.frame.context).ok()) << "not built again";
    EXPECT_EQ(state().f32(w::map_player_points), 70.0f);

    // A separate fixture is needed because the first one already has overview_built at 1 and would
    // skip the build.
    Maps empty(3);
    empty.origin(60, 40);
    empty.frame.context.textures.map_kind_handle = 0xCC000003u;
    *empty.frame.session->map_tiles.lock() = StageMap{};
    ASSERT_TRUE(draw_overview_map(*empty.frame.session, empty.frame.context).ok());
    const auto s = *empty.frame.session->frame.hud_state.read();
    EXPECT_EQ(s.f32(w::map_picture_scale), 0.0f);
    EXPECT_EQ(s.u32(w::map_picture_present), 0u);
    EXPECT_EQ(s.u32(w::overview_built), 1u) << "a map without filled tiles is not tried again";

    // The present word has been 1 since the first build, so the 0 below shows that this mode
    // clears it.
    t.map_mode = 1;
    ASSERT_TRUE(draw_overview_map(*m.frame.session, m.frame.context).ok());
    EXPECT_EQ(state().u32(w::map_picture_present), 0u);
}

}  // namespace
}  // namespace zelk::race
