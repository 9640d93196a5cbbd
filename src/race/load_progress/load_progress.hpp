// The loading frame drawn while a level loads: a red bar along the bottom of the screen that
// grows with the loading percentage and, in a network session, a box listing each player's name
// with the percentage that player has reported. Frames are held to one per 33 ms so that a load
// reporting often does not spend its time presenting.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::race {

inline constexpr std::string_view too_many_players = "a player number of 8 or more";
inline constexpr std::int64_t load_frame_gap_ns = 33'000'000;
inline constexpr std::uint32_t progress_bar_colour = 0xFF0000;
inline constexpr std::uint32_t players_box_fill = 1;
inline constexpr std::uint32_t players_box_outline = 10;
inline constexpr std::uint32_t players_typeface = 41;

// The bar drawn as the view's quad.
struct ProgressBar {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::uint32_t colour = progress_bar_colour;
    friend bool operator==(const ProgressBar&, const ProgressBar&) = default;
};

// Left 0, top at 589/600 of the height, right at the percent (clamped to 0..100) of the width.
ProgressBar progress_bar(std::int32_t width, std::int32_t height, std::int32_t percent);

struct BoxRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const BoxRect&, const BoxRect&) = default;
};

// One text of the players' box and where it starts.
struct PlacedText {
    std::string text;
    std::int32_t x = 0, y = 0;
    friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

struct PlayersBox {
    BoxRect box;
    std::vector<PlacedText> texts;  // per line: the name, then its percent text
};

struct PlayerLine {
    std::string name;
    std::uint32_t percent = 0;
};

// Lays the lines out centred in the screen's 4:3 text area: names in a column at its left, the
// percent texts right-aligned in a column after them, a box around both. No lines: none.
std::optional<PlayersBox> players_box(std::int32_t width, std::int32_t height, std::int32_t line_height,
                                      const std::vector<PlayerLine>& lines,
                                      const std::function<std::int32_t(std::string_view)>& text_width);

// What the loading frame reads of the network session: the players in their slots (0: empty)
// and the percentages reported so far.
struct NetworkLoading {
    std::vector<std::uint32_t> slots;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reported;  // (player id, percent)
};

// The lines of the players who have reported, in slot order; more than 8 slots is an error.
Result<std::vector<PlayerLine>> player_lines(const NetworkLoading& loading,
                                             const std::function<std::string(std::uint32_t id)>& name_of);

// When the last frame was drawn (under its lock), and how many calls passed that and the
// microseconds they took.
class LoadFrameThrottle {
public:
    // True when a frame may be drawn now: the first call, or 33 ms or more since the last drawn
    // one; a clock that went backwards draws nothing. A passing call keeps the time.
    bool pass(std::int64_t now_ns);
    void count_call(std::int64_t elapsed_us);
    std::uint64_t calls() const { return calls_.load(); }
    std::uint64_t total_us() const { return total_us_.load(); }

private:
    std::mutex lock_;
    std::optional<std::int64_t> last_;
    std::atomic<std::uint64_t> calls_{0};
    std::atomic<std::uint64_t> total_us_{0};
};

// The run's throttle.
LoadFrameThrottle& load_frame_throttle();

// The steps the loading frame takes through the screen, the scene and the network session.
class LoadFramePort {
public:
    virtual ~LoadFramePort() = default;
    virtual std::int64_t now_ns() = 0;  // the monotonic clock
    // The level is loading (or the load screen is switched on), the window is open and not
    // closing, a screen is shown and its mode is not 1.
    virtual bool frame_wanted() = 0;
    virtual std::int32_t screen_width() = 0;
    virtual std::int32_t screen_height() = 0;
    // The 3D's standard states and the view size (with the overlay flag cleared for the call).
    virtual void prepare_view() = 0;
    virtual Status draw_view_quad(const ProgressBar& bar) = 0;
    // Draws what is noted and clears the frame's one-shot flag.
    virtual void draw_noted() = 0;
    virtual bool lock_screen() = 0;
    // The network session when one is open with more than one player.
    virtual std::optional<NetworkLoading> network_loading() = 0;
    virtual std::string player_name(std::uint32_t id) = 0;
    virtual std::int32_t line_height() = 0;
    virtual std::int32_t text_width(std::string_view text) = 0;
    virtual Status fill_rect(const BoxRect& box, std::uint32_t colour) = 0;
    virtual void draw_box(const BoxRect& box, std::uint32_t colour) = 0;
    virtual Status print_text(std::uint32_t typeface, std::string_view text, std::int32_t x, std::int32_t y) = 0;
    virtual void unlock_screen() = 0;
    virtual void show_frame() = 0;
};

// Draws the loading frame for the percentage unless the throttle holds it back or no frame is
// wanted; the first failing step is the result.
Status draw_load_progress(LoadFramePort& port, LoadFrameThrottle& throttle, std::int32_t percent);

}  // namespace zelk::race
