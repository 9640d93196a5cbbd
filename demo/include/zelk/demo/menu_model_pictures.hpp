// The front end's menu models' pictures, drawn when the folder is written: each model a square
// badge of its own colour holding an emblem of what its entry leads to (a chequered flag, a cup, a
// globe, a cog, a door ...) over the entry's word. Four badges a picture, one in each quarter.
//
// A menu shows the pictures its carousel names (the menu's eight picture slots) and none other, and
// a model stands in several menus: each model's badge lies in a picture that every menu drawing it
// shows. The same bytes on every run; the emblems, words and colours are the project's own.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/demo/car_pictures.hpp"

namespace zelk::demo {

inline constexpr std::uint16_t menu_model_picture_side = 256;

enum class Emblem : std::uint8_t {
    flag, cup, globe, cog, sliders, door, exit, figures, split_figures, word, play, stopwatch, speaker, car,
    podium, calendar, list, disk, road, arrow, double_arrow, mast, join,
};

struct MenuModelLook {
    std::uint32_t model;    // the object's number (files/g/frnt/objNNNN.ro3)
    std::uint32_t picture;  // the picture's number (files/g/frnt/txNNNN.pcx)
    std::uint8_t quarter;   // 0 top left, 1 top right, 2 bottom left, 3 bottom right
    Emblem emblem;
    std::uint8_t count;     // figures: how many; word: unused
    std::string_view mark;  // the big word of a word emblem, the number on a car
    std::string_view label;
    std::uint32_t badge;    // 0xRRGGBB
};

// Every menu model the carousels draw, by number.
std::span<const MenuModelLook> menu_model_looks();
// The pictures the looks lie in, each once, in rising order.
std::vector<std::uint32_t> menu_model_pictures();
// The badge's cell of its picture (rows from the badge's top down).
PlateCell menu_model_cell(std::uint8_t quarter);
// The picture: the badges of the looks that lie in it, the rest of it a plain dark grey.
Bytes menu_model_picture(std::uint32_t picture);

}  // namespace zelk::demo
