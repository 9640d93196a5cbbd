// The switches read from the environment, the canvas copy's limits and the check copy.
#include "gfx/draw2d/draw_list.hpp"

#include "draw_fixture.hpp"
#include "render/quads/switches.hpp"

namespace zelk::gfx::test_support {
namespace {

using draw2d::Switches;

// Both checks count as asked for when their variable is set at all, even to an empty or unreadable
// value, while quads go off only for exactly "0": "00" and "" leave them on. The quad check alone
// also turns noting on, as the "\xff" case shows.
TEST(Switches2d, ReadFromTheEnvironment) {
    struct Case {
        std::optional<std::string> check, quad_check, quads;
        Switches want;
    };
    const std::vector<Case> cases = {
        {{}, {}, {}, {false, true, false}},   {{}, {}, "0", {false, false, false}},
        {{}, {}, "00", {false, true, false}}, {{}, {}, "", {false, true, false}},
        {"", {}, "1", {true, false, false}},  // the 2D check turns quads off whatever they say
        {{}, "\xff", {}, {true, true, true}}, {"1", "1", "0", {true, false, true}},
    };
    for (const Case& c : cases) {
        const auto lookup = [&c](std::string_view name) -> std::optional<std::string> {
            if (name == "ZELK_2D_CHECK") return c.check;
            if (name == "ZELK_QUAD_CHECK") return c.quad_check;
            if (name == "ZELK_2D_QUADS") return c.quads;
            return std::nullopt;
        };
        EXPECT_EQ(draw2d::switches_from(lookup), c.want)
            << c.check.value_or("-") << "/" << c.quad_check.value_or("-") << "/" << c.quads.value_or("-");
    }
}

using CanvasCopy = DrawTest;

// Noting is off here, as SetUp leaves it, yet the writes are still copied: write_canvas does not
// ask the switch itself. Bytes 12 to 15 just fit the 16.
TEST_F(CanvasCopy, WriteEndingAtTheCopysEndIsCopiedOneMoreIsMissed) {
    screen(2, 2, 32);  // 16 bytes
    draw2d::write_canvas(12, Bytes{1, 2, 3, 4});
    draw2d::FrameList first = draw2d::take_frame_list();
    EXPECT_FALSE(first.missed);
    EXPECT_EQ(first.canvas,
              (Bytes{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 1, 2, 3, 4}));

    // 13 + 4 = 17 is one past the end, so the whole write is dropped rather than cut short, and
    // the fresh copy stays all 0xAA.
    draw2d::write_canvas(13, Bytes{1, 2, 3, 4});
    draw2d::FrameList second = draw2d::take_frame_list();
    EXPECT_TRUE(second.missed);
    EXPECT_EQ(second.canvas, Bytes(16, 0xAA));
    EXPECT_FALSE(draw2d::take_frame_list().missed);  // taking clears the flag
}

// No screen is made in this test, so there is nothing to size a canvas copy from; the command is
// still listed, with the flag telling that the copy is incomplete.
TEST_F(CanvasCopy, NoScreenPixelsSetTheMissedFlag) {
    draw2d::note_draw(draw2d::RowsClearedCommand{4, 4, 1});
    draw2d::FrameList list = draw2d::take_frame_list();
    EXPECT_TRUE(list.missed);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(draw2d::record_tag(list.commands[0]), 5u);
}

TEST_F(CanvasCopy, CheckCopyIsKeptOnlyWithQuadsAndTheQuadCheck) {
    // Ten bytes, not a multiple of four, show that the check copy's fill covers whole words only:
    // bytes 8 and 9 start as 0, and the write at 9 leaves 0, 7.
    pixels = std::make_shared<LockedPixels>(pool::zero_pool_bytes(10, 10));
    register_locked_pixels(screen_pixels_handle, pixels);
    switches(true, false, true);
    draw2d::write_canvas(0, Bytes{7});
    EXPECT_TRUE(draw2d::check_copy().empty());

    switches(true, true, true);
    draw2d::write_canvas(9, Bytes{7});
    EXPECT_EQ(draw2d::check_copy(), (Bytes{0xFF, 0x00, 0xFF, 0xA5, 0xFF, 0x00, 0xFF, 0xA5, 0, 7}));
    (void)draw2d::take_frame_list();
    EXPECT_EQ(draw2d::check_copy().size(), 10u);  // never taken with the frame's list
}

TEST(DrawRecords, TagsFollowTheKinds) {
    draw2d::GlyphCommand plain;
    draw2d::GlyphCommand with_copy;
    // Copy 0 is a real index, so a glyph's tag turns on whether a copy is set, not on its being
    // nonzero.
    with_copy.palette_copy = 0;
    const std::vector<std::pair<draw2d::DrawRecord2d, std::uint32_t>> cases = {
        {plain, 0},
        {with_copy, 1},
        {draw2d::ShapeCommand{}, 2},
        {draw2d::PictureShownCommand{}, 3},
        {draw2d::RowsWrittenCommand{}, 4},
        {draw2d::RowsClearedCommand{}, 5},
    };
    for (const auto& [record, tag] : cases) EXPECT_EQ(draw2d::record_tag(record), tag);
}

}  // namespace
}  // namespace zelk::gfx::test_support
