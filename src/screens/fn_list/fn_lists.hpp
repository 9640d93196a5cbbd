// The 304 function lists the menu screens draw with: short runs of one-byte opcodes (0..90), each
// byte one whole drawing or set-up step. A list holds at most three opcodes; 151 lists are empty.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zelk::screens {

inline constexpr std::size_t fn_list_count = 304;
inline constexpr std::size_t opcode_count = 91;

struct FnList {
    std::uint8_t length = 0;
    std::array<std::uint8_t, 3> bytes{};
    constexpr std::span<const std::uint8_t> opcodes() const { return std::span(bytes).first(length); }
};

// The table, by list number.
const std::array<FnList, fn_list_count>& fn_lists();

}  // namespace zelk::screens
