#include "race/replay/read_packed.hpp"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "zelk/platform/program_log.hpp"

namespace zelk::drive {
namespace {

namespace store = race::viewer_buffers_store;

inline constexpr std::string_view past_data = "a packed run past its data";
inline constexpr std::string_view past_most = "a packed run past 0x100000 bytes";
inline constexpr std::string_view cut_short = "a packed block that does not end where its size says";
inline constexpr std::string_view not_whole_image = "a packed block that does not unpack to a whole block";

BlockRead damaged(std::int32_t stored_size, std::string_view reason) {
    logfile::write_program_line(
        fmt::format("replay: a block of {} bytes cannot be read ({}); the file is damaged", stored_size, reason));
    return {0, true, std::nullopt};
}

// The unpacked length of the runs, checked whole before anything is unpacked, and where their
// end byte stands (none when the bytes end first).
struct PackedRuns {
    std::uint32_t length = 0;
    std::optional<std::size_t> end_at;
};

Result<PackedRuns> walk_runs(std::span<const std::uint8_t> packed) {
    std::size_t at = 0;
    std::uint64_t total = 0;
    while (at < packed.size()) {
        const auto c = static_cast<std::int8_t>(packed[at]);
        if (c == 0) return PackedRuns{static_cast<std::uint32_t>(total), at};
        const std::size_t data = c < 0 ? static_cast<std::size_t>(-c) : 1;
        if (at + 1 + data > packed.size()) return Error::bad_input(std::string(past_data));
        total += c < 0 ? data : static_cast<std::uint64_t>(c) + 1;
        at += 1 + data;
        if (total > most_unpacked) return Error::bad_input(std::string(past_most));
    }
    return PackedRuns{static_cast<std::uint32_t>(total), std::nullopt};
}

// A stored packed block ends as the writer ends it: its end byte, then at most three zero bytes
// up to its stored size. A block cut short (its stored size running on into what follows it in
// the file) does not.
bool packed_block_whole(std::span<const std::uint8_t> packed, const PackedRuns& runs) {
    if (!runs.end_at) return false;
    const std::span<const std::uint8_t> after = packed.subspan(*runs.end_at + 1);
    return after.size() < 4 && std::all_of(after.begin(), after.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

Result<std::vector<std::uint8_t>> unpack_runs(std::span<const std::uint8_t> packed) {
    const std::uint32_t length = ZELK_TRY(walk_runs(packed)).length;
    std::vector<std::uint8_t> out;
    out.reserve(length);
    std::size_t at = 0;
    while (at < packed.size()) {
        const auto c = static_cast<std::int8_t>(packed[at]);
        if (c == 0) break;
        if (c < 0) {
            const auto k = static_cast<std::size_t>(-c);
            out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at + 1),
                       packed.begin() + static_cast<std::ptrdiff_t>(at + 1 + k));
            at += 1 + k;
        } else {
            out.insert(out.end(), static_cast<std::size_t>(c) + 1, packed[at + 1]);
            at += 2;
        }
    }
    return out;
}

BlockRead read_packed(store::BlockStore& block_store, files::scratch::ScratchArea& scratch, files::FileId file,
                      std::int32_t stored_size) {
    if (stored_size >= 0) {
        const std::uint32_t limit = store::block_limit(block_store);
        const auto size = static_cast<std::uint32_t>(stored_size);
        if (size > limit) return damaged(stored_size, "a replay block read past the block");
        std::vector<std::uint8_t> bytes(size, 0);
        const auto read = files::read_file(file, bytes);
        const std::size_t count = read.ok() ? *read : 0;
        session::borrow_for_writing(block_store.borrow);
        session::WriteHold hold(block_store.borrow);
        const Status put = store::put_block_bytes(block_store, 0, std::span(bytes).first(count), "a replay block read");
        if (!put.ok()) return damaged(stored_size, put.error().text);
        return {static_cast<std::uint32_t>(count), !read.ok(), std::nullopt};
    }

    const std::uint64_t n = -static_cast<std::int64_t>(stored_size);
    const auto read = files::scratch::read_scratch(scratch, file, n > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<std::uint32_t>(n),
                                                   "a packed replay block");
    if (!read.ok()) return damaged(stored_size, read.error().text);
    if (!read->ok) return {0, true, std::nullopt};

    session::borrow_for_writing(block_store.borrow);
    session::WriteHold hold(block_store.borrow);
    const std::vector<std::uint8_t> copy = scratch.copy();
    // Only the bytes just read: a block that runs to their end without its closing 0 ends there,
    // and no byte an earlier read left in the scratch is taken in.
    const std::span<const std::uint8_t> stored = std::span(copy).first(read->count);
    const auto unpacked = unpack_runs(stored);
    if (!unpacked.ok()) return damaged(stored_size, unpacked.error().text);
    if (!packed_block_whole(stored, *walk_runs(stored))) return damaged(stored_size, cut_short);
    // The eight-car layout is this game's own: its recording and its copies pack every block's
    // whole image, so a block cut short whose runs by chance end near its stored size is caught
    // by its length.
    if (block_store.eight_car != 0 && unpacked->size() != store::eight_car_block)
        return damaged(stored_size, not_whole_image);
    const Status put = store::put_block_bytes(block_store, 0, *unpacked, "the unpacked replay bytes");
    if (!put.ok()) return damaged(stored_size, put.error().text);
    const auto total = static_cast<std::uint32_t>(unpacked->size());
    return {total, false, total == 0};
}

}  // namespace zelk::drive
