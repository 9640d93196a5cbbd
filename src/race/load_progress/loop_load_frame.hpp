// The loading frame over the game loop's window: the bar noted as a fan in the calling thread's
// recorder and drawn, the screen locked for the 2D players' box, the frame shown.
#pragma once

#include <cstdint>

#include "race/load_progress/load_progress.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::race {

class LoopLoadFrame : public LoadFramePort {
public:
    explicit LoopLoadFrame(shell::LoopHandles& handles) : handles_(handles) {}

    std::int64_t now_ns() override;
    // The window is open and not closing, and a screen is shown.
    bool frame_wanted() override;
    std::int32_t screen_width() override;
    std::int32_t screen_height() override;
    void prepare_view() override;
    // A fan of the bar's four corners in its colour, on the calling thread's recorder.
    Status draw_view_quad(const ProgressBar& bar) override;
    void draw_noted() override;
    bool lock_screen() override;
    // STAND-IN until network play lands: no network session, so no players' box.
    std::optional<NetworkLoading> network_loading() override { return std::nullopt; }
    std::string player_name(std::uint32_t) override { return {}; }
    std::int32_t line_height() override;
    std::int32_t text_width(std::string_view text) override;
    Status fill_rect(const BoxRect& box, std::uint32_t colour) override;
    void draw_box(const BoxRect& box, std::uint32_t colour) override;
    Status print_text(std::uint32_t typeface, std::string_view text, std::int32_t x, std::int32_t y) override;
    void unlock_screen() override;
    void show_frame() override;

private:
    shell::LoopHandles& handles_;
    bool locked_here_ = false;
};

// The level load's loading frame at `percent`, over the loop's window, held to the run's throttle.
Status draw_loop_load_progress(shell::LoopHandles& handles, std::int32_t percent);

}  // namespace zelk::race
