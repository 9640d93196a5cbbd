/*
 * Works out which items of the viewer panel are hidden or greyed out for the replay's present
 * state. The old marks are cleared first; the new ones are collected as pairs of item and bit
 * while the position, marks and clipboard are tested, and reach the items only in the last loop.
 * An error on the way therefore never leaves a half-set list.
 */
#include "menu/replay_viewer/list_marks.hpp"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "zelk/base/memory/host_hooks.hpp"

namespace zelk::menu::replay_viewer {
namespace {

constexpr std::uint8_t kind_bits = 0x0F, choices_kind = 2;
constexpr std::uint32_t most_chunks = race::replay_v2::index_room;

using Mark = std::pair<std::uint32_t, std::uint8_t>;

void mark_all(std::vector<Mark>& marks, std::initializer_list<std::uint32_t> items, std::uint8_t mark) {
    for (std::uint32_t item : items) marks.emplace_back(item, mark);
}

// The camera buttons' items 26 and 27 by the layout's button count.
void camera_button_marks(std::vector<Mark>& marks, std::uint32_t buttons, bool at_end_or_empty) {
    // With three buttons only 27 is hidden, with four neither is. At the end or in an empty replay
    // the shown ones are greyed: three buttons then give 26 greyed and 27 hidden.
    if (buttons <= 2) return mark_all(marks, {26, 27}, item_off);
    if (at_end_or_empty) {
        marks.emplace_back(26, item_unavailable);
        marks.emplace_back(27, buttons == 4 ? item_unavailable : item_off);
    } else if (buttons == 3) {
        marks.emplace_back(27, item_off);
    }
}

}  // namespace

Status list_clear_marks(const race::replay_v2::ReplayCell& cell, ItemMarks& item_marks,
                        const race::viewer::CameraKindOf& camera_kind) {
    for (std::uint8_t& item : item_marks) {
        item &= static_cast<std::uint8_t>(~(item_off | item_unavailable));
        if ((item & kind_bits) == choices_kind) host_hooks::report_refused(marks_area, item_with_choices);
    }
    const std::uint32_t s = cell.current_block;
    // This bound must be tested before s indexes the camera table below.
    if (s >= most_chunks) return Error::bad_input(std::string(race::viewer::camera_byte_text));
    const race::replay_v2::ViewerState& v = cell.viewer;
    const std::uint8_t code = cell.cameras.table[std::size_t{s} * race::replay_v2::camera_entry_size + 5];
    const std::uint32_t w = cell.tail_head[2], in = v.mark_in, out = v.mark_out, clip = v.clip_length;

    const bool several = race::viewer::has_several_cars(cell);
    const race::viewer::CameraButtons buttons =
        ZELK_TRY(race::viewer::camera_buttons(camera_kind(code), race::viewer::button_replay(cell)));
    std::uint32_t present = 0;
    for (const race::viewer::CameraButton& button : buttons) present += button.present ? 1 : 0;

    std::vector<Mark> marks;
    if (v.viewing_last_race != 0) marks.emplace_back(20, item_off);
    if (s == w) mark_all(marks, {15, 16, 13, 14, 25, 24, 23}, item_unavailable);
    if (out <= in) marks.emplace_back(17, item_unavailable);
    // The sum is taken in 64 bits so that a large clip length cannot wrap round and pass. A clip
    // that brings the total to exactly most_chunks still fits.
    if (clip == 0 || std::uint64_t{clip} + w > most_chunks) marks.emplace_back(18, item_unavailable);
    if (v.replay_changed == 0) marks.emplace_back(19, item_unavailable);
    if (s <= in) marks.emplace_back(10, item_unavailable);
    if (s >= out) marks.emplace_back(2, item_unavailable);
    // Items 18 and 19 are left to their own tests above, so an empty replay still offers 18 when a
    // clip fits.
    if (w == 0) {
        for (std::uint32_t item = 0; item <= 17; ++item) marks.emplace_back(item, item_unavailable);
        for (std::uint32_t item = 21; item <= 25; ++item) marks.emplace_back(item, item_unavailable);
    }
    if (code == 0 || (code >= 4 && code <= 9)) mark_all(marks, {24, 25}, item_unavailable);
    if (code == 1) mark_all(marks, {14, 13}, item_unavailable);
    if (!several) marks.emplace_back(15, item_unavailable);
    camera_button_marks(marks, present, w == 0 || s == w);

    for (const auto& [item, mark] : marks) {
        if (item >= item_marks.size()) host_hooks::report_refused(list_area, item_past_items);
        // Bits are ORed in, so an item may be listed by several tests, as 15 is when the replay is
        // empty and has one car.
        item_marks[item] |= mark;
    }
    return ok();
}

}  // namespace zelk::menu::replay_viewer
