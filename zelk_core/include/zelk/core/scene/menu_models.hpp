// The scene's records for the front end's turning 3D models (the carousel's cars, the shown car,
// a single model): the placement the carousel steps write, the view's matrices of the model
// drawn last, the object record a model is drawn through, the draw mode, the fixed carousel
// camera and where the menu's textures start.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/math/matrix.hpp"
#include "zelk/base/memory/inline_section.hpp"

namespace zelk::scene {

inline constexpr x87::Matrix4 identity_matrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Where the next model stands and how it is turned: position, scale (16: as modelled), the two
// angles (65,536 a turn) and the model's 1-based slot among the loaded objects (0: none).
struct CarouselPicture {
    std::int32_t x = 0, height = 0, depth = 0;
    std::int32_t scale = 16;
    std::uint16_t second_angle = 0, turn_angle = 0;
    std::uint32_t model_slot = 0;
    std::uint64_t carousel_word = 0;
};

// The matrices of the model drawn last and the twelve camera words the steps that follow draw it
// with.
struct MenuModelView {
    x87::Matrix4 tilt = identity_matrix4, turn = identity_matrix4, translation = identity_matrix4;
    x87::Matrix4 combined = identity_matrix4, final = identity_matrix4;
    float turn_sine = 0, turn_cosine = 1, tilt_sine = 0, tilt_cosine = 1;
    std::array<std::uint32_t, 12> camera{};
    bool in_use = false;
};

// The object record a menu model is handed to the object drawer in.
struct MenuObjectRecord {
    std::int32_t draw_kind = 0;
    std::uint8_t part = 0;
};

inline constexpr std::uint32_t menu_model_drawing = 512, menu_model_drawn = 256;

// The front end's car pictures: eight a car from slot 700, car n's picture k in slot 700 + 8 n +
// k; the first 32 slots (the four cars a carousel shows) on the card, each showing the picture of
// the car in view that the carousel gives it.
inline constexpr std::size_t first_car_picture_slot = 700;
// The menus' pictures: 26 from slot 600, the first eight on the card, each showing the picture the
// menu wants there.
inline constexpr std::uint32_t first_menu_picture_slot = 600;

struct MenuModels {
    std::uint32_t carousel_word = 0;
    InlineSection<CarouselPicture> picture;
    InlineSection<MenuModelView> view;
    InlineSection<MenuObjectRecord> object;
    std::uint32_t draw_mode = menu_model_drawn;
    // Bit 0: the carousel is seen from the fixed camera below, not the plain slot's.
    std::uint32_t fixed_camera_switch = 0;
    std::array<std::uint32_t, 12> fixed_camera{};
    // The menu's first texture slot and first texture number: the menus' picture slots.
    std::uint32_t first_slot = first_menu_picture_slot, first_texture = first_menu_picture_slot;
};

}  // namespace zelk::scene
