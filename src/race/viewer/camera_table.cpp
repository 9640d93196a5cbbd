/*
 * Finds the camera behind a block's button and reads or writes camera bytes. With the extension
 * flag set, the path runs from the layout code in the block's entry to the layout's players,
 * through the replay's cars list to a car, and the car picks a table byte or a live word. Without
 * the flag the button number is itself the byte within the entry. A failing step returns a
 * bad-input error, and a refused write changes nothing.
 */
#include "race/viewer/camera_table.hpp"

#include <string>

namespace zelk::race::viewer {
namespace {

// Index -1 counts as inside here, so a caller must deal with the live byte first or -1 would index
// the table.
bool past_table(std::int64_t byte_index) {
    return byte_index < live_byte_index || byte_index >= static_cast<std::int64_t>(replay_v2::camera_table_size);
}

Error camera_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Cars 0 to 3 keep their cameras in bytes 0, 1, 6 and 7 of the entry.
constexpr std::uint32_t car_bytes[] = {0, 1, 6, 7};

}  // namespace

Result<std::uint8_t> read_camera_byte(const CameraRecord& record, std::int64_t byte_index, std::string_view refusal) {
    if (byte_index == live_byte_index) return record.live_byte;
    if (past_table(byte_index)) return camera_refusal(refusal);
    return record.table[static_cast<std::size_t>(byte_index)];
}

Result<std::uint8_t> read_camera_slot(const CameraRecord& record, const CameraSlot& slot) {
    if (!slot.car_word) return read_camera_byte(record, slot.index);
    if (slot.index < 0 || slot.index > 3) return camera_refusal(live_camera_past_byte);
    const std::uint32_t word = record.live_car_words[static_cast<std::size_t>(slot.index)];
    // The word is 32 bits wide and the result is one byte: 256 is refused rather than cut to
    // camera 0.
    if (word >= 256) return camera_refusal(live_camera_past_byte);
    return static_cast<std::uint8_t>(word);
}

// An empty cars list becomes null. The pointer leads into the cell, so the result must not outlive
// the cell.
ButtonReplay button_replay(const replay_v2::ReplayCell& cell) {
    return {cell.state_area != 0, cell.notes.cars.empty() ? nullptr : &cell.notes.cars, cell.extension != 0};
}

bool has_several_cars(const replay_v2::ReplayCell& cell) {
    if (cell.state_area != 0 && !cell.notes.cars.empty()) return replay_v2::player_entries(cell.notes.cars).size() > 1;
    return cell.viewer.sound_state != 1 || cell.header.u32(replay_v2::header::cars) >= 2;
}

// Fills in players only; cars stay 0 until camera_buttons. A single view still gives two buttons:
// p = 1 gives players 0 and 1, p = 5 gives player 5 twice.
CameraButtons camera_buttons_of(const LayoutKind& kind) {
    CameraButtons buttons{};
    const std::uint32_t p = kind.first_player;
    auto set = [&buttons](std::size_t n, std::uint32_t player) { buttons[n] = {true, player, 0}; };
    if (kind.kind == 255) {
        set(0, 0);
        set(1, 1);
    } else if (kind.kind == 0) {
        set(0, p < 2 ? 0 : p);
        set(1, p < 2 ? 1 : p);
    } else if (kind.kind == 1) {
        set(0, p);
        set(1, p + 1);
    } else {
        // The array has four places, so a group of 6 from player 0 gives players 0 to 3.
        for (std::uint32_t n = 0; n < std::min<std::uint32_t>(kind.group, 4); ++n) set(n, p + n);
    }
    return buttons;
}

// One present button that finds no car refuses the whole set, even when the caller wants another
// button.
Result<CameraButtons> camera_buttons(const LayoutKind& kind, const ButtonReplay& replay) {
    CameraButtons buttons = camera_buttons_of(kind);
    const std::vector<std::uint32_t> players =
        replay.state_area && replay.cars != nullptr ? replay_v2::player_entries(*replay.cars) : std::vector<std::uint32_t>{};
    for (CameraButton& button : buttons) {
        if (!button.present) continue;
        if (!replay.state_area) {
            button.car = button.player;
        } else if (button.player < players.size()) {
            // A player number counts along the listed entries, not the cars: with entries 0 and 3,
            // player 1 is car 3.
            button.car = players[button.player];
        } else if (button.player < 2) {
            // Players 0 and 1 fall back to the car of the same number when the list is too short.
            button.car = button.player;
        } else {
            return camera_refusal(button_player_missing);
        }
    }
    return buttons;
}

Result<CameraSlot> button_camera_slot(const CameraRecord& record, const ButtonReplay& replay, std::uint32_t block,
                                      std::uint32_t button,
                                      const CameraKindOf& camera_kind) {
    const std::int64_t first = std::int64_t{block} * replay_v2::camera_entry_size;
    if (!replay.extension) return CameraSlot{false, first + button};
    // Tested before the layout code is read, since the block indexes the table directly.
    if (block >= replay_v2::index_room) return camera_refusal(camera_byte_text);
    const std::uint8_t code = record.table[static_cast<std::size_t>(first) + 5];
    const LayoutKind kind = camera_kind(code);
    // Only codes 4 to 9 are refused for having no layout; another code of kind 255 goes on with
    // players 0 and 1.
    if (code >= 4 && code <= 9 && kind.kind == 255) return camera_refusal(layout_player_missing);
    const CameraButtons buttons = ZELK_TRY(camera_buttons(kind, replay));
    if (button > 3 || !buttons[button].present) return camera_refusal(button_without_part);
    const std::uint32_t car = buttons[button].car;
    // Car 2 of block 10 is byte 80 + 6 = 86. Cars 4 to 7 have no byte in the entry and use live
    // words 0 to 3.
    if (car < 4) return CameraSlot{false, first + car_bytes[car]};
    if (car < 8) return CameraSlot{true, car - 4};
    return camera_refusal(car_past_eighth);
}

}  // namespace zelk::race::viewer

namespace zelk::race::edit_camera {

Result<std::uint8_t> read_block_camera_byte(const replay_v2::CameraRecord& record, std::int64_t byte_index) {
    return viewer::read_camera_byte(record, byte_index, block_camera_byte_text);
}

Status write_camera_byte(replay_v2::CameraRecord& record, std::int64_t byte_index, std::uint8_t value,
                         std::string_view error_text) {
    if (byte_index == viewer::live_byte_index) {
        record.live_byte = value;
        return ok();
    }
    if (byte_index < 0 || byte_index >= static_cast<std::int64_t>(replay_v2::camera_table_size))
        return Error::bad_input(std::string(error_text));
    record.table[static_cast<std::size_t>(byte_index)] = value;
    return ok();
}

}  // namespace zelk::race::edit_camera
