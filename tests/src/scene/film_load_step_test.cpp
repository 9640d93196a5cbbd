// The scene's draw lists taken and given back, and the film player's steps.
#include "scene/loading/film_load_step.hpp"

#include <gtest/gtest.h>

#include "../course/level_fixture.hpp"
#include "race/views/player_cars.hpp"
#include "scene/draw_lists.hpp"
#include "scene/kind_records.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/core/race/plain_slot.hpp"
#include "zelk/test/course_file.hpp"

namespace zelk::scene {
namespace {

// Runs single film steps against a level's session and scene, picking each step by its kind
// number. Tests fill in the film_path or credits_race callback when their step needs it.
class FilmSteps : public test::LevelTest {
  protected:
    // Returns a copy, so a state taken before a step stays as it was and can be compared with a
    // later one.
    LevelState level() { return *session->level.read(); }

    race::PlainSlot plain;
    // Built from plain, which must therefore stay declared above it, as members are initialised in
    // order of declaration. The base class must also have its session and scene ready by
    // construction, since this runs before any SetUp.
    FilmLoad load{*session, *scene, *store.owner, plain, {}, {}};
};

TEST_F(FilmSteps, TheRendererSetUpTakesTheDrawListsZeroedAndCounted) {
    DrawLists& lists = scene->draw_lists;
    // Starts with the wrong size and non-zero bytes, so the checks below show that the memory is
    // both resized and cleared.
    lists.memory.assign(16, 0xAB);
    const LevelState before = level();
    session::init_render3d(*session, lists);
    const LevelState after = level();
    // Both counters and the bytes in use must grow by the same size; a total that missed it would
    // no longer balance when the memory is given back.
    EXPECT_EQ(after.memory_counter_a - before.memory_counter_a, draw_lists_size);
    EXPECT_EQ(after.memory_counter_b - before.memory_counter_b, draw_lists_size);
    EXPECT_EQ(after.bytes_in_use - before.bytes_in_use, draw_lists_size);
    EXPECT_GE(after.bytes_peak, after.bytes_in_use);
    ASSERT_EQ(lists.memory.size(), draw_lists_size);
    EXPECT_EQ(lists.memory[0], 0);
    EXPECT_TRUE(lists.held);
    EXPECT_EQ(lists.ready, (std::array<std::uint8_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(lists.renderer_ready, 1u);
}

TEST_F(FilmSteps, TheDrawListsGoBackOnlyWhileNoBlockIsHeld) {
    DrawLists& lists = scene->draw_lists;
    // Taking the lists also marks them as held, which is what makes the first free step refuse.
    take_draw_lists(*session->level.write(), lists);
    lists.counts = {1, 2, 3, 4};
    const auto refused = film_load_step(load, film_free_draw_lists);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, memory::holding_a_block);
    EXPECT_EQ(lists.memory.size(), draw_lists_size) << "a refusal keeps the memory";

    lists.held = false;
    // Read after the taking, so the drop measured below is exactly what the free step gives back.
    const std::uint64_t in_use = level().bytes_in_use;
    ASSERT_TRUE(film_load_step(load, film_free_draw_lists).ok());
    EXPECT_EQ(in_use - level().bytes_in_use, draw_lists_size);
    EXPECT_TRUE(lists.memory.empty());
    EXPECT_EQ(lists.counts, (std::array<std::uint32_t, 4>{}));
    ASSERT_TRUE(film_load_step(load, film_free_draw_lists).ok()) << "nothing left to give back";
    // Still one size and not two: a repeated free must not lower the total again.
    EXPECT_EQ(in_use - level().bytes_in_use, draw_lists_size);
}

// Unlike the film's free step, the tidy succeeds while the lists are held and clears the hold
// itself. The second round shows that it leaves a state from which the renderer can be set up
// again.
TEST_F(FilmSteps, TheRaceTidyGivesTheRenderersDrawListsBackForTheNextLoad) {
    DrawLists& lists = scene->draw_lists;
    const std::uint64_t in_use = level().bytes_in_use;
    for (int race = 0; race < 2; ++race) {
        session::init_render3d(*session, lists);
        lists.counts = {5, 6, 7, 8};
        ASSERT_TRUE(session::tidy_render3d(*session, lists).ok()) << "race " << race;
        EXPECT_EQ(level().bytes_in_use, in_use) << "the load's memory is counted out again";
        EXPECT_TRUE(lists.memory.empty());
        EXPECT_FALSE(lists.held);
        EXPECT_EQ(lists.counts, (std::array<std::uint32_t, 4>{}));
        EXPECT_EQ(lists.ready, (std::array<std::uint8_t, 4>{}));
        EXPECT_EQ(lists.renderer_ready, 0u);
    }
    EXPECT_TRUE(session::tidy_render3d(*session, lists).ok()) << "a tidy with nothing taken";
    EXPECT_EQ(level().bytes_in_use, in_use);
}

TEST_F(FilmSteps, TheObjectsMemoriesComeOffTheTotalsAndGoAbsent) {
    // Fills the object points and faces, so there is memory to free and count.
    ASSERT_TRUE(read_kind_records(*session, *scene).ok());
    const std::uint64_t in_use = level().bytes_in_use;
    {
        // The inner scope ends the hold before the second attempt, as the holder releases it when
        // destroyed.
        const ObjectMemoriesHold hold(scene->objects);
        const auto refused = film_load_step(load, film_free_object_memories);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().text, memory::holding_a_block);
        EXPECT_FALSE(session->object_points.absent()) << "a refusal keeps the memories";
        EXPECT_EQ(level().bytes_in_use, in_use);
    }
    EXPECT_FALSE(scene->objects.memories_held) << "the hold ends with its holder";
    ASSERT_TRUE(film_load_step(load, film_free_object_memories).ok());
    // One step frees both memories, so the total drops by the sum of their sizes.
    EXPECT_EQ(in_use - level().bytes_in_use, front_end_points + front_end_faces);
    EXPECT_TRUE(session->object_points.absent());
    EXPECT_TRUE(session->object_faces.absent());
}

TEST_F(FilmSteps, AFilmFileExistsWhenItOpens) {
    dir.write("files/fmv/intro.mpg", std::string("film"));
    struct Case {
        std::string path;
        bool exists;
    };
    // The paths use backslashes though the file was written with forward slashes, so the step has
    // to find it across that difference. A missing file is a successful answer of false, not an
    // error.
    for (const Case& c : {Case{"files\\fmv\\intro.mpg", true}, Case{"files\\fmv\\outro.mpg", false}}) {
        // Captures c by reference, so the callback is usable only while the loop's list lives; it
        // is replaced below before the next call.
        load.film_path = [&] { return Result<std::string>(c.path); };
        const auto answer = film_load_step(load, film_file_exists);
        ASSERT_TRUE(answer.ok()) << c.path;
        EXPECT_EQ(*answer, c.exists) << c.path;
    }
    // A failure to make the path is passed on with its own text and is not turned into "does not
    // exist".
    load.film_path = [] { return Result<std::string>(Error::bad_input("a path past its room")); };
    EXPECT_EQ(film_load_step(load, film_file_exists).error().text, "a path past its room");
}

// Every car block races as the race loop reads it, whatever state the last race left it in (a
// car out of it has its second state word set): else the loop ends the race on its first turn.
TEST_F(FilmSteps, TheCreditsRaceStartsWithEveryCarRacing) {
    {
        auto cars = session::car_blocks_mut(*session);
        // One 64-bit write sets two neighbouring words: the low half puts 0 in the first state
        // word and the high half puts 1 in the second.
        for (std::size_t n = 0; n < blocks::car_count; ++n) cars->set_u64(n * blocks::car_size + credits_car_word, 0x1'0000'0000);
    }
    int races = 0;
    // Stands in for the race itself and counts its calls, so the test can look at the car blocks
    // as the step prepared them.
    load.credits_race = [&] {
        ++races;
        return ok();
    };
    ASSERT_TRUE(film_load_step(load, film_credits_race).ok());
    EXPECT_EQ(races, 1);
    auto cars = race::blocks_store::car_blocks_ref(*session);
    for (std::size_t n = 0; n < blocks::car_count; ++n) {
        const ImageCRef<blocks::car_size> car(cars->data() + n * blocks::car_size);
        // The first word must become 2, and the car must also count as running, which the second
        // word set above would prevent.
        EXPECT_EQ(car.u32(credits_car_word), 2u) << n;
        EXPECT_TRUE(race::car_running(car)) << n;
    }
}

TEST_F(FilmSteps, AnyOtherKindSetsTheSceneUpForTheFilms) {
    test::CourseFileBuilder course;
    course.add_face(test::CourseFace::polygon());
    test::write_course(dir, 5, course, true);
    // Kind 0 is none of the named steps, so it takes the general set-up, which also marks course
    // 5, written just above, as present.
    ASSERT_TRUE(film_load_step(load, 0).ok());
    EXPECT_EQ(session->course_presence.read()->at(5), 1u);
    auto state = plain.read<race::PlainCell::RenderState>();
    // These are 32-bit words 30 to 34 of the render state, at bytes 120 to 136; word 29, just
    // before them, must be 0.
    const std::uint32_t words[] = {80, 255, 180, 110, 30};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(state->u32(4 * (30 + k)), words[k]) << k;
    EXPECT_EQ(state->u32(4 * 29), 0u);
    EXPECT_EQ(plain.read<race::PlainCell::Drawing>()->u32(4 * 14), 180u);
    // Entry 255 is the last of the first 256 colours.
    EXPECT_EQ(scene->colour_ramps[255], 0xFFFFFFFFu) << "the first ramp runs to white";
}

}  // namespace
}  // namespace zelk::scene
