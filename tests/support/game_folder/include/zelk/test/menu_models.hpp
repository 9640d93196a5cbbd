// The front end's menu models: the objects the menus' carousels and the option screens turn
// (files/g/frnt/obj0601.ro3 on), each a square block with its badge (demo/menu_model_pictures.hpp)
// on all four walls and its frame's colour on top and below, and the pictures the badges lie in.
#pragma once

#include <cstdint>
#include <vector>

#include "zelk/test/game_folder.hpp"

namespace zelk::test {

// Half a block's side in the object's units (65,536 a metre): as wide as it is high, so that it
// shows about as much of its badge at any turn.
inline constexpr std::int32_t menu_model_half_side = 22938;  // 0.35 m

// A block of the given half side, its walls showing the look's badge.
std::vector<std::uint8_t> menu_model_object(std::uint32_t model, std::int32_t half_side = menu_model_half_side);

// Every model's object and every picture its badge lies in.
std::vector<FolderFile> menu_model_files();

}  // namespace zelk::test
