// The front end's menu models: the objects the menus' carousels and the option screens turn
// (files/g/frnt/obj0601.ro3 on), each a square block with its badge (demo/menu_model_pictures.hpp)
// on all four walls and its frame's colour on top and below, and the pictures the badges lie in.
#pragma once

#include <cstdint>
#include <vector>

#include "zelk/demo/game_folder.hpp"

namespace zelk::test {

// The model's block, its walls showing the badge of its look (demo::menu_model_looks).
std::vector<std::uint8_t> menu_model_object(std::uint32_t model);

// Every model's object and every picture its badge lies in.
std::vector<FolderFile> menu_model_files();

}  // namespace zelk::test
