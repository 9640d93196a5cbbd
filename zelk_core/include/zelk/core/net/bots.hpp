// The places along the course of a network race's computer cars, spread round the groups of the
// human cars' places: each car in turn joins the next group, ahead of it on even rounds and behind
// it on odd rounds while there is room behind.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zelk::net::bots {

// values: the human cars' places; n: the computer cars; a: the places along the course; b: the
// race set-up's divisor. All arithmetic is on unsigned 32-bit values.
std::vector<std::uint32_t> group_positions(std::span<const std::uint32_t> values, std::uint32_t n, std::uint32_t a,
                                           std::uint32_t b);

}  // namespace zelk::net::bots
