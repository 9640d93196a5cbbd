// A film ready to play, as a container's set-up gives it: the video decoder, the video packets
// in file order, the container's one-line description, the period between pictures and (MPEG
// only) the decoded sound; and the two set-ups, by container.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/film/film_loop.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/film/mp2.hpp"

namespace zelk::gfx {

struct FilmSetup {
    std::unique_ptr<FilmDecoder> decoder;
    std::vector<std::vector<std::uint8_t>> packets;  // empty packets repeat the last picture
    std::string info;
    FilmDuration frame_period{0};
    std::optional<film::DecodedSound> sound;
};

// An AVI with Indeo Video 4 pictures, from the whole file.
Result<FilmSetup> set_up_avi_film(std::vector<std::uint8_t> bytes);
// An MPEG-1 program stream with MPEG-1 pictures and Layer II sound; the path text is for its
// traces.
Result<FilmSetup> set_up_mpeg_film(std::vector<std::uint8_t> bytes, const std::string& path_text);

}  // namespace zelk::gfx
