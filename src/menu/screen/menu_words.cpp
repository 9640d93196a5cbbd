/*
 * Turns the small numbers used by step lists into places in the menu's stores and in the plain
 * slot's cells. Reading and writing a plain word share one lookup, so both always agree on where a
 * number lies.
 */
#include "menu/screen/menu_words.hpp"

#include <array>

#include <fmt/format.h>

#include "owners/access.hpp"

namespace zelk::menu {
namespace {

using race::PlainCell;

// The clip cell's place of plain words 0..4.
constexpr std::array<std::size_t, 5> clip_position{2, 3, 4, 0, 1};
// The table starts at byte 20 of the clip cell, right after the five words; its last element, 10,
// lies at byte 4 * (5 + 10) = 60.
constexpr std::size_t float_table_word = 5;

// Finds the cell and byte offset of a word and calls `visit` once while the cell's write handle is
// held. Number 3 is byte 0 of the clip words and number 7 is byte 8 of the view extras; 42 is
// first turned into 9, byte 16 of the view extras.
template <typename Visit>
void with_plain_word(race::PlainSlot& slot, std::uint8_t number, Visit&& visit) {
    if (number > 10) number = 9;
    if (number < 5) {
        auto cell = slot.write<PlainCell::ClipWords>();
        visit(cell.image, 4 * clip_position[number]);
    } else if (number < 10) {
        auto cell = slot.write<PlainCell::ViewExtras>();
        visit(cell.image, 4 * std::size_t{number - 5u});
    } else {
        auto cell = slot.write<PlainCell::ShadowWords>();
        visit(cell.image, 0);
    }
}

}  // namespace

void set_menu_word(Owners& owners, std::uint64_t number, std::uint32_t value, std::uint64_t index) {
    MenuOwner& menu = *owners.screens;
    const auto event_word = [&](auto member) {
        system::owner::write(menu.events, [&](EventStore& e) { e.*member = value; });
    };
    switch (number) {
    case 0: menu.arcade_store.write()->arcade_level = value; return;
    case 1: menu.arcade_store.write()->arcade_stage = value; return;
    case 2: system::owner::write(owners.players->cheats, [&](CheatWords& c) { c.pending = value; }); return;
    case 3: return event_word(&EventStore::current_player);
    case 4: return event_word(&EventStore::stage_word);
    case 5: return event_word(&EventStore::section);
    case 6: return event_word(&EventStore::stage_group);
    case 7: return event_word(&EventStore::entry);
    case 8: return event_word(&EventStore::stage);
    case 9: menu.loop_store.write()->current_value = value; return;
    case 10:
        // The index matters for word 10 alone and is checked before the store is opened for
        // writing.
        if (index >= remembered_choices) panic(fmt::format("a remembered choice past the 103: {}", index));
        (*menu.screen_items_store.write())[index] = value;
        return;
    default: return;
    }
}

void set_plain_word(race::PlainSlot& slot, std::uint8_t number, std::uint32_t value) {
    with_plain_word(slot, number, [&](auto& image, std::size_t at) { image.set_u32(at, value); });
}

// Reading goes through the same write handle as writing, so a caller must not already hold that
// cell.
std::uint32_t plain_word(race::PlainSlot& slot, std::uint8_t number) {
    std::uint32_t value = 0;
    with_plain_word(slot, number, [&](auto& image, std::size_t at) { value = image.u32(at); });
    return value;
}

void set_plain_float(race::PlainSlot& slot, std::uint8_t element, float value) {
    if (element >= plain_float_count) panic(fmt::format("a plain float past its table of {}: {}", plain_float_count, element));
    slot.write<PlainCell::ClipWords>()->set_f32(4 * (float_table_word + element), value);
}

}  // namespace zelk::menu
