// The wash source: a copy of the last full-screen picture shown (a picture buffer the wash
// brought to the screen, or a rescaled picture), and the washed picture made from it, shrunk to
// the size the frame shell asks for and cached until the size or the source changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "render/background/pending_background.hpp"

namespace zelk::render::wash {

// A shrunk picture of 32-bit cells, numbered from a process-wide counter so that a receiver can
// tell a new one from the one it holds.
struct WashedPicture {
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::uint32_t width = 0, height = 0;  // in cells
    std::uint64_t number = 0;
};

// Makes the rescaled picture the source unless it already is.
void set_wash_source(std::uint64_t picture_number, const background::PictureBytes& picture, std::uint32_t width,
                     std::uint32_t height);
// Makes a picture buffer's picture the source unless it already is (the buffer and identity);
// copy gives its first width x height x 4 bytes, none leaving the source as it was.
void set_slot_source(std::uint32_t slot, std::uint64_t identity, std::uint32_t width, std::uint32_t height,
                     const std::function<std::optional<std::vector<std::uint8_t>>()>& copy);

// The washed picture for the size, or none without a source (or when none can be made).
std::optional<WashedPicture> washed_background(std::uint32_t width, std::uint32_t height);

// Forgets the source and its washed picture (tests).
void forget_source();

}  // namespace zelk::render::wash
