// A player's six force-feedback effects: made when its pad is acquired, changed by the effect
// command words the game writes (one a slot: operation + 1 in the low byte, then two signed
// 12-bit values a and b), and dropped when the pad is released. Every call runs with the
// player's lock held.
#pragma once

#include <cstdint>
#include <optional>

#include "input/store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::input::effects {

namespace operation {
inline constexpr std::uint32_t reset = 0, start = 1, set = 2, stop = 3;
}

struct EffectWord {
    std::uint32_t operation = 0;
    std::int32_t a = 0, b = 0;
};
// The request of a command word; none for 0 or an operation past stop.
std::optional<EffectWord> decode(std::uint32_t word);
// The word of a request (a and b kept to their low 12 bits).
constexpr std::uint32_t encode(std::uint32_t operation, std::int32_t a, std::int32_t b) {
    return (operation + 1) | ((static_cast<std::uint32_t>(a) & 0xFFF) << 8) | ((static_cast<std::uint32_t>(b) & 0xFFF) << 20);
}

// The kind of effect slot k holds.
EffectKind slot_kind(std::size_t k);

// Makes the player's effects on its pad (the acquire's force-feedback step).
Status make_effects(PlayerDevice& player);
// Carries out one request on slot k.
Status carry_out(PlayerDevice& player, std::size_t k, const EffectWord& word);
// Takes the slot's effect out, stops it and removes it from the device.
void drop_effect(PlayerDevice& player, EffectSlot& slot);

}  // namespace zelk::input::effects

namespace zelk::input::store {
// Writes the stop request into every effect command word of each player whose force feedback is
// on.
void request_effects_stop(InputStore& store);
// The same with the start request (both values 0).
void request_effects_start(InputStore& store);
}  // namespace zelk::input::store
