// The quit question's answers: where the answer letters stand in the question's text, and which
// button picture shows a control of the pad that answers it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zelk::drive {

// The byte positions of the answer letters (two or three) in the brackets that end the question,
// "(Y/N)" or "(Y/N/C)" after the text's last "("; none when the brackets do not hold two answers.
std::optional<std::vector<std::size_t>> answer_letters(std::string_view text);

inline constexpr std::uint8_t no_picture = 255;

// The picture of control d for a pad of the device kind and picture style, from the control's
// binding word: the default binding (low byte 254), a button (low byte 255, its number in the
// high byte) or an axis direction (the two low bits).
std::uint8_t binding_picture(std::uint32_t device_kind, std::uint32_t style, std::uint32_t control,
                             std::uint32_t binding);

}  // namespace zelk::drive
