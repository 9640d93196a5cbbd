// Which button pictures a player's controller shows: the picture style its profile asks for (or
// the one the backend detected for the device), the device's class and the profile's bindings.
#pragma once

#include <cstdint>

#include "input/store.hpp"

namespace zelk::gfx::button_pictures {

struct PlayerBinding {
    std::uint8_t style = input::no_picture_style;  // 0 xbox, 1 play_station, 2 steam_deck; 255 none
    std::uint8_t device_class = input::class_joystick;
    options::document::Bindings bindings;
};

// The binding of controller n (from 1) in profile list p, its profile made when missing; style 255
// when the controller has no identity now, when p is past 3 or when the style is none.
PlayerBinding player_binding(input::InputStore& store, std::uint32_t list, std::uint32_t controller);

// The style the profile's button icons give over the style the backend detected.
std::uint8_t picture_style(options::document::ButtonIcons icons, std::uint8_t detected);

}  // namespace zelk::gfx::button_pictures
