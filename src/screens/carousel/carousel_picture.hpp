// One front-end model drawn from the picture record: its turn and tilt matrices from the sine
// table, scaled and moved to its place, handed to the object drawer; and, before it, the menu's
// wanted textures given their slots and the view given the carousel's camera.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "scene/loading/carousel.hpp"
#include "zelk/core/scene/menu_models.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/core/scene/texture_slots.hpp"

namespace zelk::screens {

inline constexpr std::string_view menu_slots_past_table = "the menu's texture slots lie past the table";

// What the picture draws with: the scene's model records, the sine table, the menu camera, and
// the scene drawer's two calls (the view set up for the object with that camera; the object
// drawn with its final matrix, whose refusal is the picture's).
struct PictureDraw {
    scene::MenuModels& models;
    engine_tables::Payload tables;
    x87::Matrix4 menu_camera = scene::identity_matrix4;
    std::function<void(const x87::Matrix4& camera)> set_up_view;
    std::function<Status(const scene::MenuObjectRecord& object, std::uint32_t model_slot, const x87::Matrix4& final)>
        draw_object;
};

// Builds the picture record's matrices into the view record and draws the model; the draw mode
// is 512 while it is drawn and 256 after.
Status draw_carousel_picture(PictureDraw& draw);

// The menu's wanted textures (-1: none) shown on the card places of the slots from the menu's
// first slot, each texture the picture of a slot counted from the first texture number; a slot
// past 1,023 refuses the whole call first, then a texture past the slots.
Status place_menu_textures(const scene::CarouselRecord& carousel, const scene::MenuModels& models,
                           scene::TextureSlots& slots);

// The twelve camera words into the view record: the fixed carousel camera when the switch's bit 0
// is set, else the plain slot's camera (the worker's copy for place tag 1, else the live one).
using PlainCamera = std::function<std::array<std::uint32_t, 12>(bool worker_copy)>;
void copy_carousel_camera(scene::MenuModels& models, std::uint32_t place_tag, const PlainCamera& plain_camera);

}  // namespace zelk::screens
