// The options store as the options views of the game data see it: byte images of some of its
// words, and single words by number.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "menu_state/menu_owner.hpp"
#include "zelk/base/error.hpp"

namespace zelk::menu::options_image {

// 24 bytes: word 11 (`audio_quality`), eight zero bytes, a zero word, words 12 and 13.
inline constexpr std::size_t sound_size = 24;
// 44 bytes: words 0 to 10.
inline constexpr std::size_t values_size = 44;

std::array<std::uint8_t, sound_size> sound_image(MenuOwner& owner);
std::array<std::uint8_t, values_size> values_image(MenuOwner& owner);
// Take the first 24 (or 44) bytes back; a shorter image is refused and changes nothing.
Status set_sound_image(MenuOwner& owner, std::span<const std::uint8_t> image);
Status set_values_image(MenuOwner& owner, std::span<const std::uint8_t> image);

std::uint32_t word(MenuOwner& owner, std::size_t n);
void set_word(MenuOwner& owner, std::size_t n, std::uint32_t value);

}  // namespace zelk::menu::options_image
