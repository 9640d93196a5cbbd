/*
 * Checks the on-screen keyboard's geometry, colours, echo and drawing with no real screen behind
 * them. The arithmetic helpers are fed tables of numbers, while the drawing functions get a canvas
 * that stores their calls in order. A test sets the canvas's widths, refusals and picture metrics
 * first, because those answers decide where things land, then draws, then reads the stored calls
 * back as blocks, texts and pictures. Canvases are local to a test, or to one loop pass, so no
 * drawing carries over.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/on_screen_keyboard/osk_draw.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::shell {
namespace {

// One hline call. A filled rectangle arrives as one of these per pixel row, which is why blocks()
// joins them again.
struct Line {
    std::int32_t x, y, width;
    std::uint32_t rgb;
};
struct Text {
    std::uint32_t slot;
    std::int32_t x, y;
    std::string text;
};
struct Picture {
    std::uint8_t kind, code;
    std::int32_t x, y, size;
};

// Texts 8 pixels a byte unless given their own width; labels in `refused` are not drawn.
class RecordingCanvas : public KeyboardCanvas {
  public:
    void hline(std::int32_t x, std::int32_t y, std::int32_t width, std::uint32_t rgb) override {
        lines.push_back({x, y, width, rgb});
    }
    // Counts bytes, so the echo "zelk_" measures 40 and a one-byte accented label measures 8. An
    // entry in `widths` must match the whole text, cursor included.
    std::int32_t text_width(std::string_view text) override {
        auto found = widths.find(std::string(text));
        return found != widths.end() ? found->second : 8 * static_cast<std::int32_t>(text.size());
    }
    // A refused label leaves no entry in `texts`, so the number of texts shows how many labels
    // were really drawn.
    Status draw_text(std::uint32_t slot, std::int32_t x, std::int32_t y, std::string_view text) override {
        if (refused.count(std::string(text))) return Error::bad_input("no glyph for it");
        texts.push_back({slot, x, y, std::string(text)});
        return ok();
    }
    // The same answer for every label; while `extent` is unset it reports no glyph, which
    // exercises the fallback centre line.
    std::optional<gfx::button_pictures::FirstGlyph> first_glyph_extent(std::string_view) override {
        return extent;
    }
    // Looks up by code alone and ignores the kind; a code without an entry stands for a picture
    // with no metrics.
    std::optional<gfx::button_pictures::InkRows> picture_start(std::uint8_t, std::uint8_t code) override {
        auto found = ink.find(code);
        if (found == ink.end()) return std::nullopt;
        return found->second;
    }
    Status draw_button_picture(std::uint8_t kind, std::uint8_t code, std::int32_t x, std::int32_t y,
                               std::int32_t size) override {
        pictures.push_back({kind, code, x, y, size});
        return ok();
    }

    // The lines of one colour, as (x, first y, width, count) runs.
    std::vector<std::array<std::int32_t, 4>> blocks(std::uint32_t rgb) const {
        std::vector<std::array<std::int32_t, 4>> found;
        for (const Line& line : lines) {
            if (line.rgb != rgb) continue;
            // A line extends the last run only if it has the same x and width and lies directly
            // under it. A key filled from y 288 to 323 becomes {142, 288, 48, 36}; the next key
            // has another x and starts a new run. Lines of other colours in between don't break a
            // run, but two rectangles of one colour filled alternately would fall apart into short
            // ones.
            if (!found.empty() && found.back()[0] == line.x && found.back()[2] == line.width &&
                found.back()[1] + found.back()[3] == line.y) {
                ++found.back()[3];
            } else {
                found.push_back({line.x, line.y, line.width, 1});
            }
        }
        return found;
    }
    // Finds the first exact match. The pointer goes into `texts`, so it holds only until something
    // more is drawn on this canvas.
    const Text* text_of(std::string_view text) const {
        for (const Text& t : texts) {
            if (t.text == text) return &t;
        }
        return nullptr;
    }

    std::map<std::string, std::int32_t> widths;
    // Only the presence of a label counts; the mapped number is never read.
    std::map<std::string, int> refused;
    std::optional<gfx::button_pictures::FirstGlyph> extent;
    std::map<std::uint8_t, gfx::button_pictures::InkRows> ink;
    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Picture> pictures;
};

TEST(KeyboardPanel, WidthFromTheHintRow) {
    struct Case {
        std::vector<std::int32_t> labels;
        std::int32_t row, width, x;
    };
    // A row takes 34 pixels plus the text for each label and 20 between neighbours: 100 + 60 + 40
    // + 3 * 34 + 2 * 20 = 342. The panel is the row plus 24 but at least 540 wide, centred on 800:
    // 742 gives 766 and x = (800 - 766) / 2 = 17.
    const Case cases[] = {
        {{100, 60, 40}, 342, 540, 130},
        {{300, 200, 100}, 742, 766, 17},
        {{500}, 534, 558, 121},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hint_row_width(c.labels), c.row);
        const KeyboardPanel panel = keyboard_panel(c.row, std::nullopt);
        EXPECT_EQ(panel.width, c.width);
        EXPECT_EQ(panel.x, c.x);
        EXPECT_EQ(panel.field_x, c.x + (c.width - 516) / 2);
    }
    EXPECT_EQ(hint_row_width({}), 0);
    const KeyboardPanel bare = keyboard_panel(std::nullopt, std::nullopt);
    EXPECT_EQ(bare.width, 540);
    EXPECT_EQ(bare.x, 130);
    EXPECT_EQ(bare.field_x, 142);
    EXPECT_EQ(bare.y, 300);
}

TEST(KeyboardPanel, BelowTheFieldWhenItFitsElseAbove) {
    // Below means 36 under the field's y, as long as the 300-high panel ends by 592: 256 gives
    // 292, and 257 is one pixel too low. Above means 318 over it, but not higher than 8: 400 gives
    // 82, while 300 would give -18 and becomes 8.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{200, 236}, {256, 292}, {257, 8},  {300, 8},
                                                           {400, 82},  {0, 36},    {600, 282}};
    for (auto [field, top] : cases) EXPECT_EQ(keyboard_panel(std::nullopt, field).y, top) << field;
}

// The echo is masked and the panel follows the field only while their stamps are fresh: less
// than 500 ms old, or in the future.
TEST(KeyboardView, StampsCountWhileFresh) {
    using namespace std::chrono_literals;
    const auto now = std::chrono::steady_clock::time_point{} + 10s;
    struct Case {
        std::optional<std::chrono::milliseconds> age;  // none: never stamped
        bool fresh;
    };
    const Case cases[] = {{std::nullopt, false}, {0ms, true},   {499ms, true},
                          {500ms, false},        {-250ms, true}, {5000ms, false}};
    for (const Case& c : cases) {
        TextEntry entry;
        entry.keyboard_shift = true;
        entry.keyboard_text = "pw";
        entry.text_entry_y = 123;
        // Both stamps get the same age, so one flag covers masking and position. An age of -250 ms
        // puts them ahead of `now`.
        if (c.age) entry.masked_entry_at = entry.text_entry_at = now - *c.age;
        const std::optional<KeyboardView> view = keyboard_view(entry, now);
        ASSERT_TRUE(view);
        const auto age = c.age ? c.age->count() : -1;
        EXPECT_EQ(view->masked, c.fresh) << age;
        EXPECT_EQ(view->field_y, c.fresh ? std::optional<std::int32_t>(123) : std::nullopt) << age;
        EXPECT_EQ(text_entry_y(entry, now), view->field_y) << age;
        EXPECT_TRUE(view->shift);
        EXPECT_EQ(view->text, "pw");
    }
    // An empty keyboard_shift means the keyboard is hidden, and a fresh field stamp doesn't bring
    // it up.
    TextEntry hidden;
    hidden.text_entry_at = now;
    EXPECT_FALSE(keyboard_view(hidden, now));
}

// The second argument is the bytes per pixel: with 2 the colour is packed into 16 bits, with 4 it
// passes through unchanged.
TEST(KeyboardColours, PackedOn16BitScreens) {
    EXPECT_EQ(screen_colour(panel_colour, 2), 0x0887u);
    EXPECT_EQ(screen_colour(field_colour, 2), 0x0044u);
    EXPECT_EQ(screen_colour(selected_colour, 2), 0xC905u);
    EXPECT_EQ(screen_colour(selected_colour, 4), selected_colour);
}

TEST(KeyboardEcho, ScrollsFromItsStartAndKeepsTheCursor) {
    RecordingCanvas canvas;
    EXPECT_EQ(keyboard_echo(canvas, "abc", false), "abc_");
    EXPECT_EQ(keyboard_echo(canvas, "abc", true), "***_");
    // 8 pixels a byte: 62 bytes (496 pixels) are the most that stay under 501.
    const std::string echo = keyboard_echo(canvas, std::string(40, 'a') + std::string(30, 'b'), false);
    // The 70 characters and the cursor make 71 bytes; nine leading ones go, which leaves 61
    // characters and "_".
    EXPECT_EQ(echo, std::string(31, 'a') + std::string(30, 'b') + "_");
    // 501 pixels is already too wide, so "yz_" loses its start as well. The cursor stays even when
    // it alone is too wide, which also ends the shortening.
    canvas.widths = {{"xyz_", 600}, {"yz_", 501}, {"z_", 600}, {"_", 600}};
    EXPECT_EQ(keyboard_echo(canvas, "xyz", false), "_");
}

TEST(DrawKeyboard, PanelFieldKeysAndTheSelection) {
    RecordingCanvas canvas;
    KeyboardView view;
    view.row = 4;
    view.column = 3;
    view.text = "zelk";
    view.field_y = 200;
    draw_keyboard(canvas, view, std::nullopt);
    using Block = std::array<std::int32_t, 4>;
    EXPECT_EQ(canvas.blocks(panel_colour), (std::vector<Block>{{130, 236, 540, 300}}));
    EXPECT_EQ(canvas.blocks(field_colour), (std::vector<Block>{{142, 248, 516, 32}}));
    // Rows 0..3: ten keys 48 wide at a pitch of 52; row 4: six keys 82 wide at a pitch of 86.
    const std::vector<Block> keys = canvas.blocks(key_colour);
    // Four rows of ten. Row 4 has its own colour, and the selected key there is missing from it,
    // hence five blocks below instead of six.
    ASSERT_EQ(keys.size(), 40u);
    EXPECT_EQ(keys[0], (Block{142, 288, 48, 36}));
    EXPECT_EQ(keys[39], (Block{142 + 9 * 52, 288 + 3 * 40, 48, 36}));
    const std::vector<Block> row4 = canvas.blocks(function_key_colour);
    ASSERT_EQ(row4.size(), 5u);
    EXPECT_EQ(row4[0], (Block{142, 448, 82, 36}));
    EXPECT_EQ(canvas.blocks(selected_colour), (std::vector<Block>{{142 + 3 * 86, 448, 82, 36}}));

    const Text* echo = canvas.text_of("zelk_");
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->slot, keyboard_label_slot);
    EXPECT_EQ(echo->x, 150);
    EXPECT_EQ(echo->y, 252);
    const Text* q = canvas.text_of("q");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->x, 142 + (48 - 8) / 2);
    EXPECT_EQ(q->y, 288 + 40 + 6);
    const Text* space = canvas.text_of("space");
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->x, 142 + 3 * 86 + (82 - 40) / 2);
    // One echo, forty character keys and six function keys.
    EXPECT_EQ(canvas.texts.size(), 1u + 46u);
    EXPECT_TRUE(canvas.pictures.empty());
}

TEST(DrawKeyboard, ShiftShowsUpperCaseInLettersAndAccents) {
    KeyboardView view;
    view.shift = true;
    // "!" has no upper case, so its key and shown label are equal and the lower_shown check
    // expects it to be found.
    for (auto [layout, key, shown] : {std::tuple{0, "q", "Q"}, {2, "\xE1", "\xC1"}, {1, "!", "!"}}) {
        RecordingCanvas canvas;
        view.layout = static_cast<std::uint8_t>(layout);
        draw_keyboard(canvas, view, std::nullopt);
        const bool lower_shown = canvas.text_of(key) != nullptr;
        EXPECT_EQ(lower_shown, std::string(key) == shown) << layout;
        EXPECT_NE(canvas.text_of(shown), nullptr) << layout;
        EXPECT_NE(canvas.text_of(layout == 2 ? "\xDF" : "1"), nullptr);  // unchanged by shift
    }
}

TEST(DrawKeyboard, ALabelThatCannotBeDrawnIsLoggedAndTheOthersGoOn) {
    test::ProgramLog log;
    RecordingCanvas canvas;
    // "del" comes before "ok" in the function row, so finding "ok" afterwards proves that the loop
    // went on past the failure.
    canvas.refused["del"] = 1;
    canvas.refused["ab_"] = 1;
    KeyboardView view;
    view.text = "ab";
    draw_keyboard(canvas, view, std::nullopt);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"osk: echo not drawn: BadInput(\"no glyph for it\")",
                                                     "osk: not drawn: BadInput(\"no glyph for it\")"}));
    EXPECT_NE(canvas.text_of("ok"), nullptr);
}

TEST(DrawKeyboard, HintsWidenThePanelAndDrawTheButtonRow) {
    RecordingCanvas canvas;
    canvas.widths = {{"move", 300}, {"delete", 200}, {"enter", 100}};
    PlayerHints hints{1, {{"move", 0}, {"delete", 6}, {"enter", 1}}};
    draw_keyboard(canvas, KeyboardView{}, hints);
    using Block = std::array<std::int32_t, 4>;
    EXPECT_EQ(canvas.blocks(panel_colour), (std::vector<Block>{{17, 300, 766, 300}}));
    ASSERT_EQ(canvas.pictures.size(), 3u);
    // The row starts at 17 + (766 - 742) / 2 = 29, 258 below the panel's top.
    EXPECT_EQ(canvas.pictures[0].x, 29);
    EXPECT_EQ(canvas.pictures[0].y, 558 + 20 - 16);
    // From one picture to the next is the label's width plus 54: 34 from picture to label and 20
    // after the label.
    EXPECT_EQ(canvas.pictures[1].x, 29 + 300 + 54);
    EXPECT_EQ(canvas.pictures[2].x, 29 + 300 + 54 + 200 + 54);
    EXPECT_EQ(canvas.pictures[2].kind, 1);
    EXPECT_EQ(canvas.pictures[2].code, 1);
}

TEST(DrawButtonRow, PicturesCentredOnTheTextLine) {
    RecordingCanvas canvas;
    canvas.extent = gfx::button_pictures::FirstGlyph{3, 11};
    canvas.ink[0] = {0.125f, 0.875f};
    canvas.ink[1] = {0.0f, 0.5f};
    // Ink rows are fractions of the 32-pixel picture, and their middle goes on the centre line:
    // (0.5 + 0.53125) / 2 * 32 = 16.5, taken as 17. For code 1 the middle is 0.25 * 32 = 8.
    canvas.ink[2] = {0.5f, 0.53125f};  // 16.5: rounded away from zero
    const std::vector<ButtonHint> hints = {{"a", 0}, {"bb", 1}, {"c", 2}, {"d", 3}};
    draw_button_row(canvas, 2, hints, 100, 50);
    // The text line is 4 below the row's top, at 54; the glyph starts 3 lower and is 11 high, half
    // of which is 5 in whole pixels, so the centre is 62.
    const std::int32_t centre = 3 + 54 + 5;
    ASSERT_EQ(canvas.pictures.size(), 4u);
    EXPECT_EQ(canvas.pictures[0].y, centre - 16);
    EXPECT_EQ(canvas.pictures[1].y, centre - 8);
    EXPECT_EQ(canvas.pictures[2].y, centre - 17);
    EXPECT_EQ(canvas.pictures[3].y, centre - 16);  // no picture metrics
    EXPECT_EQ(canvas.pictures[0].size, 32);
    EXPECT_EQ(canvas.pictures[1].x, 100 + 8 + 54);
    const Text* label = canvas.text_of("bb");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 162 + 34);
    EXPECT_EQ(label->y, 54);
}

}  // namespace
}  // namespace zelk::shell
