// The kept frame of a launched race: the built program started in a fresh demo folder with
// `--stage`, `--car` and `--then quit` under the offscreen video and dummy audio drivers, ended
// by the frame limit, its last frame read back from zelk_frame.raw; and the share of a box of it
// whose pixels are of a kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

inline constexpr int screen_width = 800, screen_height = 600;  // the race's screen mode

using Rgb = std::array<int, 3>;  // red, green, blue

struct Frame {
    std::vector<unsigned char> bytes;  // blue, green, red, unused: 32 bits a pixel
    int width = screen_width, height = screen_height;
    Rgb rgb(int x, int y) const {
        const unsigned char* p = bytes.data() + 4 * (static_cast<std::size_t>(y) * width + x);
        return {p[2], p[1], p[0]};
    }
};

// The race's kept frame in a fresh demo folder whose options are `options` (none: the folder's
// own), after 30 frames.
Frame race_frame(const std::optional<std::string>& options);
// The same on a screen of another size, with the settings `environment` adds ("NAME=value").
Frame race_frame(const std::optional<std::string>& options, const std::vector<std::string>& environment, int width,
                 int height);
// The race's kept frame in a fresh demo folder whose options gain `line`, after 30 frames; the
// run's game log (var/logfile.txt) into `game_log` when one is given.
Frame race_frame_with_option(const std::string& line, std::string* game_log = nullptr);
// The last frame a run kept in the folder, of the screen's size.
Frame kept_frame_in(const std::filesystem::path& folder, int width = screen_width, int height = screen_height);

// A screenshot the game wrote (or a grab) as a frame of its size, to be read as a kept frame is.
Frame frame_of(const ScreenGrab& shot);

// A box of the 800 x 600 screen: columns x0 .. x1 - 1 of rows y0 .. y1 - 1.
struct Box {
    const char* piece;
    int x0, y0, x1, y1;
};

// A pixel of pure black (the mirror's quad, the edges of the views).
inline bool black(const Rgb& rgb) {
    return rgb == Rgb{0, 0, 0};
}

// The share of the box's pixels that are of the kind.
double share_in(const Frame& frame, const Box& box, const std::function<bool(const Rgb&)>& of_kind);

// Texels come through the frame's colour conversion a step or so off.
inline constexpr int paint_slack = 3;
// The share of the box's pixels within `slack` of the paint in each of red, green and blue.
double paint_share(const Frame& frame, const Box& box, const std::array<std::uint8_t, 3>& paint,
                   int slack = paint_slack);

}  // namespace zelk::test
