// The scene workers: four views whose moving objects share the scene's random word draw the same
// on the pool as in turn on the game thread, in both rounding modes; one view stays on the
// game thread; marks, states and transforms handed back; the frame-rate measure.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "scene/drawing/frame_rate.hpp"
#include "scene/drawing/workers.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/object_scene.hpp"

namespace zelk::scene::workers {
namespace {

// What one run of the four slots left behind, to compare runs.
struct Outcome {
    std::vector<std::vector<float>> vertices;  // per slot: x, y of every noted vertex
    // A mark of -1 means that the slot never set that state. Otherwise it tells before which draw
    // the state changed, 0 being the first.
    std::vector<std::array<std::int64_t, draw_calls::state_count>> marks;
    std::vector<draw_calls::StateValues> values;
    std::vector<std::array<float, 12>> transforms;
    std::vector<std::vector<std::uint8_t>> plain;  // each copy's fog cell
    std::vector<std::uint8_t> states;              // the moving objects' states
    std::uint32_t random = 0;
    // Compares each field, and floats exactly, so a field added later takes part in the comparison
    // of runs by itself.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Runs the same four slots either one after another or on the pool and gathers what they left into
// an Outcome. The slots share one random word, so equal outcomes mean that they drew from it in
// the same order both ways.
struct WorkersTest : ::testing::Test {
    test::DrawScene draw_scene{64, 64};
    test::ObjectSceneBuilder b;
    std::uint32_t random = 0;
    std::array<std::unique_ptr<race::PlainSlot>, 4> plain;
    std::unique_ptr<SceneScratch> scratch = std::make_unique<SceneScratch>();
    std::array<std::unique_ptr<ObjectFields>, 4> fields;
    std::array<PolygonWork, 4> works;
    // Each slot writes only its own element, so the workers need no lock here. An element still
    // holding the default id shows a slot that was not drawn.
    std::vector<std::thread::id> threads = std::vector<std::thread::id>(4);

    void SetUp() override {
        b.kinds[3] = 12;
        // Kind records are 128 bytes long, so kind 12 begins 1,536 bytes after 0x4000, and the
        // byte set is the one at 32 in it.
        b.kind_records[0x4000 + 12 * 128 + 32] = 4;  // kind 12 moves
        b.object(3, {{0, 0, 0}}, {});
        // Points at the fixture's own word, so run() can set the start and read what the slots
        // left.
        b.scene_tables->random_word = &random;
        b.scene_tables->frame_time = 2000;
    }

    // Each slot draws its own moving object (course face k), whose step draws a random number.
    Status draw_entry(SlotContext& c) {
        threads[c.slot] = std::this_thread::get_id();
        ObjectFields& f = *fields[c.slot];
        f.object_number = 3;
        f.object_record = c.slot;
        ObjectSteps steps;
        // Without the wait, the slot that a worker happened to reach first would take the first
        // random number, and pooled runs would differ from the serial one.
        steps.wait_for_turn = [] { sync::wait_for_turn(); };
        ObjectDraw draw{*b.scene_tables, f, *c.scratch.points, works[c.slot], b.clip.view(), steps};
        ZELK_TRY(start_object(draw));
        // Only odd slots change a state, and its value comes from the random blend, so a wrong
        // random number also shows in the state values. Slot 2 must stay without marks for the
        // test below.
        if (c.slot % 2 == 1) draw_calls::states::set_state(c.recorder, static_cast<std::int32_t>(f.moving_blend * 1e6f), 9);
        const float x = 10.0f + static_cast<float>(c.slot), y = f.moving_blend * 50.0f;
        const std::array<draw_calls::ScreenVertex, 3> fan{{{x, y, 0.5f}, {x + 5, y, 0.5f}, {x, y + 5, 0.5f}}};
        draw_calls::states::note_fan(c.recorder, fan);
        c.plain.write<race::PlainCell::Fog>()->set_f32(0, f.moving_blend);
        // Changes the slot's own copy of the transform. The other slots must still hand back the
        // one they were given.
        if (c.slot == 2) c.scratch.transform[0] = 7.0f;
        return ok();
    }

    Outcome run(std::uint32_t views, bool serial, std::uint16_t control_word) {
        // Each run starts from the same word and the same object states, since drawing moves both
        // on.
        random = 0x9E3779B9;
        std::vector<std::uint8_t> faces(4 * 64, 0);
        for (std::uint32_t k = 0; k < 4; ++k) {
            // Each course face takes 64 bytes, and its object's state is the last 16 of them, from
            // 48 to 63.
            const std::array<std::uint32_t, 4> state{1000, 0, 50, 0};
            std::memcpy(faces.data() + 64 * k + 48, state.data(), 16);
        }
        b.course_faces(faces);
        for (std::uint32_t k = 0; k < 4; ++k) {
            plain[k] = std::make_unique<race::PlainSlot>();
            scratch->plain_copies[k] = plain[k].get();
            scratch->recorders[k] = &draw_scene.recorder(k);
            // Recorders live as long as the fixture, so the drawing and states of the run before
            // are emptied here.
            draw_scene.recorder(k).drawing = {};
            draw_scene.recorder(k).states = {};
            fields[k] = std::make_unique<ObjectFields>();
            scratch->slots[k].points->set_u8(memory::point_table_ready_at, 1);
        }
        const std::array<std::uint32_t, 4> view_numbers{0, 1, 2, 3};
        // The span looks into view_numbers, which must outlive the hand-off. Only the first
        // `views` entries are passed on, so a run with one view has one slot.
        SlotHandOff hand{*scratch, std::span(view_numbers).first(views)};
        hand.control_word = control_word;
        hand.transform[5] = 3.0f;
        hand.game_recorder = &draw_scene.recorder(0);
        hand.draw_entry = [this](SlotContext& c) { return draw_entry(c); };
        const std::uint16_t kept = x87::control_word();
        // Sets this thread to the rounding mode that the workers are told to use, since it draws
        // slot 0 itself. The kept word is loaded again after drawing, or later tests would run in
        // the wrong mode.
        x87::load_control_word(control_word);
        std::array<SlotResult, 4> results;
        if (serial) {
            // The serial path does not go through draw_slots, so it clears the view slots itself
            // before the entries call wait_for_turn on this one thread.
            sync::clear_view_slots();
            results[0] = draw_first_slot(hand);
            for (std::uint32_t k = 1; k < views; ++k) results[k] = draw_slot(hand, k);
        } else {
            results = draw_slots(hand);
        }
        x87::load_control_word(kept);

        Outcome out;
        for (std::uint32_t k = 0; k < views; ++k) {
            EXPECT_TRUE(results[k].entry.ok()) << k;
            // Slot 0 draws straight into the game's recorder, while the other slots hand their
            // drawing back in the result.
            const auto& drawing = k == 0 ? draw_scene.recorder(0).drawing : results[k].drawing;
            std::vector<float> xy;
            for (const auto& v : drawing.vertices) {
                xy.push_back(v.x);
                xy.push_back(v.y);
            }
            out.vertices.push_back(xy);
            out.marks.push_back(results[k].marks);
            out.values.push_back(results[k].values);
            out.transforms.push_back(results[k].transform);
            // These four bytes are the blend that the slot's entry wrote at the start of its fog
            // cell.
            const auto bytes = plain[k]->record().bytes(race::payload_at(race::PlainCell::Fog), 4);
            out.plain.emplace_back(bytes.begin(), bytes.end());
        }
        const auto states = *shared_table::read_bytes(b.course->faces, 0, 4 * 64);
        out.states = *states;
        out.random = random;
        return out;
    }
};

TEST_F(WorkersTest, FourViewsOnThePoolDrawAsTheyDoInTurn) {
    // The second word adds 0x400, which makes the x87 round down. Results must agree within each
    // mode, not between the two.
    for (std::uint16_t word : {std::uint16_t{0x27F}, std::uint16_t{0x27F | 0x400}}) {
        const Outcome in_turn = run(4, true, word);
        const Outcome pooled = run(4, false, word);
        EXPECT_EQ(pooled, in_turn) << std::hex << word;
        EXPECT_NE(in_turn.random, 0x9E3779B9u) << "every slot drew a random number";
        // One fan of three vertices, each noted as x and y, gives six floats.
        EXPECT_EQ(in_turn.vertices[1].size(), 6u);
        EXPECT_EQ(in_turn.transforms[2][0], 7.0f) << "a slot's own transform";
        EXPECT_EQ(in_turn.transforms[1][5], 3.0f) << "the hand-off's";
    }
}

TEST_F(WorkersTest, ASlotThatChangesNoStateHandsBackNoMarks) {
    const Outcome out = run(4, false, 0x27F);
    for (std::int64_t mark : out.marks[2]) EXPECT_EQ(mark, -1);
    EXPECT_EQ(out.marks[1][9], 0) << "slot 1 changed state 9 before its first draw";
    for (std::size_t n = 0; n < out.marks[1].size(); ++n)
        if (n != 9) EXPECT_EQ(out.marks[1][n], -1) << n;
}

TEST_F(WorkersTest, OneViewIsDrawnOnTheGameThreadAlone) {
    const Outcome out = run(1, false, 0x27F);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    // The entry for slot 1 never ran, so its thread id is still the default one.
    EXPECT_EQ(threads[1], std::thread::id{}) << "no other slot was drawn";
    EXPECT_EQ(out.vertices.size(), 1u);
}

TEST(FrameRate, MeasuredOnceInSixteenFramesWhileTheClockMovesOn) {
    race::FrameRateState state;
    race::FrameRateRecord record;
    std::uint64_t now = 1'000'000'000;
    int reads = 0;
    // The clock is a counted function, so the test can show that frames between measurements do
    // not read it.
    const auto clock = [&]() -> std::optional<std::uint64_t> {
        ++reads;
        return now;
    };
    // Fifteen frames pass without a reading and the sixteenth measures. There is no earlier
    // measurement then, so the previous value is 0.
    for (int frame = 1; frame <= 15; ++frame) EXPECT_FALSE(race::measure_frame_rate(state, clock, record).measured);
    EXPECT_EQ(reads, 0);
    const auto first = race::measure_frame_rate(state, clock, record);
    EXPECT_TRUE(first.measured);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(first.previous, 0u);

    now += 250'000'000;  // 16 frames in a quarter second
    for (int frame = 1; frame <= 16; ++frame) (void)race::measure_frame_rate(state, clock, record);
    // 16 frames / 0.25 seconds = 64 frames a second.
    EXPECT_EQ(record.rate, 64.0f);
    EXPECT_EQ(record.measure, 250'000'000u);
    // The time is now 1,250,000,000, which fits in 32 bits, so the cast loses nothing here.
    EXPECT_EQ(record.clock_low, static_cast<std::uint32_t>(now));

    now -= 1;  // a clock that goes backwards leaves the rate
    for (int frame = 1; frame <= 16; ++frame) (void)race::measure_frame_rate(state, clock, record);
    EXPECT_EQ(record.rate, 64.0f);
    // The third reading did take place. The clock was read, but a time earlier than the last one
    // left the rate at 64.
    EXPECT_EQ(reads, 3);
}

}  // namespace
}  // namespace zelk::scene::workers
