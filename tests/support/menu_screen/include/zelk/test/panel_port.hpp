// A stand-in window for the screens drawn through a dialog port: a screen of a chosen size that
// records what each frame fills and writes (texts 8 pixels a character), gives the keys of a
// script one a frame, and can refuse the lock, close, or ask to quit after a number of frames.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "error_dialog/dialog_port.hpp"

namespace zelk::test {

class PanelPort : public error_dialog::DialogPort {
  public:
    struct Fill {
        int x, y, width, height;
        error_dialog::Rgb colour;
    };
    struct Text {
        int x, y;
        std::string text;
    };

    PanelPort(int width, int height, bool touch = false) : width_(width), height_(height), touch_(touch) {}

    // Keys given one a frame, after the frame is shown (0: no key that frame).
    void script_keys(std::vector<std::uint8_t> keys) { keys_.assign(keys.begin(), keys.end()); }
    void refuse_lock() { lock_ = false; }
    void quit_after(int frames) { quit_after_ = frames; }

    void follow_window() override {}
    bool quit_requested() override { return quit_after_ >= 0 && frames_ >= quit_after_; }
    std::uint8_t take_last_key() override;
    void clear_pointer() override {}
    std::uint64_t now_ms() override { return 0; }
    int window_width() override { return width_; }
    int window_height() override { return height_; }
    bool lock_screen(int) override;
    void fill(int x, int y, int width, int height, error_dialog::Rgb colour) override;
    bool draw_text(int slot, std::string_view utf8, int x, int y) override;
    int text_width(int, std::string_view utf8) override { return static_cast<int>(utf8.size()) * 8; }
    void unlock_screen() override {}
    bool show_frame() override;
    bool touch_mode() override { return touch_; }
    // The built-in English texts.
    std::string added_text(std::uint16_t id) override;

    // What the last frame drew.
    const std::vector<Fill>& fills() const { return fills_; }
    const std::vector<Text>& texts() const { return texts_; }
    // The last frame's text that holds the words, or none.
    const Text* text_holding(std::string_view words) const;
    int frames() const { return frames_; }
    int slot_seen() const { return slot_; }

  private:
    int width_, height_;
    bool touch_;
    bool lock_ = true;
    int quit_after_ = -1;
    int frames_ = 0;
    int slot_ = -1;
    bool shown_ = true;  // the frame before was shown: the next lock starts a new one
    std::deque<std::uint8_t> keys_;
    std::vector<Fill> fills_;
    std::vector<Text> texts_;
};

}  // namespace zelk::test
