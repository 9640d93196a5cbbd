// A view's last drawing after its effects: the loading quad while the blocks store's loading word
// is set, the states the next views draw with, and nothing at all for a blank view.
#include "hud/views/view_scene_hook.hpp"

#include <gtest/gtest.h>

#include "draw_calls/states/states.hpp"
#include "hud/frame/draw_race_frame.hpp"
#include "hud/frame/skid_laying.hpp"
#include "race/frame_draw/session_view.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/race_frame.hpp"

namespace zelk::race {
namespace {

struct ViewFrame {
    test::RaceFrame frame;
    draw_calls::DrawRecorder& main = *frame.owner->scratch[0].recorder;
    ViewFrame() {
        // View 0 over the whole screen, as a single view is placed, with a view's depth scale.
        reset_overlay_place(*frame.session, frame.context, frame.owner->slots[0]);
        scene::ViewPlace place = scene::place_of(frame.owner->slots[0].plain);
        place.o = 65536.0f;
        place.inverse_o = 1.0f / 65536.0f;
        scene::store_place(frame.owner->slots[0].plain, place);
        draw_calls::states::DisplayStates display;
        draw_calls::states::set_3d_states(main, false, display);
    }
    Status finish() { return finish_view_frame(*frame.session, frame.context, 0); }
};

TEST(ViewFrame, ALoadingFrameWashesTheViewOnceWithTheLoadingColour) {
    for (const std::uint32_t loading : {0u, 1u}) {
        ViewFrame v;
        draw_calls::states::set_depth(v.main, 0);
        blocks_store::borrow_blocks_store_mut(*v.frame.session)->set_u32(overlays_off_byte, loading);
        ASSERT_TRUE(v.finish().ok()) << loading;
        EXPECT_EQ(v.main.states.values[draw_calls::state::depth_test], 1) << "the next views draw with depth";
        const auto& drawing = v.main.drawing;
        ASSERT_EQ(drawing.draws.size(), loading != 0 ? 1u : 0u) << loading;
        if (loading == 0) continue;
        const draw_calls::DrawRecord& quad = drawing.draws[0];
        ASSERT_EQ(quad.vertex_count, 4u);
        ASSERT_TRUE(quad.snapshot);
        EXPECT_EQ(quad.snapshot->key.depth_test, 0) << "over everything";
        float right = 0, bottom = 0;
        for (std::uint32_t k = 0; k < 4; ++k) {
            const draw_calls::ScreenVertex& corner = drawing.vertices[quad.first_vertex + k];
            EXPECT_EQ(corner.diffuse, 0x80283080u) << "the loading colour at alpha 128";
            right = std::max(right, corner.x);
            bottom = std::max(bottom, corner.y);
        }
        EXPECT_EQ(right, 800.0f) << "over the whole view";
        EXPECT_EQ(bottom, 600.0f);
    }
}

// The wash is the flat screen quad: its corners lie at the depth the physics constants give screen
// quads, whatever that is.
TEST(ViewFrame, TheWashLiesAtTheScreenQuadsDepth) {
    std::array<float, 2> rhw{};
    for (std::size_t k = 0; k < rhw.size(); ++k) {
        ViewFrame v;
        v.frame.session->physics_constants.set(scene::screen_quad::depth_constant, k == 0 ? 4096.0f : 8192.0f);
        blocks_store::borrow_blocks_store_mut(*v.frame.session)->set_u32(overlays_off_byte, 1);
        ASSERT_TRUE(v.finish().ok());
        ASSERT_EQ(v.main.drawing.draws.size(), 1u);
        rhw[k] = v.main.drawing.vertices[v.main.drawing.draws[0].first_vertex].rhw;
    }
    EXPECT_FLOAT_EQ(rhw[0], 2.0f * rhw[1]) << "twice as deep, half the 1/w";
}

TEST(ViewFrame, ABlankViewDrawsNothingMore) {
    ViewFrame v;
    blocks_store::borrow_blocks_store_mut(*v.frame.session)->set_u32(overlays_off_byte, 1);
    v.frame.owner->slots[0].plain.write<PlainCell::PolygonState>()->set_u8(
        frame_draw::blank_view_byte - payload_at(PlainCell::PolygonState), 1);
    ASSERT_TRUE(v.finish().ok());
    EXPECT_TRUE(v.main.drawing.draws.empty());
}

// A drawn view whose player has no car block ends the view's frame step with the refusal; a blank
// view draws nothing more and asks for none.
TEST(ViewFrame, ADrawnViewWithoutItsPlayersCarBlockIsRefused) {
    ViewFrame v;
    auto views = std::make_unique<frame_draw::SessionViews>();
    const frame_draw::RaceViewWords words;
    use_view_scene(v.frame.context, *views, words);
    v.frame.session->race.view.write()->set_u32(view_cell::view1_car, blocks_store::no_car);
    const Status refused = after_view_drawn(*v.frame.session, v.frame.context, 0, false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a null view block or car record");
    v.frame.owner->slots[0].plain.write<PlainCell::PolygonState>()->set_u8(
        frame_draw::blank_view_byte - payload_at(PlainCell::PolygonState), 1);
    EXPECT_TRUE(after_view_drawn(*v.frame.session, v.frame.context, 0, false).ok());
}

}  // namespace
}  // namespace zelk::race
