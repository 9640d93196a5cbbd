/*
 * Works out how much room the replay block has and copies bytes into it only when they fit whole.
 */
#include "race/replay/block_store.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "zelk/platform/program_log.hpp"

namespace zelk::race::viewer_buffers_store {

std::uint32_t block_limit(const BlockStore& store) {
    if (store.eight_car != 0) return eight_car_block;
    if (store.four_car != 0) return four_car_block;
    return two_car_block;
}

Status put_block_bytes(BlockStore& store, std::uint32_t offset, std::span<const std::uint8_t> bytes,
                       std::string_view description) {
    const std::uint32_t limit = block_limit(store);
    // The sum is taken in 64 bits so that a large offset cannot wrap to a small one. Ending
    // exactly at the limit is allowed: 256 bytes at 10,000 fill the two-car room of 10,256.
    if (std::uint64_t{offset} + bytes.size() > limit) {
        logfile::write_program_line(
            fmt::format("replay block: {}: {} bytes at {} of {}", description, bytes.size(), offset, limit));
        return Error::bad_input(std::string(past_block_end));
    }
    std::copy(bytes.begin(), bytes.end(), store.bytes->begin() + offset);
    return ok();
}

}  // namespace zelk::race::viewer_buffers_store
