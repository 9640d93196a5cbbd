// The viewer's access to the camera record: a byte of the camera table by its byte index (8 x
// block + k; -1 the live camera byte), a camera slot (a table byte or a live car word), the four
// camera buttons a layout offers and the slot that a block's button chooses.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/core/race/replay_v2/camera_record.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"

namespace zelk::race::viewer {

using replay_v2::CameraRecord;
inline constexpr std::int64_t live_byte_index = -1;
inline constexpr std::string_view camera_byte_text = "a replay camera byte";
inline constexpr std::string_view live_camera_past_byte = "a live camera past a byte";
inline constexpr std::string_view button_player_missing = "a camera button of a player the replay does not have";
inline constexpr std::string_view layout_player_missing = "a layout of a player the replay does not have";
inline constexpr std::string_view button_without_part = "a camera button the layout has no part for";
inline constexpr std::string_view car_past_eighth = "a camera of a car past the eighth";

// Index -1 reads the live byte; an index of 43,200 or more is refused with `refusal`.
Result<std::uint8_t> read_camera_byte(const CameraRecord& record, std::int64_t byte_index,
                                      std::string_view refusal = camera_byte_text);

struct CameraSlot {
    bool car_word = false;  // a live car camera word (index 0-3), else a table byte
    std::int64_t index = 0;
    friend bool operator==(const CameraSlot&, const CameraSlot&) = default;
};
Result<std::uint8_t> read_camera_slot(const CameraRecord& record, const CameraSlot& slot);

// What `race::camera_kind` gives for a layout code: 0 one view of player p, 1 a pair from p (one
// above the other when `pair_flag` is set), 2 or more a group of g players from p in a split
// arrangement, 255 none.
struct LayoutKind {
    std::uint8_t kind = 255;
    std::uint32_t first_player = 0;
    std::uint32_t group = 0;
    bool pair_flag = false;
    std::uint8_t arrangement = 0;
};

// What `race::camera_kind` gives for a layout code, as the viewer's steps are handed it.
using CameraKindOf = std::function<LayoutKind(std::uint8_t code)>;

struct CameraButton {
    bool present = false;
    std::uint32_t player = 0;
    std::uint32_t car = 0;
    friend bool operator==(const CameraButton&, const CameraButton&) = default;
};
using CameraButtons = std::array<CameraButton, 4>;

// The replay the buttons are of: whether it carries the state area and its cars list (none: a
// replay without notes).
struct ButtonReplay {
    bool state_area = false;
    const replay_v2::CarsList* cars = nullptr;
    bool extension = false;
};

// The button replay of the open replay: its state area, cars list and extension flags.
ButtonReplay button_replay(const replay_v2::ReplayCell& cell);

// Whether the replay shows more than one car: more than one flagged entry of its cars list when it
// carries the state area and a list; else a sound-state word other than 1 or two cars or more.
bool has_several_cars(const replay_v2::ReplayCell& cell);

CameraButtons camera_buttons_of(const LayoutKind& kind);
Result<CameraButtons> camera_buttons(const LayoutKind& kind, const ButtonReplay& replay);

// The slot of a block's camera button; `camera_kind` decodes the block's layout code.
Result<CameraSlot> button_camera_slot(const CameraRecord& record, const ButtonReplay& replay, std::uint32_t block,
                                      std::uint32_t button,
                                      const CameraKindOf& camera_kind);

}  // namespace zelk::race::viewer

namespace zelk::race::edit_camera {

inline constexpr std::string_view block_camera_byte_text = "a replay block's camera byte";

Result<std::uint8_t> read_block_camera_byte(const replay_v2::CameraRecord& record, std::int64_t byte_index);
// Writes one byte (-1 the live byte) and leaves the rest of its word; past the table nothing is
// written and the caller's text is the error.
Status write_camera_byte(replay_v2::CameraRecord& record, std::int64_t byte_index, std::uint8_t value,
                         std::string_view error_text);

}  // namespace zelk::race::edit_camera
