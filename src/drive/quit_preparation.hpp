// The quit question prepared when it opens, with the quit pictures option on: the pictures of the
// pad controls that answer it in place of the answer letters of its text, or none when the pad,
// a picture or the letters are missing (the cars' notices then show the question).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drive/quit_plate.hpp"

namespace zelk::drive {

// The menu controls that answer: enter (1), back (-1) and the third answer (2).
inline constexpr std::array<std::uint32_t, 3> answer_controls{0, 1, 6};
inline constexpr std::uint8_t no_device = 255;
// The answers' texts: their first letters are the keys that give them.
inline constexpr std::uint32_t quit_yes_text = 195, quit_no_text = 196, quit_third_text = 197;

// What the preparation reads: the player's pad (device kind, picture style and the binding words
// of the three answering controls), whether the kind has a picture, the question's text and
// whether its third answer counts (offered, and not the arcade game).
struct QuestionPad {
    std::uint8_t device_kind = no_device;
    std::uint32_t style = 0;
    std::array<std::uint32_t, 3> bindings{};
    std::function<bool(std::uint8_t kind, std::uint8_t picture)> has_picture;
};

std::optional<PreparedQuestion> prepare_question(const QuestionPad& pad, const std::string& text, bool third_counts);

// The question of a player without a pad, who answers with keys: no pictures, the question's
// text whole, then each answer's key (its first letter) and its words, as one line of the plate.
PreparedQuestion keyboard_question(const std::string& text, const std::vector<std::string>& answers);

}  // namespace zelk::drive
