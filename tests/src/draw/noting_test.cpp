// Noting fans and clears: bounds, snapshots found by value in the ring of eight, the marking
// rule, texture items, and the target whose change draws the old fans first.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "draw_calls/fans/note_clear.hpp"
#include "race/frame_draw/fog_table.hpp"
#include "render/draw.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::draw_calls {
namespace {

namespace st = states;
using test::DrawScene;
constexpr float big = std::numeric_limits<float>::max();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

class NotingTest : public ::testing::Test {
  protected:
    DrawScene scene{16, 16};
    DrawRecorder& r = scene.recorder();
    void SetUp() override { test::plain_states(r); }
    const std::vector<DrawRecord>& draws() { return r.drawing.draws; }
};

TEST_F(NotingTest, FansOfFewerThanThreeVerticesTouchNothing) {
    const std::array<ScreenVertex, 2> two{DrawScene::vertex(0, 0, 0), DrawScene::vertex(1, 1, 0)};
    for (std::size_t n = 0; n <= 2; ++n) st::note_fan(r, std::span(two).first(n));
    EXPECT_TRUE(draws().empty());
    // The target is still unset, so a short fan is refused before the recorder takes up what it
    // would draw on.
    EXPECT_EQ(r.target.set, 0);
}

// The box of a fan grows from its vertices and starts inside out, with min at big and max at -big.
// A NaN corner adds nothing to it. One infinite coordinate opens both axes at once: (inf, 2) gives
// -big to big in x and in y.
TEST_F(NotingTest, BoundsSkipNaNAndAnInfiniteOneCoversAll) {
    struct Case {
        float x, y;
        std::array<float, 4> want;  // min x, min y, max x, max y
    };
    const Case cases[] = {
        {2, 3, {1, 1, 4, 4}},
        {nan, nan, {1, 1, 4, 4}},
        {inf, 2, {-big, -big, big, big}},
        {2, -inf, {-big, -big, big, big}},
    };
    for (const Case& c : cases) {
        r.drawing.draws.clear();
        scene.fan({{1, 1}, {4, 4}, {c.x, c.y}});
        const DrawRecord& d = draws().back();
        EXPECT_EQ((std::array<float, 4>{d.min_x, d.min_y, d.max_x, d.max_y}), c.want) << c.x << ", " << c.y;
    }
    r.drawing.draws.clear();
    // With no usable vertex the box stays inside out, min above max, so no point lies in it.
    scene.fan({{nan, nan}, {nan, nan}, {nan, nan}});
    const DrawRecord& d = draws().back();
    EXPECT_EQ((std::array<float, 4>{d.min_x, d.min_y, d.max_x, d.max_y}), (std::array<float, 4>{big, big, -big, -big}));
}

// A draw points at a snapshot of the state values, and the recorder keeps the latest eight built
// in a ring. It looks there for equal values before building another, which lets draws with the
// same states share one. The snapshots are compared by identity here, except where values are
// named.
TEST_F(NotingTest, SnapshotsAreSharedByValueThroughTheRing) {
    scene.fan({{0, 0}, {1, 0}, {0, 1}});
    st::set_state(r, 7, state::fog);
    scene.fan({{0, 0}, {1, 0}, {0, 1}});
    st::set_state(r, 0, state::fog);
    scene.fan({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(draws()[0].snapshot, draws()[2].snapshot) << "changed and changed back: one snapshot";
    EXPECT_NE(draws()[0].snapshot, draws()[1].snapshot);
    EXPECT_EQ(draws()[1].snapshot->key.fog, 1);

    // Nine distinct state sets in a row: the ninth replaces the oldest, the first.
    const StateSnapshot first = draws()[0].snapshot;
    // Two snapshots exist by now, in slots 0 and 1. Values 1 to 6 fill slots 2 to 7, value 7
    // overwrites slot 0, where first was, and value 8 overwrites slot 1. That makes ten built, so
    // ring_next is 10 mod 8 = 2.
    for (std::int32_t v = 1; v <= 8; ++v) {
        st::set_state(r, v, 40);
        scene.fan({{0, 0}, {1, 0}, {0, 1}});
    }
    EXPECT_EQ(r.ring_next, 2u);
    EXPECT_TRUE(std::none_of(r.ring.begin(), r.ring.end(), [&](const StateSnapshot& s) { return s == first; }));
    st::set_state(r, 0, 40);
    scene.fan({{0, 0}, {1, 0}, {0, 1}});
    // Draw 0 still holds first, but the search goes through the ring alone, so equal values give a
    // second snapshot.
    EXPECT_NE(draws().back().snapshot, first) << "the same values, built anew";
    EXPECT_EQ(draws().back().snapshot->values, first->values);
}

// A mark is the number of draws noted so far less base. Two fans with base 1 give mark 1; the
// write after the third fan would give 2, but the first mark is kept. With base 9 the texture's
// mark would be 3 - 9 = -6 and is raised to 0.
TEST_F(NotingTest, MarkingRecordsTheFirstWriteEvenOfAnEqualValue) {
    scene.fan({{0, 0}, {1, 0}, {0, 1}});
    scene.fan({{0, 0}, {1, 0}, {0, 1}});
    const StateSnapshot kept = r.snapshot;
    r.states.marking = 1;
    r.states.base = 1;
    st::set_state(r, r.states.values[state::fog], state::fog);
    EXPECT_EQ(r.states.marks[state::fog], 1);
    EXPECT_EQ(r.snapshot, kept) << "an equal value keeps the snapshot";
    scene.fan({{0, 0}, {1, 0}, {0, 1}});
    st::set_state(r, 9, state::fog);
    EXPECT_EQ(r.states.marks[state::fog], 1) << "only the first write marks";
    EXPECT_EQ(r.snapshot, nullptr);
    r.states.base = 9;
    st::set_texture(r, 3);
    EXPECT_EQ(r.states.texture_mark, 0) << "a negative position marks 0";
}

TEST_F(NotingTest, TheTextureIsSetOnlyWhileItsSwitchIsOn) {
    st::set_texture(r, 4);
    st::set_texture_if_on(r, 0, 7);
    EXPECT_EQ(r.states.texture, 4) << "switch off: the texture stays";
    st::set_texture_if_on(r, 2, 7);
    EXPECT_EQ(r.states.texture, 7);
}

TEST_F(NotingTest, FansWithoutAHeldTextureAreUntextured) {
    const std::uint32_t n = scene.texture(4, 4, std::vector<std::uint32_t>(16, 0xFF123456));
    scene.frame->textures.card.textures[5].format = 0;  // a slot with no format
    scene.frame->textures.card.textures[6].format = gfx::texture_kind_base | 3;  // a format, no picture
    // 320 and -957 name no held texture, 5 is a slot without a format and 6 has a format but no
    // picture. The fan is still noted in each case, as the plain kind, rather than dropped.
    for (std::int32_t slot : {320, 5, 6, -957}) {
        st::set_texture(r, slot);
        scene.fan({{0, 0}, {1, 0}, {0, 1}});
        EXPECT_EQ(draws().back().kind, DrawKind::Fan) << slot;
    }
    st::set_texture(r, static_cast<std::int32_t>(n));
    // A thousand fans with one texture add a single item, so the list grows with the textures in
    // use and not with the draws.
    for (int i = 0; i < 1000; ++i) scene.fan({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_EQ(draws().back().kind, DrawKind::TexturedFan);
    ASSERT_EQ(r.drawing.textures.size(), 1u);
    const TextureItem& item = r.drawing.textures[0];
    EXPECT_EQ(item.texture_id, 2880u + 9 * n);
    EXPECT_EQ(item.width, 4u);
    EXPECT_EQ(item.row_pitch, 16u);
    EXPECT_EQ(item.byte_size, 64u);
    EXPECT_EQ(item.masks, (std::array<std::uint32_t, 4>{0xFF, 0xFF00, 0xFF0000, 0xFF000000}));
}

// Noting a fan compares the current target with the one the recorder holds. On a difference the
// fans already noted are drawn into the old picture first, and the list starts again with the new
// fan, which is why one draw is left each time.
TEST_F(NotingTest, ANewTargetDrawsTheOldFansFirstAndAGoneOneDropsThem) {
    scene.fan({{0, 0}, {16, 0}, {16, 16}, {0, 16}}, 0xFF00FF00);
    // Another picture becomes the screen pair's: the fan noted for the first is drawn into it.
    auto other = std::make_shared<gfx::LockedPixels>(pool::zero_pool_bytes(16 * 16 * 4, 64, false));
    gfx::register_locked_pixels(7, other);
    scene.frame->surface.screen_handle = 7;
    scene.fan({{0, 0}, {8, 0}, {8, 8}}, 0xFF0000FF);
    EXPECT_EQ(scene.pixel(0, 0), 0x00FF00u) << "drawn before the second fan was noted";
    EXPECT_EQ(other->words[0], 0u);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(r.target.picture, 7);

    // A new screen size is a new target too.
    handles::set_target_size(8, 8, 32);
    scene.fan({{0, 0}, {8, 0}, {8, 8}});
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(r.target.width, 8u);

    gfx::register_locked_pixels(7, nullptr);
    other.reset();
    // Emptied by hand, so that the check below speaks for the fan and the clear that follow it.
    // Both find no picture under handle 7 and note nothing.
    r.drawing.draws.clear();
    scene.fan({{0, 0}, {8, 0}, {8, 8}});
    fans::note_clear(r, 0, 0, 4, 4);
    EXPECT_TRUE(draws().empty());
}

TEST_F(NotingTest, ClearsRaiseNegativeSidesToZero) {
    // The sides are stored as unsigned 64-bit numbers, in which -5 would turn into a huge one.
    // Right and bottom stay 100 and 50 although the screen is 16 x 16, so noting does not cut a
    // clear to the screen.
    fans::note_clear(r, -5, -5, 100, 50);
    ASSERT_EQ(draws().size(), 1u);
    const DrawRecord& d = draws()[0];
    EXPECT_EQ(d.kind, DrawKind::Clear);
    EXPECT_EQ((std::array<std::uint64_t, 4>{d.left, d.top, d.right, d.bottom}),
              (std::array<std::uint64_t, 4>{0, 0, 100, 50}));
}

TEST_F(NotingTest, NotingWhileTheDrawingIsBorrowedIsAFault) {
    session::borrow_for_writing(r.borrow);
    EXPECT_THROW(scene.fan({{0, 0}, {1, 0}, {0, 1}}), Panic);
    EXPECT_THROW(fans::note_clear(r, 0, 0, 1, 1), Panic);
    r.borrow = 0;
}

TEST(PipelineKey, CodesDerivedFromTheStates) {
    struct Case {
        std::uint32_t state;
        std::int32_t value;
        PipelineKey (*want)(PipelineKey);
    };
    // Each row sets one state over zeros and edits the base key to what should come out. Source
    // blend 11 is taken, while 12 leaves the default in place. Some values are translated, such as
    // cull 4 to code 1. Comparing whole keys also catches a state that leaks into another field.
    const Case cases[] = {
        {state::source_blend, 11, [](PipelineKey k) { k.source_blend = 11; return k; }},
        {state::source_blend, 12, [](PipelineKey k) { return k; }},
        {state::depth_compare, 7, [](PipelineKey k) { k.depth_compare = 7; return k; }},
        {state::depth_compare, 0, [](PipelineKey k) { return k; }},
        {state::texture_blend, 7, [](PipelineKey k) { k.texture_blend = 1; return k; }},
        {state::texture_blend, 4, [](PipelineKey k) { k.texture_blend = 4; return k; }},
        {state::texture_blend, 2, [](PipelineKey k) { return k; }},
        {state::cull, 2, [](PipelineKey k) { k.cull = 2; return k; }},
        {state::cull, 4, [](PipelineKey k) { k.cull = 1; return k; }},
        {state::min_filter, 5, [](PipelineKey k) { k.linear_filter = 1; return k; }},
        {state::min_filter, 6, [](PipelineKey k) { k.linear_filter = 1; k.mip_linear = 1; return k; }},
        {state::addressing, 3, [](PipelineKey k) { k.clamp = 1; return k; }},
        {state::alpha_reference, 0x1FF, [](PipelineKey k) { k.alpha_reference = 0xFF; return k; }},
    };
    const PipelineKey base = states::state_pipeline_key(StateValues{}).key;
    // Zero states do not give a zero key: cull becomes 3 and source blend 2.
    EXPECT_EQ(base.cull, 3);
    EXPECT_EQ(base.source_blend, 2);
    for (const Case& c : cases) {
        StateValues values{};
        values[c.state] = c.value;
        EXPECT_EQ(states::state_pipeline_key(values).key, c.want(base)) << c.state << " = " << c.value;
    }
}

}  // namespace
}  // namespace zelk::draw_calls

namespace zelk::race {
namespace {

TEST(FogTable, LevelsFromThePreferencesAndTheRefusedLengths) {
    test::DrawScene scene{4, 4};
    FogTable table;
    FogPreferences prefs;
    prefs.fog_colour = {0x10, 0x20, 0x30};
    prefs.fog_low = 2;
    prefs.fog_high = 6;
    prefs.fog_near = 64;
    prefs.fog_start = 3;
    prefs.fog_end = 250;
    prefs.fog_far = 512;
    // 513 is one above the 512 accepted below. A refusal has to come before the first write, as
    // the table's length and the view's colour stay 0.
    for (std::uint32_t count : {0u, 513u}) {
        FogView view{count, 16, 16, 0};
        EXPECT_EQ(build_fog_table(table, view, prefs, 128, scene.recorder()).error(), Error::bad_input(std::string(fog_length_refused)));
        EXPECT_EQ(table.length, 0u);
        EXPECT_EQ(view.fog_colour, 0u);
    }
    FogView view{512, 16, 16, 0};
    ASSERT_TRUE(build_fog_table(table, view, prefs, 128, scene.recorder()).ok());
    // step 2 x 256 + (4 x 128 >> 8) = 514; strength 16; near 4; first 7.
    EXPECT_EQ(table.length, 4096u);
    // Level i is 7 + ((i + 1) * 514 >> 16). The first is 7 + 0 = 7, level 127 is 7 + (65792 >> 16)
    // = 8, and the last is 7 + 32 = 39, well below the cap of 255.
    EXPECT_EQ(table.levels[0], 7 + (514 >> 16));
    EXPECT_EQ(table.levels[127], 7 + ((128 * 514) >> 16));
    EXPECT_EQ(table.levels[4095], std::min(255, 7 + ((4096 * 514) >> 16)));
    EXPECT_EQ(table.far_value, 32u);
    EXPECT_EQ(table.end_value, 255u);
    EXPECT_EQ(view.fog_colour, 0xFF102030u);
    EXPECT_EQ(scene.recorder().states.values[draw_calls::state::fog_colour], static_cast<std::int32_t>(0xFF102030u));
}

}  // namespace
}  // namespace zelk::race
