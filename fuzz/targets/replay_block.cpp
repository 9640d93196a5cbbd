// Any bytes as one block of a replay file, read by the replay player into the block store: the
// first byte picks the store's four-car and eight-car flags, the next four are the block's stored
// size (below 0: packed), the rest is the file from the block on. Read, refused or cut short,
// never a fault, and nothing is written past the store's room.
#include <cstdint>
#include <cstring>
#include <span>

#include "../support/work_folder.hpp"
#include "race/replay/read_packed.hpp"
#include "files/open/open_files.hpp"
#include "files/paths/directories.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace store = zelk::race::viewer_buffers_store;
    using namespace zelk;
    static const fuzz::WorkFolder folder;
    static files::scratch::ScratchArea scratch;
    if (size < 5) return 0;
    std::int32_t stored_size = 0;
    std::memcpy(&stored_size, data + 1, 4);
    folder.write("files/block.rpl", std::span<const std::uint8_t>(data + 5, size - 5));
    install::reset_directories();
    store::BlockStore block;
    block.four_car = data[0] & 1;
    block.eight_car = data[0] >> 1 & 1;
    const auto opened = files::open_file("files\\block.rpl", files::open_read);
    if (!opened.opened()) return 0;
    (void)drive::read_packed(block, scratch, opened.id, stored_size);
    (void)files::close_file(opened.id);
    (void)drive::unpack_runs(std::span<const std::uint8_t>(data + 5, size - 5));
    return 0;
}
