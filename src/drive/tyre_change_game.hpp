// The tyre-change game, one turn a call: a gauge sweeps its range every 500 ms until the player
// presses the tyre-change button (or 60 seconds pass); where it stopped gives the time the change
// costs, and the best time with its holder's name is kept.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "zelk/base/error.hpp"

namespace zelk::drive {

struct TyreChangeRecord {
    std::uint32_t gauge = 0;  // 0 .. 65535
    std::uint32_t time = 0;   // the start's game-clock time while running; the cost when done
    std::uint8_t state = 0;   // 0 waiting for the button's release, 1 running, 2 done
    friend bool operator==(const TyreChangeRecord&, const TyreChangeRecord&) = default;
};

// The time formula's factors as the race's data gives them: A, B, C, D and the frame's U.
struct TyreChangeFactors {
    double a = 0, b = 0, c = 0, d = 1, u = 0;
};

struct TyreChangeBest {
    std::uint32_t time = 0xFFFFFFFFu;
    std::array<std::uint8_t, 30> holder{};
};

// What one call reads and runs: the game clock in ms, the button (read under the input owner's
// lock), the tyre-change screen with the record and a screen state (0 at the start, 2 when the
// time is known), and the first player's 32-byte name record.
struct TyreChangeSteps {
    std::function<std::uint32_t()> now;
    std::function<bool()> button_held;
    std::function<Status(const TyreChangeRecord&, std::uint32_t screen_state)> screen;
    std::function<std::array<std::uint8_t, 32>()> first_player_name;
};

inline constexpr std::uint32_t sweep_ms = 500;
inline constexpr std::uint32_t longest_ms = 60000;

// The cost of a stop at gauge position m.
std::int32_t tyre_change_time(std::uint32_t m, const TyreChangeFactors& f);

// One turn: 0 while the game goes on, else the time the change costs. `last_time` gets every
// call's result.
Result<std::uint32_t> tyre_change(TyreChangeRecord& stored, bool start, const TyreChangeFactors& factors,
                                  TyreChangeBest& best, const TyreChangeSteps& steps, std::uint32_t& last_time);

}  // namespace zelk::drive
