/*
 * Sets up and draws a graphics options page that shows one of two item sets at a time. Placing the
 * items writes texts, looks and row shifts into the current menu's item cells, while the drawing
 * functions print the values beside them in a column at a fixed x. Both sides use the same first
 * line and line step, so a change of row on one side needs the same change on the other. The
 * second set's values are first gathered into one plain structure, which the drawing functions
 * then read. Each step passes its error on at once, and what was written or drawn before it stays.
 */
#include "screens/graphics_page/graphics_page.hpp"

#include <algorithm>
#include <cmath>

#include "gfx/typefaces/typefaces_draw.hpp"
#include "menu_state/static_menus.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/screen_texts.hpp"
#include "strings/language_text.hpp"
#include "zelk/core/gfx/frame_limit.hpp"
#include "zelk/core/strings/format.hpp"
#include "zelk/platform/pacing/pacing.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "render/frame_flags.hpp"

namespace zelk::screens::graphics_page {
namespace {

// Where an item goes when its set is shown: the item number, the row counted from 0 at first_line,
// and the text id.
struct PlacedItem {
    std::uint32_t item, row, text;
};

constexpr PlacedItem first_set_items[] = {{14, 9, 8417}};
constexpr PlacedItem second_set_items[] = {{16, 0, 8368}, {11, 1, 8392}, {12, 2, 8424}, {13, 3, 8416},
                                           {17, 4, 8666}, {18, 5, 8667}, {20, 6, 8669}};
// Items 2..10's own texts.
constexpr std::array<std::uint32_t, 9> first_set_texts{896, 897, 899, 900, 901, 906, 907, 908, 909};

constexpr std::uint32_t apply_item = 15, apply_text = 910;
constexpr std::uint32_t turn_item = 19, first_page_text = 8381, more_options_text = 8668;
constexpr std::uint32_t anisotropy_item = 17, samples_item = 18;
constexpr std::uint32_t filters_off_text = 8235;

// The current menu is numbered from 1 and the store from 0, hence the minus one. A current menu of
// 0 is refused first, as it would wrap round to a huge index.
Result<InlineSection<menu::MenuItem>*> graphics_item(menu::MenuOwner& menus, std::uint32_t number) {
    const std::uint32_t current = menus.loop_store.read()->current_menu;
    if (current < 1 || current > menu::menu_count) return Error::bad_input(std::string(no_current_menu));
    return menu::menus_store::menu_item(menus.menus_store, static_cast<std::uint16_t>(current - 1), number);
}

// Overwrites the item's text, passed-over flag and look, and leaves its shift and typeface as they
// were. Hiding an item is text 0, state 1 and type 0.
Status set_graphics_item(menu::MenuOwner& menus, std::uint32_t number, std::uint32_t text, std::uint8_t state,
                         std::uint8_t type) {
    InlineSection<menu::MenuItem>* cell = ZELK_TRY(graphics_item(menus, number));
    auto item = cell->write();
    item->text = text;
    item->passed_over = state;
    item->look = type;
    return ok();
}

// The apply and page items are buttons when their definition gives them a sprite list to draw
// with; without one they keep their definition's look (a button with no sprites cannot be drawn).
Status set_button_item(menu::MenuOwner& menus, std::uint32_t number, std::uint32_t text) {
    InlineSection<menu::MenuItem>* cell = ZELK_TRY(graphics_item(menus, number));
    auto item = cell->write();
    const menu::ItemDef& definition = menu::definition_of(*item);
    item->text = text;
    item->passed_over = 0;
    // A definition with decoration kind 1 has a sprite list, so the item gets look 3, the button.
    item->look = definition.decoration.kind == 1 ? 3 : definition.look;
    return ok();
}

Status show_on_row(menu::MenuOwner& menus, const PlacedItem& placed) {
    InlineSection<menu::MenuItem>* cell = ZELK_TRY(graphics_item(menus, placed.item));
    auto item = cell->write();
    const std::int32_t y = menu::definition_of(*item).box_y;
    item->text = placed.text;
    item->passed_over = 0;
    item->look = 1;
    // The shift is the distance from the wanted line to the definition's own y, so y - shift is
    // the line: with box_y 300 and row 2 it is 300 - 54 - 139 = 107, and 300 - 107 = 193 = 139 + 2
    // * 27. It is worked out from the definition, so placing an item twice does not move it
    // further.
    item->shift = y - line_step * static_cast<std::int32_t>(placed.row) - first_line;
    return ok();
}

// The level a setting gives on a device: the setting held to the device's largest, then down to
// the nearest step (1 below 2).
std::uint32_t filter_level(std::uint32_t setting, std::uint32_t device, std::uint32_t top) {
    const std::uint32_t level = std::min(setting, device);
    // Halves from the top, so top must be a power of two. With top 16, a setting of 16 on a device
    // of 8 gives 8, and a level of 6 gives 4.
    for (std::uint32_t step = top; step >= 2; step /= 2)
        if (level >= step) return step;
    return 1;
}

Status draw_filter(DrawContext& context, menu::MenuOwner& menus, strings::LanguageOwner* language,
                   std::uint32_t number, std::uint32_t setting, std::uint32_t device, std::uint32_t top,
                   std::int32_t y) {
    InlineSection<menu::MenuItem>* cell = ZELK_TRY(graphics_item(menus, number));
    // Only the setting decides whether the item is enabled, not the device: a setting of 4 on a
    // device of 1 leaves the item enabled, with the off text as its value.
    const bool on = setting >= 2;
    {
        // The inner block ends the write handle before any text is drawn.
        auto item = cell->write();
        item->typeface = on ? 42 : 51;
        item->passed_over = on ? 0 : 1;
    }
    // A dimmed item gets no value text at all.
    if (!on) return ok();
    const std::uint32_t level = filter_level(setting, device, top);
    const std::string text = level == 1 ? language::added_text_of(language, filters_off_text)
                                        : strings::format::number_text(level, 0, 0) + "x";
    return draw_column_value(context, text, y);
}

}  // namespace

// Swaps the page between its two sets. It touches the items of both, so the result does not depend
// on which set was in view before.
Status place_items(menu::MenuOwner& menus, bool second_set) {
    const std::span<const PlacedItem> shown = second_set ? std::span<const PlacedItem>(second_set_items)
                                                         : std::span<const PlacedItem>(first_set_items);
    const std::span<const PlacedItem> hidden = second_set ? std::span<const PlacedItem>(first_set_items)
                                                          : std::span<const PlacedItem>(second_set_items);
    for (const PlacedItem& placed : shown) ZELK_TRY(show_on_row(menus, placed));
    for (const PlacedItem& placed : hidden) ZELK_TRY(set_graphics_item(menus, placed.item, 0, 1, 0));
    // Item 2 + k takes text k: item 2 gets 896 and item 10 gets 909.
    for (std::uint32_t k = 0; k < first_set_texts.size(); ++k) {
        if (second_set) ZELK_TRY(set_graphics_item(menus, 2 + k, 0, 1, 0));
        else ZELK_TRY(set_graphics_item(menus, 2 + k, first_set_texts[k], 0, 1));
    }
    // Items 15 and 19 stay in both views; only item 19's text changes, naming the page it leads
    // to.
    ZELK_TRY(set_button_item(menus, apply_item, apply_text));
    ZELK_TRY(set_button_item(menus, turn_item, second_set ? first_page_text : more_options_text));
    return ok();
}

FirstSetIds first_set_value_ids(const std::array<std::uint32_t, 3>& session_words,
                                const std::array<std::uint32_t, 5>& option_words) {
    const auto& g = session_words;
    const auto& o = option_words;
    // Each id is a base plus the stored word, in the order the values are drawn: a g[1] of 1 gives
    // 914. Three of the words share the base 1389 and so the same run of texts.
    return {911 + g[0], 913 + g[1], 1389 + g[2], 1389 + o[0], 1389 + o[1], 918 + o[2], 915 + o[3], 916 + o[4]};
}

Status draw_first_set_values(DrawContext& context, const FirstSetIds& ids, std::string_view screen_mode_text) {
    ZELK_TRY(print_id_in(context, value_typeface, ids[0], value_x, first_line));
    // 1023 characters and the closing zero make 1024 bytes.
    if (screen_mode_text.size() > 1023) return Error::bad_input("a text past its buffer");
    std::string text(screen_mode_text);
    text.push_back('\0');
    ZELK_TRY(context.game_text.write_at(0, text, gfx::text_buffer_name));
    ZELK_TRY(gfx::print_text_via(false, value_typeface, gfx::text_bytes(text), value_x, first_line + line_step,
                                 context.sink));
    for (std::size_t k = 1; k < ids.size(); ++k)
        ZELK_TRY(print_id_in(context, value_typeface, ids[k], value_x,
                             first_line + line_step * static_cast<std::int32_t>(k + 1)));
    return ok();
}

// Each value is loaded separately, so a change made meanwhile can show in some of them only.
// Drawing from one returned copy keeps the frame limit and filter values to the same reading.
GraphicsValues graphics_values_now() {
    const pacing::PacingInputs& inputs = pacing::inputs();
    const render::RendererLimits& limits = render::renderer_limits();
    GraphicsValues values;
    values.frame_limit = inputs.frame_limit.load();
    values.refresh_hz = inputs.refresh.load();
    values.high_rate = inputs.smooth_frames.load();
    values.anisotropy = render::anisotropy_setting().load();
    values.device_anisotropy = limits.anisotropy.load();
    values.samples = render::multisampling_setting().load();
    values.device_samples = limits.samples.load();
    return values;
}

Status draw_frame_limit_value(DrawContext& context, strings::LanguageOwner* language, const GraphicsValues& values,
                              std::int32_t y) {
    constexpr strings::TextId off_text = 8393, display_text = 8394;
    if (values.frame_limit == gfx::frame_limit_off)
        return draw_column_value(context, language::added_text_of(language, off_text), y);
    // Both special values are handled before the subtraction, which would wrap for 0 and 1. A
    // stored 62 shows as 60.
    if (values.frame_limit != gfx::frame_limit_display)
        return draw_column_value(context, plain_buffer::fps_text(language, values.frame_limit - 2), y);
    const std::uint64_t period = gfx::display_period_ns(values.refresh_hz, true, values.high_rate);
    const double rate = std::round(1e9 / static_cast<double>(period));
    // The period is in nanoseconds, so 16666667 gives 60. A period of 0 would give infinity, and
    // the clamp keeps the conversion to 32 bits defined.
    const auto shown = static_cast<std::uint32_t>(std::clamp(rate, 0.0, 4294967295.0));
    return draw_column_value(
        context, language::added_text_of(language, display_text) + " (" + plain_buffer::fps_text(language, shown) + ")", y);
}

Status draw_filter_values(DrawContext& context, menu::MenuOwner& menus, strings::LanguageOwner* language,
                          const GraphicsValues& values) {
    ZELK_TRY(draw_filter(context, menus, language, anisotropy_item, values.anisotropy, values.device_anisotropy, 16,
                         first_line + 4 * line_step));
    return draw_filter(context, menus, language, samples_item, values.samples, values.device_samples, 8,
                       first_line + 5 * line_step);
}

Status draw_column_value(DrawContext& context, std::string_view text, std::int32_t y) {
    std::string bytes(text);
    bytes.push_back('\0');
    // Each value overwrites the shared buffer from its start, so the buffer holds only the latest
    // one.
    ZELK_TRY(context.shared_text.write_at(0, bytes, shared_text_name));
    ZELK_TRY(gfx::print_text_via(false, value_typeface, gfx::text_bytes(bytes), value_x, y, context.sink));
    return ok();
}

}  // namespace zelk::screens::graphics_page
