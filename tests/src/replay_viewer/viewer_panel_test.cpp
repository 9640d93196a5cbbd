// The viewer screen's command panel: the items' pictures centred across their cells in their
// colours, the render button and the time bar's pieces in their order and places, drawn from the
// panel sheet; and where the camera numbers go on a scaled screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "draw_calls/fans/screen_rects.hpp"
#include "menu/replay_viewer/viewer_bar.hpp"
#include "menu/replay_viewer/viewer_panel.hpp"
#include "race/viewer/viewer_screen.hpp"

namespace zelk::menu::replay_viewer {
namespace {

using race::replay_v2::ReplayCell;
using race::viewer::Rect;
namespace screen_store = race::viewer_screen_store;

constexpr std::uint32_t sheet = 7;

// What the panel asked of its pieces, in order.
struct Drawn {
    std::string what;  // "picture" or "bar"
    Rect source, screen;
    std::uint32_t colour;
    draw_calls::fans::BarPiece bar;
};

class KeptPieces final : public race::viewer::PanelPieces {
  public:
    void note_card_texture(std::uint32_t card) override { cards.push_back(card); }
    Status draw_piece(screen_store::ScreenRecord&, const Rect&, const Rect&, std::uint32_t) override {
        return Error::bad_input("the panel draws no placed strip piece");
    }
    void set_state(std::uint32_t number, std::uint32_t value) override { states.push_back({number, value}); }
    Status draw_centred_piece(screen_store::ScreenRecord&, const Rect& source, const Rect& screen,
                              std::uint32_t colour) override {
        drawn.push_back({"picture", source, screen, colour, {}});
        return ok();
    }
    Status draw_bar_piece(screen_store::ScreenRecord&, const draw_calls::fans::BarPiece& piece,
                          std::uint32_t colour) override {
        drawn.push_back({"bar", {}, {}, colour, piece});
        return ok();
    }
    std::vector<std::uint32_t> cards;
    std::vector<std::array<std::uint32_t, 2>> states;
    std::vector<Drawn> drawn;

    std::vector<Drawn> of(std::string_view what) const {
        std::vector<Drawn> kept;
        for (const Drawn& d : drawn)
            if (d.what == what) kept.push_back(d);
        return kept;
    }
};

// Code 40 is the pair of players 4 and 5 (camera button 0 shows player 4, with a badge); every
// other code the first player alone.
race::viewer::LayoutKind panel_layout_kind(std::uint8_t code) {
    if (code == 40) return {1, 4, 0, false};
    return {0, 0};
}

std::unique_ptr<ReplayCell> panel_cell(std::uint32_t length) {
    auto cell = std::make_unique<ReplayCell>();
    cell->tail_head[2] = length;
    cell->viewer.mark_out = length;
    cell->viewer.sheet_card = sheet;
    return cell;
}

PanelColours plain_colours() {
    PanelColours colours;
    colours.items.fill(colour_white);
    colours.render_button = colour_white;
    return colours;
}

TEST(ViewerPanel, TheItemsAndTheRenderButtonLieCentredAcrossTheirCellsInTheirColours) {
    auto cell = panel_cell(4);
    ItemMarks marks{};
    PanelColours colours = plain_colours();
    colours.items[6] = colour_red;
    colours.items[17] = colour_grey;
    colours.render_button = colour_yellow;
    KeptPieces pieces;
    ASSERT_TRUE(draw_viewer_panel(*cell, marks, colours, pieces, panel_layout_kind).ok());
    EXPECT_EQ(pieces.cards, std::vector<std::uint32_t>{sheet});
    EXPECT_EQ(pieces.states, (std::vector<std::array<std::uint32_t, 2>>{
                                 {21, 2}, {28, 0}, {19, 5}, {20, 6}, {27, 1}, {3, 3}, {17, 2}, {18, 2}}));

    const std::vector<Drawn> pictures = pieces.of("picture");
    ASSERT_EQ(pictures.size(), 29u);  // the 28 items, then the render button
    struct Case {
        std::uint32_t item;
        Rect source, screen;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {0, {0, 0, 48, 48}, {10, 57, 48, 48}, colour_white},
        {3, {145, 0, 47, 48}, {193, 57, 47, 48}, colour_white},      // 47 wide: half a pixel in, rounded down
        {6, {48, 48, 48, 48}, {376, 57, 48, 48}, colour_red},
        {12, {48, 0, -48, 48}, {742, 57, 48, 48}, colour_white},     // mirrored: its place as wide as ever
        {13, {144, 48, 48, 48}, {10, 118, 48, 48}, colour_white},
        {17, {96, 144, 48, 48}, {254, 118, 48, 48}, colour_grey},
        {21, {192, 48, 20, 48}, {512, 118, 20, 48}, colour_white},   // 20 wide, 14 in
        {25, {192, 192, 48, 48}, {742, 118, 48, 48}, colour_white},
        {26, {144, 48, 48, 48}, {315, 179, 48, 48}, colour_white},
        {27, {192, 192, 48, 48}, {437, 179, 48, 48}, colour_white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(pictures[c.item].source, c.source);
        EXPECT_EQ(pictures[c.item].screen, c.screen);
        EXPECT_EQ(pictures[c.item].colour, c.colour);
    }
    EXPECT_EQ(pictures[28].screen, (Rect{368, 179, 64, 16}));  // the render button, centred on x 400
    EXPECT_EQ(pictures[28].colour, colour_yellow);

    // Items 26 and 27 are not drawn while off; without the sheet nothing is.
    marks[26] = item_off;
    marks[27] = item_off | item_unavailable;
    KeptPieces fewer;
    ASSERT_TRUE(draw_viewer_panel(*cell, marks, colours, fewer, panel_layout_kind).ok());
    EXPECT_EQ(fewer.of("picture").size(), 27u);
    cell->viewer.sheet_card = 0xFFFFFFFF;
    KeptPieces none;
    ASSERT_TRUE(draw_viewer_panel(*cell, marks, colours, none, panel_layout_kind).ok());
    EXPECT_TRUE(none.drawn.empty());
    EXPECT_TRUE(none.cards.empty());
}

TEST(ViewerPanel, TheTimeBarsPiecesInTheirOrderAndTheBarAloneForAnEmptyReplay) {
    // The bar is the record's 584 pixels from x 108: a 4-second replay marked from its second 1
    // and stood at 2.50 puts the marks at 146 and 584 and the position at 365.
    auto cell = panel_cell(4);
    cell->viewer.mark_in = 1;
    cell->current_block = 2;
    cell->frame_in_block = 50;
    KeptPieces pieces;
    ASSERT_TRUE(draw_viewer_panel(*cell, {}, plain_colours(), pieces, panel_layout_kind).ok());
    const std::vector<Drawn> bar = pieces.of("bar");
    struct Piece {
        std::uint32_t piece;
        std::optional<std::int32_t> x, width;
        std::uint32_t colour;
    };
    const Piece expected[] = {{0, {}, {}, colour_white},        {1, 254, 438, colour_green}, {2, 252, {}, colour_white},
                              {2, 690, {}, colour_white},       {3, 461, {}, colour_white},  {4, {}, {}, colour_white},
                              {6, {}, {}, colour_white},        {5, {}, {}, colour_white},   {7, {}, {}, colour_white}};
    ASSERT_EQ(bar.size(), std::size(expected));
    for (std::size_t n = 0; n < bar.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bar[n].bar.piece, expected[n].piece);
        EXPECT_EQ(bar[n].bar.x, expected[n].x);
        EXPECT_EQ(bar[n].bar.width, expected[n].width);
        EXPECT_EQ(bar[n].colour, expected[n].colour);
    }
    // The bar comes after every picture.
    EXPECT_EQ(pieces.drawn[29].what, "bar");

    // Mark 1 a second on moves the green part's left end by a quarter of the bar.
    cell->viewer.mark_in = 2;
    KeptPieces moved;
    ASSERT_TRUE(draw_viewer_panel(*cell, {}, plain_colours(), moved, panel_layout_kind).ok());
    EXPECT_EQ(*moved.of("bar")[1].bar.x - *bar[1].bar.x, 584 / 4);

    auto empty = panel_cell(0);
    KeptPieces alone;
    ASSERT_TRUE(draw_viewer_panel(*empty, {}, plain_colours(), alone, panel_layout_kind).ok());
    ASSERT_EQ(alone.of("bar").size(), 1u);
    EXPECT_EQ(alone.of("bar")[0].bar.piece, 0u);

    // A mark whose offset does not fit the bar's arithmetic is refused.
    cell->viewer.mark_out = 0xFFFFFFFF;
    KeptPieces refused;
    const Status failed = draw_viewer_panel(*cell, {}, plain_colours(), refused, panel_layout_kind);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().text, mark_past_bar);
}

TEST(ViewerPanel, TheBarsPiecesAreTheRecordsRectanglesWithTheCallersPlaces) {
    const screen_store::ScreenRecord record = screen_store::initial_screen_record();
    using draw_calls::fans::Rect;
    const auto rects = [&record](draw_calls::fans::BarPiece piece) { return *draw_calls::fans::bar_piece_rects(record, piece); };
    const auto same = [](const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    EXPECT_TRUE(same(rects({0})[0], {108, 3, 584, 26}));
    EXPECT_TRUE(same(rects({1, 254, 438})[0], {254, 3, 438, 26}));
    EXPECT_TRUE(same(rects({3, 461, std::nullopt})[0], {461, 4, 24, 24}));
    EXPECT_TRUE(same(rects({3, 461, std::nullopt})[1], {64, 240, 16, 16}));  // the needle
    EXPECT_EQ(draw_calls::fans::bar_piece_rects(record, {8}).error().text, draw_calls::fans::bar_piece_past);
}

TEST(ViewerPanel, TheCameraNumbersLieAtTheScaledPlacesOfTheirBadges) {
    struct Scale {
        std::int32_t width, height;
        float scale, offset;
    };
    for (const Scale& s : {Scale{1024, 768, 1.28f, 0}, Scale{800, 600, 1, 0}, Scale{1280, 720, 1.2f, 160},
                           Scale{800, 800, 1, 0}}) {
        const LayoutScale got = layout_scale(s.width, s.height);
        EXPECT_FLOAT_EQ(got.scale, s.scale) << s.width << "x" << s.height;
        EXPECT_FLOAT_EQ(got.offset, s.offset) << s.width << "x" << s.height;
    }

    // Layout 40: camera button 0 (item 13) shows player 4, badged 5 at (31.7, 9) in its cell; its
    // diagram (item 15) numbers the pair after it.
    auto cell = panel_cell(4);
    cell->cameras.table[5] = 40;
    const Result<std::vector<ItemNumber>> found = item_numbers(*cell, {}, panel_layout_kind, layout_scale(1024, 768));
    ASSERT_TRUE(found.ok()) << found.error().text;
    const std::vector<ItemNumber>& numbers = *found;
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers[0].digit, 5u);
    EXPECT_NEAR(numbers[0].x, (31.7f + 10) * 1.28f + 0.5f, 1e-3);
    EXPECT_NEAR(numbers[0].y, (9.0f + 118) * 1.28f + 0.5f, 1e-3);
    // The first player alone carries no badge.
    cell->cameras.table[5] = 0;
    EXPECT_TRUE(item_numbers(*cell, {}, panel_layout_kind, layout_scale(1024, 768))->empty());

    EXPECT_EQ(item_cell(27)->at(0), 437);
    EXPECT_EQ(item_cell(28).error().text, race::viewer::item_past_list);
}

}  // namespace
}  // namespace zelk::menu::replay_viewer
