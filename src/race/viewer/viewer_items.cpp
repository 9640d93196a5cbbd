/*
 * Answers which rectangle of the panel's sheet an item shows, reading it from the viewer screen
 * record. `viewer_item` looks the item up in a table of entries; a marked item goes through
 * `switch_choice`, which turns a camera byte or a layout diagram into an option picture number,
 * and `option_picture` follows that number to its entry. Both ways end in `placement_at`, which
 * copies the 16 bytes out. An item, block, camera byte or offset out of range comes back as an
 * error instead of a picture.
 */
#include "race/viewer/viewer_items.hpp"

#include <cstring>
#include <string>

#include "race/viewer/layout_diagram.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::race::viewer {
namespace {

namespace screen_store = viewer_screen_store;

constexpr std::int32_t switch_item = -1;
// The record's entry of each item's fixed picture; the switch items choose an option picture.
constexpr std::int32_t item_entries[item_count] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                                   switch_item, switch_item, switch_item, 24, 25, 26, 27, 15, 28,
                                                   29, switch_item, 31, 13, 31};
constexpr std::uint32_t diagram_pictures = 7, option_picture_count = 9;

Error item_refusal(std::string_view text) { return Error::bad_input(std::string(text)); }

// A picture entry of the record: the record's own bounds first (a bad offset is the record's
// refusal), then its 16 bytes through the placement reader.
Result<PictureEntry> entry_at(const screen_store::ScreenRecord& record, std::uint64_t offset) {
    ZELK_TRY(screen_store::read_screen_bytes(record, offset, 16));
    return placement_at(record, offset);
}


// The option picture a switch item shows: its choosing value and how many pictures it chooses
// among, counted from the end of the nine.
Result<std::uint32_t> switch_choice(const replay_v2::ReplayCell& cell, std::uint32_t item,
                                    const CameraKindOf& camera_kind) {
    const std::uint32_t c = cell.current_block;
    // The block number indexes the camera table below, so it is checked before a byte is read
    // there.
    if (c >= replay_v2::index_room) return item_refusal(camera_byte_text);
    const std::size_t entry = std::size_t{c} * replay_v2::camera_entry_size;
    std::uint32_t value = 0, choices = option_picture_count;
    if (item == 15) {
        const ItemOverlay diagram = ZELK_TRY(item_overlay(cell, item, camera_kind));
        value = diagram.picture;
        choices = diagram_pictures;
    } else if (item == 16) {
        value = cell.cameras.table[entry + 4];
        choices = 3;
    } else {
        value = cell.cameras.table[entry + (item == 14 ? 2 : 3)];
    }
    if (value >= choices) return item_refusal(camera_byte_past_pictures);
    // The shorter sets end at the same last picture: byte 1 for item 16 gives 9 - 3 + 1 = 7,
    // diagram 0 for item 15 gives 9 - 7 + 0 = 2, and items 14 and 24 use their byte as it is.
    return option_picture_count - choices + value;
}

}  // namespace

Result<PictureEntry> option_picture(const screen_store::ScreenRecord& record, std::uint32_t k) {
    const std::span<const std::uint8_t> place =
        ZELK_TRY(screen_store::read_screen_bytes(record, screen_store::option_pictures + 4 * std::uint64_t{k}, 4));
    std::uint32_t position = 0;
    // The word is a byte position from the record's start, not an entry number: with the record's
    // first contents k = 0 gives 752, which is entry (752 - 272) / 16 = 30.
    std::memcpy(&position, place.data(), 4);
    return entry_at(record, position);
}

Result<PictureEntry> render_button_picture(const screen_store::ScreenRecord& record) {
    return entry_at(record, screen_store::picture_entries + 16 * screen_store::render_button_picture);
}

Result<PictureEntry> viewer_item(replay_v2::ReplayCell& cell, std::uint32_t item, const CameraKindOf& camera_kind) {
    if (item >= item_count) return item_refusal(item_past_list);
    // The record is built on first use, which is why the cell is taken as non-const.
    const screen_store::ScreenRecord& record = screen_store::screen_record(cell);
    if (item_entries[item] != switch_item)
        return entry_at(record, screen_store::picture_entries + 16 * std::uint64_t(item_entries[item]));
    const std::uint32_t k = ZELK_TRY(switch_choice(cell, item, camera_kind));
    return option_picture(record, k);
}

Result<std::array<std::uint8_t, 16>> read_placement(std::span<const std::uint8_t> source, std::uint64_t offset) {
    ZELK_TRY(plain_buffer::check_range(source.size(), offset, 16, "a viewer placement"));
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = source[offset + k];
    return bytes;
}

Result<PictureEntry> placement_at(const viewer_screen_store::ScreenRecord& record, std::uint64_t offset) {
    const std::array<std::uint8_t, 16> bytes = ZELK_TRY(read_placement(record.all(), offset));
    PictureEntry entry{};
    std::memcpy(entry.data(), bytes.data(), bytes.size());
    return entry;
}

}  // namespace zelk::race::viewer
