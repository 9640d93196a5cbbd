/*
 * Chooses the tip's text number and the value that fills it, then times its fade. The camera being
 * edited comes before the render button, and the button before the highlighted item. The switch,
 * speed and camera values are read from the current block's entry in the camera table, so the same
 * item can give another text as the replay plays. TipTimer keeps the last line it was given and
 * compares the next one with it to decide whether the time starts again.
 */
#include "menu/replay_viewer/viewer_tip.hpp"

#include <string>

#include "menu/replay_viewer/viewer_bar.hpp"
#include "menu/replay_viewer/viewer_edits.hpp"

namespace zelk::menu::replay_viewer {

namespace {

namespace rv = race::viewer;
using race::replay_v2::camera_entry_size;

constexpr std::uint8_t hud_1_item = 14, hud_2_item = 24, speed_item = 16;
// The camera items and the views they edit.
constexpr std::uint8_t camera_items[] = {13, 25, 26, 27};

Result<std::uint8_t> current_byte(const race::replay_v2::ReplayCell& cell, std::size_t byte) {
    // Only the block is checked here; the byte must lie within one entry.
    if (cell.current_block >= race::replay_v2::index_room) return Error::bad_input(std::string(rv::camera_byte_text));
    return cell.cameras.table[std::size_t{cell.current_block} * camera_entry_size + byte];
}

std::optional<std::uint32_t> view_of_item(std::uint8_t item) {
    // An item's position in camera_items is its view, so 13 is view 0 and 27 is view 3.
    for (std::uint32_t view = 0; view < 4; ++view)
        if (camera_items[view] == item) return view;
    return std::nullopt;
}

}  // namespace

Result<std::string> view_camera_number(const race::replay_v2::ReplayCell& cell, std::uint32_t view,
                                       const rv::CameraKindOf& camera_kind) {
    const std::uint8_t code = ZELK_TRY(current_byte(cell, viewer_byte_shown));
    const rv::LayoutKind kind = camera_kind(code);
    // The view is checked before it indexes the buttons, so a view past 3 gives an empty number
    // and not an error.
    if (kind.kind == 2 || view >= 4) return std::string();
    const rv::ButtonReplay replay = rv::button_replay(cell);
    const rv::CameraButtons buttons = ZELK_TRY(rv::camera_buttons(kind, replay));
    if (!buttons[view].present) return std::string();
    const rv::CameraSlot slot =
        ZELK_TRY(rv::button_camera_slot(cell.cameras, replay, cell.current_block, view, camera_kind));
    const std::uint8_t camera = ZELK_TRY(rv::read_camera_slot(cell.cameras, slot));
    // The sum is an int, so a byte of 255 gives 256 and does not wrap to 0.
    return std::to_string(camera + 1);
}

Result<TipLine> tip_line(const race::replay_v2::ReplayCell& cell, const ListState& list, bool render_button,
                         const rv::CameraKindOf& camera_kind) {
    if (!list.lit) return Error::bad_input(std::string(none_lit));
    const std::uint32_t editing = cell.viewer.selected_button;
    // The selected button counts from 1, with 0 for none, so button 1 is view 0.
    if (editing != 0) {
        const auto camera = static_cast<std::uint8_t>(editing);
        return TipLine{TipMode::Editing, camera, tip_editing_text,
                       ZELK_TRY(view_camera_number(cell, editing - 1, camera_kind))};
    }
    if (render_button) return TipLine{TipMode::RenderButton, 0, tip_render_text, {}};
    // Held to the last item so that the text number stays within the items' own texts: item 27
    // gives 8517, just before the render button's 8518.
    const std::uint8_t item = std::min<std::uint8_t>(list.item, item_count - 1);
    TipLine line{TipMode::Item, item, static_cast<std::uint16_t>(tip_first_text + item), {}};
    if (item == hud_1_item || item == hud_2_item) {
        const bool second = item == hud_2_item;
        const std::uint8_t shown = ZELK_TRY(current_byte(cell, viewer_byte_hud_1 + (second ? 1 : 0)));
        // The text names what a press would do, so a display that is on gets the hide text.
        line.text = shown != 0 ? tip_hud_hide_text : tip_hud_show_text;
        line.value = second ? "2" : "1";
    } else if (item == speed_item) {
        // The speed the next press gives.
        const std::uint8_t speed = ZELK_TRY(current_byte(cell, viewer_byte_speed));
        line.text = speed == 0 ? tip_speed_half_text : speed == 1 ? tip_speed_quarter_text : tip_speed_normal_text;
    } else if (const auto view = view_of_item(item)) {
        line.value = ZELK_TRY(view_camera_number(cell, *view, camera_kind));
    }
    return line;
}

std::optional<std::uint8_t> TipTimer::alpha(const TipLine& line, Clock::time_point now) {
    // The render button's tip is the same whatever the item; the others are of their item or
    // camera.
    const bool same = shown_ && shown_->mode == line.mode && (line.mode == TipMode::RenderButton || shown_->about == line.about);
    // The first call has no earlier line and starts the time too. A new text or value for the same
    // item does not, so pressing a switch leaves its tip fading.
    if (!same) started_ = now;
    shown_ = line;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - started_).count();
    // A time before the start would become a huge unsigned number, so it counts as 0.
    return tip_alpha(static_cast<std::uint64_t>(ms < 0 ? 0 : ms));
}

}  // namespace zelk::menu::replay_viewer
