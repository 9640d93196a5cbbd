// The replay block store: the bytes of the one replay block being read or played, with the two
// mode flags that set its room (the block limit). It keeps the two-car area (bytes 0..10,255),
// the four-car area (10,256..11,855) and the eight-car area (11,856..63,731), each byte at its
// place, and the camera wishes of cars 4 to 7 beside them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::race::viewer_buffers_store {

inline constexpr std::uint32_t two_car_block = 10256;
inline constexpr std::uint32_t four_car_block = 11856;
inline constexpr std::uint32_t eight_car_block = 63732;
inline constexpr std::string_view past_block_end = "bytes past the end of the replay block";

struct BlockStore {
    session::BorrowFlag borrow = 0;
    std::uint8_t four_car = 0, eight_car = 0;
    std::unique_ptr<std::array<std::uint8_t, eight_car_block>> bytes = std::make_unique<std::array<std::uint8_t, eight_car_block>>();
    std::array<std::uint32_t, 4> later_camera_wishes{};  // cars 4 to 7
};

// The room the flags give: 63,732 with the eight-car flag, else 11,856 with the four-car flag,
// else 10,256.
std::uint32_t block_limit(const BlockStore& store);

// Puts the bytes at the offset, or, when they pass the limit, writes nothing, logs "replay block:
// {description}: {count} bytes at {offset} of {limit}" and refuses.
Status put_block_bytes(BlockStore& store, std::uint32_t offset, std::span<const std::uint8_t> bytes,
                       std::string_view description);

}  // namespace zelk::race::viewer_buffers_store
