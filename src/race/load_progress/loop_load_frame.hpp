// The loading frame over the game loop's window: the bar noted as a fan in the calling thread's
// recorder and drawn, the screen locked for the 2D players' box, the frame shown.
#pragma once

#include <cstdint>

#include "race/load_progress/load_progress.hpp"
#include "shell/window/loop_handles.hpp"

namespace zelk::net {
struct NetStore;
}

namespace zelk::race {

class LoopLoadFrame : public LoadFramePort {
public:
    // With the net store, a networked load shows the players' box; without one it never does.
    explicit LoopLoadFrame(shell::LoopHandles& handles, net::NetStore* network = nullptr)
        : handles_(handles), network_(network) {}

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
    // The net store's player slots and the load progress list, while the store holds a session
    // with two or more human players.
    std::optional<NetworkLoading> network_loading() override;
    // The name of the player slot with the id (empty for none).
    std::string player_name(std::uint32_t id) override;
    std::int32_t line_height() override;
    std::int32_t text_width(std::string_view text) override;
    Status fill_rect(const BoxRect& box, std::uint32_t colour) override;
    void draw_box(const BoxRect& box, std::uint32_t colour) override;
    Status print_text(std::uint32_t typeface, std::string_view text, std::int32_t x, std::int32_t y) override;
    void unlock_screen() override;
    void show_frame() override;

private:
    shell::LoopHandles& handles_;
    net::NetStore* network_;
    bool locked_here_ = false;
};

// The level load's loading frame at `percent`, over the loop's window, held to the run's throttle.
Status draw_loop_load_progress(shell::LoopHandles& handles, std::int32_t percent, net::NetStore* network = nullptr);

}  // namespace zelk::race
