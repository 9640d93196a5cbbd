/*
 * Hands made-up frame lists to check_frame_list, which replays the 2D commands and compares the
 * result with the canvas, and checks the log lines and totals that come out. The helpers build
 * commands for a 4 x 4 canvas together with the bytes those commands should leave, so a test can
 * pass a matching canvas, a corrupted one or a command that cannot be replayed. The tally and its
 * line budget last from one check to the next, so the fixture forgets them before each test.
 */
#include "shell/frame/frame_checks.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "zelk/test/program_log.hpp"

namespace zelk::shell {
namespace {

using namespace gfx::draw2d;

// A 4 x 4 canvas of 32-bit pixels, rows 16 bytes apart.
constexpr std::uint32_t stride = 16;
constexpr std::size_t canvas_size = 64;

// The default clip ends at column 3 and row 3, the last ones of the canvas. A wider clip lets a
// shape run past the canvas.
ShapeCommand shape(Shape kind, std::int32_t clip_right = 3, std::int32_t clip_bottom = 3) {
    ShapeCommand command;
    command.shape = kind;
    command.clip = {0, clip_right, 0, clip_bottom};
    command.format = {32, 4, stride};
    command.colour = {1, 2, 3, 4};
    return command;
}

// The canvas a clear of the first row leaves.
std::vector<std::uint8_t> cleared_canvas() {
    // Not zero, so that a cleared byte can be told from one no command touched.
    std::vector<std::uint8_t> canvas(canvas_size, 0xAA);
    std::fill(canvas.begin(), canvas.begin() + 16, 0);
    return canvas;
}

// The canvas a fill of the top-left 2 x 2 pixels over a cleared first row leaves.
std::vector<std::uint8_t> drawn_canvas() {
    std::vector<std::uint8_t> canvas = cleared_canvas();
    for (std::size_t row = 0; row < 2; ++row) {
        for (std::size_t x = 0; x < 2; ++x) {
            // Writes the fill's colour 1, 2, 3, 4 into each pixel. The pixel at row 1, x 1 begins
            // at 1 * 16 + 1 * 4 = byte 20.
            for (std::uint8_t b = 0; b < 4; ++b) canvas[row * stride + x * 4 + b] = b + 1;
        }
    }
    return canvas;
}

FrameList frame(std::vector<DrawRecord2d> commands, std::vector<std::uint8_t> canvas, bool missed = false) {
    FrameList list;
    list.commands = std::move(commands);
    list.canvas = std::move(canvas);
    list.missed = missed;
    return list;
}

// The clear comes before the fill, as drawn_canvas() expects; the other way round the clear would
// wipe the fill's upper row.
FrameList drawn_frame(std::vector<std::uint8_t> canvas) {
    return frame({RowsClearedCommand{16, stride, 1}, shape(FillShape{0, 0, 2, 2})}, std::move(canvas));
}

class Check2d : public ::testing::Test {
  protected:
    void SetUp() override {
        forget_check_tally();
        log_.clear();
    }
    void check(const FrameList& list, CheckMenu menu = std::nullopt) {
        check_frame_list(list, menu, owner_.get());
    }

    test::ProgramLog log_;
    std::unique_ptr<gfx::GfxOwner> owner_ = std::make_unique<gfx::GfxOwner>();
};

TEST(CheckForms, CountsProblemsAndMenus) {
    EXPECT_EQ(debug_form(Counts{3, 0, 12, 1, 0, 0}),
              "Counts { glyphs: 3, sprites: 0, rects: 12, backgrounds: 1, images: 0, clears: 0 }");
    const std::pair<CheckProblem, std::string> problems[] = {
        {{CheckProblem::Kind::Refused, "a \"glyph\" past \\ the table"},
         R"(Refused("a \"glyph\" past \\ the table"))"},
        {{CheckProblem::Kind::PastCanvas, {}}, "PastCanvas"},
        {{CheckProblem::Kind::ScratchDiffers, {}}, "ScratchDiffers"},
        {{CheckProblem::Kind::PictureChanged, {}}, "PictureChanged"},
        {{CheckProblem::Kind::NoPalette, {}}, "NoPalette"},
    };
    for (const auto& [problem, text] : problems) EXPECT_EQ(debug_form(problem), text);
    EXPECT_EQ(menu_form(std::nullopt), "None");
    EXPECT_EQ(menu_form(4u), "Some(4)");
}

TEST_F(Check2d, AMatchingFrameLogsItsCountsOnceAndACorruptedOneMismatches) {
    check(drawn_frame(drawn_canvas()), 2u);
    check(drawn_frame(drawn_canvas()), 2u);  // same menu and counts: no line
    std::vector<std::uint8_t> corrupted = drawn_canvas();
    // Byte 20 is in the filled square, byte 40 in row 2, which neither command touches. Both are
    // reported, so undrawn bytes are compared as well.
    corrupted[20] ^= 0xFF;
    corrupted[40] = 0;
    check(drawn_frame(corrupted), 2u);
    EXPECT_EQ(log_.lines(),
              (std::vector<std::string>{
                  "2d check: menu Some(2) frame 1: Counts { glyphs: 0, sprites: 0, rects: 1, backgrounds: 0, "
                  "images: 0, clears: 1 }",
                  "2d check: MISMATCH menu Some(2): 2 bytes differ, first at byte 20; Counts { glyphs: 0, "
                  "sprites: 0, rects: 1, backgrounds: 0, images: 0, clears: 1 }"}));
    const CheckTotals totals = check_totals();
    EXPECT_EQ(totals.frames, 3u);
    EXPECT_EQ(totals.commands, 6u);
    // Differing bytes count under frames_differ; problems is kept for commands that cannot be
    // replayed and for missed writes.
    EXPECT_EQ(totals.frames_differ, 1u);
    EXPECT_EQ(totals.problems, 0u);
}

TEST_F(Check2d, AnEmptyFrameOnlyCountsAsAFrame) {
    check(FrameList{});
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(check_totals().frames, 1u);
}

TEST_F(Check2d, ReplayProblemsNameTheirCommand) {
    struct Case {
        std::vector<DrawRecord2d> commands;
        std::string line;
    };
    GlyphCommand sprite_with_palette;
    sprite_with_palette.palette_flag = 1;
    std::vector<Case> cases;
    // The clip of 9 does not hold this outline inside the 4 x 4 canvas. Commands are numbered from
    // 0, so the outline after the clear is command 1 of 2.
    cases.push_back({{RowsClearedCommand{16, stride, 1}, shape(OutlineShape{0, 0, 1, 1, 4, 4}, 9, 9)},
                     "2d check: MISMATCH menu None: command 1 of 2: PastCanvas"});
    // The first field is the picture's generation. 99 does not match the untouched buffer, while 0
    // further down does, and gets as far as finding that nothing was allocated.
    cases.push_back({{PictureShownCommand{99, 16, 1, 1, stride}},
                     "2d check: MISMATCH menu None: command 0 of 1: PictureChanged"});
    cases.push_back({{PictureShownCommand{0, 16, 4, 1, stride}},
                     "2d check: MISMATCH menu None: command 0 of 1: PictureChanged"});
    cases.push_back(
        {{PictureShownCommand{0, 16, 1, 1, stride}},
         "2d check: MISMATCH menu None: command 0 of 1: Refused(\"a picture buffer that was never "
         "allocated\")"});
    ShapeCommand deep = shape(FillShape{0, 0, 1, 1});
    deep.format.bits_per_pixel = 24;
    cases.push_back({{deep},
                     "2d check: MISMATCH menu None: command 0 of 1: Refused(\"a rectangle on a surface of an "
                     "unknown depth\")"});
    // 80 bytes in rows of 16 make 5 rows, one more than the canvas has.
    cases.push_back({{RowsWrittenCommand{std::vector<std::uint8_t>(80, 1), 16, stride}},
                     "2d check: MISMATCH menu None: command 0 of 1: PastCanvas"});
    cases.push_back({{sprite_with_palette},
                     "2d check: MISMATCH menu None: command 0 of 1: Refused(\"game error 0x80a7df31\")"});
    for (const Case& c : cases) {
        // Without a fresh tally, a case with the same menu and counts as the one before would
        // write no counts line, and the mismatch would not be at index 1.
        forget_check_tally();
        log_.clear();
        check(frame(c.commands, std::vector<std::uint8_t>(canvas_size, 0xAA)));
        ASSERT_EQ(log_.lines().size(), 2u) << c.line;
        EXPECT_EQ(log_.lines()[1], c.line);
        EXPECT_EQ(check_totals().problems, 1u);
    }
}

TEST_F(Check2d, AShownPictureIsReadFromItsBuffer) {
    gfx::PictureBuffer& buffer = owner_->buffers[0];
    buffer.bytes = std::vector<std::uint8_t>(32, 7);
    buffer.generation = 5;
    std::vector<std::uint8_t> canvas(canvas_size, 0xAA);
    std::fill(canvas.begin(), canvas.begin() + 32, 7);
    check(frame({PictureShownCommand{5, 16, 1, 2, stride}}, canvas));
    EXPECT_EQ(log_.lines().size(), 1u) << log_.last();
    EXPECT_EQ(check_totals().frames_differ, 0u);
    EXPECT_EQ(check_totals().problems, 0u);
}

TEST_F(Check2d, AWritePastTheScreenIsAProblem) {
    // The canvas matches the replay; the missed flag alone makes this a problem.
    check(frame({RowsClearedCommand{16, stride, 1}}, cleared_canvas(), true));
    EXPECT_EQ(log_.last(), "2d check: MISMATCH menu None: a write past the screen");
    EXPECT_EQ(check_totals().problems, 1u);
}

TEST_F(Check2d, RowsOfNoBytesStopTheProgram) {
    EXPECT_THROW(
        check(frame({RowsWrittenCommand{{1, 2}, 0, stride}}, std::vector<std::uint8_t>(canvas_size, 0))),
        Panic);
}

TEST_F(Check2d, TheLineBudgetIsSixHundredAndTheSummaryGoesOn) {
    // Each frame changes its menu, so each writes a counts line.
    for (std::uint32_t number = 1; number <= 1200; ++number) {
        // Odd frames carry menu 1 and even ones menu 0. The 600 counts lines use up the budget at
        // frame 600; after that just the summaries at 600 and 1200 are written, outside the
        // budget, which makes 602 lines.
        check(frame({RowsClearedCommand{16, stride, 1}}, cleared_canvas()), number % 2);
    }
    const std::vector<std::string> lines = log_.lines();
    ASSERT_EQ(lines.size(), 602u);
    EXPECT_EQ(lines[598],
              "2d check: menu Some(1) frame 599: Counts { glyphs: 0, sprites: 0, rects: 0, "
              "backgrounds: 0, images: 0, clears: 1 }");
    EXPECT_EQ(lines[599],
              "2d check: menu Some(0) frame 600: Counts { glyphs: 0, sprites: 0, rects: 0, "
              "backgrounds: 0, images: 0, clears: 1 }");
    EXPECT_EQ(lines[600], "2d check: 600 frames, 600 commands, 0 frames differ, 0 problems");
    EXPECT_EQ(lines[601], "2d check: 1200 frames, 1200 commands, 0 frames differ, 0 problems");
    EXPECT_EQ(check_totals().lines, 600u);
}

}  // namespace
}  // namespace zelk::shell
