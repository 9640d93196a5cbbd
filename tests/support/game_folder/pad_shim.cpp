// A gamepad for the built game where the machine has none: this library, preloaded into the game
// (LD_PRELOAD), plugs SDL's virtual gamepad into the game's own SDL and works it as a walk asks.
// It does nothing unless the game's environment names its command pipe (ZELK_TEST_PAD_COMMANDS):
// a thread of its own reads one command a line from it,
//   "attach NAME"  plugs in a gamepad of that name with rumble motors,
//   "button N 0|1" lets go of or presses SDL's gamepad button N,
//   "axis N VALUE" sets SDL's gamepad axis N,
//   "detach"       unplugs the gamepad,
// through the game's SDL binding for virtual devices. A button or an axis set is waited on until
// the game's SDL has taken it (its state reads the new value at the game's next poll), so that a
// press and its release a moment later are never seen as one. It appends what the gamepad's motors are
// told to the report file (ZELK_TEST_PAD_REPORT): "rumble LOW HIGH", a line each, for the first
// 4,096 levels that are not both zero.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <SDL.h>

#include "zelk/platform/ffi/sdl_pads.hpp"

namespace {

constexpr int reported_rumbles = 4096;

struct Shim {
    std::string report;
    std::optional<std::int32_t> pad;
    std::atomic<int> rumbles{0};
    zelk::sdl::RumbleListener listener = [this](std::uint16_t low, std::uint16_t high) {
        if ((low == 0 && high == 0) || rumbles.fetch_add(1) >= reported_rumbles) return;
        const std::string line = "rumble " + std::to_string(low) + " " + std::to_string(high) + "\n";
        const int fd = ::open(report.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        (void)!::write(fd, line.data(), line.size());
        ::close(fd);
    };
};

// Waits until the game's SDL reads `taken` on the pad (its state changes as the game polls), a
// few seconds at most: a game that stopped polling is not waited on for ever.
template <typename Taken>
void wait_until_taken(std::int32_t pad, Taken taken) {
    for (int k = 0; k < 5000; ++k) {
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad);
        if (joystick == nullptr || taken(joystick)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void carry_out(Shim& shim, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "attach") {
        std::string name;
        std::getline(words >> std::ws, name);
        shim.pad = zelk::sdl::attach_virtual_pad(name, true, 0, 0, &shim.listener);
    } else if (command == "detach" && shim.pad) {
        zelk::sdl::detach_virtual_pad(*shim.pad);
        shim.pad.reset();
    } else if (command == "button" && shim.pad) {
        int button = 0, down = 0;
        if (!(words >> button >> down) || !zelk::sdl::set_virtual_button(*shim.pad, button, down != 0))
            return;
        wait_until_taken(*shim.pad, [&](SDL_Joystick* j) {
            return (SDL_JoystickGetButton(j, button) != 0) == (down != 0);
        });
    } else if (command == "axis" && shim.pad) {
        int axis = 0, value = 0;
        if (!(words >> axis >> value)) return;
        const auto set = static_cast<std::int16_t>(value);
        if (!zelk::sdl::set_virtual_axis(*shim.pad, axis, set)) return;
        wait_until_taken(*shim.pad, [&](SDL_Joystick* j) { return SDL_JoystickGetAxis(j, axis) == set; });
    }
}

void read_commands(const std::string& pipe, Shim& shim) {
    const int fd = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::string pending;
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
            carry_out(shim, pending.substr(0, end));
    }
    ::close(fd);
}

__attribute__((constructor)) void start_shim() {
    const char* pipe = std::getenv("ZELK_TEST_PAD_COMMANDS");
    if (pipe == nullptr) return;
    // Lives as long as the game: the thread and SDL's rumble calls use it to the end.
    static Shim* const shim = new Shim;
    if (const char* report = std::getenv("ZELK_TEST_PAD_REPORT")) shim->report = report;
    std::thread(read_commands, std::string(pipe), std::ref(*shim)).detach();
}

}  // namespace
