/*
 * Reads the packed stage map in file order: head, tile words, then pixels in batches, converting
 * each 3-byte colour to the layout of the map's texture kind. Every read continues where the last
 * one stopped, so the order of the steps is the file's format.
 */
#include "race/level/stage_map/packed_map.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "files/open/open_files.hpp"

namespace zelk::race::game_map {
namespace {

constexpr std::size_t pixel_bytes = 3;
constexpr std::size_t tile_bytes = map_tile_pixels * pixel_bytes;

// Copied with memcpy because the address need not be aligned for a 32-bit value.
std::uint32_t le32(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

// Closes the file however the reading ends.
class OpenMap {
  public:
    explicit OpenMap(files::FileId id) : id_(id) {}
    ~OpenMap() { (void)files::close_for_game(id_); }
    OpenMap(const OpenMap&) = delete;
    OpenMap& operator=(const OpenMap&) = delete;

    // Reads until the buffer is full or the file ends: the count, or none when a read fails.
    std::optional<std::size_t> read(std::span<std::uint8_t> buffer) {
        std::size_t count = 0;
        while (count < buffer.size()) {
            const auto got = files::read_for_game(id_, buffer.subspan(count));
            if (!got.ok()) return std::nullopt;
            if (*got == 0) break;
            count += *got;
        }
        return count;
    }

  private:
    files::FileId id_;
};

}  // namespace

std::string packed_map_path(std::string_view map_path) {
    // Written three characters into the name buffer, so "files\" takes the place of those three
    // and the path's first three ("src").
    std::string path = "   " + std::string(map_path);
    // The last four characters are replaced whatever they are; a shorter path keeps its ending.
    if (map_path.size() >= 4) path.replace(path.size() - 4, 4, ".sq");
    path.replace(0, 6, "files\\");
    return path;
}

Result<StageMap> read_packed(std::string_view path, const gfx::GfxOwner& store, std::uint32_t map_kind) {
    const MapLayout layout = ZELK_TRY(map_layout(store, map_kind));
    StageMap map = empty_map(layout);
    const files::OpenOutcome opened = files::open_file(path, files::open_read);
    if (opened.refused) return opened.error;
    if (!opened.opened()) return map;
    OpenMap file(opened.id);

    std::array<std::uint8_t, packed_head_size> head{};
    const auto head_read = file.read(head);
    if (!head_read || *head_read < head.size()) return map;
    if (std::memcmp(head.data(), "SQSM", 4) != 0 || le32(&head[8]) != packed_version) return map;
    const std::uint32_t count = le32(&head[12]);
    // The upper limit is the largest tile number a 16-bit word can name.
    if (count == 0 || count > 0xFFFF) return Error::bad_input(std::string(packed_count_refused));

    const std::size_t block_size = std::size_t{count} * layout.bytes_per_pixel * map_tile_pixels;
    std::vector<std::uint8_t> words(packed_words_size, 0);
    // Only a failed read gives up here. A short one leaves the rest of the words zero, so those
    // tiles stay empty.
    if (!file.read(words)) return map;
    for (std::size_t i = 0; i < map_tile_count; ++i) {
        const std::uint16_t word = static_cast<std::uint16_t>(words[2 * i] | words[2 * i + 1] << 8);
        if (word == 0) continue;
        // Words count stored tiles from 1, as 0 means empty: word 3 with 2-byte pixels gives (768
        // - 256) * 2 = 1,024.
        map.tiles[i] = {MapTileKind::Filled, (std::uint64_t{word} * 256 - 256) * layout.bytes_per_pixel};
    }

    map.pixels.reserve(block_size);
    std::vector<std::uint8_t> run(tiles_a_read * tile_bytes);
    for (std::uint32_t done = 0; done < count; done += tiles_a_read) {
        const std::size_t want = std::min(tiles_a_read, count - done) * tile_bytes;
        const auto got = file.read(std::span(run).first(want));
        if (!got) break;
        // A batch may come up short if it ends on a whole pixel, but one with no bytes at all is
        // an error.
        if (*got == 0 || *got % pixel_bytes != 0) return Error::bad_input(std::string(packed_short_read));
        // Checked before the batch is converted, so the pixels never outgrow the reserved block.
        if (map.pixels.size() + *got / pixel_bytes * layout.bytes_per_pixel > block_size)
            return Error::bad_input(std::string(pixels_past_block));
        for (std::size_t at = 0; at < *got; at += pixel_bytes)
            push_pixel(map.pixels, layout, run[at] | run[at + 1] << 8 | run[at + 2] << 16);
    }
    // After a failed or short read the missing pixels become zero bytes, so the block still has
    // room for all count tiles.
    map.pixels.resize(block_size, 0);
    map.tile_count = count;
    return map;
}

}  // namespace zelk::race::game_map
