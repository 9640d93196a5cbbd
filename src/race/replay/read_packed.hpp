// One replay block read from the open replay file into the replay block store: a plain block as
// it stands, a packed block through the file scratch and unpacked from its runs. A block that
// cannot be read is logged to zelk.log and comes back empty and failed, never as an error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "files/open/scratch.hpp"
#include "race/replay/block_store.hpp"

namespace zelk::drive {

inline constexpr std::uint32_t most_unpacked = 0x100000;

struct BlockRead {
    std::uint32_t length = 0;
    bool read_failed = false;
    std::optional<bool> unpacked_empty;  // packed blocks that were unpacked
    friend bool operator==(const BlockRead&, const BlockRead&) = default;
};

// The runs of packed bytes, up to their closing 0 or the end of the bytes: a control byte c
// below 0 copies the next -c bytes, above 0 repeats the next byte c + 1 times. Refused: a run
// whose bytes pass the end ("a packed run past its data"), more than 0x100000 bytes ("a packed
// run past 0x100000 bytes"); both before anything is unpacked.
Result<std::vector<std::uint8_t>> unpack_runs(std::span<const std::uint8_t> packed);

// The block of this stored size (below 0: packed, of minus that many bytes) from the file's
// present position.
BlockRead read_packed(race::viewer_buffers_store::BlockStore& store, files::scratch::ScratchArea& scratch,
                      files::FileId file, std::int32_t stored_size);

}  // namespace zelk::drive
