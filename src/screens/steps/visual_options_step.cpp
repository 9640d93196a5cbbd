/*
 * Draws the value column of the visual options screen and sets which of its items can be chosen.
 * The step dims the current menu's card item, works out the text of the chosen mode, lets
 * place_items set the items for the page shown, and then draws one of two columns. The page flag
 * picks between the detail switches and the further options. Values come from the picture's modes,
 * the options store and the display settings, and the first error ends the step, leaving what was
 * already drawn or set.
 */
#include "screens/steps/visual_options_step.hpp"

#include <string>

#include "gfx/screen_modes/screen_sizes.hpp"
#include "menu/actions/option_actions.hpp"
#include "menu/actions/settings_file_actions.hpp"
#include "menu_state/menus_store.hpp"
#include "menu_state/process_values.hpp"
#include "menu_state/static_menus.hpp"
#include "render/display_options.hpp"
#include "render/frame_flags.hpp"
#include "render/reduced_frame.hpp"
#include "screens/graphics_page/graphics_page.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/mode_texts.hpp"
#include "screens/steps/owned_drawing.hpp"
#include "strings/language_text.hpp"
#include "zelk/core/strings/format.hpp"
#include "zelk/platform/ffi/sdl.hpp"

namespace zelk::screens::steps {
namespace {

namespace gp = graphics_page;

constexpr std::uint32_t card_item = 2;
constexpr std::uint32_t dimmed_typeface = 51;
constexpr strings::TextId on_text = 0x202A, off_text = 0x202B;
constexpr strings::TextId window_text = 0x20E2, full_screen_text = 0x20E3, borderless_text = 0x20E4,
                          custom_text = 0x20E5;
// The options store's words of the detail switches the first page shows after the frame
// record's three.
constexpr std::array<std::size_t, 5> detail_option_words{4, 7, 8, menu::texture_setting_word, 10};

// Rows count from 0, so row 0 is first_line itself and row 3 lies three line steps below it.
std::int32_t value_line(std::size_t row) {
    return gp::first_line + gp::line_step * static_cast<std::int32_t>(row);
}

// The current menu's second item, once the menu is known to have one.
Result<InlineSection<menu::MenuItem>*> card_item_of(menu::MenuOwner& menus) {
    const std::uint32_t current = menus.loop_store.read()->current_menu;
    // The current menu counts from 1 and the store from 0. Refusing 0 here also keeps the
    // subtraction below from wrapping to 65535.
    if (current < 1 || current > menu::menu_count) return Error::bad_input(std::string(no_current_menu));
    return menu::menus_store::menu_item(menus.menus_store, static_cast<std::uint16_t>(current - 1), card_item);
}

// The chosen mode's size: "{w} x {h} (window)" when it is the window's, else its ratio label.
Result<std::string> chosen_mode_text(Owners& owners, strings::LanguageOwner* language) {
    const gfx::ScreenModes& modes = owners.picture->gfx.modes;
    const std::size_t record = modes.size_choice;
    // A mode record takes four dwords, width first and height second: record 3 has its width at
    // dword 12 and its height at dword 13.
    const std::uint32_t width = ZELK_TRY(gfx::choice_dword(modes, 4 * record));
    const std::uint32_t height = ZELK_TRY(gfx::choice_dword(modes, 4 * record + 1));
    struct Sizes {
        bool window;
        ShownMode custom;
    };
    // Both remembered sizes are copied out in one visit, so the texts are built afterwards from
    // values that belong together. The window's size is tested first and wins even when the custom
    // size is the same; the custom size is then left empty.
    const Sizes sizes = gfx::with_screen_sizes([&](gfx::ScreenSizes& s) {
        const gfx::SizeFlagged& kept = s.kept_window_size;
        // The flag must be 1 as well: a kept size without it never counts as the window's, even if
        // its numbers match.
        if (kept.flag == 1 && kept.width == width && kept.height == height) return Sizes{true, {}};
        return Sizes{false, {s.custom_size.flag == 1, s.custom_size.width, s.custom_size.height}};
    });
    if (sizes.window) return mode_size_text(width, height, language::added_text_of(language, window_text));
    return mode_ratio_text(width, height, sizes.custom, language::added_text_of(language, custom_text));
}

std::string on_off_text(strings::LanguageOwner* language, std::uint32_t answer) {
    // The exclusive-or turns the answer into the low byte of the text id: 1 ^ 0x2B is 0x2A, giving
    // 0x202A for on, and 0 leaves 0x2B, giving 0x202B for off.
    return language::added_text_of(language, static_cast<strings::TextId>(0x2000 + ((answer ^ 0x2B) & 0xFF)));
}

std::string hud_box_text(strings::LanguageOwner* language, std::uint32_t box) {
    switch (box) {
        case 0: return language::added_text_of(language, full_screen_text);
        case 1: return "4:3";
        case 2: return "16:9";
        // Box 2 is the last one named, so 3 and anything above it show as 21:9.
        default: return "21:9";
    }
}

Status draw_further_options(DrawContext& context, Owners& owners, strings::LanguageOwner* language) {
    // Taken once, so that the frame limit and the filter lines show the same set of values.
    const gp::GraphicsValues values = gp::graphics_values_now();
    ZELK_TRY(gp::draw_column_value(context, on_off_text(language, menu::rain_and_snow_on() ? 1 : 0), value_line(0)));
    ZELK_TRY(gp::draw_frame_limit_value(context, language, values, value_line(1)));
    ZELK_TRY(gp::draw_column_value(
        context, strings::format::number_text(render::render_scale_setting().load(), 0, 0) + " %", value_line(2)));
    ZELK_TRY(gp::draw_column_value(context, hud_box_text(language, render::display_options().hud_box.load()),
                                   value_line(3)));
    // Gets no line number, unlike the calls around it, so it must agree with this column about the
    // lines between 3 and 6.
    ZELK_TRY(gp::draw_filter_values(context, *owners.screens, language, values));
    const strings::TextId sharp = render::sharp_scaling_setting().load() != 0 ? on_text : off_text;
    return gp::draw_column_value(context, language::added_text_of(language, sharp), value_line(6));
}

Status draw_detail_options(DrawContext& context, Owners& owners, strings::LanguageOwner* language,
                           std::string_view mode_text) {
    const gfx::ScreenModes& modes = owners.picture->gfx.modes;
    // A copy of the whole store, so the five words below come from one moment.
    const menu::OptionsStore words = *owners.screens->options_store.read();
    std::array<std::uint32_t, 5> option_words{};
    for (std::size_t k = 0; k < option_words.size(); ++k) option_words[k] = words[detail_option_words[k]];
    const gp::FirstSetIds ids =
        gp::first_set_value_ids({modes.window_choice, modes.kind_choice, modes.mipmapping}, option_words);
    ZELK_TRY(gp::draw_first_set_values(context, ids, mode_text));
    // Loaded once, so both comparisons see the same mode: 0 is the window, 1 the full screen and
    // any other value borderless.
    const std::uint8_t window_mode = sdl::window_mode().load();
    const strings::TextId shown = window_mode == 0 ? window_text : window_mode == 1 ? full_screen_text : borderless_text;
    return gp::draw_column_value(context, language::added_text_of(language, shown), value_line(9));
}

}  // namespace

Status draw_visual_options_on(Owners& owners, DrawContext& context) {
    menu::MenuOwner& menus = *owners.screens;
    InlineSection<menu::MenuItem>* card = ZELK_TRY(card_item_of(menus));
    {
        auto item = card->write();
        item->typeface = dimmed_typeface;
        item->passed_over = 1;
    }
    strings::LanguageOwner* language = owners.language.get();
    // Worked out before the page is known, so a mode record that cannot be read ends the step on
    // both pages, with the card already dimmed.
    const std::string mode_text = ZELK_TRY(chosen_mode_text(owners, language));
    // Read once and used twice: the items placed and the column drawn must belong to the same
    // page.
    const bool further = menu::graphics_page().load() != 0;
    ZELK_TRY(gp::place_items(menus, further));
    // The first page's items are offered again by their table; the card is offered by no display
    // here, so it stays passed over on both pages.
    card->write()->passed_over = 1;
    if (further) return draw_further_options(context, owners, language);
    return draw_detail_options(context, owners, language, mode_text);
}

Status draw_visual_options(Owners& owners) {
    // Owns the context passed on, so it must live until the drawing call returns.
    OwnedDrawing drawing(owners);
    return draw_visual_options_on(owners, drawing.context);
}

}  // namespace zelk::screens::steps
