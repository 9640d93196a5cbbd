// A recording stand-in for the window while the installer's steps run: a clock that moves a
// set step per reading, the bar widths drawn, and the message pages shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "install/steps/steps.hpp"
#include "shell/window/window_follow.hpp"

namespace zelk::test {

class RecordingStepHost : public install::StepHost {
  public:
    std::uint64_t now = 1000;
    std::uint64_t step_ms = 10;
    bool quit_flag = false;
    int key_after_files = -1;  // a key comes after this many progress readings
    std::vector<std::uint32_t> bars;
    std::vector<std::vector<install::MessageLine>> messages;
    std::vector<std::vector<std::string>> closing_pages;
    int copy_pages = 0;
    int uninstall_pages = 0;
    int waits = 0;
    int quits_after_copy = 0;
    // Read by each bar drawn: whether the copy-running flag was set then.
    std::vector<std::uint8_t> copy_running_seen;
    bool close_during_copy = false;  // the copy page notes a window close, as the pump does

    std::uint64_t monotonic_ms() override {
        const std::uint64_t at = now;
        now += step_ms;
        return at;
    }
    void take_events() override {}
    bool quit() override { return quit_flag; }
    Status draw_progress(std::uint32_t width) override {
        bars.push_back(width);
        copy_running_seen.push_back(shell::copy_running().load());
        return ok();
    }
    bool take_any_key() override { return key_after_files >= 0 && --key_after_files < 0; }
    Status draw_copy_page() override {
        ++copy_pages;
        if (close_during_copy) shell::closed_during_copy().store(1);
        return ok();
    }
    Status draw_uninstall_page() override {
        ++uninstall_pages;
        return ok();
    }
    Status show_messages(const std::vector<install::MessageLine>& lines) override {
        messages.push_back(lines);
        return ok();
    }
    Status show_closing_page(const std::vector<std::string>& lines) override {
        closing_pages.push_back(lines);
        return ok();
    }
    void wait_a_while(std::uint32_t) override { ++waits; }
    void quit_after_copy() override {
        ++quits_after_copy;
        quit_flag = true;
    }
};

}  // namespace zelk::test
