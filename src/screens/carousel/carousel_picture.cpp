/*
 * Draws the carousel's model and gives it its textures and camera. The draw builds a matrix from
 * the stored picture's two angles, scale and place in a shared view, then passes a copy of it with
 * the model's slot to a callback. An in-use mark covers the view while the matrix is built, and
 * the camera copy honours the same mark.
 */
#include "screens/carousel/carousel_picture.hpp"

#include "scene/placement/object_placement.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/math/x87.hpp"

namespace zelk::screens {
namespace {

struct SinePair {
    float sine, cosine;
};

// The sine and cosine of a 16-bit angle turned back: 4,096 steps a turn.
SinePair picture_angle(engine_tables::Payload tables, std::uint16_t angle) {
    // Negating turns the angle back, and dropping 4 bits takes 65,536 steps to 4,096: 16,384 gives
    // 3,072, three quarters of a turn. The cosine is read 1,024 entries on without wrapping, so
    // the table must reach entry 5,119.
    const std::uint32_t i = (static_cast<std::uint32_t>(-static_cast<std::int32_t>(angle)) >> 4) & 0xFFF;
    return {engine_tables::sine_entry(tables, i), engine_tables::sine_entry(tables, i + 1024)};
}

}  // namespace

Status draw_carousel_picture(PictureDraw& draw) {
    scene::MenuModels& models = draw.models;
    models.draw_mode = scene::menu_model_drawing;
    const scene::CarouselPicture picture = *models.picture.read();
    x87::Matrix4 final;
    {
        auto view = models.view.write();
        if (view->in_use) panic("the menu model's view is already in use");
        view->in_use = true;
        // Runs with the view marked in use, so this callback must not draw the picture or copy the
        // camera: both panic on the mark.
        if (draw.set_up_view) draw.set_up_view(draw.menu_camera);
        const SinePair turn = picture_angle(draw.tables, picture.turn_angle);
        // Only four entries of each rotation are written; the others keep what the store held and
        // must already suit a rotation.
        view->turn.at(0, 0) = turn.cosine;
        view->turn.at(0, 2) = -turn.sine;
        view->turn.at(2, 0) = turn.sine;
        view->turn.at(2, 2) = turn.cosine;
        view->turn_sine = turn.sine;
        view->turn_cosine = turn.cosine;
        const SinePair tilt = picture_angle(draw.tables, picture.second_angle);
        view->tilt.at(1, 1) = tilt.cosine;
        view->tilt.at(1, 2) = tilt.sine;
        view->tilt.at(2, 1) = -tilt.sine;
        view->tilt.at(2, 2) = tilt.cosine;
        view->tilt_sine = tilt.sine;
        view->tilt_cosine = tilt.cosine;
        view->translation.at(3, 0) = x87::int_to_f32(picture.x);
        view->translation.at(3, 1) = x87::int_to_f32(picture.height);
        view->translation.at(3, 2) = x87::int_to_f32(picture.depth);
        x87::Matrix4 scratch = view->combined;
        race::compose_matrices(view->combined, view->turn, view->tilt, scratch);
        // A scale of 16 gives a factor of 1. Scaling comes before the translation is brought in,
        // so the model's place is not scaled with it.
        const float k = (x87::Value(static_cast<double>(picture.scale)) * x87::Value(0.0625)).f32();
        for (float& entry : view->combined.m) entry = (x87::Value(entry) * x87::Value(k)).f32();
        scene::offset_matrix(view->combined, view->translation, view->final);
        final = view->final;
        view->in_use = false;
    }
    Status drawn = ok();
    {
        auto object = models.object.write();
        object->draw_kind = 5;
        object->part = 4;
        // A refusal is kept rather than returned here, so that the draw mode is still set to drawn
        // below.
        if (draw.draw_object) drawn = draw.draw_object(*object, picture.model_slot, final);
    }
    models.draw_mode = scene::menu_model_drawn;
    return drawn;
}

// The slots are checked, then the textures, and only then is a picture shown, so a refusal leaves
// the slots untouched.
Status place_menu_textures(const scene::CarouselRecord& carousel, const scene::MenuModels& models,
                           scene::TextureSlots& slots) {
    struct SlotPair {
        std::uint64_t slot, texture;
    };
    std::array<SlotPair, 8> pairs{};
    std::size_t count = 0;
    for (std::size_t k = 0; k < carousel.items.size(); ++k) {
        const std::int32_t wanted = carousel.items[k];
        if (wanted == -1) continue;
        // k also counts skipped items, so {5, -1, 7} fills the first slot and the third. The
        // 64-bit sums cannot wrap past the checks below.
        pairs[count++] = {std::uint64_t{models.first_slot} + k,
                          std::uint64_t{models.first_texture} + static_cast<std::uint32_t>(wanted)};
    }
    for (std::size_t n = 0; n < count; ++n)
        if (pairs[n].slot >= scene::texture_slot_count) return Error::bad_input(std::string(menu_slots_past_table));
    for (std::size_t n = 0; n < count; ++n)
        if (pairs[n].texture >= scene::texture_slot_count) return Error::bad_input(std::string(scene::mud_place_past));
    for (std::size_t n = 0; n < count; ++n) scene::show_slot_picture(slots, pairs[n].slot, pairs[n].texture);
    return ok();
}

void copy_carousel_camera(scene::MenuModels& models, std::uint32_t place_tag, const PlainCamera& plain_camera) {
    // Worked out before the view is opened for writing, so plain_camera runs without it held.
    const std::array<std::uint32_t, 12> words =
        (models.fixed_camera_switch & 1) != 0 ? models.fixed_camera : plain_camera(place_tag == 1);
    auto view = models.view.write();
    if (view->in_use) panic("the menu model's view is already in use");
    view->camera = words;
}

}  // namespace zelk::screens
