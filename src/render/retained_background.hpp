// STAND-IN until the renderer core lands: the least of the retained background that the
// full-screen picture step hands its rescaled picture to. The last picture kept for the
// renderer's wash and the last one handed over as the frame's background are only remembered;
// whether the renderer takes backgrounds is a switch (off: only the software path runs). Replace
// by the real renderer when it lands; the picture step reaches it only through these names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zelk::render::background {

// A rescaled screen picture shared with the renderer, numbered from a process-wide counter.
struct SharedPicture {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::uint64_t number = 0;
    std::uint32_t width = 0, height = 0;
};

// The next running number of a shared picture (1 first).
std::uint64_t next_picture_number();

// The picture kept for the renderer's wash.
void keep_wash_picture(const SharedPicture& picture);
std::optional<SharedPicture> kept_wash_picture();

// Whether the running renderer takes a frame's background from a shared picture.
bool takes_backgrounds();
void set_takes_backgrounds(bool takes);

// The picture handed over as the frame's background in place of writing its rows.
void hand_over_background(const SharedPicture& picture);
std::optional<SharedPicture> handed_background();

void forget_pictures();

}  // namespace zelk::render::background
