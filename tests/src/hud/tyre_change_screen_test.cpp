// The tyre-change screen over a recording painter: the banner's one or two rows, the second call
// that skips the banner and hub texts, the label's rows by player with or without its button, the
// button chosen from the player's bound control, and the texts' numbers and refusals.
#include "hud/tyre/tyre_change_screen.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace zelk::race {
namespace {

// Runs the screen's drawing and its button choice without any real texture: Screen passes its
// painter, dial record and screen state to draw_tyre_change, and the painter turns the calls it
// gets into strings. The tests then compare those strings, picked out by prefix, and the fields
// the drawing wrote back into the record and the state. The state outlives a call, which is how a
// second draw on the same Screen can differ from the first. label_button is also checked by
// itself, with no painter.
constexpr std::int32_t dial_texture = 7, text_texture = 8;

// Every text is 10 pixels a letter; the banner's width is set by the test.
class Painter final : public TyreChangePainter {
  public:
    std::map<std::uint32_t, std::string> texts{{banner_text, "BANNER"}, {hub_text_1, "HUB1"}, {hub_text_2, "HUB2"},
                                               {label_text, "PRESS"},   {panel_text_kind, "K"}, {panel_text_count, "N"}};
    // Widths set here win over 10 pixels a letter, so a test can put a text exactly on either side
    // of a limit without changing its letters.
    std::map<std::string, std::uint32_t> widths;
    std::optional<std::int32_t> button = 30;
    std::vector<std::string> calls;
    // copy_to_card leaves this as it is, so a recorded place names the texture locked last; -1
    // there would mean painting before any lock.
    std::int32_t locked = -1;

    Result<std::string> text(std::uint32_t id) override { return texts.at(id); }
    std::uint32_t text_width(std::string_view t) override {
        const auto w = widths.find(std::string(t));
        return w != widths.end() ? w->second : static_cast<std::uint32_t>(10 * t.size());
    }
    std::uint32_t line_height() override { return 20; }
    std::uint32_t space_width() override { return 8; }
    Status lock(std::int32_t texture) override {
        locked = texture;
        return ok();
    }
    void copy_to_card(std::int32_t texture) override { calls.push_back("card " + std::to_string(texture)); }
    void set_colour(std::uint32_t, std::uint32_t) override {}
    void set_line_limit(std::uint32_t limit) override { calls.push_back("limit " + std::to_string(limit)); }
    Status fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
        calls.push_back("fill " + where(x, y) + " " + std::to_string(w) + "x" + std::to_string(h));
        return ok();
    }
    Status paint(std::string_view t, std::int32_t x, std::int32_t y) override {
        calls.push_back("text " + std::string(t) + " " + where(x, y));
        return ok();
    }
    std::optional<std::int32_t> button_width(const ButtonChoice&) override { return button; }
    Status paint_button(const ButtonChoice& b, std::int32_t x, std::int32_t y, std::int32_t) override {
        calls.push_back("button " + std::to_string(b.button) + " " + where(x, y));
        return ok();
    }
    // The calls naming the text, in order.
    std::vector<std::string> of(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.starts_with(prefix)) out.push_back(c);
        return out;
    }

  private:
    // Gives "texture:x,y", as in "8:4,0", so one comparison checks both the place and the surface
    // painted on.
    std::string where(std::int32_t x, std::int32_t y) const {
        return std::to_string(locked) + ":" + std::to_string(x) + "," + std::to_string(y);
    }
};

// A first value of 254 stands for nothing bound. All pairs start so and then the third gets a and
// b, which means the search has to pass over the empty ones to find it.
ControlRecord pad(std::uint8_t a, std::uint8_t b) {
    ControlRecord c;
    c.device_kind = 1;
    for (auto& pair : c.bound) pair = {254, 0};
    c.bound[2] = {a, b};
    return c;
}

struct Screen {
    Painter painter;
    DialRecord record;
    TyreChangeScreen screen;
    TyreChangeRequest request{{11, 12}, 3, 2};
    Screen() {
        record.dial_texture = dial_texture;
        record.text_texture = text_texture;
        screen.count = 4;
    }
    // With these defaults the label has a button: a = 1 names button 7, and the painter gives its
    // picture a width of 30.
    Status draw(std::optional<ControlRecord> control = pad(1, 0), std::uint32_t player = 0) {
        return draw_tyre_change(player, request, record, screen, control, painter);
    }
};

TEST(TyreChangeScreen, TheBannerTakesASecondRowPast248Pixels) {
    for (const std::uint32_t width : {248u, 249u}) {
        Screen s;
        s.painter.widths["BANNER"] = width;
        ASSERT_TRUE(s.draw().ok());
        // At 248 the text is centred in 256 pixels, (256 - 248) / 2 = 4. At 249 it still starts at
        // 4, and the second row paints it again at 4 - 256 = -252, so that row carries on where
        // the first 256 pixels end.
        std::vector<std::string> expected{"text BANNER 8:4,0"};
        if (width == 249) expected.push_back("text BANNER 8:-252,25");
        EXPECT_EQ(s.painter.of("text BANNER"), expected) << width;
        EXPECT_EQ(s.record.banner_width, static_cast<std::int32_t>(width));
        EXPECT_EQ(s.screen.prepared, 1);
        EXPECT_EQ(s.screen.input_slots[0], (std::array<std::uint32_t, 2>{11, 12}));
    }
}

TEST(TyreChangeScreen, ASecondCallRepaintsOnlyThePanelsAndTheLabel) {
    Screen s;
    ASSERT_TRUE(s.draw().ok());
    // The prepared word set by the first draw stays in s.screen; dropping the recorded calls
    // leaves those of the second draw alone to be compared.
    s.painter.calls.clear();
    ASSERT_TRUE(s.draw().ok());
    EXPECT_TRUE(s.painter.of("text BANNER").empty());
    EXPECT_TRUE(s.painter.of("text HUB").empty());
    // Each row paints the same text 120 further left and 20 lower: 132, 12, -108 across and 50,
    // 70, 90 down. The 4 is the screen's count.
    EXPECT_EQ(s.painter.of("text N4"), (std::vector<std::string>{"text N4 7:132,50", "text N4 7:12,70", "text N4 7:-108,90"}))
        << "the count on three panel rows";
    EXPECT_EQ(s.painter.of("text K3"), (std::vector<std::string>{"text K3 7:4,178", "text K3 7:-116,198", "text K3 7:-236,218"}))
        << "kind 2 adds the request's count";
    // Both textures go to the card again, the text texture too, since the label on it was
    // repainted.
    EXPECT_EQ(s.painter.of("card"), (std::vector<std::string>{"card 7", "card 8"}));
}

TEST(TyreChangeScreen, TheLabelsRowsWidthAndButtonByPlayer) {
    struct Case {
        const char* name;
        std::uint32_t label_player;
        std::optional<ControlRecord> control;
        std::optional<std::int32_t> picture;
        std::int32_t width;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {"player 0 with a button", 0, pad(1, 0), 30, 50 + 30 + 8,
         {"text PRESS 8:84,50", "button 7 8:138,50"}},
        {"player 1 uses rows 100 and 125", 1, pad(1, 0), 30, 88, {"text PRESS 8:84,100", "button 7 8:138,100"}},
        {"no bound control: the text alone", 0, pad(254, 0), 30, 50, {"text PRESS 8:103,50"}},
        {"no picture of the button: the text alone", 0, pad(1, 0), std::nullopt, 50, {"text PRESS 8:103,50"}},
    };
    for (const Case& c : cases) {
        Screen s;
        // The label's row and its width entry follow this field; draw() is still called for player
        // 0 in each case.
        s.record.label_player = static_cast<std::int32_t>(c.label_player);
        s.painter.button = c.picture;
        ASSERT_TRUE(s.draw(c.control).ok()) << c.name;
        std::vector<std::string> drawn = s.painter.of("text PRESS");
        // Buttons are appended after the texts, so the comparison doesn't check which of the two
        // was painted first.
        for (const auto& b : s.painter.of("button")) drawn.push_back(b);
        EXPECT_EQ(drawn, c.drawn) << c.name;
        EXPECT_EQ(s.record.label_widths[c.label_player], c.width) << c.name;
    }
    Screen wide;
    wide.painter.widths["PRESS"] = 300;
    ASSERT_TRUE(wide.draw(std::nullopt).ok());
    // A label of 300 is centred over two rows of 256, (512 - 300) / 2 = 106, unlike the wide
    // banner with its start at 4. The second row is again 256 to the left and 25 down.
    EXPECT_EQ(wide.painter.of("text PRESS"), (std::vector<std::string>{"text PRESS 8:106,50", "text PRESS 8:-150,75"}));
}

TEST(TyreChangeScreen, TheButtonOfTheFirstBoundControl) {
    struct Case {
        const char* name;
        ControlRecord control;
        std::optional<ButtonChoice> button;
    };
    // With a = 9, beyond the four values that name a button directly, the choice rests on b and on
    // the device's set.
    ControlRecord named = pad(9, 2);
    named.device_kind = 0;
    named.named_set = 3;
    ControlRecord unnamed = named;
    unnamed.named_set = 255;
    ControlRecord wide = pad(9, 0);
    wide.device_kind = 2;
    wide.second_flag = true;
    ControlRecord narrow = wide;
    narrow.second_flag = false;
    // The table's last index is 9, so b = 10 gives no button instead of a read past its end.
    ControlRecord past = pad(9, 10);
    // a = 0 would name a button on a kind-1 device, so the empty answer here comes from the device
    // kind alone.
    ControlRecord none = pad(0, 0);
    none.device_kind = 4;
    const Case cases[] = {
        {"a = 0..3 name buttons 4, 7, 5, 6", pad(3, 0), ButtonChoice{0, 6}},
        {"a named set", named, ButtonChoice{3, 2}},
        {"a kind-0 device naming no set", unnamed, std::nullopt},
        {"set 1 with the second flag: the 14-entry table", wide, ButtonChoice{1, 2}},
        {"set 1 without it", narrow, ButtonChoice{1, 0}},
        {"b past the 10-entry table", past, std::nullopt},
        {"device kind 4", none, std::nullopt},
        {"nothing bound", pad(254, 0), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(label_button(c.control), c.button) << c.name;
}

TEST(TyreChangeScreen, RefusalsLeaveThePreparedWord) {
    Screen s;
    EXPECT_EQ(s.draw(pad(1, 0), 4).error().text, device_past_table);
    // 1,020 letters and the five digits of 12345 make 1,025 bytes, over the limit of 1,023; 1,018
    // and five just fit.
    s.painter.texts[panel_text_count] = std::string(1020, 'x');
    s.screen.count = 12345;
    EXPECT_EQ(s.draw().error().text, tyre_text_too_long);
    // The word is still 0 although the second call failed while making its texts: it may be set
    // only once a draw succeeds, or the next call would skip a banner that was never finished.
    EXPECT_EQ(s.screen.prepared, 0) << "the next call paints again";
    EXPECT_EQ(tyre_change_text(std::string(1018, 'x'), 12345).value().size(), 1023u) << "1,023 bytes and the end mark fit";
}

}  // namespace
}  // namespace zelk::race
