// Owners with a numbered lexicon ("T{k}" for text k, 0x21D2 an added text "Auto") and a page's
// drawing context over the recording sink, whose typefaces fill the slots the slot pages, the
// question and the class times page draw in.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "menu/names/name_tables.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/draw_context.hpp"
#include "zelk/test/drawing_sink.hpp"
#include "zelk/test/lexicon_room.hpp"

namespace zelk::test {

inline constexpr std::uint32_t page_rig_glyph_table = 0x6000;

struct PageDrawingRig {
    explicit PageDrawingRig(bool with_lexicon = true) {
        EXPECT_TRUE(make_sink_typefaces(*store, {0, 1, 3, 4, 11, 12, 13, 14, 15, 16, 40, 41}));
        strings::StringsOwner& strings = owners->language->strings;
        strings.added_texts.write(std::make_shared<strings::AddedTexts>(strings::AddedTexts{{0x21D2, "Auto"}}));
        if (!with_lexicon) return;
        EXPECT_TRUE(string_table::write_lexicon_room(strings, numbered_lexicon(1445, {{0, ""}})));
        string_table::publish_lexicon(strings);
    }

    // Slot n of a names table := the text and its NUL.
    static void set_name(const menu::names::NameTable& table, std::uint32_t slot, std::string_view name) {
        std::string bytes(name);
        bytes.resize(menu::names::name_room, '\0');
        ASSERT_TRUE(table.write(std::size_t{slot} * menu::names::name_room,
                                {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "a test name"));
    }
    std::string caption() const {
        const auto bytes = owners->screens->text_buffers.caption.read();
        return std::string(reinterpret_cast<const char*>(bytes->data()));
    }

    std::unique_ptr<Owners> owners = std::make_unique<Owners>(owners::construct_owners());
    std::unique_ptr<gfx::GlyphStore> store = std::make_unique<gfx::GlyphStore>();
    menu::MenuTexts places{*owners->screens};
    string_table::TextContext texts{owners->language->strings, &places};
    std::unique_ptr<gfx::GameTextBuffer> game_text = std::make_unique<gfx::GameTextBuffer>();
    DrawingSink sink{*store};
    screens::DrawContext context{texts, *game_text, owners->screens->text_buffers.text, sink, page_rig_glyph_table};
};

}  // namespace zelk::test
