// Options models for tests: the 69 option pieces of a seeded random byte run, and a model
// filled from them. Header-only: only tests that link zelk_core include it.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "zelk/core/options/model.hpp"

namespace zelk::test {

// Random bytes of the 69 pieces, as var\tov.dat holds them after its head.
inline std::vector<std::uint8_t> random_piece_bytes(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(options::model::pieces_size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// The run cut into its 69 slices.
inline std::vector<std::span<const std::uint8_t>> piece_slices(std::span<const std::uint8_t> bytes) {
    std::vector<std::span<const std::uint8_t>> slices;
    std::size_t at = 0;
    for (const std::size_t size : options::model::piece_sizes()) {
        slices.push_back(bytes.subspan(at, size));
        at += size;
    }
    return slices;
}

// A default model whose 69 pieces hold seeded random bytes.
inline options::OptionsModel random_pieces_model(std::uint32_t seed) {
    const auto bytes = random_piece_bytes(seed);
    options::OptionsModel model = options::model::default_options();
    options::model::read_old_options(model, piece_slices(bytes));
    return model;
}

}  // namespace zelk::test
