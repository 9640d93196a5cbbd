// AVI films: the walk over the RIFF chunk tree that collects the main header, the first video
// stream's header and that stream's video chunks, and the film it gives: one packet a chunk, the
// time a frame and the one-line description. Only Indeo Video 4 pictures are decoded; sound
// streams are never played.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::film {

struct AviChunk {
    std::size_t offset = 0;  // of the payload in the file
    std::size_t size = 0;
};

struct AviFacts {
    std::uint32_t width = 0, height = 0;
    std::uint32_t micros_per_frame = 0;
    bool video_found = false;
    std::uint32_t video_stream = 0;
    std::uint32_t stream_headers = 0;
    std::array<std::uint8_t, 4> handler{};
    bool scale_and_rate = false;
    std::uint32_t scale = 0, rate = 0;
    std::vector<AviChunk> video_chunks;
};

inline constexpr unsigned deepest_avi_list = 16;

// Walks the chunks from `start` to `end` of the file at nesting `depth`.
Status walk_avi_chunks(std::span<const std::uint8_t> file, std::size_t start, std::size_t end, unsigned depth,
                       AviFacts& facts);

struct AviFilm {
    std::vector<std::vector<std::uint8_t>> packets;  // one a video chunk; empty ones repeat a picture
    std::uint32_t micros_per_frame = 0;              // as the file gives it
    std::uint32_t period_micros = 1;                 // clamped to 1 ... 1,000,000
    std::string info;                                // "AVI {w} x {h}, {handler}, {us} us a frame"
};

// The whole file (RIFF, its size and "AVI " first, as the player checked) as a film with
// Indeo Video 4 pictures, or why not.
Result<AviFilm> read_avi_film(std::span<const std::uint8_t> file);

}  // namespace zelk::film
