/*
 * Checks which views and mirrors a race frame draws, where each one lies on the screen, and that
 * spreading them over threads does not change the result. Tables of cases try the part list, the
 * layout byte and the side-by-side decision on their own. The larger tests build a RaceFrame, put
 * a callback in place of the scene drawing and run draw_race_frame. For the comparison of ways,
 * note_slot marks what each slot touched and draw_with gathers the marks into one Drawn value per
 * run. The views_on_workers flag is shared by all threads, so it must be down again after a frame.
 * The last test tries the DrawPool alone, with one scope opened inside another.
 */
#include "hud/views/view_scratch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "draw_calls/states/states.hpp"
#include "hud/frame/draw_race_frame.hpp"
#include "hud/views/draw_pool.hpp"
#include "hud/views/draw_race_scene.hpp"
#include "race/frame_draw/view_scene.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/race_frame.hpp"

namespace zelk::race {
namespace {

// Keeps the list's order, so a comparison also checks the order in which the parts stand.
std::vector<std::uint32_t> slots_of(const PartList& list) {
    std::vector<std::uint32_t> slots;
    for (const PartEntry& entry : list.entries) slots.push_back(part_slot(entry));
    return slots;
}

TEST(ViewParts, TheListHoldsEachViewAndTheMirrorsItsCarsAskFor) {
    struct Case {
        const char* name;
        std::uint32_t views;
        std::array<std::uint32_t, 4> bits;
        bool mirror_always;
        std::vector<std::uint32_t> slots;
    };
    // A view's mirror takes the slot two above the view's own, so view 1's mirror is slot 3, and
    // it stands right after its view in the list. With three or four views, slots 2 and 3 can hold
    // views themselves, and the mirror bits and the mirror_always flag are then ignored.
    const Case cases[] = {
        {"two views, the second with its mirror bit", 2, {0, 0x08, 0, 0}, false, {0, 1, 3}},
        {"two views with every mirror", 2, {0, 0, 0, 0}, true, {0, 2, 1, 3}},
        {"three views never mirror", 3, {0x08, 0x08, 0x08, 0}, true, {0, 1, 2}},
        {"four views", 4, {0, 0, 0, 0}, false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        const PartList list = part_list(c.views, c.views > 2, c.bits, c.mirror_always, 0x030201);
        EXPECT_EQ(slots_of(list), c.slots) << c.name;
        ASSERT_EQ(list.values.size(), list.entries.size()) << c.name;
        EXPECT_EQ(list.values[0], 0x030201u) << c.name << ": view 0 takes the overlay's draw value";
        // The overlay's value belongs to the first part alone; the rest start from 0.
        for (std::size_t d = 1; d < list.values.size(); ++d) EXPECT_EQ(list.values[d], 0u) << c.name;
    }
}

TEST(ViewParts, TheLayoutByteFollowsTheViewCountAndTheSplitLayout) {
    struct Case {
        std::uint32_t views, two_view, split, layout;
    };
    // The columns are views, two_view, split and the layout expected. Two views go by the two_view
    // word: 1 gives layout 1 and 2 gives 0. Three and four views go by the split, and split 0
    // differs between them: 5 for three views, 2 for four. Five views have no layout and give 255.
    const Case cases[] = {
        {2, 1, 0, 1}, {2, 2, 0, 0}, {3, 0, 0, 5}, {3, 0, 1, 3}, {3, 0, 2, 4},
        {3, 0, 3, 2}, {3, 0, 4, 5}, {4, 0, 0, 2}, {4, 0, 1, 3}, {4, 0, 2, 4}, {4, 0, 3, 2}, {5, 0, 0, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout_byte(c.views, c.two_view, c.split), c.layout) << c.views << " views, split " << c.split;
}

TEST(ViewParts, ViewsGoBesideEachOtherOnlyWhenEveryLaneIsTheirs) {
    struct Case {
        std::uint32_t processors, draw_threads;
        bool mirror_beside_off, players_beside, beside;
    };
    // Draw threads 0 sets no limit, while a number below the processor count, such as 3 on 4
    // processors, keeps the views one after the other; more threads than processors do no harm. A
    // single processor, mirror_beside_off or a cleared players_beside each refuse on their own.
    const Case cases[] = {
        {4, 0, false, true, true},  {4, 4, false, true, true},   {4, 3, false, true, false},
        {4, 0, true, true, false},  {4, 2, true, true, false},   {1, 0, false, true, false},
        {2, 2, false, true, true},  {4, 0, false, false, false}, {2, 8, false, true, true},
    };
    for (const Case& c : cases) {
        ViewSettings settings;
        settings.processors = c.processors;
        settings.draw_threads = c.draw_threads;
        settings.mirror_beside_off = c.mirror_beside_off;
        settings.players_beside = c.players_beside;
        EXPECT_EQ(views_beside(settings), c.beside)
            << c.processors << " processors, draw threads " << c.draw_threads << ", beside off " << c.mirror_beside_off;
    }
}

// Each view of a split screen is drawn in the place its layout gives it: the slot's view cell
// holds the view's rectangle when the view's scene is drawn, on every way of drawing the views.
TEST(ViewParts, EachViewIsDrawnInTheRectangleOfItsLayout) {
    using Rect = std::array<std::uint32_t, 4>;  // x, y, width, height
    struct Case {
        const char* name;
        std::uint32_t views, two_view, split;
        std::vector<Rect> rects;
    };
    // The screen is 640 by 480. Three views stacked get 480 / 3 = 160 lines each, starting at 0,
    // 160 and 320.
    const Case cases[] = {
        {"two beside", 2, 1, 0, {{0, 0, 320, 480}, {320, 0, 320, 480}}},
        {"two above", 2, 2, 0, {{0, 0, 640, 240}, {0, 240, 640, 240}}},
        {"three, one above two", 3, 0, 0, {{0, 0, 640, 240}, {0, 240, 320, 240}, {320, 240, 320, 240}}},
        {"three stacked", 3, 0, 1, {{0, 0, 640, 160}, {0, 160, 640, 160}, {0, 320, 640, 160}}},
        {"four, two by two", 4, 0, 0, {{0, 0, 320, 240}, {320, 0, 320, 240}, {0, 240, 320, 240}, {320, 240, 320, 240}}},
    };
    for (const bool beside : {false, true}) {
        for (const Case& c : cases) {
            test::RaceFrame frame{c.views, 4};
            frame.frame.screen = {640, 480, 0};
            owner_shared::split_mode.set(*frame.session, c.two_view);
            frame.context.settings.split_layout = c.split;
            frame.context.settings.processors = beside ? 4 : 1;
            // The rectangles start as zeros, so a view that was not drawn fails the comparison
            // below.
            std::vector<Rect> seen(c.views);
            std::mutex seen_lock;
            frame.context.scenes.drawing = [&](ViewWork& work, std::uint32_t) -> Result<SceneReport> {
                const scene::ViewPlace place = scene::place_of(work.slot.plain);
                // The callback may run on several threads at once when views are drawn beside each
                // other, and they all write into the same vector.
                std::lock_guard hold(seen_lock);
                // A mirror is drawn for a view but in another slot, so the slot's address tells
                // the two apart and keeps a mirror from overwriting its view's rectangle. The size
                // test comes first because it guards the index.
                if (work.view < seen.size() && &work.slot == &frame.owner->slots[work.view])
                    seen[work.view] = {static_cast<std::uint32_t>(place.origin_x), static_cast<std::uint32_t>(place.origin_y),
                                       place.width, place.height};
                return SceneReport{};
            };
            ASSERT_TRUE(draw_race_frame(*frame.session, frame.context).ok()) << c.name;
            EXPECT_EQ(seen, c.rects) << c.name << (beside ? ", side by side" : ", one after the other");
        }
    }
}

// A view's preparation takes the car block of the player its slot shows into the slot's car
// cell; a view past the four is refused.
TEST(ViewParts, PreparingAViewTakesItsPlayersCarBlock) {
    test::RaceFrame frame{2, 4};
    // A word put into car 1's block is found again in slot 1's cell because the slot's
    // player_choice names that player. View 4 is the first number past the slots 0 to 3.
    frame.set_car<std::uint32_t>(1, 100, 0xABCD);
    frame.owner->slots[1].player_choice = 1;
    ASSERT_TRUE(prepare_view(*frame.session, frame.context, 1).ok());
    EXPECT_EQ(frame.owner->slots[1].plain.read<PlainCell::Car>()->u32(100), 0xABCDu);
    EXPECT_EQ(prepare_view(*frame.session, frame.context, 4).error().text, view_past_four);
}

TEST(ViewParts, ABadListIsRefusedBeforeAnyPartRuns) {
    test::RaceFrame frame{2, 2};
    // One flag serves all the cases and is read after the last, so a part run for any of the lists
    // would show. It needs no lock as long as no part runs.
    bool drawn = false;
    frame.context.scenes.drawing = [&](ViewWork&, std::uint32_t) -> Result<SceneReport> {
        drawn = true;
        return SceneReport{};
    };
    struct Case {
        std::vector<PartEntry> entries;
        std::string_view refusal;
    };
    // An empty list gets the same refusal as one with two parts on a slot. The last list is
    // refused for its length: five parts are more than can run beside each other.
    const Case cases[] = {
        {{}, parts_on_one_slot},
        {{{0, 0}, {0, 0}}, parts_on_one_slot},
        {{{0, 0}, {1, 2}}, parts_on_one_slot},
        {{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}}, too_many_parts_beside},
    };
    for (const Case& c : cases) {
        PartList list;
        list.entries = c.entries;
        // There is one value for each entry, so the entries are what the refusal is about.
        list.values.assign(c.entries.size(), 0);
        const Status status = run_side_by_side(*frame.session, frame.context, list, nullptr);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().text, c.refusal);
    }
    EXPECT_FALSE(drawn);
}

// A stand-in scene: each slot notes one fan of its own, changes the merged word and the camera
// word of its own number and reports a place of its own for the view's car.
Result<SceneReport> note_slot(ViewWork& work) {
    // The slot's number is its distance from the first slot, which holds because work.slot is an
    // element of the owner's array.
    const auto slot = static_cast<std::uint32_t>(&work.slot - &work.context.owner.slots[0]);
    std::array<draw_calls::ScreenVertex, 3> fan{};
    for (std::size_t i = 0; i < fan.size(); ++i) {
        // x tells the slot and y the view: the mirror of view 1 on slot 3 gives x 300, 301, 302
        // and y 1. Two parts therefore cannot leave the same fan.
        fan[i].x = static_cast<float>(100 * slot + i);
        fan[i].y = static_cast<float>(work.view);
        fan[i].diffuse = 0xFF000000u | slot;
    }
    draw_calls::states::note_fan(*work.scratch.recorder, fan);
    // Each slot changes a word of its own, so a part whose change is lost when the parts are
    // joined can be told by its missing number.
    work.transforms.set_u32(view_transforms::merged_word(slot), 1000 + slot);
    work.slot.plain.write<PlainCell::Camera>()->set_u32(4 * slot, 500 + slot);
    // The place is 10 plus the slot, so view 1 reports 11 and its mirror 13 for the same car. The
    // car's final place then shows whose report was kept last.
    return SceneReport{true, work.view, static_cast<std::int32_t>(10 + slot), true};
}

// All that is compared between two ways of drawing. The defaulted comparison covers each member,
// and the vectors must agree in order as well as content, so parts joined in another order count
// as a difference.
struct Drawn {
    std::vector<std::array<float, 2>> vertices;
    std::vector<std::uint32_t> colours, fan_sizes;
    MergedWords merged{};
    std::array<std::uint32_t, 4> camera{};
    std::array<std::int32_t, 2> places{};
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

struct Way {
    const char* name;
    std::uint32_t processors;
    bool players_beside, draw_serial, pool;
};

// `on_workers`, when given, takes each drawn view's sight of the views-on-workers flag.
Drawn draw_with(const Way& way, std::uint32_t views, DrawPool& pool, std::vector<bool>* on_workers = nullptr) {
    // The scene must be made before the frame, which draws into its recorders.
    test::DrawScene scene(800, 600);
    test::RaceFrame frame{views, 2, scene.recorders.get()};
    frame.set_car<std::uint32_t>(1, 440, 0x08);  // view 1 has its mirror
    std::mutex seen;
    frame.context.scenes.drawing = [&](ViewWork& work, std::uint32_t) {
        if (on_workers) {
            // Views may be drawn on several threads, and a push_back from two of them at once
            // would be a data race.
            const std::lock_guard hold(seen);
            on_workers->push_back(views_on_workers.load());
        }
        return note_slot(work);
    };
    // Slot 3 is the mirror of view 1, so both slots are given the same player.
    frame.owner->slots[3].player_choice = 1;
    frame.owner->slots[1].player_choice = 1;
    ViewSettings& settings = frame.context.settings;
    settings.processors = way.processors;
    settings.players_beside = way.players_beside;
    settings.draw_serial = way.draw_serial;
    frame.context.pool = way.pool ? &pool : nullptr;
    // No slot writes word 7, as the slots end at 3. Its value must come through the joining
    // unchanged, not be overwritten by a part's stale copy.
    frame.session->frame.view_transforms.write()->set_u32(view_transforms::merged_word(7), 77);
    // The frame's scene is drawn by the thread whose recorder it is: drawn from no thread here, it
    // stays noted for the comparison.
    draw_calls::fans::set_thread_recorder(nullptr);
    EXPECT_TRUE(draw_race_frame(*frame.session, frame.context).ok()) << way.name;

    Drawn drawn;
    const draw_calls::NotedDrawing& noted = scene.recorder(0).drawing;
    for (const auto& v : noted.vertices) {
        drawn.vertices.push_back({v.x, v.y});
        drawn.colours.push_back(v.diffuse);
    }
    // Packs a draw's first vertex and its vertex count into one number, so both are compared. The
    // shift binds tighter than the or, and the low eight bits are enough for these small counts.
    for (const auto& d : noted.draws) drawn.fan_sizes.push_back(d.first_vertex << 8 | d.vertex_count);
    for (std::size_t k = 0; k < drawn.merged.size(); ++k)
        drawn.merged[k] = frame.session->frame.view_transforms.read()->u32(view_transforms::merged_word(k));
    // The scenes wrote these words into their slots' camera cells; here they are read from the
    // session's view block, where the frame has to bring them back.
    for (std::size_t w = 0; w < 4; ++w) drawn.camera[w] = session::read(frame.session->view_block)->u32(4 * w);
    for (std::uint32_t car = 0; car < 2; ++car) drawn.places[car] = frame.car_word<std::int32_t>(car, 3320);
    // Parts may be noted on other recorders while they run. By the end of the frame their drawing
    // must have moved to recorder 0, the one compared.
    for (std::size_t d = 1; d < scratch_count; ++d)
        EXPECT_TRUE(scene.recorder(d).drawing.draws.empty()) << way.name << ": every part was joined";
    return drawn;
}

TEST(ViewParts, EveryWayOfDrawingGivesTheSameDrawingAndWords) {
    DrawPool pool(3);
    const Way ways[] = {
        {"one after the other on one lane", 1, false, false, false},
        {"one after the other, mirror beside", 4, false, false, true},
        {"one after the other, parted here", 4, false, true, true},
        {"side by side on the pool", 4, true, false, true},
        {"side by side with ZELK_DRAW_SERIAL", 4, true, true, true},
        {"side by side without a pool", 4, true, false, false},
    };
    for (std::uint32_t views : {1u, 2u}) {
        // Drawing everything on one lane is the measure for the other ways.
        const Drawn first = draw_with(ways[0], views, pool);
        // Two empty drawings would compare equal, so the measure itself must hold something.
        ASSERT_FALSE(first.fan_sizes.empty());
        // The first way is among them and runs a second time, which also shows that a repeated
        // frame gives the same result.
        for (const Way& way : ways) EXPECT_TRUE(draw_with(way, views, pool) == first) << views << " views: " << way.name;
        EXPECT_EQ(first.merged[0], 1000u);
        EXPECT_EQ(first.merged[7], 77u) << "a word no part changed keeps its live value";
        EXPECT_EQ(first.camera[0], 500u);
        if (views == 2) {
            // Slots 0, 1 and then the mirror's quad and scene on slot 3.
            const std::vector<std::uint32_t> colours{0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000001u, 0xFF000001u,
                                                     0xFF000001u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                                                     0xFF000003u, 0xFF000003u, 0xFF000003u};
            // Thirteen vertices: three from slot 0, three from slot 1, four for the mirror's quad
            // and three from slot 3.
            EXPECT_EQ(first.colours, colours);
            EXPECT_EQ(first.merged[1], 1001u);
            EXPECT_EQ(first.merged[3], 1003u);
            // The mirror's 10 + 3 = 13 replaced the 11 of view 1 itself, so the reports are taken
            // in list order whatever order the threads ended in.
            EXPECT_EQ(first.places[1], 13) << "the mirror's report was kept last";
        }
    }
}

}  // namespace
}  // namespace zelk::race

namespace zelk::race {
namespace {

// Views drawn beside each other on the pool keep their lists to their own threads and reset only
// their own point records; drawn one after the other on the game thread they do not.
TEST(ViewParts, ViewsBesideEachOtherOnThePoolKeepToTheirOwnThreads) {
    DrawPool pool(3);
    // The three ways differ in what lets views run on workers: the second has the settings but no
    // pool, the third has neither.
    for (const auto& [way, beside] : {std::pair{Way{"side by side on the pool", 4, true, false, true}, true},
                                      std::pair{Way{"side by side without a pool", 4, true, false, false}, false},
                                      std::pair{Way{"one after the other on one lane", 1, false, false, false}, false}}) {
        std::vector<bool> seen;
        (void)draw_with(way, 2, pool, &seen);
        // Two views give at least two sights, and the mirror of view 1 may add another. Without
        // this check an empty list would pass the loop below.
        ASSERT_GE(seen.size(), 2u) << way.name;
        for (const bool on : seen) EXPECT_EQ(on, beside) << way.name;
        // The flag outlives the frame, so one left up would be seen by the next frame drawn on the
        // game thread.
        EXPECT_FALSE(views_on_workers.load()) << way.name << ": the flag is taken back";
    }
}

// A job that opens a scope of its own on a pool whose one thread it keeps busy still ends: the
// job's thread runs the inner job itself. Every job of both scopes runs once, and the inner
// job's throw reaches the outer job's caller.
TEST(DrawPools, AScopeInsideAJobRunsItsOwnJobsWhenThePoolIsBusy) {
    // With a single thread, the inner scope opens while that thread may be held by the outer job.
    // Waiting for a free thread would then never end.
    DrawPool pool(1);
    std::mutex lock;
    std::vector<int> ran;
    const auto note = [&](int n) {
        const std::lock_guard hold(lock);
        ran.push_back(n);
    };
    // The numbers tell the jobs apart: 0 and 1 belong to the outer scope, 2 and 3 to the inner one
    // that job 1 opens.
    pool.scope({[&] {
                   note(1);
                   pool.scope({[&] { note(2); }}, [&] { note(3); });
               }},
               [&] { note(0); });
    // The order of the jobs depends on the threads, so it is sorted away; a job run twice or not
    // at all still shows. Reading without the lock relies on scope returning after its jobs have
    // ended.
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));

    const auto nested_throw = [&] {
        // The exception has to pass through both scopes, from the inner job to the outer job and
        // on to this caller.
        pool.scope({[&] { pool.scope({[] { throw std::runtime_error("inner"); }}, [] {}); }}, [] {});
    };
    EXPECT_THROW(nested_throw(), std::runtime_error);
}

}  // namespace
}  // namespace zelk::race
