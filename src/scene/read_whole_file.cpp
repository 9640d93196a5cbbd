/*
 * Loads straight into the caller's buffer, turning a load that did not open into a count of 0.
 */
#include "scene/read_whole_file.hpp"

#include "files/open/open_files.hpp"

namespace zelk::scene {

Result<std::size_t> read_whole_file(std::string_view game_path, std::span<std::uint8_t> buffer) {
    const files::LoadResult loaded = ZELK_TRY(files::load_into(game_path, buffer));
    if (!loaded.opened) return std::size_t{0};
    return std::size_t{loaded.count};
}

}  // namespace zelk::scene
