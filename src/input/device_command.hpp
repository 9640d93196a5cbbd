// The commands the game thread leaves for the input thread (one 32-bit word: kind in the low
// byte, argument above), the step programs they expand into, and one pass of device work: a
// pending command is carried out, or else every player's controller is read.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "input/store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::input {

namespace command {
inline constexpr std::uint32_t none = 0, reacquire = 1, release_all = 2, race = 3, player_0 = 4;
}
inline constexpr std::uint32_t command_word(std::uint32_t kind, std::uint32_t argument) {
    return (argument << 8) | (kind & 0xFF);
}
// Sends a command; one sent before the last was taken replaces it.
inline void send_command(InputStore& store, std::uint32_t word) {
    store.pending_command.exchange(word);
}

// What the input thread works with beside the store: the two race counters (1 when a single
// local player races, else 2; the race's sound objects, 0 outside a race), the race players'
// control entries, and the device identity of a listed controller.
struct InputWorld {
    const std::atomic<std::uint32_t>* single_player = nullptr;
    const std::atomic<std::uint32_t>* sound_objects = nullptr;
    std::function<Result<PlayerControlEntry>(std::uint32_t player)> control_entry;
    std::function<std::optional<options::document::DeviceId>(std::uint32_t controller)> device_id;
    std::function<std::uint32_t()> milliseconds;
};

struct CommandStep {
    std::uint8_t operation = 0;
    std::uint8_t flag = 0;
    std::uint64_t argument = 0;
};
namespace op {
inline constexpr std::uint8_t input_flag = 0, release = 1, acquire = 2, stop_effects = 3, run_pending = 4,
                              set_up = 5, enable = 6, unshare_1 = 7, unshare = 8, start_effects = 9;
}

// The program of a command kind 1..4 (argument: kind 1's player).
std::vector<CommandStep> command_program(std::uint32_t kind, std::uint32_t argument, std::uint32_t race_players,
                                         bool single_player, bool mergejoy);

// One pass of device work.
Status device_command(InputStore& store, const InputWorld& world);

}  // namespace zelk::input
