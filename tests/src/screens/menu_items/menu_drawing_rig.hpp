// A menu drawn onto the recording sink: typefaces of their own in the slots the items use, a
// numbered lexicon ("T{k}" for text k), the menus' stores and a synthetic menu's definitions and
// records.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menu_state/menu_owner.hpp"
#include "menu_state/menu_shape.hpp"
#include "menu_state/menu_texts.hpp"
#include "screens/menu_items/draw_menu_items.hpp"
#include "strings/language_owner.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/lexicon_room.hpp"

namespace zelk::test {

inline constexpr std::uint32_t rig_glyph_table = 0x5000;
inline constexpr std::uint32_t rig_label_list = 100;

// The members at the end are initialised in the order they are declared, and later ones are built
// from earlier ones: sink needs store, places needs menus, context needs texts, game_text and
// sink, and drawing needs context. Moving a declaration above one it uses would read a member
// before it exists.
struct MenuDrawingRig {
    explicit MenuDrawingRig(const std::map<std::uint32_t, std::string>& texts_given = {}) {
        EXPECT_TRUE(make_sink_typefaces(*store, {3, 12, 13, 14, 15, 16, 17, 36, 41, 42, 45, 48, 51}));
        // Value buttons find their width by running their text through typeface 36, which must
        // therefore measure and not draw.
        store->typefaces[36].alignment = gfx::align_measure;
        std::map<std::uint32_t, std::string> given = texts_given;
        // emplace adds the empty text 0 only when the caller gave none, so a test can still supply
        // its own.
        given.emplace(0, "");
        EXPECT_TRUE(string_table::write_lexicon_room(strings, numbered_lexicon(1500, given)));
        string_table::publish_lexicon(strings);
        // The label list the rig's menus use: an empty text, then its end mark.
        clear_labels();
        // A label takes 20 bytes, so list 100 starts at byte 2000: x at 2000, y at 2004, typeface
        // at 2008, text at 2012 and the end mark at 2016. clear_labels has to run first, as it
        // would zero the mark.
        EXPECT_TRUE(menu::menus_store::write_label_word(menus->menus_store, 20 * rig_label_list + 8, 16));
        EXPECT_TRUE(menu::menus_store::write_label_word(menus->menus_store, 20 * rig_label_list + 16, 0xFFFFFFFFu));
    }

    void clear_labels() {
        // Covers labels 0 to 100, as 2020 / 20 = 101. The word at offset 8 of each, its typeface,
        // is left as it was.
        for (std::uint32_t at = 0; at + 4 <= 2020; at += 4)
            if (at % 20 != 8) {
                EXPECT_TRUE(menu::menus_store::write_label_word(menus->menus_store, at, 0));
            }
    }

    // An item of the synthetic menu: its definition and its record (typeface 42, lit 45).
    menu::ItemDef& add_item(std::uint8_t look, std::int32_t x, std::int32_t y, std::int32_t text_x,
                            std::int32_t text_y, std::uint32_t text) {
        menu::ItemDef def;
        // Values count from 1, so draw(1) highlights the first item and draw(0) highlights none.
        def.value = static_cast<std::uint32_t>(definitions.size() + 1);
        def.box_x = x;
        def.box_y = y;
        def.text_x = text_x;
        def.text_y = text_y;
        definitions.push_back(def);
        menu::MenuItem item;
        item.typeface = 42;
        item.lit_typeface = 45;
        item.text = text;
        item.look = look;
        item.index = static_cast<std::uint16_t>(pending.size());
        item.decoration = {2, 0, 0, 0};
        pending.push_back(item);
        // The reference is good only until the next add_item, which may move the vector's storage.
        // The same holds for a reference from record().
        return definitions.back();
    }
    menu::MenuItem& record(std::size_t k) { return pending[k]; }

    menu::MenuShape shape() {
        // The sections are rebuilt from pending at each call, so changes made through record()
        // between two draws take effect in the second.
        items = std::vector<InlineSection<menu::MenuItem>>(pending.size());
        for (std::size_t k = 0; k < pending.size(); ++k) *items[k].write() = pending[k];
        return {items, definitions, rig_label_list};
    }

    Status draw(std::uint32_t current, std::uint32_t clock = 0) {
        // The highlighted value lives in the menus' loop store and not in the drawing, so it must
        // be written before the items are drawn.
        menus->loop_store.write()->current_value = current;
        drawing.clock = clock;
        return screens::draw_menu_items(drawing, shape());
    }

    std::unique_ptr<gfx::GlyphStore> store = std::make_unique<gfx::GlyphStore>();
    std::unique_ptr<menu::MenuOwner> menus = menu::build_menu_owner();
    strings::StringsOwner strings;
    menu::MenuTexts places{*menus};
    string_table::TextContext texts{strings, &places};
    std::unique_ptr<gfx::GameTextBuffer> game_text = std::make_unique<gfx::GameTextBuffer>();
    DrawingSink sink{*store};
    screens::DrawContext context{texts, *game_text, menus->text_buffers.text, sink, rig_glyph_table};
    screens::MenuDrawing drawing{context, *menus, 0,
                                 gfx::PixelLayout{-1, {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u}}};
    std::vector<menu::ItemDef> definitions;
    std::vector<menu::MenuItem> pending;
    std::vector<InlineSection<menu::MenuItem>> items;
};

}  // namespace zelk::test
