// The view bodies: what each hands its drawing step (recorder, plain-slot copy, slot, share), the
// user words, the turn and control word a part draws in, the slot-done flag each sets, the part
// taken out whatever its status, and the refusals of a slot the frame never gave.
#include <gtest/gtest.h>

#include <thread>

#include "draw_calls/states/states.hpp"
#include "scene/workers/view_bodies.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::scene::workers {
namespace {

constexpr std::array<draw_calls::ScreenVertex, 3> triangle{{{0, 0, 0.5f, 1}, {10, 0, 0.5f, 1}, {0, 10, 0.5f, 1}}};

// Four slots, each with its own recorder and plain copy. The store holds bare pointers to both, so
// scene and plains are declared before it and outlive it. The calls list is the record that the
// tests compare, in the order the steps ran.
struct ViewBodiesTest : ::testing::Test {
    test::DrawScene scene{64, 64};
    std::array<std::unique_ptr<race::PlainSlot>, 4> plains;
    ViewScratches store;
    std::vector<std::string> calls;

    ViewBodiesTest() {
        for (std::uint32_t s = 0; s < 4; ++s) {
            plains[s] = std::make_unique<race::PlainSlot>();
            store.recorders[s] = &scene.recorder(s);
            store.plains[s] = plains[s].get();
        }
        // The slot-done flags are not part of the fixture, so they could still be set from an
        // earlier test.
        sync::clear_early_slots();
    }

    // Steps that note what they were handed and draw one fan into the output's recorder.
    FrameViewSteps steps(Status result = ok()) {
        FrameViewSteps s;
        // The status is captured by value, so it outlives this function, but the fixture is
        // captured by pointer: the returned steps must not be used after the fixture is gone.
        const auto note = [this, result](const char* what, const ViewOutput& out) {
            // The recorder number is the distance from recorder 0, which needs the recorders to
            // lie side by side. The copy is found by address, and one that matches none of the
            // first three is written as 3.
            calls.push_back(std::string(what) + " slot " + std::to_string(out.slot) + " recorder " +
                            std::to_string(&out.recorder - &scene.recorder(0)) + " copy " +
                            std::to_string(&out.plain == plains[0].get()   ? 0
                                           : &out.plain == plains[1].get() ? 1
                                           : &out.plain == plains[2].get() ? 2
                                                                           : 3) +
                            (out.share ? " share " + std::to_string(out.share->threads) : ""));
            // The state goes in before the fan, and both go in before the status is returned, so
            // even a failing step leaves one draw and one changed state behind.
            draw_calls::states::set_state(out.recorder, 1, draw_calls::state::depth_test);
            draw_calls::states::note_fan(out.recorder, triangle);
            return result;
        };
        // Only slot 0 is handed the view flags of the input; the other slots must get 0.
        s.draw_view_to_scratch = [note](const ViewOutput& out, std::uint32_t flags) {
            EXPECT_EQ(flags, out.slot == 0 ? 0x030201u : 0u);
            return note("view", out);
        };
        s.frame_views = [note](const ViewOutput& out) { return note("mirror", out); };
        s.keep_view_results = [this](std::uint32_t slot) {
            calls.push_back("keep " + std::to_string(slot));
            return ok();
        };
        s.mirror_copy = [this](std::uint32_t slot) {
            calls.push_back("copy " + std::to_string(slot));
            return ok();
        };
        return s;
    }
};

TEST_F(ViewBodiesTest, TheViewDrawnHereTakesItsShareAndLetsTheOtherViewsGo) {
    struct Case {
        const char* name;
        ShareInput share;
        const char* drawn;
    };
    // The first two cases reach a share of 3 by different routes, with and without a pool. In the
    // third the share is absent, so the text ends after the copy number.
    const Case cases[] = {
        {"a three-thread pool on four cores", {3, 1, 0, false, 4}, "view slot 0 recorder 1 copy 1 share 3"},
        {"no pool, drawn serially", {std::nullopt, 1, 0, false, 4, true, true}, "view slot 0 recorder 1 copy 1 share 3"},
        {"car part off", {3, 1, 0, false, 4, false}, "view slot 0 recorder 1 copy 1"},
    };
    for (const Case& c : cases) {
        calls.clear();
        // The case before leaves the flag of slot 0 set, which would break the check made inside
        // the step below.
        sync::clear_early_slots();
        ViewInput input;
        // The input slot chooses the recorder, here 1, while the step is still told that it draws
        // slot 0.
        input.slot = 1;
        input.plain_index = 1;
        input.view_flags = 0x030201;
        input.share = c.share;
        FrameViewSteps s = steps();
        // The old step is copied into the capture before the assignment replaces it, so the
        // wrapper calls the noting step and not itself.
        s.draw_view_to_scratch = [&, note = s.draw_view_to_scratch](const ViewOutput& out, std::uint32_t) {
            EXPECT_FALSE(sync::early_slot_set(0)) << c.name << ": the others wait until the view is drawn";
            return note(out, 0x030201);
        };
        ASSERT_TRUE(draw_view_here(store, input, s).ok()) << c.name;
        EXPECT_EQ(calls, std::vector<std::string>{c.drawn}) << c.name;
        EXPECT_TRUE(sync::early_slot_set(0)) << c.name;
        // The user word is the drawn slot plus one, here 0 + 1. It is still 1 after the third
        // case, so it is stored and not counted up.
        EXPECT_EQ(store.recorder_users[1].load(), 1u);
        EXPECT_EQ(store.plain_users[1].load(), 1u);
    }
}

TEST_F(ViewBodiesTest, APartDrawsInItsTurnAndWordAndIsTakenOutWhateverItsStatus) {
    for (const bool failing : {false, true}) {
        calls.clear();
        sync::clear_early_slots();
        // The recorder is shared by both rounds, so each starts from an empty drawing and the
        // count of one draw below holds for both.
        scene.recorder(2).drawing = {};
        ViewInput input;
        input.plain_index = 3;
        input.control_word = 0x0E7F;  // rounding up
        input.values[draw_calls::state::addressing] = 3;
        input.texture = 9;
        FrameViewSteps s = steps(failing ? Status(Error::bad_input("a car past the blocks")) : ok());
        std::uint64_t turn_seen = 0;
        std::uint16_t word_seen = 0;
        s.draw_view_to_scratch = [&, note = s.draw_view_to_scratch](const ViewOutput& out, std::uint32_t flags) {
            turn_seen = sync::turn();
            word_seen = x87::control_word();
            return note(out, flags);
        };
        draw_calls::fans::DrawnPart part;
        std::uint16_t word_after = 0;
        // The x87 control word belongs to a thread, so the part runs on its own thread and the
        // rounding mode of the test thread is left alone. The word is read right after the part
        // returns, before the initial one is loaded back.
        std::thread worker([&] {
            part = draw_view_part(store, input, 2, s);
            word_after = x87::control_word();
            EXPECT_EQ(sync::turn(), 0u) << "the turn set back";
            x87::load_control_word(x87::initial_control_word);
        });
        // The worker writes plain variables, so nothing it set may be read before this join.
        worker.join();
        // The input names no turn, so the part takes its slot number, 2.
        EXPECT_EQ(turn_seen, 2u);
        EXPECT_EQ(word_seen, 0x0E7F);
        EXPECT_EQ(word_after, 0x0E7F) << "the word stays until a later body sets another";
        EXPECT_EQ(calls, std::vector<std::string>{"view slot 2 recorder 2 copy 3"});
        EXPECT_TRUE(sync::early_slot_set(2));
        EXPECT_EQ(store.recorder_users[2].load(), 3u);
        EXPECT_EQ(store.plain_users[3].load(), 3u);
        // A failed part still counts as written; the failure travels in its status, and the
        // drawing is handed over all the same.
        ASSERT_TRUE(part.written);
        EXPECT_EQ(part.status.ok(), !failing);
        ASSERT_EQ(part.drawing.draws.size(), 1u) << "taken out";
        EXPECT_TRUE(scene.recorder(2).drawing.draws.empty()) << "a fresh set in its place";
        // The step set this state itself, so it carries a mark. Addressing came in only through
        // the input and keeps -1, although its value is present.
        EXPECT_EQ(part.marks[draw_calls::state::depth_test], 0);
        EXPECT_EQ(part.marks[draw_calls::state::addressing], -1);
        EXPECT_EQ(part.values[draw_calls::state::addressing], 3) << "started from the input's states";
        EXPECT_EQ(part.texture, 9);
    }
}

TEST_F(ViewBodiesTest, TheJobFormDrawsTheSlotAfterItsIndexAndAMirrorPartItsDrawer) {
    ViewInput input;
    input.plain_index = 2;
    input.mirror = true;
    // Slot 2 would draw in turn 2 by default, so a turn of 1 shows that the input's choice wins.
    input.turn = 1;
    GuardedSlot<draw_calls::fans::DrawnPart> result;
    std::uint64_t turn_seen = 0;
    FrameViewSteps s = steps();
    s.frame_views = [&, note = s.frame_views](const ViewOutput& out) {
        turn_seen = sync::turn();
        return note(out);
    };
    // Job index 1 means slot 2, since the view drawn in place of a job is slot 0. The mirror flag
    // sends the part to frame_views, and the result is left in the guarded slot, to be read under
    // its lock.
    draw_view_part_job(store, input, 1, s, result);
    EXPECT_EQ(calls, std::vector<std::string>{"mirror slot 2 recorder 2 copy 2"});
    EXPECT_EQ(turn_seen, 1u) << "the turn the input names";
    EXPECT_TRUE(result.lock()->written);
    EXPECT_EQ(store.recorder_users[2].load(), 3u);
}

TEST_F(ViewBodiesTest, InPlaceTheResultsAndMirrorCopyFollowOnlyASuccess) {
    ViewInput input;
    input.view_flags = 0x030201;
    // Drawing in place uses the recorder and the copy of the slot's own number, so no plain index
    // is needed. The order matters: the results are kept first and the mirror copy comes after.
    ASSERT_TRUE(scratch_store::draw_view_in_place(store, input, steps()).ok());
    EXPECT_EQ(calls, (std::vector<std::string>{"view slot 0 recorder 0 copy 0", "keep 0", "copy 0"}));
    calls.clear();
    input.slot = 1;  // its flags 0
    // The view is drawn and then fails, so neither the keep nor the copy step is called.
    EXPECT_FALSE(scratch_store::draw_view_in_place(store, input, steps(Error::bad_input("no"))).ok());
    EXPECT_EQ(calls, std::vector<std::string>{"view slot 1 recorder 1 copy 1"});
    calls.clear();
    // Mirror views come after the first two slots: mirror 1 is slot 2 + 1 = 3.
    ASSERT_TRUE(scratch_store::draw_mirror_slot(store, 1, steps()).ok());
    EXPECT_EQ(calls, std::vector<std::string>{"mirror slot 3 recorder 3 copy 3"});
}

TEST_F(ViewBodiesTest, ASlotTheFrameNeverGaveIsTheFatalPath) {
    ViewInput input;
    // The slots are 0 to 3, so 4 is the first one past the end.
    input.slot = 4;
    input.plain_index = 0;
    EXPECT_THROW((void)draw_view_here(store, input, steps()), Panic);
    input.slot = 0;
    // The slot is valid again here, which leaves the absent plain index as the only reason to
    // refuse.
    input.plain_index.reset();
    EXPECT_THROW((void)draw_view_here(store, input, steps()), Panic);
    input.plain_index = 0;
    EXPECT_THROW((void)draw_view_part(store, input, 4, steps()), Panic);
    // Mirror 2 would be slot 4, past the last one.
    EXPECT_THROW((void)scratch_store::draw_mirror_slot(store, 2, steps()), Panic);
    // A number in range is not enough: the slot must also have been given a plain copy.
    store.plains[1] = nullptr;
    input.slot = 1;
    EXPECT_THROW((void)scratch_store::draw_view_in_place(store, input, steps()), Panic);
    // Each refusal comes before the drawing step is called, so nothing was noted.
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace zelk::scene::workers
