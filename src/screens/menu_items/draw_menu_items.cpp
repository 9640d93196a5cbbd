/*
 * Draws one menu: its labels first, then a picture and a text for each item. The Owners form
 * gathers the texts, the sink, the pixel layout and the clock into a MenuDrawing and hands over to
 * the other form, which reads the whole label list before printing from it and copies the items
 * into ItemRow values before drawing the first of them. Each row is then drawn from its copy, the
 * picture before the text, so that the text lies over its button. Errors that are returned end the
 * drawing at that step, while broken preconditions go to fatal::refuse.
 */
#include "screens/menu_items/draw_menu_items.hpp"

#include "fatal/refuse.hpp"
#include "gfx/scaling/copy_picture_area.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "menu_state/menu_texts.hpp"
#include "owners/owners.hpp"
#include "screens/menu_items/buttons.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "shell/window/game_clock.hpp"

namespace zelk::screens {
namespace {

constexpr std::uint32_t label_bytes = 16;
constexpr std::uint32_t max_labels = 256;
constexpr std::uint32_t screen_layout_handle = 0xCD000000;

Result<std::int32_t> label_word(menu::MenusStore& store, std::uint32_t offset) {
    return static_cast<std::int32_t>(ZELK_TRY(menu::menus_store::read_label_word(store, offset)));
}

// One drawn item as the frame reads it once.
struct ItemRow {
    menu::ItemDecoration sprite{};
    std::uint64_t typeface = 0, highlight = 0;
    std::int32_t x = 0, y = 0, text_x = 0, text_y = 0;
    std::int32_t width = 0, layout = 0;  // a button's: the descriptor's text place words
    std::uint32_t number = 0;
    std::uint32_t value = 0;
    std::uint8_t measure_choice = 0;
    bool fixed_pitch = false;
    std::uint8_t type = 0;
};

// The place comes from the menu's definition and the look from the item itself. The shift moves
// picture and text up together: a box_y of 200 with a shift of 30 gives y 170. The definition's
// text_x and text_y are copied twice because a type 2 button uses the same two words as its width
// and layout; that second copy is not shifted.
ItemRow row_of(const menu::MenuShape& shape, const menu::MenuItem& item) {
    const menu::ItemDef& def = menu::definition_in(shape, item);
    ItemRow row;
    row.sprite = item.decoration;
    row.typeface = item.typeface;
    row.highlight = item.lit_typeface;
    row.x = def.box_x;
    row.y = def.box_y - item.shift;
    row.text_x = def.text_x;
    row.text_y = def.text_y - item.shift;
    row.width = def.text_x;
    row.layout = def.text_y;
    row.number = def.value;
    row.value = item.text;
    row.measure_choice = def.measure_typeface_choice;
    row.fixed_pitch = def.spelled_text == 1;
    row.type = item.look;
    return row;
}

// A glyph where one is wanted: kind 0 draws it, kinds 2 and 3 draw nothing.
Status draw_item_glyph(DrawContext& context, const ItemRow& row) {
    switch (row.sprite.kind) {
    case 0: return draw_glyph_at(context, row.sprite.glyph, row.x, row.y);
    case 2:
    case 3: return ok();
    // Any other kind, 1 among them, ends the drawing with an error rather than having its glyph
    // field taken for a glyph number.
    default: return Error::bad_input(std::string(sprite_list_as_sprite));
    }
}

// A button as wide as the value's text in the measuring typeface, plus 12.
Status draw_value_button(MenuDrawing& drawing, const ItemRow& row, std::uint32_t position) {
    DrawContext& context = drawing.context;
    const std::uint32_t slot = menu::typeface_slot(row.measure_choice);
    // Measuring works on a copy of the slot. The copy goes back into the store only after a
    // successful measurement, and only when the sink keeps typefaces.
    gfx::Typeface face = context.sink.glyph_store().typefaces[slot];
    // The text must be measured here without appearing on the screen, so a typeface with any other
    // alignment is refused, even when there is no text to measure.
    if (face.alignment != gfx::align_measure) return Error::bad_input(std::string(measuring_font_draws));
    std::uint32_t width = 0;
    if (row.value != 0) {
        width = ZELK_TRY(gfx::text_id_width(context.texts, static_cast<strings::TextId>(row.value), face, row.x,
                                            context.game_text, context.sink))
                    .widest;
        if (context.sink.keeps_typefaces()) context.sink.glyph_store_mut().typefaces[slot] = face;
    }
    // The position combines type and state: type 3 gives 0, or 2 when lit, and type 4 gives 1, or
    // 3 when lit. The layout therefore depends on the type alone, 3 or 1, while both types share
    // current_set when lit.
    static constexpr std::array<std::int32_t, 4> layouts{3, 1, 3, 1};
    static constexpr std::array<const buttons::ButtonSprites*, 4> sets{&buttons::value_set, &buttons::plain_set,
                                                                       &buttons::current_set, &buttons::current_set};
    return buttons::draw_button(drawing.menus, *sets[position], width + 12, row.x, row.y, layouts[position],
                                row.sprite, context);
}

Status draw_picture(MenuDrawing& drawing, const ItemRow& row, bool lit) {
    // Kind 3 takes away the whole picture of a lit item, its button included. Unlit, the same item
    // still gets its button if its type has one.
    if (lit && row.sprite.kind == 3) return ok();
    switch (row.type) {
    // A type 1 glyph appears only while its item is lit; a type 5 glyph is drawn in both states.
    case 1: return lit ? draw_item_glyph(drawing.context, row) : ok();
    case 5: return draw_item_glyph(drawing.context, row);
    case 2:
        return buttons::draw_button(drawing.menus, lit ? buttons::current_set : buttons::plain_set,
                                    static_cast<std::uint32_t>(row.width), row.x, row.y, row.layout, row.sprite,
                                    drawing.context);
    case 3: return draw_value_button(drawing, row, lit ? 2 : 0);
    case 4: return draw_value_button(drawing, row, lit ? 3 : 1);
    // Other types have no picture, which is not an error: the caller still draws their text.
    default: return ok();
    }
}

// A text id drawn one byte to an 18-pixel cell, from 26 pixels left of the text's x.
Status draw_fixed_pitch(DrawContext& context, const ItemRow& row, bool lit, std::int32_t x, std::int32_t y) {
    const Result<std::string> looked_up = id_text(context, row.value);
    // A failed lookup goes to fatal::refuse here, whereas draw_row_text returns the printer's
    // error for ordinary text.
    if (!looked_up) fatal::refuse(game_screen_string, looked_up.error().text);
    // The view points into looked_up, so that string has to stay alive and unchanged until the
    // loop is done.
    std::string_view text(*looked_up);
    if (const std::size_t end = text.find('\0'); end != std::string_view::npos) text = text.substr(0, end);
    // The length is tested after the cut at the first zero byte and before the first cell is
    // drawn, so a text of 256 bytes or more prints nothing at all.
    if (text.size() > 255) return Error::bad_input(std::string(string_past_line));
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each byte becomes a text of its own, closed by zero bytes, and overwrites the previous
        // one at the start of the shared buffer. Byte 0 is printed at x - 26, byte 1 at x - 8 and
        // byte 2 at x + 10.
        const std::string cell{text[i], '\0', '\0', '\0'};
        ZELK_TRY(context.shared_text.write_at(0, cell, shared_text_name));
        ZELK_TRY(gfx::print_text_via(lit, static_cast<std::uint32_t>(row.typeface), gfx::text_bytes(cell),
                                     x - 26 + 18 * static_cast<std::int32_t>(i), y, context.sink));
    }
    return ok();
}

Status draw_row_text(MenuDrawing& drawing, const ItemRow& row, bool lit, std::uint32_t phase) {
    DrawContext& context = drawing.context;
    std::int32_t x = row.text_x, y = row.text_y;
    // Button texts are placed from the button's corner and not from text_x and text_y, which for
    // type 2 hold the width and layout. With the corner at (100, 200), type 3 prints at (96, 197),
    // types 2 and 4 at (100, 197).
    if (row.type >= 2 && row.type <= 4) {
        x = row.type == 3 ? row.x - 4 : row.x;
        y = row.y - 3;
    }
    // The blend has to come before the printing below, because a lit text is printed in the sink's
    // own typeface, whose palette is set here from the item's two typefaces.
    if (lit) {
        ZELK_TRY(gfx::blend_palette(context.sink.glyph_store_mut(), drawing.blend_mode, drawing.screen, phase,
                                    {false, static_cast<std::uint32_t>(row.typeface)},
                                    {false, static_cast<std::uint32_t>(row.highlight)}));
    }
    if (row.fixed_pitch) return draw_fixed_pitch(context, row, lit, x, y);
    ZELK_TRY(gfx::print_game_text_via(context.texts, static_cast<strings::TextId>(row.value), lit,
                                      static_cast<std::uint32_t>(row.typeface), x, y, context.game_text, context.sink));
    return ok();
}

}  // namespace

Result<std::vector<MenuLabel>> read_label_list(menu::MenusStore& store, std::uint32_t list) {
    const std::uint32_t start = static_cast<std::uint32_t>(menu::label_size) * list;
    std::uint32_t count = 0;
    // This pass only looks for the end, and it starts at the second label's x. A list therefore
    // has at least one label, even if its first x is -1. With the end at the fourth label's x,
    // count stops at 2 and the loop below reads labels 0 to 2. Without an end after 256 tests the
    // list is refused.
    for (;; ++count) {
        if (count == max_labels) return Error::bad_input(std::string(label_list_without_end));
        if (ZELK_TRY(label_word(store, start + label_bytes + label_bytes * count)) == -1) break;
    }
    std::vector<MenuLabel> labels;
    labels.reserve(count + 1);
    for (std::uint32_t k = 0; k <= count; ++k) {
        const std::uint32_t at = start + label_bytes * k;
        MenuLabel label;
        label.x = ZELK_TRY(label_word(store, at));
        label.y = ZELK_TRY(label_word(store, at + 4));
        // The typeface word is read only when the label starts on a multiple of label_size and
        // that word's offset is at most 2019. One label that fails the test fails the whole list,
        // and the labels gathered so far are dropped.
        if (at % menu::label_size != 0 || at + 8 > 2019) return Error::bad_input(std::string(label_font_off_label));
        label.typeface = static_cast<std::uint32_t>(ZELK_TRY(label_word(store, at + 8)));
        label.text = static_cast<std::uint32_t>(ZELK_TRY(label_word(store, at + 12)));
        labels.push_back(label);
    }
    return labels;
}

Status draw_menu_items(MenuDrawing& drawing, const menu::MenuShape& shape) {
    menu::MenuOwner& menus = drawing.menus;
    const std::vector<MenuLabel> labels = ZELK_TRY(read_label_list(menus.menus_store, shape.label_list));
    for (const MenuLabel& label : labels)
        if (label.text != 0) ZELK_TRY(print_id_in(drawing.context, label.typeface, label.text, label.x, label.y));

    if (shape.items.size() > max_labels) return Error::bad_input(std::string(menu_without_end));
    if (shape.items.empty()) fatal::refuse("screens::draw_menu_items", "a menu without items");
    std::vector<ItemRow> rows;
    rows.reserve(shape.items.size());
    // The first item is taken without the -1 test that stops the loop below, so there is at least
    // one row. This is why an empty shape has to be refused beforehand.
    rows.push_back(row_of(shape, *shape.items[0].read()));
    for (std::size_t k = 1; k < shape.items.size(); ++k) {
        const menu::MenuItem item = *shape.items[k].read();
        if (menu::definition_in(shape, item).box_x == -1) break;
        rows.push_back(row_of(shape, item));
    }
    // The phase is the time in milliseconds since key_time, or a steady 0 when no_blink is set.
    // The unsigned subtraction stays right when the clock wraps: clock 5 and key_time 0xFFFFFFFB
    // give 10.
    const std::uint32_t phase =
        menus.entry_store.read()->no_blink != 0 ? 0 : drawing.clock - menus.champ_store.read()->key_time;
    const std::uint32_t current = menus.loop_store.read()->current_value;
    for (const ItemRow& row : rows) {
        // The comparison uses the value from the definition, not the row's position, so items that
        // share a value are lit together.
        const bool lit = row.number == current;
        ZELK_TRY(draw_picture(drawing, row, lit));
        if (row.value != 0) ZELK_TRY(draw_row_text(drawing, row, lit, phase));
    }
    return ok();
}

Status draw_menu_items(Owners& owners, std::uint16_t menu) {
    if (!owners.screens || !owners.picture || !owners.language || !owners.system)
        fatal::refuse("screens::draw_menu_items", "a menu drawn before its owners are built");
    gfx::GfxOwner& gfx = owners.picture->gfx;
    // DrawContext and MenuDrawing hold references to these locals, so places, texts, game_text and
    // sink must be declared before them and outlive the drawing call.
    menu::MenuTexts places(*owners.screens);
    const string_table::TextContext texts{owners.language->strings, &places};
    gfx::GameTextBuffer game_text;
    gfx::OwnerSink sink(gfx);
    DrawContext context{texts, game_text, owners.screens->text_buffers.text, sink,
                        owners.screens->loop_store.read()->overlay_glyph_table};
    const gfx::PixelLayout screen =
        ZELK_TRY(gfx::pixel_layout(gfx, owners.system->window_record, screen_layout_handle));
    MenuDrawing drawing{context, *owners.screens, system::milliseconds(owners.system->clock), screen};
    // This number counts from 0, unlike current_menu, which counts from 1. It has to be checked
    // before menu_shape uses it.
    if (menu >= menu::menu_count) fatal::refuse("screens::draw_menu_items", "a menu number past 98");
    return draw_menu_items(drawing, menu::menu_shape(owners.screens->menus_store, menu));
}

}  // namespace zelk::screens
