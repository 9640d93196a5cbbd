// The file numbers texts of the scene owner: the stage's and the objects' file names at fixed
// places (the object files, the error file, the stage map and its key, the info files and the
// icon sheets), whose digits the loaders write in place, and the survey of which tracks have a
// course file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
}  // namespace zelk

namespace zelk::scene::file_numbers_store {

inline constexpr std::size_t size = 464;
inline constexpr std::size_t error_file = 206;  // "files\r\errorxx"
inline constexpr std::size_t stage_map = 222;   // "srcmaps\mapxx.pcx"
inline constexpr std::size_t map_key = 240;     // "srcmaps\keyxx.pcx"
inline constexpr std::size_t text_info_a = 258;
inline constexpr std::size_t mark_info = 275;
inline constexpr std::size_t text_info_b = 292;
inline constexpr std::size_t track_digits[] = {219, 233, 251};

inline constexpr std::string_view no_end = "a text with no end in its buffer";
inline constexpr std::string_view write_past = "a write past the path texts";

// The text from the place up to its first NUL; a place past the texts is a fatal refusal, no
// NUL before their end gives "a text with no end in its buffer".
Result<std::string> path_text(const SceneOwner& scene, std::size_t at);
// Writes the bytes at the offset; an end past the texts gives "a write past the path texts" and
// writes nothing.
Status write_path_bytes(SceneOwner& scene, std::size_t at, std::span<const std::uint8_t> bytes);

}  // namespace zelk::scene::file_numbers_store
