// The 99 static menus: each a short list of item definitions with their places, texts, looks,
// links to their neighbours and the action picking them runs. They never change; the menus'
// run-time item records (menus_store.hpp) are built from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zelk::menu {

inline constexpr std::size_t menu_count = 99;
inline constexpr std::size_t item_record_count = 612;

// Where a move goes: kind 0 nowhere, kind 1 the link's action, kind 2 the item numbered `target`.
struct ItemLink {
    std::uint32_t kind = 0;
    std::uint32_t target = 0;
};
enum class LinkKind : std::uint32_t { Nothing = 0, Action = 1, Item = 2 };

// A menu action as its three bytes: variant, first field, second field.
using ActionBytes = std::array<std::uint8_t, 3>;
// The 24-bit packed word of an action's bytes.
constexpr std::uint32_t packed_action(const ActionBytes& bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16;
}

// Kind 0: a marker glyph of the overlay glyph table; 1: a frame in `frame_style`; 2: nothing;
// 3: neither marker nor frame while lit.
struct ItemDecoration {
    std::uint32_t kind = 2;
    std::uint32_t glyph = 0;
    std::uint32_t frame_style = 0;
    std::uint32_t fourth = 0;
    friend bool operator==(const ItemDecoration&, const ItemDecoration&) = default;
};

// The moves' link order in a definition: Up, Down, Left, Right.
enum class LinkSide : std::uint8_t { Up, Down, Left, Right };

struct ItemDef {
    std::uint32_t value = 0;  // the item's number in its menu, from 1
    ActionBytes action{};
    std::uint32_t pick_kind = 1;  // 2: after its action the screen goes on unchanged
    std::array<ItemLink, 4> links{};
    std::array<ActionBytes, 4> link_actions{};
    std::int32_t box_x = 0, box_y = 0;
    std::int32_t text_x = 0, text_y = 0;
    std::uint32_t text = 0;           // a string id; 0 no text
    std::uint32_t spelled_text = 0;   // 1: one letter a fixed cell
    std::uint8_t passed_over = 0;
    std::uint8_t look = 0;            // 0..5
    std::uint8_t typeface_choice = 0, lit_typeface_choice = 0;
    std::uint8_t measure_typeface_choice = 0;
    ItemDecoration decoration{};
};

struct StaticMenu {
    std::uint8_t first_label = 0;
    std::span<const ItemDef> items;
};

// The typeface slot of a typeface choice 0..11.
inline constexpr std::array<std::uint8_t, 12> typeface_slots{36, 37, 38, 39, 40, 42, 43, 45, 46, 47, 48, 51};
std::uint8_t typeface_slot(std::uint8_t choice);

// The first run-time record of each menu; entry 99 closes menu 98.
extern const std::array<std::uint16_t, menu_count + 1> menu_item_starts;

// The static menu of a menu number (99 or more stops the program: the menus are the program's
// own data).
const StaticMenu& static_menu(std::uint32_t menu);

}  // namespace zelk::menu
