// The game log's two lines about a picture cut into glyphs or masks.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/owner.hpp"

namespace zelk::gfx {

// "Extracting: PCX {name} {header width} {header height} {planes x 8}" and
// "Extracting: IMAGE|ALPHA {width} {height} {bits} backdrop= {8 hex} transparent= {8 hex}", at
// level 1. The name is read up to its first zero byte.
void log_picture_extraction(std::string_view name, const GfxOwner& owner, bool image, std::uint32_t backdrop,
                            std::uint32_t transparent);

}  // namespace zelk::gfx
