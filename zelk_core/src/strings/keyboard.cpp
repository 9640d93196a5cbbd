/*
 * Cuts key tables out of a fixed-size keyboard image by following the 32-bit offsets it holds, and
 * builds the built-in US key maps. parse_keyboard works on its own copy of the image and may patch
 * it before slicing, so the slices carry the patched bytes. store_keyboard copies that result into
 * a layout and sets its state to 2 or 3, while reset_keyboard fills the layout's defaults and sets
 * state 1.
 */
#include "zelk/core/strings/keyboard.hpp"

#include <cstring>
#include <string_view>

namespace zelk::language {
namespace {

KeyboardGroup group_of(const KeyboardImage& image, std::size_t group) {
    KeyboardGroup tables;
    for (std::size_t t = 0; t < 5; ++t) {
        const std::int64_t offset = keyboard_table_offset(image, group, t);
        // Zero stands for an absent table, whose slot keeps its default kind.
        if (offset == 0) continue;
        // The sum is signed and 64-bit, so a negative or huge offset fails the range check instead
        // of wrapping.
        const std::int64_t start = std::int64_t{keyboard_groups_at} + offset;
        if (start < 0 || start >= static_cast<std::int64_t>(keyboard_file_size)) {
            tables[t].kind = KeyboardTable::Kind::Outside;
            continue;
        }
        tables[t].kind = KeyboardTable::Kind::Bytes;
        // No length is read, so a table runs to the end of the image and may overlap the ones
        // after it.
        tables[t].bytes.assign(image.begin() + start, image.end());
    }
    return tables;
}

// The typing keys in runs of consecutive key codes: the first code and the characters from it,
// without and with shift.
struct KeyRun {
    std::uint8_t first;
    std::string_view plain, shift;
};
constexpr KeyRun us_runs[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x37, "*", "*"},
    {0x39, " ", " "},
    {0x47, "789-456+1230.", "789-456+1230."},
};

std::array<std::uint8_t, 128> us_keys(bool shifted) {
    std::array<std::uint8_t, 128> keys{};
    for (const KeyRun& run : us_runs) {
        const std::string_view characters = shifted ? run.shift : run.plain;
        // Codes outside the runs stay 0. The highest index is 0x47 + 12 = 0x53, within the 128
        // entries.
        for (std::size_t k = 0; k < characters.size(); ++k)
            keys[run.first + k] = static_cast<std::uint8_t>(characters[k]);
    }
    return keys;
}

}  // namespace

// Each group is five 4-byte offsets: group 1, table 4 sits 20 + 16 = 36 bytes past
// keyboard_groups_at. The caller must keep both numbers in range.
std::int32_t keyboard_table_offset(const KeyboardImage& image, std::size_t group, std::size_t table) {
    std::int32_t offset = 0;
    std::memcpy(&offset, image.data() + keyboard_groups_at + 20 * group + 4 * table, 4);
    return offset;
}

std::array<std::uint8_t, 128> us_plain_keys() {
    return us_keys(false);
}
std::array<std::uint8_t, 128> us_shift_keys() {
    return us_keys(true);
}

Result<KeyboardTables> parse_keyboard(const KeyboardImage& source) {
    KeyboardTables tables;
    tables.image = source;
    KeyboardImage& image = tables.image;
    const std::uint8_t extra = image[11];
    if (image[8] == 0x0C) {
        const std::int32_t fifth = extra <= 1 ? keyboard_table_offset(image, extra, 4) : 0;
        if (extra > 1 || fifth <= 0 || fifth >= 976) return Error::bad_input("a keyboard of kind 0x0C without its fourth table");
        const std::size_t table = keyboard_groups_at + static_cast<std::size_t>(fifth);
        // Each id goes in low byte first: 0x1034 puts 0x34 at table + 52 and 0x10 at table + 53.
        for (const auto& [at, id] : {std::pair{52u, 0x1034u}, std::pair{54u, 0x1035u}, std::pair{82u, 0x1036u}}) {
            if (table + at + 2 > keyboard_file_size) return Error::bad_input("a keyboard table");
            image[table + at] = static_cast<std::uint8_t>(id);
            image[table + at + 1] = static_cast<std::uint8_t>(id >> 8);
        }
    }
    tables.flag = image[10] == 2;
    tables.group0 = group_of(image, 0);
    tables.group1 = group_of(image, 1);
    tables.extra_number = extra;
    if (extra >= 2) {
        tables.has_extra = true;
        for (std::size_t t = 0; t < 5; ++t) {
            // Above 47 no offset is read; up to 47 only presence is recorded and no bytes are
            // copied.
            if (extra > 47) tables.extra[t].kind = KeyboardTable::Kind::Outside;
            else if (keyboard_table_offset(image, extra, t) != 0) tables.extra[t].kind = KeyboardTable::Kind::Present;
        }
    }
    return tables;
}

void store_keyboard(KeyboardLayout& layout, const KeyboardTables& tables) {
    layout.image = tables.image;
    layout.flag = tables.flag;
    for (std::size_t t = 0; t < 5; ++t) {
        layout.tables[t] = tables.group0[t];
        layout.tables[5 + t] = tables.group1[t];
    }
    if (tables.has_extra) {
        layout.extra = tables.extra;
        layout.state = 3;
    } else {
        layout.state = 2;
    }
    layout.extra_number = tables.extra_number;
}

void reset_keyboard(KeyboardLayout& layout) {
    auto bytes = [](const auto& table) {
        return KeyboardTable{KeyboardTable::Kind::Bytes, std::vector<std::uint8_t>(table.begin(), table.end())};
    };
    layout.defaults = {KeyboardTable{}, bytes(layout.default_first), bytes(layout.default_second), KeyboardTable{},
                       bytes(layout.default_third)};
    layout.state = 1;
    layout.store_flag = 0;
}

}  // namespace zelk::language
