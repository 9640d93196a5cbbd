// The developer window's rows: one game value a row, with its label, the game's own watch name
// of it, its place on the developers' page and how its 32 bits are shown. A row reads through a
// session field accessor (found by its key, car and how many rows of that key come before it),
// through one of the window's own readers, or, for a value that no record of the game holds,
// reads 0 (`unhomed`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/memory/session_fields.hpp"

namespace zelk::race {
struct RaceSounds;
}

namespace zelk::dev_window {

enum class DevRowKind : std::uint8_t { Integer = 0, Float = 1, Hex = 2, Surface = 3 };

// What every row's reader is handed: the session's watch context and the race's sound objects
// (none outside a run: the sound rows then read 0).
struct RowSource {
    fields::WatchContext watch;
    race::RaceSounds* sounds = nullptr;
};

using OwnReader = std::uint32_t (*)(const RowSource&);

// How a row reads: its own reader, or the `nth` session field of key `field` and car block `car`.
struct RowRead {
    OwnReader own = nullptr;
    std::string_view field;
    std::uint8_t car = 0;
    std::uint8_t nth = 0;
    // No record of the game holds the value, so the row reads 0: nothing in the game writes the
    // shell's pause flag ("paused") or the race frame's video cars ("vidcar0a" to "vidcar0d"); the
    // plain slot's words of the first light and the car's draw mask ("lightxs1" to "lightds1",
    // "cdrawmsk") have no place in its cells; the light code keeps no turned light position
    // ("lightxrs", "lightyrs", "lightzrs") and no "drnalpha".
    bool unhomed = false;
};

constexpr RowRead field(std::string_view key, int car = 0, int nth = 0) {
    return {nullptr, key, static_cast<std::uint8_t>(car), static_cast<std::uint8_t>(nth), false};
}
constexpr RowRead own(OwnReader reader) {
    return {reader, {}, 0, 0, false};
}
constexpr RowRead unhomed() {
    return {nullptr, {}, 0, 0, true};
}

struct DevRow {
    std::string_view name;
    std::string_view key;
    std::uint32_t page_x = 0;
    std::uint32_t page_y = 0;
    RowRead read{};
    DevRowKind kind = DevRowKind::Integer;
    bool bar = false;
};

struct DevRowSection {
    std::string_view name;
    std::span<const DevRow> rows;
};

// The session field a row reads, or null for a row with its own reader or none, and
// for a field row whose key, car and place name no field.
const fields::SessionField* row_field(const RowRead& read);
// The row's 32 bits. A field row that names no field is a fault of the table.
std::uint32_t read_dev_row(const DevRow& row, const RowSource& source);

// The "Value" column's text of the bits.
std::string value_text(std::uint32_t bits, DevRowKind kind);
// The ground-surface name of bits & 15.
std::string_view surface_name(std::uint32_t bits);
// The key's tooltip: the bits as eight hexadecimal digits, with the row's place when it has one.
std::string key_tooltip(const DevRow& row, std::uint32_t bits);

}  // namespace zelk::dev_window
