// The SDL GPU backend's halves of the rear-view mirror's copy: the drawn frame kept on the GPU as
// the mirror's picture (which the mirror's card texture later takes, stretch.hpp), or the drawn
// frame stretched to the mirror's size and read back for the mirror's surface texture. Both run
// under the backend lock, with the screen's canvas rows brought over first.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "render/gles/hand_back.hpp"
#include "zelk/base/error.hpp"
#include "zelk/platform/render/gpu_backend.hpp"

namespace zelk::render::gpu {

inline constexpr std::string_view mirror_not_kept = "render: the mirror's picture was not kept: ";

// The screen's frame stretched (nearest) into the mirror target of width x height, made anew
// when its size differs, and marked ready for the mirror's card texture. False without a log
// line when the backend's frame is not of the screen's size; false with the line
// mirror_not_kept + why when the frame, the target ("no mirror picture", SDL's text after it) or
// the copy fails.
bool keep_mirror_picture(GpuBackend& backend, const gles::HandBackScreen& screen, std::uint32_t width,
                         std::uint32_t height);

// The screen's frame stretched (nearest) to width x height and read back: one 0x00RRGGBB word a
// texel, rows top down. None when the backend's frame is not of the screen's size; an error when
// the frame, the stretch target or its download buffer ("no stretched picture", SDL's text after
// it) or the copy fails. The stretch target and buffer are kept for the next frame of that size.
Result<std::optional<std::vector<std::uint32_t>>> stretched_frame(GpuBackend& backend,
                                                                   const gles::HandBackScreen& screen,
                                                                   std::uint32_t width, std::uint32_t height);

}  // namespace zelk::render::gpu
