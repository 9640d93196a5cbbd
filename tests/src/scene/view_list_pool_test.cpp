// One view's draw list with the viewed car drawn aside while a car job assists on the draw pool:
// the view's drawing and slot are those of the lists drawn without the job, the job's point
// records are emptied once the lists end, and a job that throws is thrown again on the view's
// thread after the lists were drawn.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "hud/views/draw_pool.hpp"
#include "race/frame_draw/view_scope.hpp"
#include "zelk/test/point_record_bits.hpp"

namespace zelk::scene::workers {
namespace {

struct ViewListOnPool : ::testing::Test {
    std::unique_ptr<race::PlainSlot> slot = std::make_unique<race::PlainSlot>();
    std::unique_ptr<PointTable> points = std::make_unique<PointTable>();
    draw_calls::DrawRecorder recorder;
    std::unique_ptr<ScratchStore> store = std::make_unique<ScratchStore>();
    race::frame_draw::SharedDrawingState state;
    std::vector<std::string> drawn;
    std::uint32_t jobs = 0;

    ViewListOnPool() {
        const std::vector<std::uint32_t> items{1, 0x2000003, 2};
        // Far to near: the keys fall.
        for (std::uint32_t i = 0; i < items.size(); ++i) slot->set_depth_entry(i, {30 - 10 * i, items[i]});
        slot->set_depth_count(static_cast<std::uint32_t>(items.size()));
        slot->record_mut().set_u32(race::plain_slot::cars_drawn, 4);
    }

    Status run(const race::frame_draw::PoolBeside& beside, bool throwing = false) {
        EntryDrawers drawers;
        drawers.course_face = [this](std::uint32_t f) { drawn.push_back("face " + std::to_string(f)); return ok(); };
        ListView view{*slot, recorder, *points, drawers, {}};
        ListRuns runs{view};
        const race::frame_draw::AsideCarDrawer aside = [this](draw_calls::DrawRecorder&, PointTable&, race::PlainSlot&,
                                                              std::uint32_t item) {
            drawn.push_back("car " + std::to_string(item & 7) + " aside");
            return ok();
        };
        // The job fills a point record and counts a car in its own slot copy.
        const race::frame_draw::CarJobMaker car_job = [&, throwing](draw_calls::DrawRecorder&, PointTable& job_points,
                                                                   race::PlainSlot& job_slot, std::uint32_t item) {
            EXPECT_EQ(item, car_marker + 3);
            EXPECT_EQ(job_slot.record().u32(race::plain_slot::cars_drawn), 4u) << "the job's slot is the view's copy";
            return std::function<Status()>([&, throwing]() -> Status {
                ++jobs;
                if (throwing) throw std::runtime_error("the car job");
                job_points.set_i32(record_at(5), 77);
                mark_filled(job_points, 5);
                job_slot.record_mut().set_u32(race::plain_slot::cars_drawn, 9);
                return ok();
            });
        };
        return race::run_view_list_on_pool(runs, 3, *store, state, aside, beside, car_job);
    }
};

TEST_F(ViewListOnPool, TheCarJobsDrawingIsThrownAwayAndItsPointsEmptied) {
    race::DrawPool pool(1);
    const race::frame_draw::PoolBeside on_pool = [&](const std::function<void()>& job, const std::function<void()>& here) {
        pool.scope({job}, here);
    };
    for (const bool with_pool : {true, false}) {
        drawn.clear();
        jobs = 0;
        ASSERT_TRUE(run(with_pool ? on_pool : race::frame_draw::PoolBeside{}).ok()) << with_pool;
        EXPECT_EQ(drawn, (std::vector<std::string>{"face 1", "car 3 aside", "face 2"})) << with_pool;
        EXPECT_EQ(jobs, with_pool ? 1u : 0u);
        EXPECT_EQ(slot->record().u32(race::plain_slot::cars_drawn), 4u) << "nothing of the job is merged";
        EXPECT_FALSE(slot_filled(*store->assist.points, 5)) << with_pool;
        EXPECT_EQ(store->assist.points->i32(record_at(5)), 0) << with_pool;
        EXPECT_FALSE(slot_filled(*points, 5)) << "the view's points are its own";
    }
    EXPECT_EQ(store->car_jobs_drawn, 0u) << "a job that noted no draws";
}

TEST_F(ViewListOnPool, AThrowingCarJobIsThrownAgainAfterTheLists) {
    race::DrawPool pool(1);
    const race::frame_draw::PoolBeside on_pool = [&](const std::function<void()>& job, const std::function<void()>& here) {
        pool.scope({job}, here);
    };
    EXPECT_THROW((void)run(on_pool, true), std::runtime_error);
    EXPECT_EQ(drawn, (std::vector<std::string>{"face 1", "car 3 aside", "face 2"}));
    EXPECT_EQ(jobs, 1u);
}

}  // namespace
}  // namespace zelk::scene::workers
