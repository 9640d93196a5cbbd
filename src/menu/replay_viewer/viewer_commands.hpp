// The viewer's commands: what each of the panel's 28 items does, and the keys that act at once
// (the direct keys of the settings text's "replaykeys", the capture keys of "wrreplayenable", and
// the keys of camera editing).
#pragma once

#include <cstdint>
#include <optional>

namespace zelk::menu::replay_viewer {

// Action codes.
enum class Act : std::uint8_t {
    Move = 0, BackStep = 1, OnStep = 2, SetMark1 = 3, SetMark2 = 4, PlayToEnd = 5, PlayMarked = 6, PlayLoop = 7,
    Cut = 8, Copy = 9, Paste = 10, Undo = 11, OpenAnother = 12, Save = 13, Picture = 14, StepViewerByte = 15,
    SwitchHud = 16, EditCamera = 17, StepCameraOnce = 18, StepEditedCamera = 19, EndEditing = 20, Capture = 21,
};

// Where a move goes.
enum class MoveTo : std::uint32_t { Start = 0, Mark1 = 1, Mark2 = 2, End = 3, Back = 4, On = 5 };
// What a step of a viewer byte or a HUD switch is of.
inline constexpr std::uint32_t kind_hud_1 = 2, kind_hud_2 = 3, kind_speed = 4, kind_shown_car = 5;

struct ViewerAction {
    Act code = Act::Move;
    std::uint8_t flag = 0;
    std::uint32_t kind = 0;
    std::uint32_t amount = 0;
    friend bool operator==(const ViewerAction&, const ViewerAction&) = default;
};

inline constexpr std::uint32_t item_count = 28;

// The item's action; an item past 27 ends the program ("viewer list").
ViewerAction item_action(std::uint32_t item);

// The game's key codes the viewer reads.
namespace keys {
inline constexpr std::uint8_t escape = 0x01, minus = 0x0C, equals = 0x0D, enter = 0x1C, space = 0x39, comma = 0x33,
                              period = 0x34, slash = 0x35, bracket_open = 0x1A, bracket_close = 0x1B, a = 0x1E,
                              b = 0x30, c = 0x2E, j = 0x24, k = 0x25, l = 0x26, m = 0x32, n = 0x31, o = 0x18,
                              p = 0x19, s = 0x1F, v = 0x2F, x = 0x2D, z = 0x2C, f1 = 0x3B, f2 = 0x3C, f5 = 0x3F,
                              f6 = 0x40, f7 = 0x41, f8 = 0x42, home = 0x65, up = 0x66, page_up = 0x67, left = 0x68,
                              right = 0x69, end = 0x6A, down = 0x6B, page_down = 0x6C, insert = 0x6D,
                              del = 0x6E, right_alt = 0x64, keypad_0 = 0x52;
}  // namespace keys

// The settings that give keys their own actions.
struct KeySettings {
    bool replay_keys = false;     // "replaykeys"
    bool capture_keys = false;    // "wrreplayenable" is 1
};

// The action a key gives without the list: F1 and F2 play, F5-F8 capture when allowed, then the
// direct keys when they are on; none for any other key.
std::optional<ViewerAction> direct_key_action(std::uint8_t key, const KeySettings& settings);
// The action of a key while a camera is edited: Enter ends, Left and Right step, Esc undoes and
// ends; none for any other key.
std::optional<ViewerAction> editing_key_action(std::uint8_t key);

// The capture's frame rate kept within 1..100: the value to use, and whether it had to be moved
// (then it is written back).
struct CaptureRate {
    std::uint32_t rate = 0;
    bool moved = false;
};
CaptureRate kept_capture_rate(std::uint32_t rate);
// The capture's frame period in milliseconds: the kind, or 1000 / rate when the kind is 0.
std::uint32_t capture_period(std::uint32_t kind, std::uint32_t rate);

}  // namespace zelk::menu::replay_viewer
