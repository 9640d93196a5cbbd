/*
 * Fills the advanced options menu for one of its two pages and builds the value texts drawn beside
 * it. Both halves cut the same row table at the same point, so an item's label and its value
 * describe the same row only while they are given the same page flag. Labels go into the menu
 * store as text numbers, while values are returned as strings in row order and then placed by
 * their index alone.
 */
#include "screens/advanced_page/advanced_items.hpp"

#include <array>
#include <string_view>
#include <utility>

#include "menu_state/menus_store.hpp"
#include "menu_state/static_menus.hpp"
#include "screens/graphics_page/graphics_page.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "strings/language_text.hpp"
#include "zelk/core/strings/format.hpp"

namespace zelk::screens::advanced_page {
namespace {

using settings::AdvancedRowKind;

constexpr std::size_t first_page_rows = 6;
constexpr std::uint32_t first_row_item = 2, last_row_item = 13, switch_item = 15;
constexpr std::uint32_t first_page_label = 8380, second_page_label = 8381;
constexpr strings::TextId gpu_text = 8372, gl_text = 8378, software_text = 8373, no_gpu_text = 8632,
                          next_start_text = 8375;
// The rows whose items carry the decoration's first glyph: the delete and share-log rows.
constexpr std::size_t first_glyph_row = 13;

// Matched by exact key text. A switch row whose key has no entry here still shows, under the
// unknown-key label.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 7> switch_labels{{
    {"framecounter", 8363},
    {"nofmv", 8364},
    {"screensnapshot", 8365},
    {"nonlinearsteering", 8366},
    {"noautoneutral", 8367},
    {"sensiblesaving", 8633},
    {"usesavegamekeys", 8379},
}};

// By kind: threads, renderer, quit pictures, smooth frames, the two automatic saves, (switch),
// delete, share log.
constexpr std::array<std::uint32_t, 9> kind_labels{8361, 8362, 8371, 8377, 8656, 8657, unknown_key_label, 8608, 8615};

// The xor picks one of two neighbouring texts: on gives 0x2000 + 0x2A = 8234, off gives 0x2000 +
// 0x2B = 8235.
std::string on_off(strings::LanguageOwner* language, bool on) {
    const std::uint32_t value = on ? 1 : 0;
    return language::added_text_of(language, static_cast<strings::TextId>(0x2000 + (value ^ 0x2B)));
}

strings::TextId renderer_name(std::uint32_t renderer) {
    return renderer == 1 ? gl_text : renderer == 2 ? software_text : gpu_text;
}

// Folds every value but 1 and 2 to 0, so that two different bytes which both mean the GPU compare
// equal in renderer_text.
std::uint32_t counted(std::uint32_t renderer) {
    return renderer == 1 || renderer == 2 ? renderer : 0;
}

}  // namespace

std::uint32_t row_label(const settings::AdvancedRow& row) {
    // The kind's numeric value is the index, so kind_labels must stay in the order of the enum.
    // Its Switch entry is only a placeholder, as switch rows are looked up by key below.
    if (row.kind != AdvancedRowKind::Switch) return kind_labels[static_cast<std::size_t>(row.kind)];
    for (const auto& [key, label] : switch_labels)
        if (key == row.key) return label;
    return unknown_key_label;
}

Status set_advanced_items(menu::MenuOwner& menus, bool second_page) {
    // The store counts menus from 1, with 0 failing the test, while the menu calls below take a
    // number from 0.
    const std::uint32_t current = menus.loop_store.read()->current_menu;
    if (current < 1 || current > menu::menu_count) return Error::bad_input(std::string(no_current_menu));
    const auto menu_number = static_cast<std::uint16_t>(current - 1);
    if (menu::menus_store::menu_items(menus.menus_store, menu_number).size() < last_row_item)
        return Error::bad_input(std::string(menu::menus_store::item_past_end));
    const std::size_t first = second_page ? first_page_rows : 0;
    const std::size_t count = second_page ? settings::advanced_item_count : first_page_rows;
    for (std::uint32_t number = first_row_item; number <= last_row_item; ++number) {
        InlineSection<menu::MenuItem>* cell = ZELK_TRY(menu::menus_store::menu_item(menus.menus_store, menu_number, number));
        // Item 2 is the page's first row. On the first page items 2 to 7 give rows 0 to 5 and
        // items 8 to 13 are hidden; on the second, item 2 gives row 6.
        const std::size_t row = first + number - first_row_item;
        const bool shown = row < count;
        auto item = cell->write();
        // The row table is indexed only when shown is true, since on the second page the last
        // items compute rows past its end. Hidden items are rewritten too, which clears what the
        // other page left in them.
        item->text = shown ? row_label(settings::advanced_rows[row]) : 0;
        item->passed_over = shown ? 0 : 1;
        item->look = shown ? 1 : 0;
        item->decoration.kind = 0;
        item->decoration.glyph = shown && row >= first_glyph_row ? 1 : 2;
    }
    InlineSection<menu::MenuItem>* page_switch =
        ZELK_TRY(menu::menus_store::menu_item(menus.menus_store, menu_number, switch_item));
    page_switch->write()->text = second_page ? second_page_label : first_page_label;
    return ok();
}

std::string renderer_text(strings::LanguageOwner* language, const RendererRow& renderer) {
    const std::uint32_t edited = counted(renderer.edited), running = counted(renderer.running),
                        applied = counted(renderer.applied);
    // A renderer that could not start: the software rasteriser draws in its place.
    if (edited != 2 && running == 2 && applied == edited)
        return language::added_text_of(language, software_text) + " (" + language::added_text_of(language, no_gpu_text) +
               ")";
    std::string text = language::added_text_of(language, renderer_name(edited));
    // The suffix needs the choice to be applied but not yet running: edited 1, running 0, applied
    // 1 gets it. With applied still 0 the edited name stands alone.
    if (edited != running && edited == applied) text += " - " + language::added_text_of(language, next_start_text);
    return text;
}

std::vector<std::string> value_texts(strings::LanguageOwner* language, const settings::Values& values,
                                     const RendererRow& renderer, bool second_page) {
    std::vector<std::string> texts;
    const std::size_t first = second_page ? first_page_rows : 0;
    const std::size_t count = second_page ? settings::advanced_item_count : first_page_rows;
    for (std::size_t row = first; row < count; ++row) {
        switch (settings::advanced_rows[row].kind) {
            case AdvancedRowKind::Threads: texts.push_back(strings::format::number_text(values.threads, 0, 0)); break;
            case AdvancedRowKind::Renderer: texts.push_back(renderer_text(language, renderer)); break;
            case AdvancedRowKind::QuitPictures: texts.push_back(on_off(language, values.quit_pictures)); break;
            case AdvancedRowKind::SmoothFrames: texts.push_back(on_off(language, values.smooth_frames)); break;
            case AdvancedRowKind::AutoSaveReplays: texts.push_back(on_off(language, values.auto_save_replays)); break;
            case AdvancedRowKind::AutoSaveProgress: texts.push_back(on_off(language, values.auto_save_progress)); break;
            // The flags are indexed by the row's number in the whole table, not by its place on
            // the page or among the switches.
            case AdvancedRowKind::Switch: texts.push_back(on_off(language, values.flags[row])); break;
            case AdvancedRowKind::DeleteSavedData:
            // These rows have no value, but the empty text keeps their place, because draw_values
            // takes the line from the index.
            case AdvancedRowKind::ShareLog: texts.emplace_back(); break;
        }
    }
    return texts;
}

Status draw_values(DrawContext& context, const std::vector<std::string>& texts) {
    for (std::size_t j = 0; j < texts.size(); ++j)
        ZELK_TRY(graphics_page::draw_column_value(context, texts[j],
                                                  first_value_line + graphics_page::line_step * static_cast<std::int32_t>(j)));
    return ok();
}

}  // namespace zelk::screens::advanced_page
