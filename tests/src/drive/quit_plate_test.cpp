// The quit question's plate on a recording canvas with 8-pixel characters: the yes/no hints'
// strip, and the prepared question's pieces, stretch and pictures on screens of 600 and 1,200
// rows.
#include <gtest/gtest.h>

#include "drive/quit_plate.hpp"
#include "recording_plate.hpp"

namespace zelk::drive {
namespace {

using plate_test::Drawn;
using plate_test::Picture;
using plate_test::RecordingCanvas;

TEST(QuitPlate, HintsStripAtAQuarterOfTheHeight) {
    RecordingCanvas canvas;
    shell::PlayerHints hints{1, {{"yes", 0}, {"no", 1}}};
    draw_hint_plate(canvas, {800, 600}, hints);
    // f = (24 + 34) + (16 + 34) + 20 = 128 wide, at x 336 and y 162.
    ASSERT_EQ(canvas.rows.size(), 48u);
    EXPECT_EQ(canvas.rows.front(), (std::array<std::int32_t, 3>{328, 154, 144}));
    EXPECT_EQ(canvas.rows.back()[1], 201);
    EXPECT_EQ(canvas.colour, 0x0C1238u);
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].text, "yes");

    RecordingCanvas none;
    draw_hint_plate(none, {800, 600}, std::nullopt);
    draw_hint_plate(none, {800, 600}, shell::PlayerHints{});
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.texts.empty());
}

TEST(QuitPlate, QuestionPiecesStretchAndPicturesByScreen) {
    const PreparedQuestion question{{4, 7, 0}, "Quit? (Y/N)", {7, 9}, 2, 1};
    struct Case {
        PlateScreen screen;
        std::int32_t x, top, scaled_w, scaled_h;
        std::array<Picture, 2> pictures;
    };
    // W = 72 + 12 + (20 + 2 x 4) x 2 = 140, v = 32; rooms at 66 and 102 from x.
    for (const Case& k : {Case{{800, 600}, 330, 126, 140, 32, {{{4, 396, 132, 20}, {7, 432, 132, 20}}}},
                          Case{{1600, 1200}, 660, 252, 280, 64, {{{4, 792, 264, 40}, {7, 864, 264, 40}}}}}) {
        RecordingCanvas canvas;
        draw_question_plate(canvas, k.screen, question);
        ASSERT_EQ(canvas.rows.size(), 32u);
        EXPECT_EQ(canvas.rows.front(), (std::array<std::int32_t, 3>{k.x, k.top, 140}));
        EXPECT_EQ(canvas.texts, (std::vector<Drawn>{{k.x + 6, k.top + 6, "Quit? ("},
                                                   {k.x + 90, k.top + 6, "/"},
                                                   {k.x + 126, k.top + 6, ")"}}));
        EXPECT_EQ(canvas.stretch, (std::array<std::int32_t, 6>{k.x, k.top, 140, 32, k.scaled_w, k.scaled_h}));
        EXPECT_EQ(canvas.pictures, (std::vector<Picture>{k.pictures[0], k.pictures[1]}));
    }
}

TEST(QuitPlate, PictureInkSitsCentredOnTheTextLine) {
    RecordingCanvas canvas;
    canvas.glyph = gfx::button_pictures::FirstGlyph{3, 14};
    canvas.ink = gfx::button_pictures::InkRows{0.25f, 0.75f};
    draw_question_plate(canvas, {800, 600}, PreparedQuestion{{4, 7, 9}, "Go? (Y/N/C)", {5, 7, 9}, 3, 0});
    ASSERT_EQ(canvas.pictures.size(), 3u);
    // P = 14: Z = 14 and the drawn size 28, so the visible half spans 14 rows round the centre
    // line at top + 3 + 6 + 7.
    const std::int32_t top = 132 - 6;
    for (const Picture& p : canvas.pictures) {
        EXPECT_EQ(p.size, 28);
        EXPECT_EQ(p.y, top + 16 - 14);
    }
}

}  // namespace
}  // namespace zelk::drive
