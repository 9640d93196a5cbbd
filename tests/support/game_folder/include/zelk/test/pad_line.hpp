// A gamepad a walk works in the built game: the pad library preloaded into the game's process
// plugs SDL's virtual gamepad in there and takes the walk's commands through a named pipe in the
// game's folder; what the game tells the pad's rumble motors comes back in a report file beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelk/test/menu_walk.hpp"

namespace zelk::test {

// SDL's gamepad buttons and axes by number, as the virtual gamepad has them.
namespace pad_button {
inline constexpr int south = 0, east = 1, dpad_up = 11, dpad_down = 12, dpad_left = 13, dpad_right = 14;
}
namespace pad_axis {
inline constexpr int left_x = 0, trigger_left = 4, trigger_right = 5;
}

class PadLine {
  public:
    // Makes the pipe and the report's place in the folder (the game is started after).
    explicit PadLine(const std::filesystem::path& folder);
    ~PadLine();
    PadLine(const PadLine&) = delete;
    PadLine& operator=(const PadLine&) = delete;

    // Whether the pipe was made; a walk without it has no pad.
    bool ready() const { return fd_ >= 0; }
    // What the game's environment needs for the pad library to be loaded and find the pipe.
    std::vector<std::string> environment() const;

    bool attach(std::string_view name) { return send("attach " + std::string(name)); }
    bool detach() { return send("detach"); }
    bool button(int number, bool down);
    bool axis(int number, int value);
    // The motor levels (low, high) the game set so far that were not both zero (the first 4,096).
    std::vector<std::pair<unsigned, unsigned>> rumbles() const;

  private:
    bool send(const std::string& command);
    std::filesystem::path commands_, report_;
    int fd_ = -1;
};

// The pad's button pressed and let go (as one tap the game sees whole), then `effect` waited for.
WalkStep pad_press(MenuWalk& walk, PadLine& pad, int button, std::string_view effect);
// A pad button the current screen takes as a menu key: waits for its "key N taken" line.
WalkStep pad_move(MenuWalk& walk, PadLine& pad, int button, std::uint8_t game_key);

}  // namespace zelk::test
