#include "zelk/test/pad_line.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "zelk/test/played_game.hpp"

namespace zelk::test {

PadLine::PadLine(const std::filesystem::path& folder)
    : commands_(folder / "pad.commands"), report_(folder / "pad.report") {
    std::filesystem::remove(commands_);
    std::filesystem::remove(report_);
    // Opened for reading and writing, the pipe never waits for the game's end to be opened, and
    // what is written before the game reads it waits in the pipe.
    if (::mkfifo(commands_.c_str(), 0600) == 0) fd_ = ::open(commands_.c_str(), O_RDWR | O_CLOEXEC);
}

PadLine::~PadLine() {
    if (fd_ >= 0) ::close(fd_);
}

std::vector<std::string> PadLine::environment() const {
    // A sanitized game would refuse a library loaded before its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : std::string()) +
                                     "verify_asan_link_order=0";
    return {std::string("LD_PRELOAD=") + ZELK_PAD_SHIM, "ZELK_TEST_PAD_COMMANDS=" + commands_.string(),
            "ZELK_TEST_PAD_REPORT=" + report_.string(), "ASAN_OPTIONS=" + asan_options};
}

bool PadLine::send(const std::string& command) {
    if (fd_ < 0) return false;
    const std::string line = command + "\n";
    return ::write(fd_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

bool PadLine::button(int number, bool down) {
    return send(fmt::format("button {} {}", number, down ? 1 : 0));
}

bool PadLine::axis(int number, int value) {
    return send(fmt::format("axis {} {}", number, value));
}

std::vector<std::pair<unsigned, unsigned>> PadLine::rumbles() const {
    std::vector<std::pair<unsigned, unsigned>> levels;
    std::istringstream lines(file_text(report_));
    std::string word;
    unsigned low = 0, high = 0;
    while (lines >> word >> low >> high)
        if (word == "rumble") levels.emplace_back(low, high);
    return levels;
}

WalkStep pad_press(MenuWalk& walk, PadLine& pad, int button, std::string_view effect) {
    // Let go at once: the pad library sets the release only once the game's SDL took the press, so
    // the game sees both. A button held until the walk read the effect was held as long as the walk
    // took to read the log, and on a loaded machine that passed the menus' first repeat (400 ms):
    // the screen took the key twice.
    if (!pad.button(button, true)) return {fmt::format("the pad's button {} was not pressed", button)};
    if (!pad.button(button, false)) return {fmt::format("the pad's button {} was not let go", button)};
    return walk.wait(effect);
}

WalkStep pad_move(MenuWalk& walk, PadLine& pad, int button, std::uint8_t game_key) {
    return pad_press(walk, pad, button, fmt::format(": key {} taken", game_key));
}

}  // namespace zelk::test
