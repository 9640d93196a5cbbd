/*
 * Turns menu controls into button pictures with their texts. prompt_binding cuts a player's
 * binding down to the picture set, the device flag and the menu entries; picture_code then turns
 * one entry into a code. current_player_binding runs both for the current player and drops the
 * pairs that have no picture.
 */
#include "game_data/button_prompts.hpp"

#include <array>

#include "game_data/players_store.hpp"
#include "gfx/buttons/button_pictures.hpp"
#include "owners/access.hpp"
#include "strings/language_text.hpp"

namespace zelk::game_data {

namespace {

constexpr std::uint8_t form_fixed = input::profile::form_unbound, form_table = input::profile::form_button;
// The button number is the index and the picture code the value. Number 8 gives code 15 here and
// 12 in the shared table, so the choice of table matters.
constexpr std::array<std::uint8_t, 14> own_set_codes{2, 0, 1, 3, 8, 9, 10, 11, 15, 14, 12, 13, 16, 17};
constexpr std::array<std::uint8_t, 10> shared_codes{0, 1, 2, 3, 8, 9, 15, 14, 12, 13};
constexpr std::array<std::uint8_t, 4> axis_codes{4, 4, 5, 6};
constexpr std::uint32_t back_text = 8349;
constexpr std::uint8_t back_code = 14;

}  // namespace

std::optional<ControllerBinding> prompt_binding(const gfx::button_pictures::PlayerBinding& binding) {
    if (binding.style == input::no_picture_style) return std::nullopt;
    ControllerBinding prompts{binding.style, binding.device_class != input::class_gamepad, {}};
    // Control c is digital entry first_menu_digital + c, so the controls that picture_code takes
    // count from the first menu control.
    for (std::size_t c = 0; c < prompts.controls.size(); ++c)
        prompts.controls[c] = input::profile::digital_entry(binding.bindings.digital[input::profile::first_menu_digital + c]);
    return prompts;
}

std::optional<std::uint8_t> picture_code(const ControllerBinding& binding, std::uint8_t control) {
    if (control >= binding.controls.size()) return std::nullopt;
    const std::uint16_t entry = binding.controls[control];
    // An entry of 0x0802 has form 2 and number 8.
    const std::uint8_t form = entry & 0xFF;
    const std::uint8_t number = entry >> 8;
    const bool own = binding.per_device_flag;
    if (form == form_fixed) {
        if (own) {
            // With set 1, controls 0 and 1 give codes 0 and 1; with another set they give 1 and 2.
            const std::uint8_t first = binding.picture_set != 1 ? 1 : 0;
            if (control == 0) return first;
            if (control == 1) return static_cast<std::uint8_t>(first + 1);
            return std::nullopt;
        }
        switch (control) {
            case 0: return 0;
            case 1: return 1;
            case 6: return 2;
            case 7: return 8;
            default: return std::nullopt;
        }
    }
    if (form == form_table) {
        const std::span<const std::uint8_t> table =
            own && binding.picture_set == 1 ? std::span<const std::uint8_t>(own_set_codes) : std::span<const std::uint8_t>(shared_codes);
        if (number >= table.size()) return std::nullopt;
        return table[number];
    }
    // Any form other than the two above ends here. The mask keeps the index inside the four codes:
    // number 6 becomes 2 and gives code 5.
    return axis_codes[number & 3];
}

std::optional<shell::PlayerHints> current_player_binding(Owners& owners, input::InputStore& store,
                                                         std::span<const shell::HintAsk> asks, bool with_back,
                                                         HasPicture has_picture) {
    const std::uint32_t current =
        system::owner::read(owners.screens->events, [](const EventStore& e) { return e.current_player; });
    // The player number indexes the profile list, so one past 3 becomes player 0 with controller
    // 1, and that player's record is not read.
    const std::uint32_t player = current > 3 ? 0 : current;
    std::uint32_t controller = current > 3 ? 0 : players_store::record(owners, player).u32(player_field::controller);
    if (controller == 0) controller = 1;
    const std::optional<ControllerBinding> binding =
        prompt_binding(gfx::button_pictures::player_binding(store, store.profile_list[player].load(), controller));
    if (!binding) return std::nullopt;
    shell::PlayerHints prompts;
    prompts.pad_kind = binding->picture_set;
    for (const shell::HintAsk& ask : asks) {
        const std::optional<std::uint8_t> code = picture_code(*binding, ask.control);
        if (!code || !has_picture(binding->picture_set, *code)) continue;
        prompts.hints.push_back({language::added_text_of(owners.language.get(), ask.text_id), *code});
    }
    // This prompt is added without asking has_picture, even when each pair above was dropped, so
    // the answer may hold it alone.
    if (with_back && !binding->per_device_flag)
        prompts.hints.push_back({language::added_text_of(owners.language.get(), back_text), back_code});
    if (prompts.hints.empty()) return std::nullopt;
    return prompts;
}

std::optional<shell::PlayerHints> current_player_binding(Owners& owners, input::InputStore& store,
                                                         std::span<const shell::HintAsk> asks, bool with_back) {
    return current_player_binding(owners, store, asks, with_back, &gfx::button_pictures::has_picture);
}

}  // namespace zelk::game_data
