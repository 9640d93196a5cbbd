/*
 * Maps panel items and key codes to ViewerAction values through constant tables; nothing is
 * carried out here. The meaning of flag and kind depends on the action code, so an entry must
 * agree with the code that later handles it. The capture rate helpers turn a rate setting into a
 * frame period.
 */
#include "menu/replay_viewer/viewer_commands.hpp"

#include <algorithm>
#include <array>

#include "menu/replay_viewer/list_marks.hpp"
#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::menu::replay_viewer {
namespace {

// The destination travels in kind as a number, and amount counts seconds for Back and On only.
constexpr ViewerAction move_to(MoveTo to, std::uint32_t amount = 0) {
    return {Act::Move, 0, static_cast<std::uint32_t>(to), amount};
}
constexpr ViewerAction plain(Act code, std::uint8_t flag = 0, std::uint32_t kind = 0) { return {code, flag, kind, 0}; }

// The position in this array is the item number, so the order must follow the panel: item 3 goes
// back 10 seconds and item 13 edits camera kind 1.
constexpr std::array<ViewerAction, item_count> viewer_item_actions{
    move_to(MoveTo::Start),          move_to(MoveTo::Mark1),           plain(Act::SetMark1),
    move_to(MoveTo::Back, 10),       move_to(MoveTo::Back, 1),         plain(Act::BackStep),
    plain(Act::PlayToEnd),           plain(Act::OnStep),               move_to(MoveTo::On, 1),
    move_to(MoveTo::On, 10),         plain(Act::SetMark2),             move_to(MoveTo::Mark2),
    move_to(MoveTo::End),            plain(Act::EditCamera, 0, 1),     plain(Act::SwitchHud, 0, kind_hud_1),
    plain(Act::StepViewerByte, 0, kind_shown_car), plain(Act::StepViewerByte, 0, kind_speed),
    plain(Act::Cut),                 plain(Act::Paste),                plain(Act::Undo),
    plain(Act::OpenAnother),         plain(Act::Save, 1),              plain(Act::Save, 0),
    plain(Act::Picture),             plain(Act::SwitchHud, 0, kind_hud_2), plain(Act::EditCamera, 0, 2),
    plain(Act::EditCamera, 0, 3),    plain(Act::EditCamera, 0, 4)};

struct KeyAction {
    std::uint8_t key;
    ViewerAction action;
};

// Searched from the top, and the first match wins. Several keys may share an action, as Delete and
// X both cut. For StepCameraOnce flag 1 steps backwards and flag 0 forwards, so J and K are
// opposite steps of kind 1.
constexpr std::array<KeyAction, 29> viewer_direct_keys{{
    {keys::minus, plain(Act::BackStep)},
    {keys::equals, plain(Act::OnStep)},
    {keys::comma, move_to(MoveTo::Back, 1)},
    {keys::period, move_to(MoveTo::On, 1)},
    {keys::page_down, move_to(MoveTo::Back, 10)},
    {keys::page_up, move_to(MoveTo::On, 10)},
    {keys::home, move_to(MoveTo::Start)},
    {keys::end, move_to(MoveTo::End)},
    {keys::a, plain(Act::SetMark1)},
    {keys::bracket_open, plain(Act::SetMark1)},
    {keys::b, plain(Act::SetMark2)},
    {keys::bracket_close, plain(Act::SetMark2)},
    {keys::space, plain(Act::PlayToEnd)},
    {keys::right_alt, plain(Act::PlayMarked)},
    {keys::slash, plain(Act::PlayLoop)},
    {keys::x, plain(Act::Cut)},
    {keys::del, plain(Act::Cut)},
    {keys::c, plain(Act::Copy)},
    {keys::v, plain(Act::Paste)},
    {keys::insert, plain(Act::Paste)},
    {keys::z, plain(Act::Undo)},
    {keys::s, plain(Act::Save, 0)},
    {keys::m, plain(Act::StepViewerByte, 0, kind_speed)},
    {keys::n, plain(Act::StepViewerByte, 0, kind_shown_car)},
    {keys::o, plain(Act::SwitchHud, 0, kind_hud_1)},
    {keys::p, plain(Act::SwitchHud, 0, kind_hud_2)},
    {keys::j, plain(Act::StepCameraOnce, 1, 1)},
    {keys::k, plain(Act::StepCameraOnce, 0, 1)},
    {keys::l, plain(Act::StepCameraOnce, 0, 2)},
}};

// Key and frame period in milliseconds; the 0 of F8 leaves the period to the capture rate setting.
constexpr std::array<std::pair<std::uint8_t, std::uint32_t>, 4> capture_keys{
    {{keys::f5, 160}, {keys::f6, 80}, {keys::f7, 40}, {keys::f8, 0}}};

constexpr std::uint32_t least_rate = 1, most_rate = 100;

}  // namespace

ViewerAction item_action(std::uint32_t item) {
    // The check stands before the lookup because the array index itself is not checked.
    if (item >= item_count) host_hooks::report_refused(list_area, item_past_items);
    return viewer_item_actions[item];
}

std::optional<ViewerAction> direct_key_action(std::uint8_t key, const KeySettings& settings) {
    // F1 and F2 play whatever the settings say.
    if (key == keys::f1 || key == keys::f2) return plain(Act::PlayToEnd);
    // Tested before replay_keys, so the capture keys work even when the direct keys are off.
    if (settings.capture_keys) {
        for (const auto& [code, period] : capture_keys) {
            if (code == key) return plain(Act::Capture, 0, period);
        }
    }
    if (!settings.replay_keys) return std::nullopt;
    for (const KeyAction& entry : viewer_direct_keys) {
        if (entry.key == key) return entry.action;
    }
    return std::nullopt;
}

std::optional<ViewerAction> editing_key_action(std::uint8_t key) {
    switch (key) {
        case keys::enter: return plain(Act::EndEditing);
        case keys::left: return plain(Act::StepEditedCamera, 1);
        case keys::right: return plain(Act::StepEditedCamera, 0);
        // Flag 1 makes the undo end the editing as well, even when there is nothing to restore.
        case keys::escape: return plain(Act::Undo, 1);
        default: return std::nullopt;
    }
}

CaptureRate kept_capture_rate(std::uint32_t rate) {
    // A rate of 0 becomes 1 and 250 becomes 100; moved is then true, which tells the caller to
    // store the new value.
    const std::uint32_t kept = std::clamp(rate, least_rate, most_rate);
    return {kept, kept != rate};
}

std::uint32_t capture_period(std::uint32_t kind, std::uint32_t rate) {
    if (kind != 0) return kind;
    // Clamping again here keeps the divisor from being 0 whatever the caller passes. Rate 30 gives
    // 33 ms after rounding down, and the results lie between 10 and 1000.
    return 1000 / kept_capture_rate(rate).rate;
}

}  // namespace zelk::menu::replay_viewer
