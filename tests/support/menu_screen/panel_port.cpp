/*
 * Records one frame at a time: drawing appends to the lists, show_frame marks the frame finished,
 * and the next successful lock starts empty lists.
 */
#include "zelk/test/panel_port.hpp"

#include "strings/language_text.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::test {

std::uint8_t PanelPort::take_last_key() {
    // Keys wait until one frame has been shown, so a key is never taken before the screen has
    // drawn.
    if (frames_ == 0 || keys_.empty()) return 0;
    const std::uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
}

bool PanelPort::lock_screen(int) {
    if (!lock_) return false;
    // Clearing here and not in show_frame keeps the finished frame readable, and further locks
    // within one frame add to it.
    if (shown_) {
        fills_.clear();
        texts_.clear();
        shown_ = false;
    }
    return true;
}

void PanelPort::fill(int x, int y, int width, int height, error_dialog::Rgb colour) {
    fills_.push_back({x, y, width, height, colour});
}

bool PanelPort::draw_text(int slot, std::string_view utf8, int x, int y) {
    slot_ = slot;
    texts_.push_back({x, y, std::string(utf8)});
    return true;
}

bool PanelPort::show_frame() {
    ++frames_;
    shown_ = true;
    return true;
}

std::string PanelPort::added_text(std::uint16_t id) {
    return strings::from_windows_1252(language::added_text_of(nullptr, id));
}

// The pointer goes into texts_, so use it before the next draw or lock.
const PanelPort::Text* PanelPort::text_holding(std::string_view words) const {
    for (const Text& text : texts_)
        if (text.text.find(words) != std::string::npos) return &text;
    return nullptr;
}

}  // namespace zelk::test
