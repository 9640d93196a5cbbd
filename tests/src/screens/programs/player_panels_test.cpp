// The player pages' panels on the recording sink: the details panel (its texts and places, the
// item the panel switch enables, its refusals, the name cursor) and the controller panel.
#include <gtest/gtest.h>

#include <cstring>

#include "../menu_items/menu_drawing_rig.hpp"
#include "game_data/players_store.hpp"
#include "input/store.hpp"
#include "input/layouts.hpp"
#include "menu_state/menus_store.hpp"
#include "owners/access.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/reports.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "input/profiles.hpp"
#include "screens/players/axis_rows.hpp"
#include "screens/players/button_rows.hpp"
#include "screens/players/controller_panel.hpp"
#include "screens/players/key_names.hpp"
#include "screens/players/player_panel.hpp"
#include "screens/players/preference_rows.hpp"
#include "zelk/core/strings/added_texts.hpp"

namespace zelk::screens {
namespace player_panels_test {

namespace pf = player_field;
using test::TextRecord;

// Menu 52 is the first player's details page (11 items, item 9 the controller).
constexpr std::uint32_t details_menu = 52;

// "T{k}" for the texts below 1,500 and for the yes/no texts, the others empty; text 1408 "Ab".
std::vector<std::uint8_t> panel_lexicon() {
    // The lexicon opens with one 4-byte entry per id, from 0 up to no_text, so the first text's
    // bytes begin at offset 4 * count.
    constexpr std::uint32_t count = no_text + 1;
    std::vector<std::uint8_t> out(4 * std::size_t{count});
    for (std::uint32_t id = 0; id < count; ++id) {
        std::string text = id < 1500 || id >= yes_text ? "T" + std::to_string(id) : "";
        if (id == 1408) text = "Ab";
        // An entry packs the text's offset in its low 24 bits and its length in the top byte. The
        // offset is the buffer's size before the text is appended, so this must come before the
        // insert: text 0, "T0", gets offset 4 * count and length 2.
        const std::uint32_t entry = static_cast<std::uint32_t>(out.size()) | static_cast<std::uint32_t>(text.size()) << 24;
        out.insert(out.end(), text.begin(), text.end());
        // Copied only after the insert, which may move the buffer; a pointer into it taken earlier
        // would dangle.
        std::memcpy(out.data() + 4 * std::size_t{id}, &entry, 4);
    }
    return out;
}

// A complete state for one draw: the menus with their recording sink, the players and the input
// store. The constructor leaves it drawable, so a test changes just the value it is about, and
// tests that need an untouched state build a second rig.
struct PanelRig {
    PanelRig() {
        EXPECT_TRUE(string_table::write_lexicon_room(rig.strings, panel_lexicon()));
        string_table::publish_lexicon(rig.strings);
        // The loop store keeps the menu's number plus one, so 0 is left to mean that no menu is
        // current; the refusal tests rely on that.
        rig.menus->loop_store.write()->current_menu = details_menu + 1;
        // The current player indexes the players directly: 1 selects players[1], the record that
        // write_record and record_word work on.
        system::owner::write(rig.menus->events, [](EventStore& e) { e.current_player = 1; });
        write_record([](PlayerRecord& r) {
            r.set_u32(pf::name_slot, 2);
            r.set_u32(pf::nationality, 3);
            r.set_u32(pf::team, 3);
            r.set_u32(pf::level, 2);
            r.set_u32(pf::race_number, 17);
            r.set_u32(pf::detail_line, 5);
            r.set_u32(pf::rating, 10);
        });
        // Offset 32 of the 128-byte image is where name slot 2, set in the record above, is read
        // from.
        system::owner::write(players->names.names, [](Image<128>& names) { names.put_text(32, "Kaisa"); });
        controllers(1);
    }
    void write_record(const std::function<void(PlayerRecord&)>& change) {
        system::owner::write(players->players[1], change);
    }
    std::uint32_t record_word(std::size_t at) {
        return system::owner::read(players->players[1], [&](const PlayerRecord& r) { return r.u32(at); });
    }
    // The panel switch the input thread writes as it lists the controllers.
    void controllers(std::uint32_t count) { input->learning.lock()->panel_switch = count; }
    // The item is the page's controller item, the one enabled or dimmed. The defaults fit a page
    // with the level line; the shorter form, item 8 without the level, is asked for explicitly.
    Status draw(std::uint32_t item = 9, bool with_level = true) {
        return draw_player_details(rig.context, {*rig.menus, *players, *input}, item, with_level);
    }
    // Items are numbered from 1, so the last item of an 8-item page is 8. The result is a copy: a
    // value taken before a draw does not follow later changes.
    menu::MenuItem item(std::uint32_t menu, std::uint32_t n) {
        return *menu::menus_store::menu_item(rig.menus->menus_store, static_cast<std::uint16_t>(menu), n).value()->read();
    }

    test::MenuDrawingRig rig;
    std::unique_ptr<PlayersOwner> players = std::make_unique<PlayersOwner>();
    std::unique_ptr<input::InputStore> input = std::make_unique<input::InputStore>();
};

TEST(PlayerPanel, DrawsTheCurrentPlayersDetailsInItsPlaces) {
    PanelRig p;
    ASSERT_TRUE(p.draw());
    // The lines are 27 apart from y 212, in the order name, nationality, team, level, race number
    // and detail line.
    EXPECT_EQ(p.rig.sink.texts(), (std::vector<TextRecord>{{"Kaisa", 443, 212, 41},
                                                           {"Ab", 443, 239, 41},
                                                           {"T892", 443, 266, 41},
                                                           {"T889", 443, 293, 41},
                                                           {"17", 443, 320, 41},
                                                           {"T399", 443, 347, 41}}));
    // The flag after the nationality's two glyphs (1 wide, spaced 1), the rating's bar and knob.
    EXPECT_EQ(p.rig.sink.sprites(), (std::vector<test::GlyphRecord>{{458 + 3, 243, 31, test::rig_glyph_table},
                                                                    {442, 374, 4, test::rig_glyph_table},
                                                                    {462, 374, 6, test::rig_glyph_table}}));
    // Typeface 42 with passed_over 0 is an enabled item, 51 with passed_over 1 a dimmed one; the
    // tests of the other panels read the same pairs.
    EXPECT_EQ(p.item(details_menu, 9).typeface, 42);
    EXPECT_EQ(p.item(details_menu, 9).passed_over, 0);

    // Without the level line the race number moves up; without controllers the item is dimmed.
    PanelRig short_panel;
    short_panel.controllers(0);
    ASSERT_TRUE(short_panel.draw(8, false));
    const auto texts = short_panel.rig.sink.texts();
    ASSERT_EQ(texts.size(), 5u);
    // Index 3 held the level at y 293 in the full panel. With that line left out the race number
    // takes its place instead of staying at 320, so no gap remains.
    EXPECT_EQ(texts[3], (TextRecord{"17", 443, 293, 41}));
    EXPECT_EQ(short_panel.item(details_menu, 8).typeface, 51);
    EXPECT_EQ(short_panel.item(details_menu, 8).passed_over, 1);
    // Item 10 of the first rig serves as the reference for an untouched item, because that draw
    // changed item 9 there.
    EXPECT_EQ(short_panel.item(details_menu, 9).typeface, p.item(details_menu, 10).typeface) << "item 9 untouched";
}

TEST(PlayerPanel, LevelFiveShowsLevelZeroAndIsStoredSo) {
    PanelRig p;
    // Level texts count from 887: level 2 showed 889 and level 0 shows 887. Level 5 is turned into
    // 0 rather than refused, and the draw writes the 0 back to the record, so drawing this panel
    // can change the player.
    p.write_record([](PlayerRecord& r) { r.set_u32(pf::level, 5); });
    ASSERT_TRUE(p.draw());
    EXPECT_EQ(p.rig.sink.texts()[3], (TextRecord{"T887", 443, 293, 41}));
    EXPECT_EQ(p.record_word(pf::level), 0u);
}

TEST(PlayerPanel, RefusesWhatItCannotShowBeforeDrawing) {
    struct Case {
        std::size_t field;
        std::uint32_t value;
        bool with_level;
        std::string_view refusal;
    };
    // Level 6 is the first value past the 5 that is turned into 0. Name slots 0 and 5 are refused
    // for the same reason, one below and one above the slots in use.
    const Case cases[] = {
        {pf::nationality, 40, true, index_past_strings}, {pf::team, 7, true, index_past_strings},
        {pf::level, 6, true, index_past_strings},        {pf::name_slot, 0, true, player_without_name},
        {pf::name_slot, 5, false, player_without_name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        PanelRig p;
        p.write_record([&](PlayerRecord& r) { r.set_u32(c.field, c.value); });
        const Status drawn = p.draw(9, c.with_level);
        ASSERT_FALSE(drawn);
        EXPECT_EQ(drawn.error().text, c.refusal);
        // An empty sink shows that the checks run ahead of the first line. A check moved next to
        // the line it guards would leave the name drawn before a bad team or level is found.
        EXPECT_TRUE(p.rig.sink.glyphs.empty());
    }
    PanelRig level_unshown;
    level_unshown.write_record([](PlayerRecord& r) { r.set_u32(pf::level, 6); });
    EXPECT_TRUE(level_unshown.draw(8, false)) << "the level is read only for its line";

    PanelRig past_four;
    // Counting from 0, player 4 would be a fifth one.
    system::owner::write(past_four.rig.menus->events, [](EventStore& e) { e.current_player = 4; });
    EXPECT_EQ(past_four.draw().error().text, player_past_four);
    PanelRig no_menu;
    no_menu.rig.menus->loop_store.write()->current_menu = 0;
    EXPECT_EQ(no_menu.draw().error().text, no_current_menu);
}

TEST(PlayerPanel, TheNameCursorBlinksWhileTheNameIsTyped) {
    // A fresh rig for each phase of the blink, so the width measured in one pass cannot satisfy
    // the check in the next.
    for (const std::uint8_t blink : {0, 1}) {
        PanelRig p;
        p.rig.menus->name_entry.write()->active = 1;
        p.rig.menus->draw_work_store.write()->blink_slow = blink;
        ASSERT_TRUE(p.draw());
        const auto texts = p.rig.sink.texts();
        ASSERT_GE(texts.size(), 2u);
        // "Kaisa" measures 5 glyphs and 4 spaces in the measuring face, which keeps the measured
        // copy while the name is typed, whether or not the cursor shows.
        // The cursor's glyphs follow the name's on its line: they join its text.
        EXPECT_EQ(texts[0], (TextRecord{blink ? "KaisaT4" : "Kaisa", 443, 212, 41}));
        // The box width is 5 glyphs and 4 gaps of 1 each, 9 in all. The int conversion makes a
        // failure print the phase as a number instead of an unprintable character.
        EXPECT_EQ(p.rig.store->typefaces[36].box_width, 9u) << int{blink};
        if (blink) {
            // Glyph 5 is the first after the five of "Kaisa". The cursor starts at the name's left
            // edge plus the measured width, x 452, so a wrong measurement shows up here as a
            // shifted cursor.
            EXPECT_EQ(p.rig.sink.glyphs[5].x, 443 + 9);
        }
    }
}

TEST(ControllerPanel, ShowsTheDeviceOrDimsItsItems) {
    PanelRig p;
    // The sink keeps adding glyphs from one draw to the next, so it is emptied first and each
    // check sees a single draw. The item changes in the menus are not reset and carry over.
    const auto draw = [&](const std::optional<ControllerDetails>& device) {
        p.rig.sink.glyphs.clear();
        return draw_controller_details(p.rig.context, *p.rig.menus, device);
    };
    const std::uint32_t menu = 12;  // the first player's controller page, 8 items
    p.rig.menus->loop_store.write()->current_menu = menu + 1;
    // Taken before any draw, to compare with once all the draws on this page are done.
    const std::uint8_t second_item = p.item(menu, 2).typeface;
    // The number 2 shows as text 1391 and 30 as text 30. Strength 0 shows text 1389 even with its
    // flag set. The step from y 267 to 348 is three lines of 27: the two lines between draw
    // nothing.
    ControllerDetails pad{"Pad", 2, 0, 30, 1, 1};
    const Status drawn = draw(pad);
    ASSERT_TRUE(drawn) << drawn.error().text;
    EXPECT_EQ(p.rig.sink.texts(), (std::vector<TextRecord>{{"Pad", 444, 213, 41},
                                                           {"T1391", 444, 240, 41},
                                                           {"T1389", 444, 267, 41},
                                                           {"T30", 444, 348, 41}}))
        << "strength 0 with its flag shows text 1389; the yes/no texts are added texts, empty here";
    for (std::uint32_t n = 3; n <= 8; ++n) EXPECT_EQ(p.item(menu, n).typeface, 42) << n;

    pad.strength = 75;
    pad.yes_no = 0;
    ASSERT_TRUE(draw(pad));
    EXPECT_EQ(p.rig.sink.texts()[2], (TextRecord{"75%", 444, 267, 41}));
    // With the flag off the strength of 75 is kept but not shown: the line falls back to text
    // 1389, and items 4 and 8 are dimmed.
    pad.strength_shown = 0;
    ASSERT_TRUE(draw(pad));
    EXPECT_EQ(p.rig.sink.texts()[2].text, "T1389");
    EXPECT_EQ(p.item(menu, 4).typeface, 51);
    EXPECT_EQ(p.item(menu, 8).passed_over, 1);

    // Without a device one line remains, text 1389 on the first row, and items 3 to 8 can no
    // longer be selected. They were enabled by the first draw, so this also shows that a later
    // draw takes that back.
    ASSERT_TRUE(draw(std::nullopt));
    EXPECT_EQ(p.rig.sink.texts(), (std::vector<TextRecord>{{"T1389", 444, 213, 41}}));
    for (std::uint32_t n = 3; n <= 8; ++n) EXPECT_EQ(p.item(menu, n).passed_over, 1) << n;
    EXPECT_EQ(p.item(menu, 2).typeface, second_item) << "item 2 untouched";

    // A page of 7 items (menu 97) is too short for the panel without a device.
    p.rig.menus->loop_store.write()->current_menu = 97 + 1;
    const Status short_page = draw(std::nullopt);
    ASSERT_FALSE(short_page);
    EXPECT_EQ(short_page.error().text, "an item past its menu's end");
    // The panel changes items 3 to 8, and this page ends at 7. Item 3 still being selectable shows
    // that the page's length is checked before the first item is dimmed, so a refused draw leaves
    // no half-changed page.
    EXPECT_EQ(p.item(97, 3).passed_over, 0) << "nothing changed before the refusal";
    p.rig.menus->loop_store.write()->current_menu = 0;
    EXPECT_EQ(draw(pad).error().text, no_current_menu);
}

TEST(PreferenceRows, NineWordsInTheirRowOrder) {
    PanelRig p;
    PlayerRecord record;
    const std::size_t places[] = {344, 348, 352, 356, 360, 364, 368, 372};
    // The words alternate 0 and 1 in the order of their offsets. If the rows followed that order
    // the two texts would alternate too; T1388 on both rows 2 and 3, and T1387 on both rows 4 and
    // 5, show that the page has an order of its own.
    for (std::size_t k = 0; k < 8; ++k) record.set_u32(places[k], k % 2);
    // The ninth word has other texts than the yes/no style pair of the first eight: its 0 shows as
    // text 883.
    record.set_u32(376, 0);
    ASSERT_TRUE(draw_preference_rows(p.rig.context, record));
    const std::vector<std::string> shown = {"T1388", "T1387", "T1388", "T1388", "T1387", "T1387", "T1388", "T1387", "T883"};
    const auto texts = p.rig.sink.texts();
    ASSERT_EQ(texts.size(), shown.size());
    for (std::size_t row = 0; row < shown.size(); ++row)
        EXPECT_EQ(texts[row], (TextRecord{shown[row], 465, 200 + 29 * static_cast<std::int32_t>(row), 41})) << row;
}

// The redefine-keys column over a synthetic 1,024-byte key-name table: key code c is named by
// text 100 + c, code 65 by id 0; the player's keys are codes 20..31.
struct KeyNamesRig : PanelRig {
    KeyNamesRig() {
        std::vector<std::uint8_t> table(1024, 0);
        // Name ids are two bytes each, low byte first, so code c sits at 2 * c. The largest, 100 +
        // 127 = 227, still fits the low byte and the high byte stays 0.
        for (std::size_t c = 0; c < 128; ++c) table[2 * c] = static_cast<std::uint8_t>(100 + c);
        table[2 * 65] = 0;
        // Kind 1 reads layouts[0], the one filled on the next line; kind 0 means that there is no
        // layout.
        input->keyboard.kind = 1;
        input->keyboard.layouts[0][input::layout_table::key_names] = {language::KeyboardTable::Kind::Bytes, table};
        write_record([](PlayerRecord& r) {
            // Twelve keys, one byte each: place k holds code 20 + k and is therefore named by text
            // 120 + k.
            for (std::size_t k = 0; k < 12; ++k) r.set_u8(pf::key_scan_codes + k, static_cast<std::uint8_t>(20 + k));
        });
    }
    // Puts the page in the state of waiting for the key of a place, or of waiting for none when
    // the place is empty. The blink is set along with it because the prompt shows only in its on
    // phase.
    void awaiting(std::optional<std::uint32_t> place, std::uint8_t blink = 1) {
        auto entry = rig.menus->entry_store.write();
        entry->key_word = place ? 1 : 0;
        entry->key_row = place;
        rig.menus->draw_work_store.write()->blink_slow = blink;
    }
    Status draw_names() { return draw_key_names(rig.context, *rig.menus, *players, *input); }
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const TextRecord& t : rig.sink.texts()) {
            EXPECT_EQ(t.x, 460);
            EXPECT_EQ(t.typeface, 41);
            // Position and text are joined as "175 T120", so one comparison covers both a wrong
            // name and a missing or misplaced row.
            out.push_back(std::to_string(t.y) + " " + t.text);
        }
        return out;
    }
};

std::vector<std::string> key_rows(std::optional<std::size_t> skipped, std::string prompt = "") {
    std::vector<std::string> rows;
    // Twelve keys but eleven rows: place 8 is left out, so from row 8 on the place is one more
    // than the row. Row 9 is place 10, at y 175 + 29 * 9 = 436, with text 130.
    const std::uint32_t places[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
    for (std::size_t r = 0; r < 11; ++r) {
        const std::string y = std::to_string(175 + 29 * r) + " ";
        // An empty optional equals no row, so all eleven are then listed. A skipped row with an
        // empty prompt is left out entirely, which is how the page looks in the blink's off phase.
        if (r == skipped) {
            if (!prompt.empty()) rows.push_back(y + prompt);
            continue;
        }
        rows.push_back(y + "T" + std::to_string(120 + places[r]));
    }
    return rows;
}

TEST(KeyNames, TheRowsAndThePromptOfTheKeyAwaited) {
    {
        KeyNamesRig k;
        k.awaiting(8);
        ASSERT_TRUE(k.draw_names());
        EXPECT_EQ(k.shown(), key_rows(std::nullopt)) << "place 8 has no row: all eleven, no prompt";
    }
    {
        KeyNamesRig k;
        k.awaiting(0, 1);
        ASSERT_TRUE(k.draw_names());
        EXPECT_EQ(k.shown(), key_rows(0, "T4"));
        k.rig.sink.glyphs.clear();
        // In the off phase the awaited row is blank: the old key's name does not come back between
        // blinks.
        k.awaiting(0, 0);
        ASSERT_TRUE(k.draw_names());
        EXPECT_EQ(k.shown(), key_rows(0));
    }
    {
        KeyNamesRig k;
        k.awaiting(10, 1);  // row 9
        ASSERT_TRUE(k.draw_names());
        EXPECT_EQ(k.shown(), key_rows(9, "T4"));
    }
}

TEST(KeyNames, ANameIdOfZeroShowsTheCodeAndTheTopBitIsIgnored) {
    KeyNamesRig k;
    k.write_record([](PlayerRecord& r) {
        r.set_u8(pf::key_scan_codes, 65);
        // 193 is 65 with the top bit set. Its row reads 0x41 and not 0xC1, so the bit is removed
        // before the name is looked up and also from the code that is printed.
        r.set_u8(pf::key_scan_codes + 1, 193);
        r.set_u8(pf::key_scan_codes + 2, 0x80 | 20);
    });
    k.awaiting(std::nullopt);
    ASSERT_TRUE(k.draw_names());
    const auto rows = k.shown();
    EXPECT_EQ(rows[0], "175 0x41");
    EXPECT_EQ(rows[1], "204 0x41");
    EXPECT_EQ(rows[2], "233 T120");
}

TEST(KeyNames, RefusalsComeBeforeAnythingIsDrawn) {
    using Kind = language::KeyboardTable::Kind;
    struct Case {
        std::function<void(KeyNamesRig&)> change;
        std::string_view refusal;
    };
    // Each change breaks one thing in an otherwise drawable rig; index 4 of a layout is its
    // key-name table. Cutting the table to 2 * 31 + 1 = 63 bytes leaves half of the id of code 31,
    // the last key. The first ten rows could still be named, so the empty sink below shows that
    // all names are checked before any is drawn.
    const Case cases[] = {
        {[](KeyNamesRig& k) { k.input->keyboard.kind = 0; }, "no keyboard layout"},
        {[](KeyNamesRig& k) {
             k.input->keyboard.kind = 2;
             k.input->keyboard.index = 2;
         },
         "no keyboard layout"},
        {[](KeyNamesRig& k) { k.input->keyboard.layouts[0][4] = {Kind::Absent, {}}; }, "a keyboard layout without its key names"},
        {[](KeyNamesRig& k) { k.input->keyboard.layouts[0][4] = {Kind::Outside, {}}; },
         "a keyboard layout's table outside the file"},
        {[](KeyNamesRig& k) { k.input->keyboard.layouts[0][4].bytes.resize(2 * 31 + 1); }, "a key's name id past its table"},
        {[](KeyNamesRig& k) { system::owner::write(k.rig.menus->events, [](EventStore& e) { e.current_player = 4; }); },
         "no current player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        KeyNamesRig k;
        k.awaiting(std::nullopt);
        // Applied last, so that nothing in the set-up overwrites the broken value.
        c.change(k);
        const Status drawn = k.draw_names();
        ASSERT_FALSE(drawn);
        EXPECT_EQ(drawn.error().text, c.refusal);
        EXPECT_TRUE(k.rig.sink.glyphs.empty());
    }
}


TEST(KeyNames, ANameTheLexiconRefusesIsEmptyAndLoggedOnce) {
    test::ReportCatcher log;
    // Refusals already reported are remembered between tests. Without this reset an earlier test's
    // report could suppress the line expected here, and the reset at the end does the same for
    // later tests.
    string_table::reset_failure_log_for_tests();
    KeyNamesRig k;
    // A lexicon of 50 texts: the names' ids (120..131) are past it.
    ASSERT_TRUE(string_table::write_lexicon_room(k.rig.strings, test::numbered_lexicon(50, {})));
    // The rig's constructor has already published the full lexicon; publishing again puts the
    // short one in its place.
    string_table::publish_lexicon(k.rig.strings);
    k.awaiting(std::nullopt);
    ASSERT_TRUE(k.draw_names());
    ASSERT_TRUE(k.draw_names());
    EXPECT_TRUE(k.rig.sink.texts().empty());
    // Two draws of eleven names make 22 refusals and a single line, the one for the first name, id
    // 120. A refused name leaves its row empty and does not fail the page.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("strings::expand_entry: id=120: ")) << log.lines()[0];
    EXPECT_TRUE(log.lines()[0].ends_with("; nothing written")) << log.lines()[0];
    string_table::reset_failure_log_for_tests();
}

// The buttons page over the key-name rig: a gamepad's profile of defaults, accelerate given
// button 4 and the brake axis made a pedal resting high. The first page's rows are the steering,
// accelerate and brake axes, left, right, accelerate, brake and gear up.
struct ButtonRowsRig : KeyNamesRig {
    ButtonRowsRig() {
        binding.device_class = input::class_gamepad;
        binding.bindings = input::profile::default_profile({"Pad", std::nullopt, 1}, input::class_gamepad).bindings;
        // Controls count from 1 and this array from 0, so index 2 is control 3, accelerate. Button
        // codes also start at 0: code 4 is shown as button 5.
        binding.bindings.digital[2] = options::document::Digital{options::document::Digital::Button, 4};
        binding.bindings.axes[2] = options::document::AxisUse{options::document::AxisUse::Pedal, 4, true};
    }
    Status draw(std::uint32_t mode = 0, std::uint32_t page = 0) {
        // The rows are built from the binding at each draw, so a test can change the binding and
        // simply draw again.
        return draw_button_rows(rig.context, *input, button_rows(binding, mode, page), canvas);
    }
    std::vector<std::string> shown() {
        std::vector<std::string> out;
        for (const TextRecord& t : rig.sink.texts()) {
            EXPECT_EQ(t.x, button_rows_x);
            EXPECT_EQ(t.typeface, 41);
            out.push_back(std::to_string(t.y) + " " + t.text);
        }
        return out;
    }
    // The pictures drawn: style, code, x, y and size.
    std::vector<std::array<std::int32_t, 5>> pictures;
    // The fixed glyph (2 down, 10 high) and ink rows (a quarter to three quarters) make the
    // pictures' places computable by hand. The drawing callback holds this rig's address, so a rig
    // must not be copied or moved once built.
    PictureCanvas canvas{true,
                         [](std::string_view) { return gfx::button_pictures::FirstGlyph{2, 10}; },
                         [](std::uint8_t, std::uint8_t) { return gfx::button_pictures::InkRows{0.25f, 0.75f}; },
                         [this](std::uint8_t style, std::uint8_t code, std::int32_t x, std::int32_t y, std::int32_t size) {
                             pictures.push_back({style, code, x, y, size});
                             return ok();
                         }};
    gfx::button_pictures::PlayerBinding binding;
};

TEST(ButtonRows, EachRowNamesItsControlsBinding) {
    ButtonRowsRig b;
    // Rows are 27 apart from y 213. The unbound brake, row 6, draws nothing but keeps its place at
    // 375, which is why gear up, on button 0, is at 402.
    ASSERT_TRUE(b.draw());
    // The hats' directions read as keys 3 (left) and 1 (right), named by the layout; the brake
    // row is unbound and empty.
    EXPECT_EQ(b.shown(), (std::vector<std::string>{"213 x", "240 rt (+)", "267 lt (-)", "294 T103", "321 T101",
                                                   "348 T960 5", "402 T960 1"}));
    EXPECT_TRUE(b.pictures.empty()) << "a binding without a picture style shows no pictures";

    // The menu controls' page (the third without a shifter): unbound ones show their defaults.
    b.rig.sink.glyphs.clear();
    // The only menu control bound by hand, to code 9, shown as 10. The rows after it stay unbound
    // and show the defaults.
    b.binding.bindings.digital[input::profile::first_menu_digital] = options::document::Digital{options::document::Digital::Button, 9};
    ASSERT_TRUE(b.draw(0, 2));
    const auto menu_rows = b.shown();
    ASSERT_EQ(menu_rows.size(), 8u);
    EXPECT_EQ(menu_rows[0], "213 T960 10");
    EXPECT_EQ(menu_rows[1], "240 T960 2");
    EXPECT_EQ(menu_rows[2], "267 T100") << "menu up: key 0, the hat's up";

    // A joystick's axes go by its own labels; with the shifter the second page shows the gears.
    b.rig.sink.glyphs.clear();
    // Only the class changes, not the binding: the brake is still axis 4, reversed, but its label
    // goes from "lt" to "ry".
    b.binding.device_class = input::class_joystick;
    ASSERT_TRUE(b.draw());
    EXPECT_EQ(b.shown()[2], "267 ry (-)");
    // Two kinds of absence: a row whose control is unbound has a value and draws empty, while a
    // row the page does not have has no value at all. Reading through the pointer here depends on
    // the gear row being present.
    EXPECT_EQ(button_rows(b.binding, 1, 1).bindings[6]->kind, input::profile::ControlBinding::Unbound) << "gear 1";
    EXPECT_FALSE(button_rows(b.binding, 0, 1).bindings[6]) << "the second page has six rows";

    // Without a keyboard layout the hats' directions go by their codes.
    b.rig.sink.glyphs.clear();
    // Unlike the redefine-keys page, which refuses to draw without a layout, this page goes on and
    // prints the codes.
    b.input->keyboard.kind = 0;
    ASSERT_TRUE(b.draw());
    EXPECT_EQ(b.shown()[3], "294 0x03");
    EXPECT_EQ(b.shown()[4], "321 0x01");
}

TEST(ButtonRows, BoundButtonsShowTheirPicturesInsteadOfTheirNames) {
    ButtonRowsRig b;
    // Setting a style is what turns pictures on. Rows with an axis have none and keep their text.
    b.binding.style = 0;
    ASSERT_TRUE(b.draw());
    EXPECT_EQ(b.shown(), (std::vector<std::string>{"213 x", "240 rt (+)", "267 lt (-)"}));
    // Centred on the capital's middle (y + 2 + 5), the ink's half of 24 (12) above it.
    const auto at = [](std::int32_t code, std::size_t row) {
        // For row 3 the y is 213 + 81 + 7 - 12 = 289.
        return std::array<std::int32_t, 5>{0, code, 440, 213 + 27 * static_cast<std::int32_t>(row) + 7 - 12, 24};
    };
    // The codes are those of the pictures, not of the buttons: accelerate's button 4 draws picture
    // 8, and left and right share picture 4. Row 6, the unbound brake, has none.
    EXPECT_EQ(b.pictures, (std::vector<std::array<std::int32_t, 5>>{at(4, 3), at(4, 4), at(8, 5), at(0, 7)}));

    // On a picture buffer, where no picture shows, the rows keep their names.
    b.rig.sink.glyphs.clear();
    b.pictures.clear();
    b.canvas.shows = false;
    ASSERT_TRUE(b.draw());
    EXPECT_EQ(b.shown().size(), 7u);
    EXPECT_TRUE(b.pictures.empty());
}

TEST(ButtonRows, ALongNameEndsTheRowsAndANameTheLanguageLacksEndsTheProgram) {
    {
        ButtonRowsRig b;
        // Index 1 is the right direction, row 4, which makes it the first row to need text 960.
        b.binding.bindings.digital[1] = options::document::Digital{options::document::Digital::Button, 0};
        // Text 960 made of text 961 (127 bytes) three times: the rows before the first button row
        // stay drawn.
        std::vector<std::uint8_t> lexicon = test::numbered_lexicon(1500, {{961, std::string(127, 'a')}});
        // A top byte of 256 - 3 marks a text made of three others, whose two-byte ids lie at the
        // offset. The offset is taken before they are appended. Expanded, the text is 3 * 127 =
        // 381 bytes, too long for its buffer.
        const std::uint32_t made = static_cast<std::uint32_t>(lexicon.size()) | std::uint32_t{256 - 3} << 24;
        for (int k = 0; k < 3; ++k) lexicon.insert(lexicon.end(), {961 & 0xFF, 961 >> 8});
        std::memcpy(lexicon.data() + 4 * 960, &made, 4);
        ASSERT_TRUE(string_table::write_lexicon_room(b.rig.strings, lexicon));
        string_table::publish_lexicon(b.rig.strings);
        const Status drawn = b.draw();
        ASSERT_FALSE(drawn);
        EXPECT_EQ(drawn.error().text, "a text past its buffer");
        // This page does not check its texts in advance: a failure at row 4 leaves rows 0 to 3 on
        // the screen.
        EXPECT_EQ(b.shown(), (std::vector<std::string>{"213 x", "240 rt (+)", "267 lt (-)", "294 T103"}));
    }
    // Key 3's name id past the lexicon: the program ends with the refusal in its log.
    test::ProgramLog log;
    // The block runs in a child process, so the rig is built inside it and the exit does not end
    // the test run. The high byte 0x40 turns key 3's id from 103 into 0x4067, 16487. The empty
    // pattern accepts any error output; the reason is looked for in the log instead.
    EXPECT_EXIT(
        {
            ButtonRowsRig b;
            b.input->keyboard.layouts[0][input::layout_table::key_names].bytes[2 * 3 + 1] = 0x40;
            (void)b.draw();
        },
        testing::ExitedWithCode(1), "");
    std::string logged;
    for (const std::string& line : log.lines()) logged += line + "\n";
    EXPECT_NE(logged.find("screens::game_screen: a string refused"), std::string::npos) << logged;
}

// The axes pages over a gamepad of two axes: the first centred at rest, the second a pedal.
struct AxesRig : PanelRig {
    AxesRig() {
        view.axis_count = 2;
        // Settings exist for axis 0 alone; a test that needs them for axis 1 appends them.
        view.settings = {input::profile::new_axis_entry()};
        view.pedals[0] = {1, 1, false};
        // About half of the way from the middle to the right end, so a meter 140 wide fills 35 of
        // the 70 pixels on that side.
        view.reading[0] = 16384;
        view.reading[1] = 32767;
    }
    void on_menu(std::uint32_t menu) {
        rig.menus->loop_store.write()->current_menu = menu + 1;
        // Clears the texts and sprites only. The outlined and filled rectangles below keep growing
        // until a test clears them.
        rig.sink.glyphs.clear();
    }
    AxesView view;
    std::vector<gfx::Rect> outlined, filled;
    BoxCanvas canvas{800, 600, 32,
                     [this](const gfx::Rect& r, std::uint32_t colour) {
                         EXPECT_EQ(colour, 10u);
                         filled.push_back(r);
                         return ok();
                     },
                     [this](const gfx::Rect& r, std::uint32_t) { outlined.push_back(r); }};
};
constexpr std::uint32_t axes_menu = 96, axis_menu = 97;

// The first line of each meter's runs (a meter's 18 rows repeat it), in the order drawn.
std::vector<test::LineRecord> meter_runs(const test::LineSink& lines) {
    std::vector<test::LineRecord> runs;
    for (const test::LineRecord& line : lines.lines)
        if ((line.y - 184) % 30 == 0) runs.push_back(line);
    return runs;
}

TEST(AxisRows, EachAxisItsMeterAndNameAndTheWheelBelow) {
    AxesRig a;
    // The added texts are taken from here and not from the lexicon; left unwritten, the wheel's
    // lines would be empty.
    a.rig.strings.fallback_texts.write(language::english_texts());
    a.on_menu(axes_menu);
    test::LineSink lines;
    ASSERT_TRUE(draw_axis_rows(a.rig.context, *a.rig.menus, a.view, lines, meter_colours_32));
    // The names right of the meters on the items' lines, then the wheel's flag below the six.
    EXPECT_EQ(a.rig.sink.texts(), (std::vector<TextRecord>{{"x", 600, 183, 41},
                                                           {"y", 600, 213, 41},
                                                           {language::added_text(a.rig.strings, 0x202B), 444, 363, 41}}));
    // Half way to the right from the middle; the pedal pressed all the way; the four axes the pad
    // lacks empty.
    const std::uint32_t back = 0x040A2E, fill = 0x20B4EC, middle = 0xB8D8FF;
    // The track runs from 444 to 584 with its middle at 514. A centred axis fills from the middle
    // and gets a one-pixel mark there; a pedal fills from the left end and has no mark.
    std::vector<test::LineRecord> expected{{444, 184, 140, back}, {514, 184, 35, fill}, {514, 184, 1, middle},
                                           {444, 214, 140, back}, {444, 214, 140, fill}};
    for (std::int32_t y = 244; y <= 334; y += 30) expected.push_back({444, y, 140, back});
    EXPECT_EQ(meter_runs(lines), expected);
    EXPECT_EQ(lines.lines.size(), expected.size() * 18);
    // Items 2 and 3 are the two axes present and 8 is the wheel's flag. Items 4 to 7 are axes the
    // pad lacks, and 9, the rotation, can be selected only once the device is a wheel, as the next
    // draw shows.
    for (std::uint32_t n = 2; n <= 9; ++n)
        EXPECT_EQ(a.item(axes_menu, n).passed_over, n >= 4 && n != 8 ? 1 : 0) << n;

    a.on_menu(axes_menu);
    a.view.wheel = true;
    a.view.full_rotation = 540;
    test::LineSink wheel_lines;
    ASSERT_TRUE(draw_axis_rows(a.rig.context, *a.rig.menus, a.view, wheel_lines, meter_colours_16));
    // The rotation with its unit, the degrees' added text, below the flag.
    const auto texts = a.rig.sink.texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[2], (TextRecord{language::added_text(a.rig.strings, 0x202A), 444, 363, 41}));
    EXPECT_EQ(texts[3], (TextRecord{"540 " + language::added_text(a.rig.strings, 0x2046), 444, 393, 41}));
    // 0x0045 is the track's 0x040A2E packed in 5-6-5 bits: red 0, green 2, blue 5.
    EXPECT_EQ(wheel_lines.lines.front(), (test::LineRecord{444, 184, 140, 0x0045}));
    EXPECT_EQ(a.item(axes_menu, 9).passed_over, 0);

    a.on_menu(axes_menu);
    test::LineSink none;
    ASSERT_TRUE(draw_axis_rows(a.rig.context, *a.rig.menus, std::nullopt, none, meter_colours_32));
    EXPECT_EQ(a.rig.sink.texts(), (std::vector<TextRecord>{{"T1389", 444, 213, 41}}));
    EXPECT_TRUE(none.lines.empty());
    for (std::uint32_t n = 2; n <= 9; ++n) EXPECT_EQ(a.item(axes_menu, n).typeface, 51) << n;

    a.on_menu(axis_menu);  // 7 items: short of the axes page's nine
    // The sink of the draw before is used again: it was left empty, so any line found in it
    // afterwards would come from this refused page.
    EXPECT_EQ(draw_axis_rows(a.rig.context, *a.rig.menus, a.view, none, meter_colours_32).error().text,
              "an item past its menu's end");
    EXPECT_TRUE(a.rig.sink.glyphs.empty());
    EXPECT_TRUE(none.lines.empty());
}

TEST(AxisRows, OneAxisItsSettingsBarsAndGraph) {
    AxesRig a;
    // The page's labels are the English added texts.
    a.rig.strings.fallback_texts.write(language::english_texts());
    // The settings of axis 1: dead zone and range in tenths of a percent, 100 shown as 10.0 and
    // 500 as 50.0, then the sensitivity and a switch shown as On.
    a.view.settings.push_back({100, 500, -20, true});
    a.on_menu(axis_menu);
    ASSERT_TRUE(draw_axis_page(a.rig.context, *a.rig.menus, a.canvas, a.view, 7)) << "an axis past the two is the last";
    // The sensitivity named by the response it gives.
    EXPECT_EQ(a.rig.sink.texts(), (std::vector<TextRecord>{{"y", 444, 183, 41},
                                                           {"10.0", 444, 213, 41},
                                                           {"-20 (Quick)", 444, 243, 41},
                                                           {"50.0", 444, 273, 41},
                                                           {"On", 444, 303, 41}}));
    // Each knob stands one pixel per percent right of its bar's left end at 556: 10.0 gives 566
    // and 50.0 gives 606.
    EXPECT_EQ(a.rig.sink.sprites(), (std::vector<test::GlyphRecord>{{556, 214, 5, test::rig_glyph_table},
                                                                    {566, 214, 6, test::rig_glyph_table},
                                                                    {556, 274, 5, test::rig_glyph_table},
                                                                    {606, 274, 6, test::rig_glyph_table}}));
    EXPECT_EQ(a.outlined, (std::vector<gfx::Rect>{{200, 334, 101, 101}}));
    // One point for each percent from 0 to 100. The frame's top is y 334 and its floor 434, so
    // point 50, where the range ends, is already at the top.
    ASSERT_EQ(a.filled.size(), 101u);
    // Flat on the floor through the dead zone, at the top from the range on.
    EXPECT_EQ(a.filled[10], (gfx::Rect{210, 434, 1, 1}));
    EXPECT_EQ(a.filled[50], (gfx::Rect{250, 334, 1, 1}));
    EXPECT_LT(a.filled[30].y, 434);
    EXPECT_GT(a.filled[30].y, 334);

    // Given lines, the axis's reading is a meter below the rows, 200 wide at (444, 334), as its
    // bar reads it.
    {
        a.on_menu(axis_menu);
        test::LineSink lines, meter;
        ASSERT_TRUE(draw_axis_page(a.rig.context, *a.rig.menus, a.canvas, a.view, 1, &lines));
        ASSERT_FALSE(lines.lines.empty());
        EXPECT_EQ(lines.lines.front(), (test::LineRecord{444, 334, 200, 0x040A2E}));
        // The expected meter is drawn by the same routine from the axis's value, which compares
        // every row and not just the track's first line.
        draw_meter(meter, meter_colours_32, 334, 200, axis_meter_value(a.view, 1));
        EXPECT_EQ(lines.lines, meter.lines);
    }

    // A wheel's steering axis shows its range's share of the full rotation; another axis does not.
    struct Case {
        std::int32_t sensitivity;
        std::optional<std::uint32_t> steering;
        std::string sensitivity_row, range_row;
    };
    // The degrees are the range's share of the full rotation, 50% of 900 = 450. They appear when
    // the steering axis is the one drawn, axis 1, and not when it is axis 0 or unset. The
    // sensitivities cover zero and the positive side, the negative one having been drawn above.
    for (const Case& c : {Case{0, 1, "Linear", "50.0 (450 Degrees)"}, Case{30, 0, "+30 (Gentle)", "50.0"},
                          Case{100, std::nullopt, "+100 (Gentle)", "50.0"}}) {
        a.on_menu(axis_menu);
        a.view.settings[1].sensitivity = c.sensitivity;
        a.view.wheel = true;
        a.view.full_rotation = 900;
        a.view.steering_axis = c.steering;
        ASSERT_TRUE(draw_axis_page(a.rig.context, *a.rig.menus, a.canvas, a.view, 1));
        const std::vector<TextRecord> texts = a.rig.sink.texts();
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[2].text, c.sensitivity_row) << c.sensitivity;
        EXPECT_EQ(texts[3].text, c.range_row) << c.sensitivity;
    }

    a.on_menu(axis_menu);
    // The earlier draws left their graph points here, and on_menu does not remove them; uncleared,
    // the check for an empty graph would fail.
    a.filled.clear();
    ASSERT_TRUE(draw_axis_page(a.rig.context, *a.rig.menus, a.canvas, std::nullopt, 0));
    EXPECT_EQ(a.rig.sink.texts(), (std::vector<TextRecord>{{"T1389", 444, 213, 41}}));
    EXPECT_TRUE(a.filled.empty());
    for (std::uint32_t n = 2; n <= 6; ++n) EXPECT_EQ(a.item(axis_menu, n).passed_over, 1) << n;
}

}  // namespace player_panels_test
}  // namespace zelk::screens
