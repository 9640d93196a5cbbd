/*
 * Moves a list's highlight and scroll position by key, resets both when a list opens, and reads a
 * name out of its fixed-size field.
 */
#include "menu/list_state/list_step.hpp"

#include <algorithm>

namespace zelk::menu::list_state {

bool step(ListState& list, std::uint8_t key, std::uint32_t count) {
    if (key == key_down) {
        // Handled apart because count - 1 below would wrap around at 0.
        if (count == 0) {
            list.highlight_on = 0;
            return true;
        }
        const std::uint32_t next = list.highlight_on ? std::min(list.highlighted + 1, count - 1) : 0;
        list.highlighted = next;
        // Scrolls just enough to show the highlight as the last row: at row 20 the top is at least
        // 20 - 15 = 5. The test keeps the subtraction from wrapping.
        if (next >= rows_shown - 1) list.first_shown = std::max(list.first_shown, next - (rows_shown - 1));
        list.highlight_on = 1;
        return true;
    }
    if (key == key_up) {
        const std::uint32_t next = list.highlight_on && list.highlighted > 0 ? list.highlighted - 1 : 0;
        list.highlighted = next;
        // A highlight moved above the window pulls the top up with it.
        list.first_shown = std::min(list.first_shown, next);
        list.highlight_on = 1;
        return true;
    }
    return false;
}

void open_list(ListState& list, std::uint32_t tick) {
    list.blink_base = tick;
    list.now_tick = tick;
    list.highlight_on = 1;
    list.highlighted = 0;
    list.first_shown = 0;
}

Result<std::string_view> network_name_text(const std::array<std::uint8_t, 64>& name) {
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    if (end == name.end()) return Error::bad_input(std::string(name_without_end));
    return std::string_view(reinterpret_cast<const char*>(name.data()), static_cast<std::size_t>(end - name.begin()));
}

}  // namespace zelk::menu::list_state
