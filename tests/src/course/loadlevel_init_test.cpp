/*
 * Runs the whole stage load, loadlevel_init, and some of its steps alone, and checks the order,
 * the progress and the state left behind. The fixture supplies what the steps need: a track, one
 * car, a texture store with its picture buffer, the marks pictures and a window. Two callbacks
 * collect the progress percentages, and the game log shows which steps were reached. Other tests
 * make one step fail and check how far the load came.
 */
#include "race/level/loadlevel_init.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "level_fixture.hpp"
#include "race/level/load_level.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/demo/files/marks_files.hpp"

namespace zelk::race {
namespace {

namespace rs = race::settings_cell;

// Holds everything a LevelLoad points to. The load keeps references to the session, scene and
// progress, so those must outlive it; the session and scene live in the base class, and progress
// is declared ahead of load.
class LevelLoadSteps : public test::LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        set_race_word(rs::track, 7);
        // One player in one car (the blocks store starts with all eight car places filled).
        set_view_word(race::view_cell::players, 1);
        set_view_word(race::view_cell::car_count, 1);
        load.texture_store = store.owner.get();
        // The marks set-up's pictures of the car's marks kind (model 0: kind 0), read through the
        // store's picture buffer.
        for (const test::MarksFile& f : test::marks_files(0)) dir.write(f.path, f.bytes);
        // The marks pictures are read through this buffer, so it must exist before a test runs the
        // load.
        ASSERT_TRUE(gfx::allocate_picture_buffer(*store.owner).ok());
        load.window = &window;
        // Sending and drawing are recorded apart, so a test can tell whether the load stopped
        // between the two.
        load.send_load_progress = [this](std::uint32_t percent) { sent.push_back(percent); };
        load.draw_load_progress = [this](LoadProgress&, std::uint32_t percent) -> Status {
            // The percentage is recorded before the result is returned, so a draw that fails still
            // shows in the list.
            drawn.push_back(percent);
            return draw_result;
        };
    }
    // Writes the packed course for track 7 only. Tests that leave this out, or choose another
    // track, have a load that stops at the course step.
    void write_stage() {
        test::CourseFileBuilder course;
        course.add_face(test::CourseFace::polygon());
        course.add_point(0, 0, 0);
        test::write_course(dir, 7, course, true);
    }
    std::uint32_t stored_direction() { return session::read(session->blocks_store)->u32(4452); }

    LoadProgress progress{0, 100, 0};
    std::atomic<std::uint32_t> audio_flag{0};
    LevelLoad load{*session, *scene, progress, &audio_flag, {}, {}, {}};
    shell::WindowRecord window = [] {
        shell::WindowRecord record;
        record.screen.width = 800;
        record.screen.height = 600;
        return record;
    }();
    std::vector<std::uint32_t> sent, drawn;
    // Returned by each draw call; a test sets an error here to make the loading screen fail.
    Status draw_result = ok();
};

TEST_F(LevelLoadSteps, EveryStepRunsInOrderWithItsProgress) {
    write_stage();
    const Status loaded = loadlevel_init(load);
    ASSERT_TRUE(loaded.ok()) << loaded.error().text << "\n" << game_log();
    // The last 100 is reported twice, so the list must keep both. Adding a step or moving its
    // percentage means changing this list.
    const std::vector<std::uint32_t> expected = {0, 2, 4, 6, 7, 8, 10, 14, 15, 19, 20,
                                                 30, 80, 90, 92, 94, 95, 96, 98, 99, 100, 100};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(progress.from, 30u);
    EXPECT_EQ(progress.to, 80u);
    const std::string log = game_log();
    std::size_t at = log.find("LOADLEVEL_INIT : start\r\n");
    ASSERT_NE(at, std::string::npos) << log;
    for (std::string_view name : {"LOADLEVEL_INIT : objects_init", "LOADLEVEL_INIT : alloc coursemem",
                                  "LOADLEVEL_INIT : load texture info", "LOADLEVEL_INIT : load prefs",
                                  "LOADLEVEL_INIT : locacurrcourse", "LOADLEVEL_INIT : setplatesall",
                                  "LOADLEVEL_INIT : render3d initmud", "LOADLEVEL_INIT : initoverlay",
                                  "LOADLEVEL_INIT : finis"}) {
        // Each search starts where the previous name was found, so the names must appear in this
        // order. The position kept is that of the leading line break, which lets one line's ending
        // also serve as the next line's beginning.
        const std::size_t next = log.find(std::string("\r\n") + std::string(name) + "\r\n", at);
        ASSERT_NE(next, std::string::npos) << name << "\n" << log;
        at = next;
    }
    // The course file's own trace runs indented by 3 under its step.
    EXPECT_NE(log.find("LOADLEVEL_INIT : locacurrcourse\r\n   loadlevel done next this then ok"), std::string::npos)
        << log;
    // A completed load has to undo each indent it made; a failed one does not.
    EXPECT_EQ(logfile::log_indent(), 0);
    EXPECT_EQ(session->level.read()->race_level, 1);
    EXPECT_EQ(scene->race_level, 1);
    EXPECT_EQ(audio_flag.load(), 1u);
    EXPECT_EQ(session->course.info.byte_length(), 0x400000u);
    // Slot 8191 is checked as a sample of the cleared plate slots.
    EXPECT_EQ(scene->system_plate_slots[8191], 0xFF);
    // The later steps leave their records: the marks settings and the marks set up, the mud and an
    // empty stage map.
    EXPECT_EQ(session->car_records.read()->u32(marks_settings::car_count), 1u);
    EXPECT_EQ(session->marks.handover.read()->ready, 1);
    EXPECT_EQ(session->marks.ring.variables.read()->head, 1u);
    EXPECT_EQ(session->mud.byte_length(), mud_map_size);
    EXPECT_EQ(session->map_tiles.lock()->value().tile_count, 0u);
    EXPECT_TRUE(logfile::log_enabled());
    // The renderer is set up on the scene's draw lists.
    EXPECT_EQ(scene->draw_lists.renderer_ready, 1u);
    EXPECT_EQ(scene->draw_lists.memory.size(), scene::draw_lists_size);
}

TEST_F(LevelLoadSteps, SomeTracksRunTheCourseTheOtherWay) {
    write_stage();
    struct Case {
        std::uint32_t track, direction, stored;
    };
    // Tracks 34, 31 and 81 store the opposite of the chosen direction, 0 giving 1 and 1 giving 0,
    // while track 35 stores it unchanged. The direction is stored before the course file is read,
    // so the failed loads still show it.
    for (Case c : {Case{34, 0, 1}, Case{31, 1, 0}, Case{81, 0, 1}, Case{35, 0, 0}, Case{35, 1, 1}}) {
        set_race_word(rs::track, c.track);
        set_race_word(rs::direction, c.direction);
        (void)loadlevel_init(load);  // tracks other than 7 have no course file
        EXPECT_EQ(stored_direction(), c.stored) << c.track << " " << c.direction;
    }
}

// A new stage forgets the developer's kept places and shows the view's marks again, even when the
// load stops later.
TEST_F(LevelLoadSteps, TheStartForgetsTheKeptPlacesAndSetsTheViewMarksOn) {
    // Seeds kept place 5 as in use and the view marks as off, the opposite of what the start must
    // leave.
    const std::size_t in_use = race::kept_place::record(5) + race::kept_place::in_use;
    race::owner_frame::kept_places::write(*session)->set_u32(in_use, 1);
    race::owner_frame::view_marks.set(*session, 0);
    (void)loadlevel_init(load);
    EXPECT_EQ(race::owner_frame::kept_places::read(*session)->u32(in_use), 0u);
    EXPECT_EQ(race::owner_frame::view_marks(*session), 1u);
}

TEST_F(LevelLoadSteps, AMissingCourseFileEndsTheLoadAtItsStep) {
    auto result = loadlevel_init(load);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), Error::recoverable(std::string(stage_unreadable)));
    const std::string log = game_log();
    EXPECT_NE(log.find("LOADLEVEL_INIT : locacurrcourse"), std::string::npos);
    EXPECT_EQ(log.find("LOADLEVEL_INIT : clearsysplates"), std::string::npos) << log;
    // 15 is the percentage of the course step, so nothing later was reported.
    EXPECT_EQ(sent.back(), 15u);
    EXPECT_EQ(logfile::log_indent(), 3);  // left raised by the failure
}

TEST_F(LevelLoadSteps, NineCarsAreCutToEightByTheTextureLevelsAndRefusedByThePlates) {
    write_stage();
    set_view_word(race::view_cell::car_count, 9);
    // Called alone, the plates step refuses nine cars. In the full load an earlier step has
    // already cut the count to eight, so the same step succeeds; moving it ahead of that cut would
    // make the load fail.
    EXPECT_EQ(set_all_plates(load).error(), Error::bad_input(std::string(too_many_cars)));
    ASSERT_TRUE(loadlevel_init(load).ok());
    EXPECT_EQ(race::owner_shared::car_count(*session), 8u);
}

TEST_F(LevelLoadSteps, ThePlateTableTakesThePictureListsFixedPlatesAndCarPlates) {
    {
        auto prefs = session::write(session->scene_vars);
        // Each list has 64 words in the record, 256 bytes from one list to the next, but only the
        // first 52 entries of list a are taken.
        prefs->set_u32(6344 + 4 * 51, 111);   // picture list a, entry 51
        prefs->set_u32(6344 + 4 * 52, 999);   // past the 52 taken
        prefs->set_u32(6600 + 4 * 47, 222);   // picture list b, entry 47
        prefs->set_u32(6856 + 4 * 7, 333);    // picture list c, entry 7
    }
    // Two cars take eight slots each, 256 to 263 and 264 to 271, so slot 272 stays empty.
    set_view_word(race::view_cell::car_count, 2);
    set_race_word(rs::car_kind(0), 6);
    set_race_word(rs::car_kind(1), 40);  // clamped to 33
    scene->texture_slots.card_place_count = 1;  // as the catalogue leaves it
    ASSERT_TRUE(set_all_plates(load).ok());
    const auto& plates = scene->texture_slots.slot_pictures;
    // Lists a, b and c begin at slots 0, 64 and 128: entry 47 of b lands in 111 and entry 7 of c
    // in 135. Slot 52 is -1, the mark of an empty slot, because entry 52 of a was not taken.
    EXPECT_EQ(plates[51], 111);
    EXPECT_EQ(plates[52], -1);
    EXPECT_EQ(plates[111], 222);
    EXPECT_EQ(plates[135], 333);
    EXPECT_EQ(plates[192], 1800);
    EXPECT_EQ(plates[202], 900);
    EXPECT_EQ(plates[599], 1820);
    EXPECT_EQ(plates[256], 1232);
    EXPECT_EQ(plates[263], 1239);
    EXPECT_EQ(plates[264], 1264);
    EXPECT_EQ(plates[272], -1);
    // The step ends at the top of its progress range, the same 80 the full load leaves in
    // progress.to.
    EXPECT_EQ(progress.current, 80u);
}

TEST_F(LevelLoadSteps, AFailingDrawEndsTheLoad) {
    write_stage();
    draw_result = Error::bad_input("no loading frame");
    auto result = loadlevel_init(load);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text, "no loading frame");
    // The first draw, at 0 percent, already ends the load, so no second percentage follows.
    EXPECT_EQ(drawn, std::vector<std::uint32_t>{0});
}

TEST_F(LevelLoadSteps, TheGameFontsLoadAtTheirStepAndTheirFailureEndsTheLoad) {
    write_stage();
    int loads = 0;
    load.load_game_fonts = [&]() -> Status {
        ++loads;
        // Checked inside the callback because the progress at the moment of the call is what
        // matters.
        EXPECT_EQ(progress.current, 90u) << "after the stage map";
        return Error::bad_input("no place for the second palette, or no pixel layout");
    };
    const Status loaded = loadlevel_init(load);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(loaded.error().text, "no place for the second palette, or no pixel layout");
    EXPECT_EQ(sent.back(), 90u);
    // The marks step comes after the fonts, so its line must not be in the log.
    EXPECT_EQ(game_log().find("LOADLEVEL_INIT : init mark"), std::string::npos);
}

TEST(CourseInfoRoom, ARoomUnderFourMegabytesIsRefusedBeforeAnyFileIsRead) {
    // 0x3FFFFC is four bytes short of the 0x400000 that the course info takes. The table must
    // still be absent after the refusal.
    SharedTable small{"no course info", 0x3FFFFC};
    auto result = prepare_course_info(small);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), Error::bad_input("a table larger than its room"));
    EXPECT_TRUE(small.absent());
}

}  // namespace
}  // namespace zelk::race
