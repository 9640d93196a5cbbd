// The viewer's entry argument and the slot it opens: a slot given in the argument's high word
// (mode 2, and with bit 8 a return after the first play), the replay held in memory (mode 1), or
// one chosen on a slot screen, an automatic replay's screen number turned into its list's slot.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::menu::replay_viewer {

inline constexpr std::string_view slot_screen_without_result = "a slot screen without its result";
inline constexpr std::uint32_t slot_in_memory = 222, automatic_from = 100, automatic_to = 119,
                               automatic_list_slot = 512;
inline constexpr std::uint8_t mode_in_memory = 1, mode_given = 2, mode_save = 3;
inline constexpr std::uint8_t replay_slot_screen = 33, save_slot_screen = 62;

struct ViewerArgument {
    bool slot_given = false;
    std::uint32_t slot = 0;
    std::uint8_t mode = 0;
    bool return_after_play = false;
};
ViewerArgument decode_argument(std::uint64_t argument);

// How a slot screen ended.
struct SlotScreenEnd {
    enum class How : std::uint8_t { Chosen, NoneChosen, WithoutResult } how = How::NoneChosen;
    std::uint32_t slot = 0;
};
using SlotScreen = std::function<Result<SlotScreenEnd>(std::uint8_t loop)>;

// A slot screen's 100..119 as the automatic replay of that list entry (512 + its byte) when the
// entry is in the list (at most 20), else the slot as it is.
std::uint32_t automatic_slot(std::uint32_t chosen, std::span<const std::uint8_t> automatic_list);

// The slot the viewer opens, or none when the slot screen ended without one.
Result<std::optional<std::uint32_t>> choose_slot(const ViewerArgument& argument, const SlotScreen& screen,
                                                 std::span<const std::uint8_t> automatic_list);

// A saved replay's slot (0..99) that did not open: the notice "The replay in slot {} is damaged or
// cannot be read." with the slot's number from 1; other slots show nothing.
void report_damaged_replay(std::uint32_t slot);
// Tells the player, in a notice, that the replay cannot be saved and why ("The replay cannot be
// saved: {why}").
void tell_replay_not_saved(std::string_view why);

}  // namespace zelk::menu::replay_viewer
