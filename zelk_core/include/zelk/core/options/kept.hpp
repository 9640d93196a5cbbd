// The `kept` table of the options document: eight option words that no other table shows,
// carried unchanged between the options model and the document. Its reader and writer are in
// kept_document.hpp.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::options::document {

struct Kept {
    std::uint32_t runs = 0;
    std::uint32_t saved_games_a = 0;
    std::uint32_t saved_games_b = 0;
    std::uint32_t set_ups = 0;
    std::array<std::uint32_t, 4> options{};
    friend bool operator==(const Kept&, const Kept&) = default;
};

}  // namespace zelk::options::document
