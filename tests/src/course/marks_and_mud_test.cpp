/*
 * Checks the marks, mud and stage map steps of a race, both setting up and tidying away. The
 * fixture places cars and writes the counts, the tests call one step directly, and the results are
 * read back as words of the car records, course and settings cells. The mud tests add a painted
 * texture whose pixels tell their own position, so a sampled colour shows where it was read. The
 * tidy tests run twice over, since a second tidy must change nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "draw_calls/texture_store/texture_store.hpp"
#include "level_fixture.hpp"
#include "logfile/game_log.hpp"
#include "race/level/init_mark.hpp"
#include "race/level/mud.hpp"
#include "race/level/stage_map/game_map.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/test/race_cars.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race {
namespace {

namespace rs = race::settings_cell;
namespace ms = marks_settings;
namespace store = draw_calls::texture_store;

constexpr std::size_t car_model_word = 48;

// Sets up a race without the full stage load. The car, player and local car numbers can be chosen
// separately, so a test can tell which of them a step uses.
class MarksAndMud : public test::LevelTest {
  protected:
    // The player count may be larger than the number of cars placed; the refusal tests rely on
    // that.
    void race(std::uint32_t cars, std::uint32_t players, std::uint32_t local = 0) {
        test::place_race_cars(*session, cars);
        {
            auto view = race::owner_shared::race_view::write(*session);
            view->set_u32(view_cell::car_count, cars);
            view->set_u32(view_cell::players, players);
        }
        race::owner_shared::settings::write(*session)->set_u32(rs::local_car, local);
    }
    // The model is signed and written as given, with no clamping, so the steps themselves have to
    // limit it.
    void set_model(std::uint32_t car, std::int32_t model) {
        session::car_blocks_mut(*session)->set_i32(car * blocks::car_size + car_model_word, model);
    }
    // The current car is kept apart from the local car that race() sets; a test that needs both
    // must set both.
    void set_current_car(std::uint32_t car) { session->race.view.write()->set_u32(view_cell::current_car, car); }
    std::int32_t mark_word(std::size_t at) { return session->car_records.read()->i32(at); }
    float mark_float(std::size_t at) { return session->car_records.read()->f32(at); }
};

TEST_F(MarksAndMud, OnePlayerMarksOnlyTheFirstCarWithItsSlots) {
    // Three cars but one player: without a network the count follows the players, so only car 0 is
    // marked and car 1 keeps zeros.
    race(3, 1);
    ASSERT_TRUE(init_mark_step(*session, *scene, false).ok());
    EXPECT_EQ(mark_word(ms::car_count), 1);
    EXPECT_EQ(mark_word(ms::handed), 1);
    EXPECT_EQ(mark_word(ms::first_car_slot), 80);
    EXPECT_EQ(mark_word(ms::car_part(0) + ms::body_slot), 80);
    EXPECT_EQ(mark_word(ms::car_part(0) + ms::object_slot), 90);
    for (std::size_t k = 0; k < 17; ++k)
        EXPECT_EQ(mark_word(ms::car_part(0) + ms::line_kinds + 4 * k), ms::car_line_kinds[k]);
    EXPECT_EQ(mark_word(ms::car_part(0) + ms::line_kinds + 4 * 16), 18);
    EXPECT_EQ(mark_word(ms::car_part(1) + ms::object_slot), 0) << "only the players' cars";
}

TEST_F(MarksAndMud, ANetworkedRaceCountsEveryCarFromTheLocalCarsSlot) {
    // The same three cars and one player now give a count of 3, because a networked race counts
    // the cars.
    race(3, 1, 2);
    set_model(2, 6);
    set_current_car(2);
    ASSERT_TRUE(init_mark_step(*session, *scene, true).ok());
    EXPECT_EQ(mark_word(ms::car_count), 3);
    // Cars are 20 slots apart from slot 80, so local car 2 starts at 80 + 2 * 20 = 120, with its
    // object slot 10 further on.
    EXPECT_EQ(mark_word(ms::first_car_slot), 120);
    EXPECT_EQ(mark_word(ms::mark_kind), 11) << "the current car's model 6";
    EXPECT_EQ(mark_word(ms::car_part(2) + ms::object_slot), 130);
    EXPECT_EQ(mark_word(ms::car_part(2) + ms::body_slot), 120);
}

TEST_F(MarksAndMud, TheSizesComeFromTheModelRecordClampedToTwentyTwo) {
    race(1, 1);
    // Model 25 lies between the two limits: above 22, the highest record used for sizes, and below
    // 33, the limit for the mark kind.
    set_model(0, 25);
    {
        // Each float holds its own index plus a half, so a size read back tells which float of the
        // record it came from. Only record 22 is filled.
        auto models = session::write(session->car_models);
        for (std::size_t k = 0; k < 77; ++k)
            models->set_f32(22 * blocks::car_model_size + 4 * k, static_cast<float>(k) + 0.5f);
    }
    ASSERT_TRUE(init_mark_step(*session, *scene, false).ok());
    for (std::size_t k = 0; k < ms::model_size_floats.size(); ++k)
        EXPECT_EQ(mark_float(ms::car_part(0) + ms::model_sizes + 4 * k),
                  static_cast<float>(ms::model_size_floats[k]) + 0.5f);
    EXPECT_EQ(mark_word(ms::mark_kind), 25) << "the mark kind clamps at 33, not 22";
}

TEST_F(MarksAndMud, RefusedCountsAndEmptyPlacesGiveTheLogItsSwitchBack) {
    struct Case {
        std::uint32_t cars, players;
        std::string_view text;
    };
    // 0 and 9 players fall outside the allowed count. With 2 players and 1 car the count is
    // allowed, but the second player has no car, which gives a different error.
    const Case cases[] = {{1, 0, init_mark_count}, {1, 9, init_mark_count}, {1, 2, init_mark_no_car}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        race(c.cars, c.players);
        ASSERT_TRUE(logfile::log_enabled());
        EXPECT_EQ(init_mark_step(*session, *scene, false).error().text, c.text);
        EXPECT_TRUE(logfile::log_enabled());
    }
}

// The world tidy takes back a race of 0 to 8 marking cars, and keeps the game log off while it
// looks, also when it refuses.
TEST_F(MarksAndMud, TheWorldTidyTakesZeroToEightCarsWithTheLogOff) {
    // The log switch is not part of the session, so it is remembered here and put back at the end;
    // otherwise later tests would start with it changed.
    const bool was_on = logfile::log_enabled();
    race(2, 2);
    ASSERT_TRUE(init_mark_step(*session, *scene, false).ok());
    ASSERT_TRUE(tidy_world3d(*session).ok()) << "after a two-car init mark";
    struct Case {
        std::int32_t count;
        bool taken;
    };
    for (const Case& c : {Case{0, true}, Case{8, true}, Case{9, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.count);
        session->car_records.write()->set_i32(ms::car_count, c.count);
        // Both positions of the switch are tried, because a tidy that simply turned the log on at
        // its end would pass with the log on alone.
        for (const bool log_on : {true, false}) {
            logfile::set_log_enabled(log_on);
            const Status tidied = tidy_world3d(*session);
            EXPECT_EQ(tidied.ok(), c.taken);
            if (!c.taken) {
                EXPECT_EQ(tidied.error().text, world_tidy_count);
            }
            EXPECT_EQ(logfile::log_enabled(), log_on);
        }
    }
    logfile::set_log_enabled(was_on);
}

// Adds the mud step to a race of one car and one player. init_mud takes its colours from slot
// 193's texture, so a test calls painted_texture() before run().
class MudStep : public MarksAndMud {
  protected:
    void SetUp() override {
        MarksAndMud::SetUp();
        race(1, 1);
    }
    std::uint8_t mud_byte(std::size_t at) {
        const auto bytes = shared_table::read_bytes(session->mud, at, 1);
        EXPECT_TRUE(bytes.ok() && bytes->has_value()) << "mud byte " << at;
        // A failed read gives 0xEE, which none of the tests expects, so it cannot be taken for an
        // empty map or a marker.
        return bytes.ok() && bytes->has_value() ? (**bytes)[0] : 0xEE;
    }
    Status run(bool networked = false) { return init_mud(*session, *scene, *store.owner, networked); }
    std::uint32_t mud_colour(std::size_t i) { return race::owner_course::course::read(*session)->u32(race::course_cell::mud_colours + 4 * i); }

    // A system texture whose pixel (x, y) holds 0xFF00yyxx, made slot 193's texture.
    std::uint32_t painted_texture() {
        gfx::GfxOwner& frame = *store.owner;
        const std::uint32_t n = *store::allocate_texture(frame, gfx::TexturePoolId::System, 0xCC000004, 256, 256, 1);
        // The surface view is taken from the lock, so the texture must be locked before the view
        // is made and stay locked until the last row is written.
        EXPECT_TRUE(*store::lock_texture(frame, n));
        const gfx::SurfaceView view = gfx::surface_view_of(frame.surface.lock);
        std::vector<std::uint8_t> row(256 * 4);
        for (std::uint32_t y = 0; y < 256; ++y) {
            // Both coordinates stay below 256 and fill one byte each, so no two pixels share a
            // colour. Pixel (137, 104), for example, holds 0xFF006889.
            for (std::uint32_t x = 0; x < 256; ++x) gfx::store_colour(&row[4 * x], 0xFF000000u | y << 8 | x);
            EXPECT_TRUE(gfx::write_surface_row(view, y, 0, row, "test").ok());
        }
        store::unlock_texture(frame, n);
        // The slot holds the texture's number in the pool, and the sampling finds the texture
        // through it.
        scene->texture_slots.system_places[193] = static_cast<std::int32_t>(n);
        return n;
    }
};

TEST_F(MudStep, TheMudFileFollowsTheCurrentCarsMarkKind) {
    painted_texture();
    struct Case {
        std::int32_t model;
        const char* file;
    };
    // Model 6 has mark kind 11, model 40 is limited to 33 and model 3 keeps its own number; the
    // kind becomes the three-digit file ending.
    const Case cases[] = {{6, "files/b/mudfile.011"}, {40, "files/b/mudfile.033"}, {3, "files/b/mudfile.003"}};
    std::uint8_t marker = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        set_model(0, c.model);
        // The marker changes with each round, so a map left over from the round before would be
        // noticed.
        dir.write(c.file, std::vector<std::uint8_t>{marker, 7});
        ASSERT_TRUE(run().ok());
        EXPECT_EQ(mud_byte(0), marker);
        EXPECT_EQ(mud_byte(2), 0) << "past a shorter file";
        ++marker;
    }
    // No file was written for model 9. The step still succeeds, and the map must be all new: byte
    // 0 is zero, not the last marker.
    set_model(0, 9);
    // The mud's counts, running tallies, frame counter and current texture are cleared; the
    // tallies of the last period and the random state stay.
    namespace cc = race::course_cell;
    namespace sc = race::settings_cell;
    const std::size_t cleared[] = {cc::mud_tally_1, cc::mud_tally_2, cc::mud_frame_counter, cc::mud_texture};
    const std::size_t kept[] = {cc::mud_tally_1 + 4, cc::mud_tally_2 + 4, cc::mud_random};
    {
        auto course = race::owner_course::course::write(*session);
        for (const std::size_t at : cleared) course->set_u32(at, 5);
        for (const std::size_t at : kept) course->set_u32(at, 5);
        auto settings = race::owner_shared::settings::write(*session);
        // Fills the counts with a non-zero pattern and puts 7 in the word right behind them, to
        // catch a clear that runs too far.
        settings->fill(sc::mud_to_add, sc::mud_counts_size, 0x11);
        settings->set_u32(sc::numsorted, 7);
    }
    ASSERT_TRUE(run().ok()) << "no file";
    EXPECT_EQ(mud_byte(0), 0);
    EXPECT_EQ(session->mud.byte_length(), mud_map_size);
    const auto course = race::owner_course::course::read(*session);
    for (const std::size_t at : cleared) EXPECT_EQ(course->u32(at), 0u) << at;
    for (const std::size_t at : kept) EXPECT_EQ(course->u32(at), 5u) << at;
    const auto settings = race::owner_shared::settings::read(*session);
    for (std::size_t at = 0; at < sc::mud_counts_size; at += 4) EXPECT_EQ(settings->u32(sc::mud_to_add + at), 0u) << at;
    EXPECT_EQ(settings->u32(sc::numsorted), 7u) << "the word after the counts untouched";
}

TEST_F(MudStep, TheColoursAreSampledFromTheBlockAtOneThirtySevenOneHundredFour) {
    const std::uint32_t n = painted_texture();
    ASSERT_TRUE(run().ok());
    struct Case {
        std::size_t sample;
        std::uint32_t x, y;
    };
    // The samples run through eight tiles side by side, each 4 pixels wide and 8 high, 32 samples
    // to a tile. Sample 4 starts the second row of the first tile and sample 32 the second tile,
    // at x 141. Sample 255 is in tile 7, column 3, row 7: x = 137 + 28 + 3 = 168 and y = 104 + 7 =
    // 111.
    for (const Case& c : {Case{0, 137, 104}, Case{3, 140, 104}, Case{4, 137, 105}, Case{32, 141, 104},
                          Case{255, 168, 111}}) {
        SCOPED_TRACE(c.sample);
        EXPECT_EQ(mud_colour(c.sample), 0xFF000000u | c.y << 8 | c.x);
    }
    EXPECT_EQ(store.owner->textures.system.textures[n].locked, 0u) << "the lock given back";

    // Texture number 320 is beyond the system pool, and the step must return an error instead of
    // indexing with it.
    scene->texture_slots.system_places[193] = 320;
    EXPECT_EQ(run().error().text, "a texture past the pool");
}

// Race after race the mud's bytes are counted in by the load and out by the tidy, once each: a
// tidy that runs again (a recovering one after a failed tidy) counts nothing out twice.
TEST_F(MudStep, TheTidyGivesBackWhatTheLoadCountedAndEmptiesTheMap) {
    painted_texture();
    auto in_use = [&] { return session->level.read()->bytes_in_use; };
    const std::uint64_t before = in_use();
    session->level.write()->bytes_in_use += 5000;  // another list's bytes, left alone
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(run().ok());
        // Each load adds exactly the map's size. Three rounds show that nothing builds up from
        // race to race.
        EXPECT_EQ(in_use(), before + 5000 + mud_map_size);
        ASSERT_TRUE(tidy_mud(*session).ok());
        EXPECT_EQ(in_use(), before + 5000);
        EXPECT_TRUE(session->mud.absent()) << "the race's mud reads no mud";
        // With the map already absent the tidy succeeds and subtracts nothing. Subtracting again
        // would take away bytes that belong to the other list.
        ASSERT_TRUE(tidy_mud(*session).ok());
        EXPECT_EQ(in_use(), before + 5000) << "counted out once";
    }
}

TEST_F(MarksAndMud, UnloadingTheGameMapFreesPictureSlotThreeAndDropsTheMap) {
    gfx::GfxOwner& owner = *store.owner;
    // Slot numbers start at 1 and the array at 0, so slot 3 is buffers[2].
    gfx::PictureBuffer& slot = owner.buffers[game_map::map_picture_slot - 1];
    // Slot 2 beside it (the slots are numbered from 1: slot 3 is the last of the three).
    gfx::PictureBuffer& other = owner.buffers[game_map::map_picture_slot - 2];
    slot.bytes = std::vector<std::uint8_t>(16, 1);
    other.bytes = std::vector<std::uint8_t>(16, 2);
    *session->map_tiles.lock() = StageMap{};
    // The counter is read before the unload because only its increase by one matters, not its
    // starting value.
    const auto releases = slot.releases.load();

    game_map::unload(*session, owner);
    EXPECT_FALSE(slot.bytes.has_value());
    EXPECT_EQ(slot.releases.load(), releases + 1);
    EXPECT_TRUE(other.bytes.has_value()) << "only slot 3";
    EXPECT_FALSE(session->map_tiles.lock()->has_value()) << "the map reads no map tiles";

    game_map::unload(*session, owner);  // a second tidy finds nothing left
    EXPECT_FALSE(session->map_tiles.lock()->has_value());
}

}  // namespace
}  // namespace zelk::race
