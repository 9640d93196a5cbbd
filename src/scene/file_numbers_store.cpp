/*
 * Reads and overwrites NUL-terminated file names kept at fixed offsets in one buffer of the scene
 * owner.
 */
#include "scene/file_numbers_store.hpp"

#include <algorithm>

#include "fatal/refuse.hpp"
#include "owners/owners.hpp"

namespace zelk::scene::file_numbers_store {

static_assert(size == owners::path_table_size);

Result<std::string> path_text(const SceneOwner& scene, std::size_t at) {
    // A place equal to the size passes and then fails as a text with no end.
    if (at > size) fatal::refuse("scene::file_numbers_store::path_text", "a text place past the path texts");
    const auto begin = scene.path_texts.begin() + static_cast<std::ptrdiff_t>(at);
    const auto end = std::find(begin, scene.path_texts.end(), 0);
    if (end == scene.path_texts.end()) return Error::bad_input(std::string(no_end));
    return std::string(begin, end);
}

Status write_path_bytes(SceneOwner& scene, std::size_t at, std::span<const std::uint8_t> bytes) {
    // Testing the place first keeps the subtraction from wrapping below zero.
    if (at > size || bytes.size() > size - at) return Error::bad_input(std::string(write_past));
    std::copy(bytes.begin(), bytes.end(), scene.path_texts.begin() + static_cast<std::ptrdiff_t>(at));
    return ok();
}

}  // namespace zelk::scene::file_numbers_store

