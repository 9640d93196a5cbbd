/*
 * Builds the stage map as a grid of tiles whose filled entries hold offsets into one shared pixel
 * block. load probes for the map picture, then takes either the two source pictures or the packed
 * file. With pictures, the key and then the map picture pass through the same store slot, borrowed
 * by LentSlot: mark_key_tiles turns the key into marks and copy_key_tiles turns marks into pixels.
 * The key must therefore be marked before the map picture replaces its bytes.
 */
#include "race/level/stage_map/game_map.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "files/open/open_files.hpp"
#include "gfx/owner.hpp"
#include "gfx/pictures/load_picture.hpp"
#include "gfx/pictures/read_pcx_8bit.hpp"
#include "race/level/stage_map/packed_map.hpp"
#include "render/background/pending_background.hpp"
#include "scene/memory_totals.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race::game_map {
namespace {

// A drawn tile marks up to 7 x 7 tiles, itself in the middle.
constexpr int reach = 3;  // tiles kept around a drawn key tile
// 2,048 rows of 8,192 bytes; map_picture_room is 4,032 bytes more. The same amount must be counted
// in and out, or the level's total drifts.
constexpr std::uint64_t counted_room = 0x1000000;

std::size_t tile_at(std::size_t row, std::size_t column) {
    return row * map_tiles_across + column;
}

// The picture store's slot 3 lent to the map for the step's life: a zeroed 2,048 x 2,048 picture
// of 8,192 bytes a row, counted in the level's memory; the store's size words and the count are
// given back and the slot freed (its picture offered to a pending background first) however the
// step ends.
class LentSlot {
  public:
    // The store's words are saved in the member initialisers, which run before the body overwrites
    // them. kind_word is saved too, though the body leaves it alone, so a value set while the slot
    // is lent is undone.
    LentSlot(Session& session, gfx::GfxOwner& store)
        : session_(session), store_(store), slot_(store.buffers[map_picture_slot - 1]),
          request_{store.kind_word, store.room_width, store.room_height, store.pitch_code, store.picture_buffer},
          largest_{store.largest_width, store.largest_height}, usable_(store.usable_size) {
        slot_.bytes.emplace(map_picture_room, 0);
        ++slot_.generation;
        store.room_width = store.room_height = map_side;
        store.largest_width = store.largest_height = map_side;
        store.pitch_code = static_cast<std::int32_t>(map_row_bytes);
        store.picture_buffer = map_picture_slot;
        store.usable_size = static_cast<std::uint32_t>(map_picture_room);
        scene::count_memory_in(*session_.level.write(), counted_room);
    }
    ~LentSlot() {
        store_.kind_word = request_.kind_word;
        store_.room_width = request_.room_width;
        store_.room_height = request_.room_height;
        store_.pitch_code = request_.pitch_code;
        store_.picture_buffer = request_.buffer;
        store_.largest_width = largest_[0];
        store_.largest_height = largest_[1];
        store_.usable_size = usable_;
        render::free_picture_slot(store_, map_picture_slot);
        ++slot_.generation;
        scene::count_memory_out(*session_.level.write(), counted_room);
    }
    // A copy would restore the words and take the memory off the count a second time.
    LentSlot(const LentSlot&) = delete;
    LentSlot& operator=(const LentSlot&) = delete;

  private:
    Session& session_;
    gfx::GfxOwner& store_;
    gfx::PictureBuffer& slot_;
    gfx::PictureRequest request_;
    std::array<std::uint32_t, 2> largest_;
    std::uint32_t usable_;
};

bool file_opens(std::string_view path) {
    const files::OpenOutcome opened = files::open_for_game(path, files::open_read);
    if (!opened.opened()) return false;
    (void)files::close_for_game(opened.id);
    return true;
}

// Whether the key is there (false: a map without tiles); a key that is not one 8-bit plane is a
// Fatal error.
Result<bool> load_key(std::string_view key_path, gfx::GfxOwner& store) {
    gfx::PcxHeader header{};
    const auto found = ZELK_TRY(files::load_into(key_path, header));
    if (!found.opened) return false;
    // In a PCX header byte 65 is the number of planes and byte 3 the bits per pixel in a plane.
    // Both are checked before the pixels are loaded, and a header load that is not ok ends in the
    // same error.
    if (!found.ok || header[65] != 1 || header[3] != 8) return Error::fatal(0, std::string(key_not_8bit));
    const gfx::LoadResult loaded = ZELK_TRY(gfx::load_pcx_indices(key_path, store));
    return loaded == gfx::LoadResult::Loaded;
}

Result<StageMap> from_pictures(Session& session, std::string_view map_path, std::string_view key_path,
                               gfx::GfxOwner& store, std::uint32_t map_kind) {
    const MapLayout layout = ZELK_TRY(map_layout(store, map_kind));
    StageMap map = empty_map(layout);
    // Declared before the held buffers, so it is destroyed after them: the hold ends first and
    // then the slot is freed, on error returns too.
    const LentSlot lent(session, store);
    if (!ZELK_TRY(load_key(key_path, store))) return map;
    {
        // This hold ends with the block, before the map picture is loaded into the same slot. The
        // key's bytes are used up here because that load replaces them.
        const gfx::HeldBuffer held = ZELK_TRY(gfx::hold_picture_buffer(store, map_picture_slot));
        render::background::keep_picture(map_picture_slot, held.bytes());
        ZELK_TRY(mark_key_tiles(held.bytes(), store.picture.pitch, map));
    }
    const auto loaded = ZELK_TRY(gfx::settle_pcx_result(map_path, gfx::load_pcx_colours(map_path, store)));
    gfx::HeldBuffer held = ZELK_TRY(gfx::hold_picture_buffer(store, map_picture_slot));
    if (loaded != gfx::LoadResult::Loaded) {
        // A map picture that does not load leaves its tiles black rather than the key's bytes.
        const std::span<std::uint8_t> bytes = held.for_writing();
        std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
    }
    // A blackened buffer goes through here as well: push_pixel sets the top byte, so zero bytes
    // become opaque black.
    ZELK_TRY(copy_key_tiles(held.bytes(), map_row_bytes, layout, map));
    return map;
}

}  // namespace

Status mark_key_tiles(std::span<const std::uint8_t> key, std::size_t pitch, StageMap& map) {
    const int across = static_cast<int>(map_tiles_across);
    for (int row = 0; row < across; ++row) {
        for (int column = 0; column < across; ++column) {
            // The tile's bytes are OR-ed together, so this stays zero only when the whole tile is
            // undrawn.
            std::uint8_t drawn = 0;
            for (std::size_t r = 0; r < map_tile_side; ++r) {
                const std::size_t at = (static_cast<std::size_t>(row) * map_tile_side + r) * pitch +
                                       static_cast<std::size_t>(column) * map_tile_side;
                // Testing the start against the size first keeps the unsigned subtraction from
                // wrapping.
                if (at > key.size() || key.size() - at < map_tile_side)
                    return Error::bad_input(std::string(key_past_sheet));
                for (std::size_t c = 0; c < map_tile_side; ++c) drawn |= key[at + c];
            }
            if (drawn == 0) continue;
            // Clamped at the grid's edges: a drawn tile at row 1, column 10 marks rows 0 to 4 and
            // columns 7 to 13.
            for (int r = std::max(row - reach, 0); r <= std::min(row + reach, across - 1); ++r)
                for (int c = std::max(column - reach, 0); c <= std::min(column + reach, across - 1); ++c)
                    map.tiles[tile_at(static_cast<std::size_t>(r), static_cast<std::size_t>(c))].kind =
                        MapTileKind::Marked;
        }
    }
    return ok();
}

Status copy_key_tiles(std::span<const std::uint8_t> picture, std::size_t pitch, const MapLayout& layout,
                      StageMap& map) {
    const auto marked = static_cast<std::size_t>(
        std::count_if(map.tiles.begin(), map.tiles.end(), [](const MapTile& t) { return t.kind == MapTileKind::Marked; }));
    const std::size_t block_size = marked * layout.bytes_per_pixel * map_tile_pixels;
    std::vector<std::uint8_t> pixels;
    pixels.reserve(block_size);
    for (std::size_t row = 0; row < map_tiles_across; ++row) {
        for (std::size_t column = 0; column < map_tiles_across; ++column) {
            MapTile& tile = map.tiles[tile_at(row, column)];
            if (tile.kind != MapTileKind::Marked) continue;
            // The offset is taken before the tile's pixels are appended, so tiles lie end to end
            // in row order. With 256 pixels of 4 bytes, the third filled tile starts at 2,048.
            tile = {MapTileKind::Filled, pixels.size()};
            ++map.tile_count;
            for (std::size_t r = 0; r < map_tile_side; ++r) {
                const std::size_t at = (row * map_tile_side + r) * pitch + column * map_tile_side * 4;
                if (at > picture.size() || picture.size() - at < map_tile_side * 4)
                    return Error::bad_input(std::string(key_past_sheet));
                for (std::size_t c = 0; c < map_tile_side; ++c) push_pixel(pixels, layout, gfx::load_colour(&picture[at + 4 * c]));
            }
        }
    }
    if (pixels.size() > block_size) return Error::bad_input(std::string(pixels_past_block));
    map.pixels = std::move(pixels);
    return ok();
}

Result<StageMap> load(Session& session, std::string_view map_path, std::string_view key_path,
                      gfx::GfxOwner& store, std::uint32_t map_kind) {
    if (file_opens(map_path)) return from_pictures(session, map_path, key_path, store, map_kind);
    return read_packed(packed_map_path(map_path), store, map_kind);
}

void unload(Session& session, gfx::GfxOwner& store) {
    render::free_picture_slot(store, map_picture_slot);
    // The map is swapped into a local, so the lock is released at the end of the statement and the
    // old tiles are destroyed after it.
    std::optional<StageMap> map;
    session.map_tiles.lock()->swap(map);
}

}  // namespace zelk::race::game_map
