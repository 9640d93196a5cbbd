// A view and its mirror slot drawn as two parts: the refusals, the join in part order whether
// part 1 is drawn beside part 0 or after it, the carried words, and part 1's turn in a frame
// that follows another.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "draw_calls/fans/slot_parts.hpp"
#include "draw_calls/states/states.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::draw_calls::fans {
namespace {

// Three vertices, so each note of this fan adds one draw and moves the next draw's first vertex on
// by 3.
constexpr std::array<ScreenVertex, 3> slot_triangle{{{0, 0, 0.5f, 1}, {10, 0, 0.5f, 1}, {0, 10, 0.5f, 1}}};

// Part 1 on a thread of its own while part 0 is drawn here.
void beside_on_a_thread(const std::function<void()>& job, const std::function<void()>& here) {
    // The worker starts before part 0's drawing, so the two really overlap. The join comes before
    // the return, so whatever the job wrote is finished and visible to the caller.
    std::thread worker(job);
    here();
    worker.join();
}

// Part 0 draws into `receiver` and part 1 into `part_recorder`; the join is checked by what
// arrives in `receiver`. `calls` logs the steps in the order they ran.
struct SlotPartsTest : ::testing::Test {
    test::DrawScene scene{64, 64};
    DrawRecorder& receiver = scene.recorder(0);
    DrawRecorder& part_recorder = scene.recorder(1);
    CarriedWords session_words{};
    std::vector<std::string> calls;
    Status part1_status = ok();
    // Overwrites what `take_part` reported; false plays a part that never finished.
    bool part1_written = true;

    // The steps capture the fixture, so a test can set `part1_status` or `part1_written` before
    // drawing. `beside` stays unset here, which means part 1 is drawn after part 0.
    SlotPartSteps steps() {
        SlotPartSteps s{receiver};
        // Returns a copy: what a part changes in its words reaches `session_words` only through
        // `write_carried`.
        s.carried = [this] { return session_words; };
        s.write_carried = [this](std::size_t k, std::uint32_t v) {
            session_words[k] = v;
            calls.push_back("write " + std::to_string(k));
        };
        // Leaves three traces to look for: addressing 3 in the state, 22 in word 2 and view-slot
        // flag 0. Any slot but 0 gives an error.
        s.draw_here = [this](std::uint32_t slot, CarriedWords& words) {
            states::set_state(receiver, 3, state::addressing);
            states::note_fan(receiver, slot_triangle);
            words[2] = 22;
            sync::set_early_slot(0);
            return slot == 0 ? ok() : Status(Error::bad_input("wrong slot"));
        };
        // Starts from the values and texture handed in, so its first fan shows what was inherited
        // and its second shows its own depth test. Word 5 records which slot it was given.
        s.draw_part = [this](std::uint32_t slot, const StateValues& values, std::int32_t texture, CarriedWords& words) {
            begin_part(part_recorder, values, texture);
            states::note_fan(part_recorder, slot_triangle);  // before the part sets the depth test
            states::set_state(part_recorder, 1, state::depth_test);
            states::note_fan(part_recorder, slot_triangle);
            words[5] = slot;
            DrawnPart drawn = take_part(part_recorder, part1_status);
            drawn.written = part1_written;
            return drawn;
        };
        s.keep_view_results = [this](std::uint32_t part) {
            calls.push_back("keep " + std::to_string(part));
            return ok();
        };
        s.mirror_copy = [this] {
            calls.push_back("mirror copy");
            return ok();
        };
        return s;
    }
};

// A pair is refused when both slots are the same or either one is 4; a refusal leaves no call
// logged and no part counted as in progress.
TEST_F(SlotPartsTest, RefusesASlotPairThatIsNotTwoSlots) {
    struct Case {
        std::uint32_t a, b;
        bool refused;
    };
    for (const Case& c : {Case{2, 2, true}, Case{4, 1, true}, Case{0, 4, true}, Case{1, 3, false}, Case{0, 2, false}}) {
        calls.clear();
        receiver.drawing = {};
        SlotPartSteps s = steps();
        // The fixture's own step fails for slot 1, which would make the valid pair 1, 3 look
        // refused.
        s.draw_here = [](std::uint32_t, CarriedWords&) { return ok(); };
        const Status got = draw_slot_parts(s, c.a, c.b);
        EXPECT_EQ(!got.ok(), c.refused) << c.a << ", " << c.b;
        if (c.refused) {
            EXPECT_EQ(got.error().text, parts_on_one_slot);
            EXPECT_TRUE(calls.empty()) << "nothing drawn";
        }
        EXPECT_EQ(parts_in_progress().load(), 0);
    }
}

// Runs the same pair three ways and compares the state snapshot of each draw.
TEST_F(SlotPartsTest, BesideOrOneAfterTheOtherTheJoinIsTheSame) {
    struct Way {
        const char* name;
        bool beside, serial;
    };
    std::vector<std::vector<StateValues>> drawings;
    for (const Way& way : {Way{"after", false, false}, Way{"beside", true, false}, Way{"serial switch", true, true}}) {
        receiver.drawing = {};
        // The previous way left the depth test at 1 in the receiver. Without this reset, part 1's
        // first draw would inherit 1 and the check for 0 would fail.
        begin_part(receiver, StateValues{}, no_texture);
        receiver.states.marking = 0;
        session_words = {};
        calls.clear();
        SlotPartSteps s = steps();
        if (way.beside) s.beside = beside_on_a_thread;
        s.serial = way.serial;
        ASSERT_TRUE(draw_slot_parts(s, 0, 2).ok()) << way.name;
        // One draw from part 0 and two from part 1.
        ASSERT_EQ(receiver.drawing.draws.size(), 3u) << way.name;
        std::vector<StateValues> got;
        for (const DrawRecord& d : receiver.drawing.draws) got.push_back(d.snapshot->values);
        EXPECT_EQ(got[1][state::addressing], 3) << way.name << ": part 1's first draw inherits part 0's state";
        EXPECT_EQ(got[1][state::depth_test], 0) << way.name;
        EXPECT_EQ(got[2][state::depth_test], 1) << way.name;
        EXPECT_EQ(receiver.states.values[state::depth_test], 1) << way.name << ": part 1's state carries over";
        // Two triangles of three vertices come first, so the last draw starts at 2 * 3 = 6,
        // counted in the receiver's vertices and not in part 1's own.
        EXPECT_EQ(receiver.drawing.draws[2].first_vertex, 6u) << way.name;
        EXPECT_EQ(session_words[2], 22u);
        EXPECT_EQ(session_words[5], 2u);
        // Part 0's word and results are settled before the mirror copy, and part 1's come after
        // it, even when both were drawn at once. Only the words the parts changed are written.
        EXPECT_EQ(calls, (std::vector<std::string>{"write 2", "keep 0", "mirror copy", "write 5", "keep 1"})) << way.name;
        drawings.push_back(got);
    }
    EXPECT_EQ(drawings[0], drawings[1]);
    EXPECT_EQ(drawings[0], drawings[2]);
}

// An error in a part that did end does not undo its drawing: its draws and word 5 still arrive,
// and only "keep 1" is skipped.
TEST_F(SlotPartsTest, PartOnesErrorIsTheResultAfterItsJoin) {
    part1_status = Error::bad_input("a car past the blocks");
    SlotPartSteps s = steps();
    const Status got = draw_slot_parts(s, 0, 2);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().text, "a car past the blocks");
    EXPECT_EQ(receiver.drawing.draws.size(), 3u) << "still joined";
    EXPECT_EQ(calls, (std::vector<std::string>{"write 2", "keep 0", "mirror copy", "write 5"})) << "no results kept for it";
}

TEST_F(SlotPartsTest, APartThatDidNotEndDropsBoth) {
    part1_written = false;
    SlotPartSteps s = steps();
    const Status got = draw_slot_parts(s, 1, 3);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.error().text, part_not_ended);
    // Part 0 drew straight into the receiver, so its draw remains. Its word 2 is not written, so
    // the write-back has to wait until part 1 is known to have ended.
    EXPECT_EQ(receiver.drawing.draws.size(), 1u) << "only part 0's own draw";
    EXPECT_TRUE(calls.empty()) << "no words written back, no results kept";
    EXPECT_EQ(parts_in_progress().load(), 0);
}

// Part 1 steps a shared value only in its turn: after part 0 has drawn, in this frame as in the
// one before, whose view-slot flags must not let it through early.
TEST_F(SlotPartsTest, PartOneWaitsForThisFramesPartZeroInTheSecondFrameToo) {
    for (int frame = 0; frame < 2; ++frame) {
        std::atomic<bool> arrived{false}, done{false};
        bool saw_done = false;
        SlotPartSteps s = steps();
        // Part 1 has to run on its own thread: the part 0 step below spins until part 1 arrives
        // and would never return if part 1 were drawn after it.
        s.beside = beside_on_a_thread;
        // Copied before the step is replaced, so that the wrapper can call the fixture's version.
        const auto here = s.draw_here;
        s.draw_here = [&](std::uint32_t slot, CarriedWords& words) {
            EXPECT_FALSE(sync::early_slot_set(0)) << "frame " << frame << ": last frame's flag cleared";
            while (!arrived.load()) std::this_thread::yield();
            // Part 1 has arrived by now, so it cannot pass merely by starting late. `done` is set
            // before the fixture's step raises flag 0, so a wait ended by that flag must see it
            // true.
            done = true;
            return here(slot, words);  // sets view-slot flag 0
        };
        const auto part = s.draw_part;
        s.draw_part = [&](std::uint32_t slot, const StateValues& v, std::int32_t t, CarriedWords& words) {
            EXPECT_EQ(sync::turn(), 1u);
            arrived = true;
            // If a flag left from frame 0 let this return early in frame 1, `saw_done` would be
            // false.
            sync::wait_for_turn();
            saw_done = done.load();
            return part(slot, v, t, words);
        };
        ASSERT_TRUE(draw_slot_parts(s, 0, 2).ok());
        EXPECT_TRUE(saw_done) << "frame " << frame;
    }
    // Part 1's turn does not stay behind on the thread that drew part 0.
    EXPECT_EQ(sync::turn(), 0u);
}

}  // namespace
}  // namespace zelk::draw_calls::fans
