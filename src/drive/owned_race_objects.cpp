/*
 * Builds the object scene the race's views draw from, reading the scene owner and the session in
 * one pass. The tables are copied first, the scene is built over those copies, and the race
 * objects are built over that scene. The scene's face switches and its model-word reader point
 * into storage the returned struct owns, so the struct must outlive whatever draws from it, and
 * its car model copy must not be resized meanwhile.
 */
#include "drive/owned_race_objects.hpp"

#include <algorithm>

#include "scene/course/course_prefs.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/object_tables.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::drive {
namespace {

constexpr std::string_view model_word_outside = "a car model word outside the model records";

// The read hold ends as the function returns, so the caller gets bytes that later writes to the
// block do not change.
template <typename Block>
std::vector<std::uint8_t> bytes_of(Block& block) {
    const auto held = session::read(block);
    const auto all = held->all();
    return {all.begin(), all.end()};
}

// A course colour (red, green, blue words) as the high, middle and low channels.
std::array<std::uint32_t, 3> colour_of(Session& session, std::size_t at) {
    const auto vars = session::read(session.scene_vars);
    std::array<std::uint32_t, 3> channels{};
    // The words are read as signed, so a negative one clamps to 0 instead of wrapping to a huge
    // channel: -5, 128 and 300 give 0, 128 and 255.
    for (std::size_t k = 0; k < 3; ++k) channels[k] = static_cast<std::uint32_t>(std::clamp(vars->i32(at + 4 * k), 0, 255));
    return channels;
}

}  // namespace

std::unique_ptr<OwnedRaceObjects> owned_race_objects(Owners& owners) {
    Session& session = *owners.session;
    SceneOwner& scene = *owners.scene;
    auto owned = std::make_unique<OwnedRaceObjects>();
    owned->memories_hold.emplace(scene.objects);
    owned->kinds.assign(scene.objects.object_list.begin(), scene.objects.object_list.end());
    owned->face_addresses.resize(session::faces_word_count);
    {
        const auto index = session::read(session.object_words);
        for (std::uint32_t n = 0; n < session::faces_word_count; ++n) owned->face_addresses[n] = index->u32(4 * std::size_t{n});
    }
    owned->kind_records = bytes_of(session.texture_infos);
    owned->light_table.assign(scene.colour_ramps.begin(), scene.colour_ramps.end());
    owned->car_models = bytes_of(session.car_models);
    owned->count_factors.fill(1.0f);
    owned->scene = std::make_unique<scene::ObjectScene>(scene::ObjectScene{
        .objects = scene.objects,
        .kinds = owned->kinds,
        .object_point_count = scene.objects.running_points,
        .face_addresses = owned->face_addresses,
        .faces = session.object_faces,
        .object_points = session.object_points,
        .points_base = 1,  // point n at the 1-based address 1 + 12 n
        .kind_records = owned->kind_records,
        .count_factors = owned->count_factors,
        .light_table = owned->light_table,
        .face_switches = std::span<const std::uint32_t, 64>(owned->face_switches)});
    owned->scene->dark_lit = {colour_of(session, race::prefs::dark_colour), colour_of(session, race::prefs::lit_colour)};
    owned->scene->car_shine_level = session::read(session.scene_vars)->u32(race::prefs::shine_scale);
    // The lambda holds a span over the copied records, so looking up a word takes no borrow of the
    // session. Word 72 of model 2 is read at byte 2 * 308 + 72 = 688.
    owned->scene->model_word = [models = std::span<const std::uint8_t>(owned->car_models)](
                                   std::uint32_t model, std::uint32_t offset) -> Result<std::uint32_t> {
        const std::size_t at = std::size_t{model} * blocks::car_model_size + offset;
        // The first test keeps the word inside its own record: 304 is the last offset that fits in
        // 308 bytes, and 306 would run into the next model. The second refuses a model past the
        // copied records.
        if (offset + 4 > blocks::car_model_size || at + 4 > models.size()) return Error::bad_input(std::string(model_word_outside));
        return std::uint32_t{models[at]} | std::uint32_t{models[at + 1]} << 8 | std::uint32_t{models[at + 2]} << 16 |
               std::uint32_t{models[at + 3]} << 24;
    };
    // The car lights' settings other than their records have no owner yet: the lights are on in
    // their first mode.
    race::frame_draw::CarLightSettings lights;
    lights.light_records = owned->car_models;
    owned->objects = std::make_unique<race::frame_draw::RaceObjects>(race::frame_draw::RaceObjects{*owned->scene, lights});
    return owned;
}

}  // namespace zelk::drive
