// The players' names cut to fit the menus: each name of the names record loses characters from its
// end until the front end's names typeface measures it narrower than 351 pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "owners/owners.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::menu {

inline constexpr std::uint32_t names_typeface = 36;
inline constexpr std::uint32_t too_wide_name = 351;

// The width of a text (without its end), or why it could not be measured.
using MeasureName = std::function<Result<std::uint32_t>(std::span<const std::uint8_t> text)>;

// Writes a NUL at `length` of name n (0..3) and answers the width of the name left.
Result<std::uint32_t> fit_player_name(Image<128>& names, std::size_t n, std::size_t length, const MeasureName& width_of);

// Every name cut to its longest prefix narrower than 351 pixels. Refusals: "a name without its
// end" (no NUL from the name's start to the record's end), "an empty name that measures too wide".
Status fit_player_names(Image<128>& names, const MeasureName& width_of);

// The names of the owners' names record, measured with the names typeface.
Status fit_owners_player_names(Owners& owners);

}  // namespace zelk::menu
