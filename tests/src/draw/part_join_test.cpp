// Drawing parts: the states a part's draws inherit at their place in one-thread order, the join
// that appends a part, and the states that carry over after it.
#include <gtest/gtest.h>

#include "draw_calls/fans/part_join.hpp"
#include "draw_calls/states/states.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::draw_calls::fans {
namespace {

constexpr std::array<ScreenVertex, 3> triangle{{{0, 0, 0.5f, 1}, {10, 0, 0.5f, 1}, {0, 10, 0.5f, 1}}};

// part_start[s] is s and receiver_now[s] is 1000 + s, so a value tells where it came from: state
// 14 reads 14 from the part's start and 1014 from the receiver.
struct PartTest : ::testing::Test {
    test::DrawScene scene{64, 64};
    DrawRecorder& receiver = scene.recorder(0);
    DrawRecorder& part = scene.recorder(1);
    StateValues part_start{}, receiver_now{};
    void SetUp() override {
        for (std::size_t s = 0; s < state_count; ++s) {
            part_start[s] = static_cast<std::int32_t>(s);
            receiver_now[s] = static_cast<std::int32_t>(1000 + s);
        }
    }
    DrawnPart join(DrawnPart drawn) {
        // Rebasing works on the part's draws, so it must run before join_part moves the drawing
        // away. carry_part_states comes last and uses the marks and states still left in drawn.
        rebase_part_states(drawn.drawing.draws, drawn.marks, receiver_now);
        join_part(receiver, std::move(drawn.drawing));
        carry_part_states(receiver, drawn);
        return drawn;
    }
};

TEST_F(PartTest, APartThatSetsNoStateTakesTheReceiversStates) {
    begin_part(part, part_start, no_texture);
    states::note_fan(part, triangle);
    states::note_fan(part, triangle);
    DrawnPart drawn = take_part(part, ok());
    EXPECT_TRUE(part.drawing.draws.empty()) << "the part's drawing was taken out";
    // A mark of -1 means that the part did not write the state, so its draws inherit the whole
    // set.
    for (std::int64_t mark : drawn.marks) EXPECT_EQ(mark, -1);
    // receiver_now goes to the rebase alone. The recorder's own values are a separate set, and
    // this copy shows that joining leaves them as they were.
    const StateValues before = receiver.states.values;
    join(std::move(drawn));
    ASSERT_EQ(receiver.drawing.draws.size(), 2u);
    for (const DrawRecord& draw : receiver.drawing.draws) EXPECT_EQ(draw.snapshot->values, receiver_now);
    EXPECT_EQ(receiver.drawing.draws[0].snapshot, receiver.drawing.draws[1].snapshot)
        << "draws of one old snapshot and one inherited count share the new one";
    EXPECT_EQ(receiver.states.values, before) << "nothing carries over";
}

// A mark is the number of draws the part had noted when it first set the state. With mark 1, draw
// 0 lies before it and takes the receiver's value, while draw 1 keeps 77.
TEST_F(PartTest, ADrawAfterThePartSetAStateKeepsItsOwnValue) {
    begin_part(part, part_start, no_texture);
    states::note_fan(part, triangle);  // draw 0: before state 7 is set
    states::set_state(part, 77, state::depth_test);
    states::note_fan(part, triangle);  // draw 1: after it
    DrawnPart drawn = take_part(part, ok());
    EXPECT_EQ(drawn.marks[state::depth_test], 1);
    const std::int32_t fog_before = receiver.states.values[state::fog];
    join(std::move(drawn));
    const auto& draws = receiver.drawing.draws;
    EXPECT_EQ(draws[0].snapshot->values[state::depth_test], receiver_now[state::depth_test]);
    EXPECT_EQ(draws[1].snapshot->values[state::depth_test], 77);
    EXPECT_EQ(draws[1].snapshot->values[state::fog], receiver_now[state::fog]) << "the states it never set";
    EXPECT_EQ(receiver.states.values[state::depth_test], 77) << "a marked state carries over";
    EXPECT_EQ(receiver.states.values[state::fog], fog_before) << "an unmarked state stays the receiver's";
}

TEST_F(PartTest, JoiningAppendsVerticesTexturesAndClears) {
    begin_part(receiver, receiver_now, no_texture);
    states::note_fan(receiver, triangle);
    receiver.drawing.textures.push_back({{}, 5, 1});
    NotedDrawing piece;
    piece.vertices.assign(triangle.begin(), triangle.end());
    // An item counts as held when both its texture id and its generation match. Against the held 5
    // of generation 1, the first is dropped, 6 goes in once, and 5 of generation 2 is new, which
    // makes three.
    piece.textures = {{{}, 5, 1}, {{}, 6, 1}, {{}, 6, 1}, {{}, 5, 2}};
    DrawRecord fan;
    fan.vertex_count = 3;
    DrawRecord clear;
    clear.kind = DrawKind::Clear;
    // A clear uses no vertices, so its first_vertex must not move along: the fan's goes from 0 to
    // 3 and the clear's stays at 0.
    clear.first_vertex = 0;
    clear.right = 20;
    piece.draws = {fan, clear};
    join_part(receiver, std::move(piece));
    const NotedDrawing& d = receiver.drawing;
    ASSERT_EQ(d.draws.size(), 3u);
    EXPECT_EQ(d.draws[1].first_vertex, 3u) << "the part's fan follows the recorder's vertices";
    EXPECT_EQ(d.draws[2].first_vertex, 0u) << "a clear is copied as it is";
    EXPECT_EQ(d.draws[2].right, 20u);
    EXPECT_EQ(d.vertices.size(), 6u);
    ASSERT_EQ(d.textures.size(), 3u) << "an item already held is not added again";
    EXPECT_EQ(d.textures[1].texture_id, 6u);
    EXPECT_EQ(d.textures[2].generation, 2u);
}

TEST_F(PartTest, ARecorderWhoseOnlyDrawsAreJoinedIsStillDrawn) {
    test::plain_states(part);
    begin_part(part, receiver_now, no_texture);
    states::note_fan(part, {{{0, 0, 0.5f, 1, 0xFF00FF00}, {20, 0, 0.5f, 1, 0xFF00FF00}, {0, 20, 0.5f, 1, 0xFF00FF00}}});
    DrawnPart drawn = take_part(part, ok());
    // Bit 0 of target.set is clear because these fans were noted on another recorder. join_part
    // has to set it itself for the draw below to reach the screen.
    ASSERT_EQ(receiver.target.set & 1, 0u) << "nothing noted on the receiver yet";
    join_part(receiver, std::move(drawn.drawing));
    EXPECT_EQ(receiver.target.set & 1, 1u);
    scene.draw();
    EXPECT_NE(scene.pixel(2, 2), test::untouched_pixel) << scene.coverage();

    join_part(receiver, NotedDrawing{});
    EXPECT_EQ(receiver.target.set & 1, 0u) << "an empty part sets nothing";
}

TEST_F(PartTest, MarkingSwitchedOffMeanwhileGivesNoMarks) {
    begin_part(part, part_start, 12);
    states::set_state(part, 1, state::fog);
    states::set_texture(part, 30);
    // Marks are handed over only if marking is still on when the part is taken. The texture, the
    // written flag and the run's error come through either way.
    part.states.marking = 0;
    const DrawnPart drawn = take_part(part, Error::bad_input("a run's error"));
    for (std::int64_t mark : drawn.marks) EXPECT_EQ(mark, -1);
    EXPECT_EQ(drawn.texture_mark, -1);
    EXPECT_EQ(drawn.texture, 30);
    EXPECT_TRUE(drawn.written);
    EXPECT_EQ(drawn.status.error().text, "a run's error");
}

}  // namespace
}  // namespace zelk::draw_calls::fans
