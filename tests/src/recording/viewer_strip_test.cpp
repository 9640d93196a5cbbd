// The replay viewer's status strip: the replay's time and length and the first two buttons'
// camera names drawn into a synthetic 256 x 256 pool texture, and its ten pieces put on the
// screen in their order and colours, through a recorder onto a small drawing scene too; and the
// expansion of a text id into the text buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/frame_record/locked_pixels.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "race/viewer/panel_texture.hpp"
#include "strings/language_owner.hpp"
#include "strings/text_entries.hpp"
#include "zelk/core/strings/format.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/panic_text.hpp"
#include "zelk/test/plain_typeface.hpp"
#include "zelk/test/reports.hpp"

namespace zelk::race::viewer {
namespace {

namespace store = draw_calls::texture_store;
namespace screen_store = viewer_screen_store;

// The comparison covers both rectangles and the colour, so comparing two vectors of pieces checks
// their order, places and colours at once.
struct DrawnPiece {
    Rect source, screen;
    std::uint32_t colour;
    friend bool operator==(const DrawnPiece&, const DrawnPiece&) = default;
};

// Stands in for the screen: it accepts every piece and keeps what it was given in the order of the
// calls, so the tests can look at the strip without a recorder or a drawn frame.
class KeptPieces final : public PanelPieces {
  public:
    void note_card_texture(std::uint32_t card) override { noted.push_back(card); }
    Status draw_piece(screen_store::ScreenRecord&, const Rect& source, const Rect& screen, std::uint32_t colour) override {
        drawn.push_back({source, screen, colour});
        return ok();
    }
    std::vector<std::uint32_t> noted;
    std::vector<DrawnPiece> drawn;
};

// Codes 40 and 41 are groups of the live cars 4 and 5 and of cars 0 and 1; the rest as the race
// reads them.
LayoutKind strip_layout_kind(std::uint8_t code) {
    // Code 40 starts at player 4, so its two buttons show cars 4 and 5, whose cameras come from
    // the live words instead of the table.
    if (code == 40) return {2, 4, 2};
    if (code == 41) return {2, 0, 2};
    if (code <= 1) return {0, code};
    if (code <= 3) return {1, 0, 0, code == 3};
    return {};
}

class Strip : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(test::make_varied_typeface(frame, panel_label_slot).ok());
        // All the strip's slots get the same face, so text printed through the label slot alone
        // can be compared with text the strip printed through any of the others.
        for (const std::uint32_t slot : {panel_corner_slot, panel_length_label_slot, panel_time_slot, panel_length_slot})
            frame.glyph_store.typefaces[slot] = frame.glyph_store.typefaces[panel_label_slot];
        cell->viewer.panel_texture = texture();
        cell->viewer.panel_card = *store::allocate_texture(frame, gfx::TexturePoolId::Card, gfx::texture_kind_base | 3,
                                                           panel_side, panel_side, 1);
        // A replay of 50 blocks is shown as 50 * 100 = 5000 steps, the length the first test
        // expects.
        cell->tail_head[2] = 50;
    }

    std::uint32_t texture(std::uint32_t height = panel_side) {
        return *store::allocate_texture(frame, gfx::TexturePoolId::System, gfx::texture_kind_base | 3, panel_side,
                                        height, 1);
    }

    Status draw(PanelPieces& pieces) {
        const PanelDrawing drawing{frame, texts, *language, pieces};
        return draw_panel_texture(*cell, drawing, strip_layout_kind);
    }

    // Rows first .. first + count - 1 of a pool texture.
    std::vector<std::uint8_t> texture_rows(std::uint32_t n, std::uint32_t first, std::uint32_t count) {
        // The lock comes first because `frame.surface.lock` describes whichever texture is locked
        // at the moment. The rows are copied out before the unlock, at four bytes a texel.
        EXPECT_TRUE(*store::lock_texture(frame, n));
        const gfx::SurfaceView view = gfx::surface_view_of(frame.surface.lock);
        std::vector<std::uint8_t> rows;
        for (std::uint32_t row = first; row < first + count; ++row) {
            const auto bytes = gfx::read_surface_row(view, row, 0, std::uint64_t{panel_side} * 4, "a test row");
            rows.insert(rows.end(), bytes->begin(), bytes->end());
        }
        store::unlock_texture(frame, n);
        return rows;
    }

    // The rows of a fresh texture with only the text drawn at (x, y) in the strip's face.
    std::vector<std::uint8_t> text_alone(const std::string& text, std::int32_t x, std::int32_t y) {
        const std::uint32_t n = texture();
        EXPECT_TRUE(*store::lock_texture(frame, n));
        gfx::clip_to_whole_surface(frame.surface);
        std::string line = text;
        line.push_back('\0');
        EXPECT_TRUE(gfx::print_text(panel_label_slot, gfx::text_bytes(line), x, y, frame).ok());
        store::unlock_texture(frame, n);
        return texture_rows(n, static_cast<std::uint32_t>(y), 2);
    }

    // Rows 2y and 2y + 1 of the strip's texture when its only text is drawn at (x, y), at the size
    // it is shown at, and doubled as the strip is: row y of the text with each texel twice across.
    std::vector<std::uint8_t> doubled_text(const std::string& text, std::int32_t x, std::int32_t y) {
        // Only the first of the two rows is used, and only its left half, since doubling 128
        // texels fills the strip's 256. A text drawn at y = 8 is therefore expected in rows 16 and
        // 17, both alike.
        const std::vector<std::uint8_t> alone = text_alone(text, x, y);
        std::vector<std::uint8_t> row;
        for (std::size_t texel = 0; texel < panel_side / 2; ++texel)
            for (int twice = 0; twice < 2; ++twice) row.insert(row.end(), alone.begin() + 4 * texel, alone.begin() + 4 * texel + 4);
        std::vector<std::uint8_t> rows = row;
        rows.insert(rows.end(), row.begin(), row.end());
        return rows;
    }

    void name_cameras(std::initializer_list<std::pair<std::uint32_t, std::string>> names) {
        strings::AddedTexts added;
        std::uint16_t id = 0x2000;
        for (const auto& [camera, name] : names) {
            // A camera's name is a 16-bit text id at two bytes a camera, so camera 46's lies 92
            // bytes into the names. The texts themselves are added under ids from 0x2000 up, and
            // each call replaces the whole set of added texts.
            screen_store::screen_record(*cell).set_u16(screen_store::camera_names + 2 * camera, id);
            added.emplace(id++, name);
        }
        language->strings.added_texts.write(std::make_shared<strings::AddedTexts>(added));
    }

    // Members are built in this order, and it matters: `frame` refers into `scene` and `texts`
    // refers to the strings of `language`, so each must come after what it uses.
    test::ReportCatcher reports;
    test::DrawScene scene{800, 600};
    gfx::GfxOwner& frame = *scene.frame;
    std::unique_ptr<strings::LanguageOwner> language = std::make_unique<strings::LanguageOwner>();
    string_table::TextContext texts{language->strings};
    std::unique_ptr<replay_v2::ReplayCell> cell = std::make_unique<replay_v2::ReplayCell>();
};

TEST_F(Strip, TheTimeAndTheLengthAreDrawnAtTwiceTheirSizeAndPlaces) {
    // A block is 100 steps, so block 12 and frame 34 make 12 * 100 + 34 = 1234. The comparison
    // with 1200 below would fail if the frame within the block were ignored.
    cell->current_block = 12;
    cell->frame_in_block = 34;
    KeptPieces pieces;
    ASSERT_TRUE(draw(pieces).ok());
    const std::vector<std::uint8_t> time = texture_rows(cell->viewer.panel_texture, 16, 2);
    EXPECT_EQ(time, doubled_text(strings::format::race_time_text(1234, 0), 4, 8));
    EXPECT_NE(time, doubled_text(strings::format::race_time_text(1200, 0), 4, 8)) << "the steps count";
    EXPECT_EQ(texture_rows(cell->viewer.panel_texture, 66, 2), doubled_text(strings::format::race_time_text(5000, 0), 96, 33));
    EXPECT_EQ(pieces.noted, std::vector<std::uint32_t>{cell->viewer.panel_card});
}

TEST_F(Strip, TheLayoutLightsOrDimsEachButtonsPieces) {
    constexpr std::uint32_t w = panel_white, g = panel_grey;
    // Each source rectangle is twice the size of its place on the screen, 256 x 26 against 128 x
    // 13, which undoes the doubling in the texture. A button's three bands stand 120 apart, at 17,
    // 137 and 257, and button 1's are the same moved by 400.
    const std::vector<DrawnPiece> white = {
        {{0, 0, 200, 50}, {4, 2, 100, 25}, w},      {{0, 50, 200, 50}, {696, 2, 100, 25}, w},
        {{220, 0, 26, 26}, {1, 32, 13, 13}, w},     {{220, 30, 26, 26}, {401, 32, 13, 13}, w},
        {{0, 100, 256, 26}, {17, 32, 128, 13}, w},  {{0, 126, 256, 26}, {137, 32, 128, 13}, w},
        {{0, 152, 256, 26}, {257, 32, 128, 13}, w}, {{0, 178, 256, 26}, {417, 32, 128, 13}, w},
        {{0, 204, 256, 26}, {537, 32, 128, 13}, w}, {{0, 230, 256, 26}, {657, 32, 128, 13}, w},
    };
    // These are indices into `white`: a corner and three bands for each button. Pieces 0 and 1,
    // the time and the length, are in neither list and stay white for every layout.
    const std::vector<std::size_t> left = {2, 4, 5, 6}, right = {3, 7, 8, 9};
    struct Case {
        std::uint8_t code;
        std::uint32_t left, right;
    };
    for (const Case& c : {Case{2, w, w}, Case{0, w, g}, Case{1, g, w}, Case{41, w, w}}) {
        cell->cameras.table[5] = c.code;
        std::vector<DrawnPiece> expected = white;
        for (const std::size_t n : left) expected[n].colour = c.left;
        for (const std::size_t n : right) expected[n].colour = c.right;
        KeptPieces pieces;
        ASSERT_TRUE(draw(pieces).ok()) << int{c.code};
        EXPECT_EQ(pieces.drawn, expected) << int{c.code};
    }
}

TEST_F(Strip, TheButtonsCameraNamesFillTheirBandsAndALiveCameraPastTheNamesIsTheLast) {
    cell->extension = 1;
    cell->cameras.table[5] = 40;  // buttons 0 and 1 show cars 4 and 5: live camera words 0 and 1
    // 200 fits in a byte but lies past the names, so button 0 is expected to show the last one,
    // camera 46's. Camera 3 has a name of its own.
    cell->cameras.live_car_words = {200, 3, 0, 0};
    const std::string long_name(100, 'M');  // past the first band's 120 units
    name_cameras({{46, long_name}, {3, "AB"}});
    KeptPieces pieces;
    ASSERT_TRUE(draw(pieces).ok());
    const std::uint32_t t = cell->viewer.panel_texture;
    EXPECT_EQ(texture_rows(t, 100, 2), doubled_text(long_name, 4, 50));
    // The second band repeats the whole name 120 units further left, 4 - 120 = -116, so it goes on
    // where the first band ends. It is drawn 13 units lower, at 63, and so found at row 126.
    EXPECT_EQ(texture_rows(t, 126, 2), doubled_text(long_name, -116, 63)) << "the name's second stretch";
    EXPECT_EQ(texture_rows(t, 178, 2), doubled_text("AB", 4, 89)) << "button 1, 13 units further down";

    // 256 is the first value that does not fit in a byte, and it is refused where 200 was replaced
    // by the last camera.
    cell->cameras.live_car_words[1] = 256;
    EXPECT_EQ(draw(pieces).error().text, live_camera_past_byte);
    // The lock succeeds only if the failed drawing released the texture, and it needs the unlock
    // that follows.
    EXPECT_TRUE(*store::lock_texture(frame, t)) << "the texture was handed back after the error";
    store::unlock_texture(frame, t);
}

TEST_F(Strip, AStripThatCannotBeDrawnDrawsNothing) {
    {
        KeptPieces pieces;
        // Texture 319 is still within the pool but has nothing behind it, which counts as success
        // with nothing drawn. 320 is the first number past the pool and is an error.
        cell->viewer.panel_texture = 319;  // no picture behind it
        EXPECT_TRUE(draw(pieces).ok());
        cell->viewer.panel_texture = 320;
        EXPECT_EQ(draw(pieces).error().text, panel_past_pool);
        EXPECT_TRUE(pieces.drawn.empty() && pieces.noted.empty());
    }
    KeptPieces pieces;
    cell->viewer.panel_texture = texture();
    cell->current_block = 5400;
    cell->tail_head[2] = 5400;
    EXPECT_EQ(draw(pieces).error().text, camera_byte_text);
    EXPECT_TRUE(pieces.drawn.empty());
    // This lock is kept open on purpose, since the clearing below works on the locked surface. The
    // real height goes back before the unlock, so that the zero does not outlive the check.
    EXPECT_TRUE(*store::lock_texture(frame, cell->viewer.panel_texture)) << "the texture was handed back";

    // A locked surface of no rows is refused before anything is cleared.
    gfx::SurfaceLock& lock = frame.surface.lock;
    const std::uint32_t rows = lock.height;
    lock.height = 0;
    EXPECT_EQ(clear_panel_rows(frame).error().text, panel_without_rows);
    lock.height = rows;
    store::unlock_texture(frame, cell->viewer.panel_texture);
}

TEST_F(Strip, ThePiecesGoOnTheScreenThroughTheFramesRecorder) {
    // Block 3 gives a time other than zero.
    cell->current_block = 3;
    {
        // The inner scope ends the life of `pieces` before the recorder is looked at, because its
        // texture is put back by then. Nothing reaches the scene's pixels until the noted frame is
        // drawn after that.
        RecorderPieces pieces(scene.recorder(), 800, 600);
        ASSERT_TRUE(draw(pieces).ok());
    }
    EXPECT_EQ(scene.recorder().states.texture, draw_calls::no_texture) << "the recorder's texture put back";
    draw_calls::fans::draw_noted_frame();
    const screen_store::ScreenRecord& record = screen_store::screen_record(*cell);
    // The record is overwritten by each piece, so at the end it holds the tenth: screen x 657 and,
    // four bytes into the source rectangle, y 230.
    EXPECT_EQ(record.i32(screen_store::placed_screen), 657) << "the last piece's rectangles kept";
    EXPECT_EQ(record.i32(screen_store::placed_source + 4), 230);
    std::uint32_t lit = 0;
    for (std::uint32_t y = 2; y < 27; ++y)
        for (std::uint32_t x = 4; x < 104; ++x) lit += scene.pixel(x, y) != test::untouched_pixel ? 1 : 0;
    EXPECT_GT(lit, 0u) << "the time's box shows the time";
    // The pieces end at y = 32 + 13 = 45, so a pixel in the middle of the screen must remain
    // untouched.
    EXPECT_EQ(scene.pixel(400, 300), test::untouched_pixel);
}

TEST(ExpandEntry, AMissingLexiconIsLoggedOnceAndWritesNothing) {
    test::ReportCatcher reports;
    // The log remembers failures it has already reported, so without the reset an earlier test
    // could use up the one line expected here.
    string_table::reset_failure_log_for_tests();
    auto language = std::make_unique<strings::LanguageOwner>();
    const string_table::TextContext texts{language->strings};
    std::size_t position = 5;
    for (int n = 0; n < 2; ++n) ASSERT_TRUE(strings::expand_entry(texts, 465, language->text_buffer, position).ok());
    EXPECT_EQ(position, 5u);
    std::vector<std::string> lines;
    // Other reports may be caught too, so only the lines of `expand_entry` are counted: two calls,
    // one line.
    for (const std::string& line : reports.lines())
        if (line.find("strings::expand_entry") != std::string::npos) lines.push_back(line);
    EXPECT_EQ(lines, std::vector<std::string>{"strings::expand_entry: id=465: no string table yet; nothing written"});

    // Added texts are found even though there is still no string table.
    language->strings.added_texts.write(std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x2003, "Far"}}));
    ASSERT_TRUE(strings::expand_entry(texts, 0x2003, language->text_buffer, position).ok());
    ASSERT_TRUE(strings::expand_entry(texts, 0x2003, language->text_buffer, position).ok());
    // Expanding moves the position on but writes no end of text, so a second text joins the first:
    // 5 + 3 + 3 = 11. The zero at 11 comes from this call.
    plain_buffer::end_text_at(language->text_buffer, position);
    EXPECT_EQ(position, 11u);
    EXPECT_EQ(language->text_buffer.read()->data()[5], 'F');
    EXPECT_EQ(language->text_buffer.read()->data()[11], 0);
    // Three characters do not fit from 1022 on, and the expansion panics instead of writing past
    // the buffer. `panic_text` gives "no panic" when nothing was raised, hence the comparison for
    // inequality.
    position = 1022;
    EXPECT_NE(test::panic_text([&] { (void)strings::expand_entry(texts, 0x2003, language->text_buffer, position); }),
              "no panic");
}

}  // namespace
}  // namespace zelk::race::viewer
