// The service area screen: its boxes as quads, its texts, bars, sliders and inspection status on
// the recording sink, the keys of its locked boxes and the function-list step that routes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game_data/players_store.hpp"
#include "input/store.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/access.hpp"
#include "draw_calls/fans/draw_noted_frame.hpp"
#include "screens/service_area/locked_box_keys.hpp"
#include "screens/service_area/scene_quads.hpp"
#include "screens/service_area/service_boxes.hpp"
#include "screens/service_area/service_frames.hpp"
#include "screens/service_area/service_texts.hpp"
#include "screens/steps/locked_box.hpp"
#include "strings/language_owner.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/lexicon_room.hpp"
#include "zelk/test/quad_sink.hpp"

namespace zelk::screens::service_area {
namespace service_area_test {

using scene::ScreenRectangle;

using test::QuadRecord;

// Draws one state into a fresh recorder. The check is an EXPECT because a fatal ASSERT needs a
// function returning void; after a refusal the quads recorded so far are still returned.
QuadRecord boxes_of(const BoxState& state) {
    QuadRecord record;
    EXPECT_TRUE(draw_boxes(state, record.draw()));
    return record;
}

TEST(ServiceAreaBoxes, BackgroundRowsAndTheirColours) {
    BoxState state;
    // The arrays are indexed by item number, and the rows begin at item 2. Item 3 gets both flags,
    // since the red stands for a chosen item in overtime.
    state.choices[2] = 1;
    state.choices[3] = 1;
    state.overtime[3] = 1;
    const QuadRecord r = boxes_of(state);
    // The background is checked by position, because it has to be drawn before the quads that lie
    // over it. The later quads are looked up anywhere in the list.
    ASSERT_GE(r.quads.size(), 30u);
    for (std::size_t n = 0; n < 30; ++n) {
        EXPECT_EQ(r.quads[n].colour, background_colour) << n;
        EXPECT_EQ(r.quads[n].alpha, background_alpha) << n;
    }
    EXPECT_TRUE(r.has({0, 800, 0, 69, background_colour, background_alpha}));
    EXPECT_TRUE(r.has({399, 402, 382, 548, background_colour, background_alpha}));  // the 30th
    // Row t = 0 is item 2 (chosen), t = 1 item 3 (chosen in overtime), t = 2 item 4 (not chosen).
    EXPECT_TRUE(r.has({66, 236, 96, 124, chosen_green, filled_alpha}));
    // A quad's numbers run left, right, top, bottom. Items alternate between columns at x 66 and
    // 401, and each pair lies 29 lower: item 2 at (66, 96), item 3 at (401, 96), item 4 at (66,
    // 125).
    EXPECT_TRUE(r.has({401, 571, 96, 124, overtime_red, filled_alpha}));
    EXPECT_TRUE(r.has({66, 236, 125, 153, row_blue, filled_alpha}));
    // The gauge well and a black frame line of the first row.
    EXPECT_TRUE(r.has({236, 396, 100, 120, dark_grey, filled_alpha}));
    EXPECT_TRUE(r.has({66, 101, 96, 97, frame_black, line_alpha}));
    for (const ScreenRectangle& q : r.quads)
        if (q.colour == frame_black) {
            EXPECT_EQ(q.alpha, line_alpha);
        }
    // Nothing is current; the chosen cells equal the applied ones and are not chosen: the applied
    // cells 0 of both rows alone are framed.
    EXPECT_EQ(r.count_of(current_yellow), 0u);
    // A framed cell takes eight quads, so two cells make 16.
    EXPECT_EQ(r.count_of(applied_orange), 16u);
}

TEST(ServiceAreaBoxes, TheHighlightBlinksUnlessSteadyAndStaysWhileEditing) {
    struct Case {
        const char* what;
        std::uint32_t current;
        bool blink, steady, editing;
        std::int32_t x0, y0;  // the outer yellow frame's corner
        bool framed;
    };
    // The frame shows while the blink is on. Steady hides it even then, and editing shows it even
    // when steady with the blink off. The corner (65, 95) is one pixel out from item 2's cell at
    // (66, 96).
    const Case cases[] = {
        {"row, blink on", 2, true, false, false, 65, 95, true},
        {"row, blink off", 2, false, false, false, 65, 95, false},
        {"row, steady", 2, true, true, false, 65, 95, false},
        {"panel, steady", 14, true, true, false, 65, 269, false},
        {"panel edited, steady, blink off", 14, false, true, true, 65, 269, true},
        {"lower row, blink on", 17, true, false, false, 400, 380, true},
        {"button 1, blink on", 1, true, false, false, 400, 520, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxState state;
        state.current_item = c.current;
        state.blink_on = c.blink;
        state.steady = c.steady;
        state.editing = c.editing;
        // 9 matches no cell of either row. A chosen cell that differs from the applied one would
        // add yellow quads of its own and spoil the count of 0.
        state.row1_chosen = state.row2_chosen = 9;  // no chosen cell frames
        const QuadRecord r = boxes_of(state);
        EXPECT_EQ(r.has_corner(current_yellow, c.x0, c.y0), c.framed);
        if (!c.framed) {
            EXPECT_EQ(r.count_of(current_yellow), 0u);
        }
    }
}

TEST(ServiceAreaBoxes, AppliedAndChosenCellFrames) {
    struct Case {
        const char* what;
        std::uint32_t row1_applied, row2_applied, row1_chosen;
        std::uint8_t choice_14;
        std::size_t orange, yellow;
    };
    // Row 1 has cells 0 to 4 and row 2 has 0 to 5, so an applied 5 is framed in row 2 alone (8
    // quads), while 4 and 0 are framed in both (16). Row 1's chosen cell turns yellow when it
    // differs from the applied one or when item 14 is chosen; in the second case both frames are
    // drawn on the same cell.
    const Case cases[] = {
        {"applied 5 frames in row 2 only", 5, 5, 9, 0, 8, 0},
        {"applied 4 and 0", 4, 0, 9, 0, 16, 0},
        {"chosen equal to applied, not chosen", 2, 9, 2, 0, 8, 0},
        {"chosen equal to applied, chosen", 2, 9, 2, 1, 8, 8},
        {"chosen apart from applied", 2, 9, 3, 0, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxState state;
        state.row1_applied = c.row1_applied;
        state.row2_applied = c.row2_applied;
        state.row1_chosen = c.row1_chosen;
        state.row2_chosen = 9;
        state.choices[14] = c.choice_14;
        const QuadRecord r = boxes_of(state);
        EXPECT_EQ(r.count_of(applied_orange), c.orange);
        EXPECT_EQ(r.count_of(current_yellow), c.yellow);
    }
    BoxState state;
    state.row2_applied = 5;
    state.row1_chosen = state.row2_chosen = 9;
    EXPECT_TRUE(boxes_of(state).has({678, 732, 299, 300, applied_orange, line_alpha}));  // 403 + 55 x 5
}

// The fade frame's quad covers the screen in the dark blue, its alpha the fade level; a level of 0
// is a quad with no cover (the washed picture unchanged), one past 255 is opaque.
TEST(FadeFrame, OneWholeScreenQuadAsOpaqueAsTheLevel) {
    const struct {
        std::uint32_t level;
        std::uint8_t alpha;
    } cases[] = {{0, 0}, {1, 1}, {128, 128}, {255, 255}, {256, 255}, {0xFFFFFFFFu, 255}};
    // 256 is the telling case: cut to a byte it would become 0 and the cover would vanish, so the
    // level has to be capped before it is narrowed.
    for (const auto& c : cases) {
        QuadRecord record;
        ASSERT_TRUE(screens::draw_fade_quad(record.draw(), c.level)) << c.level;
        ASSERT_EQ(record.quads.size(), 1u) << c.level;
        EXPECT_TRUE(record.has(ScreenRectangle{0, 800, 0, 600, background_colour, c.alpha})) << c.level;
    }
    QuadRecord refusing;
    refusing.refuse_from = 0;
    const Status refused = screens::draw_fade_quad(refusing.draw(), 40);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "no scene table to lend");
}

TEST(ServiceAreaBoxes, TheFirstRefusedQuadEndsTheBoxes) {
    QuadRecord r;
    // Quads count from 0: the background is 0 to 29, quad 30 is still taken and 31 is refused,
    // which leaves 31 recorded.
    r.refuse_from = 31;
    const Status drawn = draw_boxes(BoxState{}, r.draw());
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().text, "no scene table to lend");
    EXPECT_EQ(r.quads.size(), 31u);
}

TEST(ServiceAreaBoxes, AQuadIsNotedAsAFlatSeeThroughFanOnTheThreadsRecorder) {
    // The recorder is state shared by whatever runs on this thread. It is kept here and put back
    // at the end, or later tests would find none set.
    draw_calls::DrawRecorder* kept = draw_calls::fans::thread_recorder();
    {
        test::DrawScene scene(800, 600);
        SceneQuads quads;
        ASSERT_TRUE(quads.draw({66, 236, 96, 124, row_blue, filled_alpha}));
        const std::vector<draw_calls::ScreenVertex>& noted = scene.recorder().drawing.vertices;
        ASSERT_EQ(noted.size(), 4u);
        for (const draw_calls::ScreenVertex& v : noted) {
            EXPECT_TRUE(v.x == 66 || v.x == 236) << v.x;
            EXPECT_TRUE(v.y == 96 || v.y == 124) << v.y;
            EXPECT_GT(v.z, 0.0f);
            EXPECT_LT(v.z, 1.0f);
            // The shift binds tighter than the |, so the alpha lands in the top byte and the
            // colour keeps the bytes below.
            EXPECT_EQ(v.diffuse, row_blue | std::uint32_t{filled_alpha} << 24);
        }
    }
    // Without a recorder the quad is clipped and dropped.
    draw_calls::fans::set_thread_recorder(nullptr);
    SceneQuads quads;
    EXPECT_TRUE(quads.draw({0, 800, 0, 600, background_colour, background_alpha}));
    draw_calls::fans::set_thread_recorder(kept);
}

// The texts on the recording sink: numbered texts "T{k}", typefaces of their own in the slots
// the screen prints in, the menu glyph table 0x5000.
constexpr std::uint32_t glyph_table = 0x5000;

struct TextRig {
    TextRig() {
        EXPECT_TRUE(test::make_sink_typefaces(*store, {1, 2, 3, 12, 13, 15, 16, 24, 26, 40}));
        // The texts have to be written and published before the first drawing. 1500 of them reach
        // past the highest number the tests look for, 1400.
        EXPECT_TRUE(string_table::write_lexicon_room(strings, test::numbered_lexicon(1500)));
        string_table::publish_lexicon(strings);
        state.current_player = 0;
        state.service_time = 2700;
    }
    // The record is cleared first, so the checks see the latest drawing alone. The state carries
    // over between calls, and the drawing writes its results, the penalty and the score, back into
    // it.
    Status draw() {
        sink.glyphs.clear();
        sink.clips.clear();
        return draw_texts(context, state);
    }
    bool has_text(const std::string& text, std::int32_t x, std::int32_t y, int typeface) const {
        const auto texts = sink.texts();
        return std::find(texts.begin(), texts.end(), test::TextRecord{text, x, y, typeface}) != texts.end();
    }
    std::vector<test::GlyphRecord> sprites_at_y(std::int32_t y) const {
        std::vector<test::GlyphRecord> out;
        for (const test::GlyphRecord& g : sink.sprites())
            if (g.y == y) out.push_back(g);
        return out;
    }
    void set_player_word(std::size_t at, std::int32_t v) { state.player.set_i32(at, v); }

    // The order of these members matters. They are built in order of declaration, and the later
    // ones bind the earlier: places takes the menus, texts the strings and places, the sink the
    // store, and the context nearly all of them. Moving one above what it binds would make it use
    // an object not yet built.
    std::unique_ptr<gfx::GlyphStore> store = std::make_unique<gfx::GlyphStore>();
    std::unique_ptr<menu::MenuOwner> menus = menu::build_menu_owner();
    strings::StringsOwner strings;
    menu::MenuTexts places{*menus};
    string_table::TextContext texts{strings, &places};
    std::unique_ptr<gfx::GameTextBuffer> game_text = std::make_unique<gfx::GameTextBuffer>();
    test::DrawingSink sink{*store};
    DrawContext context{texts, *game_text, menus->text_buffers.text, sink, glyph_table};
    TextState state;
};

TEST(ServiceAreaTexts, TitleAndClock) {
    TextRig rig;
    rig.state.current_player = 1;
    // 899 is one second short of 900, shown as 0:01. A started minute costs a full 10, since (1 +
    // 60) div 60 = 1. The title shows player index 1 as 2.
    rig.state.service_time = 899;
    ASSERT_TRUE(rig.draw());
    EXPECT_TRUE(rig.has_text("T400 2 T1158", 400, 14, 40));
    EXPECT_TRUE(rig.has_text("T1168:  0:01", 66, 44, 12));
    EXPECT_TRUE(rig.has_text("T1169:  0:10", 734, 44, 13));
    EXPECT_EQ(rig.state.service_penalty, 10u);  // (61 div 60) x 10

    // 1000 - 100 = 900 is no longer short, so other texts and typefaces appear, and the penalty of
    // 10 left in the state by the first drawing has to be overwritten with 0.
    rig.state.service_time = 1000;
    rig.state.spent_time = 100;  // used 900
    ASSERT_TRUE(rig.draw());
    EXPECT_TRUE(rig.has_text("T1165:  1:40", 66, 44, 15));
    EXPECT_TRUE(rig.has_text("T1166:  0:00", 734, 44, 16));
    EXPECT_EQ(rig.state.service_penalty, 0u);
}

TEST(ServiceAreaTexts, LayoutTimesAndTyres) {
    TextRig rig;
    rig.state.tyres_chosen = 3;
    rig.state.service_times[15] = 125;
    ASSERT_TRUE(rig.draw());
    EXPECT_TRUE(rig.has_text("T1160", 400, 68, 24));
    EXPECT_TRUE(rig.has_text("T1170", 106, 97, 2));
    EXPECT_TRUE(rig.has_text("T1176", 106, 271, 2));
    EXPECT_TRUE(rig.has_text("T1183", 441, 271, 2));
    EXPECT_TRUE(rig.has_text("T1185", 397, 338, 3));
    EXPECT_TRUE(rig.has_text("T1167", 340, 551, 26));
    EXPECT_TRUE(rig.has_text("T1197", 702, 471, 1));
    EXPECT_TRUE(rig.has_text("T1203", 568, 338, 1));
    EXPECT_TRUE(rig.has_text("2:05", 441, 452, 2));
    EXPECT_FALSE(rig.has_text("T1400", 319, 159, 1));
    const std::vector<test::GlyphRecord> cells = rig.sprites_at_y(301);
    // The eleven cells are five of row 1 and six of row 2. The last stands at x 680, two to the
    // right of its frame's edge at 403 + 55 x 5 = 678.
    ASSERT_EQ(cells.size(), 11u);
    EXPECT_EQ(cells.back(), (test::GlyphRecord{680, 301, 133, glyph_table, test::sprite_face}));
    EXPECT_EQ(rig.sprites_at_y(271).size(), 2u);  // glyphs 116 and 117

    // Nothing but the class is changed between the two drawings, so the class alone brings up
    // T1400.
    rig.set_player_word(player_field::player_class, 2);  // word 36
    ASSERT_TRUE(rig.draw());
    EXPECT_TRUE(rig.has_text("T1400", 319, 159, 1));
}

TEST(ServiceAreaTexts, PercentBars) {
    TextRig rig;
    const auto bar = [&](std::int32_t value, std::int32_t width = 160) {
        rig.sink.glyphs.clear();
        rig.sink.clips.clear();
        return draw_percent_bar(rig.context, {236, 100, width, 134, 135, value});
    };
    // A value of 0 draws nothing at all, not even the glyph for the unfilled part.
    ASSERT_TRUE(bar(0));
    EXPECT_TRUE(rig.sink.glyphs.empty());
    ASSERT_TRUE(bar(100));
    ASSERT_EQ(rig.sink.glyphs.size(), 1u);
    EXPECT_EQ(rig.sink.glyphs[0].glyph, 134u);
    EXPECT_EQ(rig.sink.clips[0], 396);
    ASSERT_TRUE(bar(50));
    ASSERT_EQ(rig.sink.glyphs.size(), 2u);
    // Half of 160 is 80, so the first glyph is clipped at 236 + 80 = 316. The second starts there
    // and is clipped at the sink's own right edge again.
    EXPECT_EQ(rig.sink.clips[0], 316);
    EXPECT_EQ(rig.sink.glyphs[1], (test::GlyphRecord{316, 100, 135, glyph_table, test::sprite_face}));
    EXPECT_EQ(rig.sink.clips[1], rig.sink.clip_right());
    const Status zero = bar(50, 0);
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error().kind, ErrorKind::Fatal);
    EXPECT_EQ(zero.error().code, zero_width_bar);
    EXPECT_EQ(zero.error().text, "");
}

TEST(ServiceAreaTexts, SlidersMarkersAndKnobs) {
    TextRig rig;
    rig.state.ride_chosen = rig.state.ride_applied = 50;
    rig.state.stiffness_chosen = 20;
    rig.state.stiffness_applied = 10;
    rig.set_player_word(player_field::setup_brake_balance, 100);
    ASSERT_TRUE(rig.draw());
    const auto at_465 = rig.sprites_at_y(465);
    // Markers at 129 + 102 and 464 + 20; the suspension knob at 464 + 40; the ride knob, equal
    // to its marker and not chosen, is gone.
    std::vector<std::pair<std::int32_t, std::uint32_t>> placed;
    for (const test::GlyphRecord& g : at_465) placed.emplace_back(g.x, g.glyph);
    EXPECT_EQ(placed, (std::vector<std::pair<std::int32_t, std::uint32_t>>{{231, 119}, {484, 119}, {504, 118}}));
    const auto at_409 = rig.sprites_at_y(409);
    ASSERT_EQ(at_409.size(), 2u);
    EXPECT_EQ(at_409[0].x, 668);  // 464 + 100 x 204 / 100
    EXPECT_EQ(at_409[1].x, 129);  // a value of 0 stands at x

    // Choosing item 18 brings the ride knob back although it still equals its marker, so this row
    // goes from three sprites to four.
    rig.state.boxes.choices[18] = 1;
    ASSERT_TRUE(rig.draw());
    EXPECT_EQ(rig.sprites_at_y(465).size(), 4u);

    // While edited the knob follows the blink, the part slider hides in its off phase.
    rig.state.boxes.editing = true;
    // With item 17 edited and the blink off, one of the two knobs at y 409 is left.
    rig.state.boxes.current_item = 17;
    rig.state.boxes.blink_on = false;
    ASSERT_TRUE(rig.draw());
    EXPECT_EQ(rig.sprites_at_y(409).size(), 1u);

    // 204 is 4 x 51, so 2^30 x 204 is 51 x 2^32, which leaves 0 in 32 bits. A product of 0 from a
    // value other than 0 ends in the same refusal as a bar with no width.
    rig.set_player_word(player_field::setup_steering_sensitivity, 1 << 30);  // x 204 wraps to 0
    const Status wrapped = rig.draw();
    ASSERT_FALSE(wrapped);
    EXPECT_EQ(wrapped.error().code, zero_width_bar);
}

TEST(ServiceAreaTexts, InspectionStatus) {
    struct Case {
        const char* what;
        std::int32_t damage;
        bool chosen;
        std::uint32_t penalty;
        std::uint32_t score;
        std::vector<std::uint32_t> bar_glyphs;
    };
    // The score is 100 less the penalties of the items that reached their limit and are not
    // chosen, held at 0 or above: 13 x 5 = 65 leaves 35, and 13 x 30 = 390 leaves 0. Items 2 to 15
    // are fourteen, but item 6 does not count.
    const Case cases[] = {
        {"every item at its limit, chosen", 5, true, 10, 100, {137}},
        {"below the limits", 4, false, 10, 100, {137}},
        {"at the limits, not chosen: 13 x 5", 5, false, 5, 35, {137, 135}},
        {"a sum past 100 draws and scores as 100", 5, false, 30, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextRig rig;
        for (std::uint32_t item = 2; item <= 15; ++item) {
            // Item n uses index n - 2, and the damage words lie 4 bytes apart, so item 15 is at
            // damage + 52.
            rig.set_player_word(player_field::damage + 4 * (item - 2), c.damage);
            rig.state.limits[item - 2] = 5;
            rig.state.penalties[item - 2] = c.penalty;
            rig.state.boxes.choices[item] = c.chosen ? 1 : 0;
        }
        ASSERT_TRUE(rig.draw());
        EXPECT_EQ(rig.state.inspection_score, c.score);
        std::vector<std::uint32_t> glyphs;
        for (const test::GlyphRecord& g : rig.sprites_at_y(553)) glyphs.push_back(g.glyph);
        EXPECT_EQ(glyphs, c.bar_glyphs);
        for (const test::GlyphRecord& g : rig.sprites_at_y(553)) EXPECT_GE(g.x, 413);
        EXPECT_TRUE(rig.has_text("T1198", 383, 556, 1));
        EXPECT_TRUE(rig.has_text("T1199", 652, 556, 1));
    }
    // Item 6 at its limit is never inspected.
    TextRig rig;
    // Index 4 is item 6, whose damage word is at 4 x 4 = 16. Damage 9 over a limit of 1 would cost
    // 50 if it counted. The limit of 100 on the other items keeps them out of the score.
    rig.state.limits[4] = 1;
    rig.state.penalties[4] = 50;
    rig.set_player_word(player_field::damage + 16, 9);
    for (std::uint32_t item = 2; item <= 15; ++item)
        if (item != 6) rig.state.limits[item - 2] = 100;
    ASSERT_TRUE(rig.draw());
    EXPECT_EQ(rig.state.inspection_score, 100u);
}

TEST(ServiceAreaTexts, NoCurrentPlayerIsRefusedAfterTheClock) {
    TextRig rig;
    // Index 4 has no player behind it. The refusal does not undo what was drawn, so the texts made
    // before it stay on the sink.
    rig.state.current_player = 4;
    const Status drawn = rig.draw();
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().text, "no current player object: the original reads through null");
    EXPECT_EQ(rig.sink.texts().size(), 3u);  // the title and the clock's two parts
}

// The locked boxes over the owners: the latched key, the current player's set-up words.
class LockedBox : public ::testing::Test {
  protected:
    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());

    void SetUp() override {
        // value() and set_value() work on player 1, so the current player has to be the same one.
        system::owner::write(owners->screens->events, [](EventStore& e) { e.current_player = 1; });
        owners->system->screen_clock.frame_clock = 4321;
    }
    void press(std::uint8_t key) { owners->input->last_key.store(key); }
    std::uint8_t latched() { return owners->input->last_key.load(); }
    void open_box(std::uint32_t kind) {
        // The write borrow lasts until the function returns, so the box is set up and the store
        // free again before a test calls the step.
        auto state = owners->screens->state_store.write();
        state->box_locked = 1;
        state->box_kind = kind;
    }
    std::int32_t value(std::size_t at) { return players_store::record(*owners, 1).i32(at); }
    void set_value(std::size_t at, std::int32_t v) {
        system::owner::write(owners->players->players[1], [&](PlayerRecord& r) { r.set_i32(at, v); });
    }
};

TEST_F(LockedBox, KeysStepTheValueWithinItsRange) {
    struct Case {
        std::uint32_t box;
        std::size_t field;
        std::int32_t from;
        std::uint8_t key;
        std::int32_t to;
    };
    // Values stop at 0 and 100. Key 0x20 steps nothing, yet the checks below expect it to be taken
    // from the latch and the pulse restarted as for the step keys.
    const Case cases[] = {
        {3, player_field::setup_steering_sensitivity, 50, box_key_down, 49},
        {3, player_field::setup_steering_sensitivity, 0, box_key_down, 0},
        {3, player_field::setup_steering_sensitivity, 100, box_key_up, 100},
        {4, player_field::setup_brake_balance, 99, box_key_up, 100},
        {4, player_field::setup_brake_balance, 40, 0x20, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box * 1000 + c.from);
        open_box(c.box);
        // Cleared on each pass: the 4321 left by the case before would hide a restart that did not
        // happen.
        owners->screens->champ_store.write()->key_time = 0;
        set_value(c.field, c.from);
        press(c.key);
        ASSERT_TRUE(steps::draw_locked_box(*owners));
        EXPECT_EQ(value(c.field), c.to);
        EXPECT_EQ(latched(), 0);
        EXPECT_EQ(owners->screens->champ_store.read()->key_time, 4321u);  // the pulse restarted
        EXPECT_EQ(owners->screens->state_store.read()->box_locked, 1);
    }
}

TEST_F(LockedBox, ConfirmClosesTheBoxAndNoPlayerLeavesTheKey) {
    open_box(4);
    set_value(player_field::setup_brake_balance, 60);
    press(box_key_close);
    ASSERT_TRUE(steps::draw_locked_box(*owners));
    EXPECT_EQ(owners->screens->state_store.read()->box_locked, 0);
    EXPECT_EQ(value(player_field::setup_brake_balance), 60);
    // The box closed, the step does nothing with the next key.
    press(box_key_up);
    ASSERT_TRUE(steps::draw_locked_box(*owners));
    EXPECT_EQ(latched(), box_key_up);

    // The up key is still latched from the closed box. Finding it there after the refusal shows
    // that the player is checked before the key is taken.
    open_box(3);
    system::owner::write(owners->screens->events, [](EventStore& e) { e.current_player = 4; });
    const Status refused = steps::draw_locked_box(*owners);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().text, "no current player object: the original reads through null");
    EXPECT_EQ(latched(), box_key_up);
}

TEST_F(LockedBox, TheFlagAndTheBoxKindChooseTheStep) {
    {
        auto state = owners->screens->state_store.write();
        state->box_locked = 0;
        // With the flag at 0 the step returns before the kind matters.
        state->box_kind = 9;
    }
    EXPECT_TRUE(steps::draw_locked_box(*owners));
    for (const std::uint32_t kind : {0u, 7u}) {
        open_box(kind);
        const Status refused = steps::draw_locked_box(*owners);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind, ErrorKind::Fatal);
        EXPECT_EQ(refused.error().code, incorrect_locked_box);
        EXPECT_EQ(refused.error().text, "Incorrect Locked Box");
    }
    // A set-up box steps the service record's value: the tyre box raises the chosen tyres.
    open_box(2);
    // Kinds 3 and 4 step the player's own record, while this one steps the chosen value in the
    // service record, so the result is read from there.
    owners->screens->loop_store.write()->current_value = 15;
    press(box_key_up);
    ASSERT_TRUE(steps::draw_locked_box(*owners));
    EXPECT_EQ(system::owner::read(owners->players->service,
                                  [](const menu::ServiceRecord& s) { return s.values[menu::setup_value::tyre].chosen; }),
              1u);
}

}  // namespace service_area_test
}  // namespace zelk::screens::service_area
