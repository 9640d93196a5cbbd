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
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/players/controller_panel.hpp"
#include "screens/players/key_names.hpp"
#include "screens/players/player_panel.hpp"
#include "screens/players/preference_rows.hpp"

namespace zelk::screens {
namespace player_panels_test {

namespace pf = player_field;
using test::TextRecord;

// Menu 52 is the first player's details page (11 items, item 9 the controller).
constexpr std::uint32_t details_menu = 52;

// "T{k}" for the texts below 1,500 and for the yes/no texts, the others empty; text 1408 "Ab".
std::vector<std::uint8_t> panel_lexicon() {
    constexpr std::uint32_t count = no_text + 1;
    std::vector<std::uint8_t> out(4 * std::size_t{count});
    for (std::uint32_t id = 0; id < count; ++id) {
        std::string text = id < 1500 || id >= yes_text ? "T" + std::to_string(id) : "";
        if (id == 1408) text = "Ab";
        const std::uint32_t entry = static_cast<std::uint32_t>(out.size()) | static_cast<std::uint32_t>(text.size()) << 24;
        out.insert(out.end(), text.begin(), text.end());
        std::memcpy(out.data() + 4 * std::size_t{id}, &entry, 4);
    }
    return out;
}

struct PanelRig {
    PanelRig() {
        EXPECT_TRUE(string_table::write_lexicon_room(rig.strings, panel_lexicon()));
        string_table::publish_lexicon(rig.strings);
        rig.menus->loop_store.write()->current_menu = details_menu + 1;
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
    Status draw(std::uint32_t item = 9, bool with_level = true) {
        return draw_player_details(rig.context, {*rig.menus, *players, *input}, item, with_level);
    }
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
    EXPECT_EQ(p.item(details_menu, 9).typeface, 42);
    EXPECT_EQ(p.item(details_menu, 9).passed_over, 0);

    // Without the level line the race number moves up; without controllers the item is dimmed.
    PanelRig short_panel;
    short_panel.controllers(0);
    ASSERT_TRUE(short_panel.draw(8, false));
    const auto texts = short_panel.rig.sink.texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[3], (TextRecord{"17", 443, 293, 41}));
    EXPECT_EQ(short_panel.item(details_menu, 8).typeface, 51);
    EXPECT_EQ(short_panel.item(details_menu, 8).passed_over, 1);
    EXPECT_EQ(short_panel.item(details_menu, 9).typeface, p.item(details_menu, 10).typeface) << "item 9 untouched";
}

TEST(PlayerPanel, LevelFiveShowsLevelZeroAndIsStoredSo) {
    PanelRig p;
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
        EXPECT_TRUE(p.rig.sink.glyphs.empty());
    }
    PanelRig level_unshown;
    level_unshown.write_record([](PlayerRecord& r) { r.set_u32(pf::level, 6); });
    EXPECT_TRUE(level_unshown.draw(8, false)) << "the level is read only for its line";

    PanelRig past_four;
    system::owner::write(past_four.rig.menus->events, [](EventStore& e) { e.current_player = 4; });
    EXPECT_EQ(past_four.draw().error().text, player_past_four);
    PanelRig no_menu;
    no_menu.rig.menus->loop_store.write()->current_menu = 0;
    EXPECT_EQ(no_menu.draw().error().text, no_current_menu);
}

TEST(PlayerPanel, TheNameCursorBlinksWhileTheNameIsTyped) {
    for (const std::uint8_t blink : {0, 1}) {
        PanelRig p;
        p.rig.menus->name_entry.write()->active = 1;
        p.rig.menus->draw_work_store.write()->blink_slow = blink;
        ASSERT_TRUE(p.draw());
        const auto texts = p.rig.sink.texts();
        ASSERT_GE(texts.size(), 2u);
        // "Kaisa" measures 5 glyphs and 4 spaces in the measuring face.
        // The cursor's glyphs follow the name's on its line: they join its text.
        EXPECT_EQ(texts[0], (TextRecord{blink ? "KaisaT4" : "Kaisa", 443, 212, 41}));
        if (blink) EXPECT_EQ(p.rig.sink.glyphs[5].x, 443 + 9);
    }
}

TEST(ControllerPanel, ShowsTheDeviceOrDimsItsItems) {
    PanelRig p;
    const auto draw = [&](const std::optional<ControllerDetails>& device) {
        p.rig.sink.glyphs.clear();
        return draw_controller_details(p.rig.context, *p.rig.menus, device);
    };
    const std::uint32_t menu = 12;  // the first player's controller page, 8 items
    p.rig.menus->loop_store.write()->current_menu = menu + 1;
    const std::uint8_t second_item = p.item(menu, 2).typeface;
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
    pad.strength_shown = 0;
    ASSERT_TRUE(draw(pad));
    EXPECT_EQ(p.rig.sink.texts()[2].text, "T1389");
    EXPECT_EQ(p.item(menu, 4).typeface, 51);
    EXPECT_EQ(p.item(menu, 8).passed_over, 1);

    ASSERT_TRUE(draw(std::nullopt));
    EXPECT_EQ(p.rig.sink.texts(), (std::vector<TextRecord>{{"T1389", 444, 213, 41}}));
    for (std::uint32_t n = 3; n <= 8; ++n) EXPECT_EQ(p.item(menu, n).passed_over, 1) << n;
    EXPECT_EQ(p.item(menu, 2).typeface, second_item) << "item 2 untouched";

    // A page of 7 items (menu 97) is too short for the panel without a device.
    p.rig.menus->loop_store.write()->current_menu = 97 + 1;
    const Status short_page = draw(std::nullopt);
    ASSERT_FALSE(short_page);
    EXPECT_EQ(short_page.error().text, "an item past its menu's end");
    EXPECT_EQ(p.item(97, 3).passed_over, 0) << "nothing changed before the refusal";
    p.rig.menus->loop_store.write()->current_menu = 0;
    EXPECT_EQ(draw(pad).error().text, no_current_menu);
}

TEST(PreferenceRows, NineWordsInTheirRowOrder) {
    PanelRig p;
    PlayerRecord record;
    const std::size_t places[] = {344, 348, 352, 356, 360, 364, 368, 372};
    for (std::size_t k = 0; k < 8; ++k) record.set_u32(places[k], k % 2);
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
        for (std::size_t c = 0; c < 128; ++c) table[2 * c] = static_cast<std::uint8_t>(100 + c);
        table[2 * 65] = 0;
        input->keyboard.kind = 1;
        input->keyboard.layouts[0][input::layout_table::key_names] = {language::KeyboardTable::Kind::Bytes, table};
        write_record([](PlayerRecord& r) {
            for (std::size_t k = 0; k < 12; ++k) r.set_u8(pf::key_scan_codes + k, static_cast<std::uint8_t>(20 + k));
        });
    }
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
            out.push_back(std::to_string(t.y) + " " + t.text);
        }
        return out;
    }
};

std::vector<std::string> key_rows(std::optional<std::size_t> skipped, std::string prompt = "") {
    std::vector<std::string> rows;
    const std::uint32_t places[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
    for (std::size_t r = 0; r < 11; ++r) {
        const std::string y = std::to_string(175 + 29 * r) + " ";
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
        c.change(k);
        const Status drawn = k.draw_names();
        ASSERT_FALSE(drawn);
        EXPECT_EQ(drawn.error().text, c.refusal);
        EXPECT_TRUE(k.rig.sink.glyphs.empty());
    }
}

}  // namespace player_panels_test
}  // namespace zelk::screens
