// Car-model icons pasted into the icon texture: one icon cut from its sheet picture (with its
// mask), halved to the texture's level and, for small icons, once more, and copied into its place.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"
#include "gfx/pictures/picture_load.hpp"
#include "gfx/screen/window_record.hpp"
#include "gfx/textures/reload_system_textures.hpp"
#include "zelk/base/error.hpp"

namespace zelk::gfx {

inline constexpr std::uint32_t icon_width = 82;
inline constexpr std::uint32_t icon_height = 42;

struct IconPaste {
    PathSource* picture = nullptr;
    PathSource* mask = nullptr;
    std::uint32_t texture = 0;               // the texture position
    std::uint32_t cell_x = 0, cell_y = 0;    // the icon's cell in its sheet picture
    std::uint32_t place_x = 0, place_y = 0;  // where it goes in the texture at full size
    std::uint32_t halve = 0;                 // 1: pasted at half size
};

Status paste_icon_texture(const IconPaste& paste, GfxOwner& owner, const shell::WindowRecord& window);

// The icon of a car model: the model clamped to 0 .. 33, then mapped (6 and 24, 25 and 30 take
// other icons).
std::uint32_t icon_of_model(std::uint32_t model);

// The icons of the race's cars: two columns of four half-size icons with more than two views
// (and not one car alone), else two full-size icons.
Status paste_race_icons(scene::SystemTextureHandles& handles);

}  // namespace zelk::gfx
