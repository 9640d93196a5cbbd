// The steps that the film and credits player asks of the scene: giving back the draw lists and
// the objects' memories, releasing the textures, asking whether a film file exists, starting
// the credits race, and the scene set-up the films draw with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "zelk/base/error.hpp"

namespace zelk {
struct Session;
struct SceneOwner;
namespace gfx {
struct GfxOwner;
}
namespace race {
class PlainSlot;
}
}  // namespace zelk

namespace zelk::scene {

enum FilmStepKind : std::int32_t {
    film_free_draw_lists = 6,
    film_free_object_memories = 7,
    film_release_textures = 8,
    film_file_exists = 9,
    film_credits_race = 10,
};

struct FilmLoad {
    Session& session;
    SceneOwner& scene;
    gfx::GfxOwner& textures;
    race::PlainSlot& plain;
    // The film file's game path, or the path layer's refusal.
    std::function<Result<std::string>()> film_path;
    // The credits race; unset: none runs.
    std::function<Status()> credits_race;
};

// The car word set to 2 in every car block before the credits race (2: the car races).
inline constexpr std::size_t credits_car_word = 8;

// One step of the kind; any other kind is the scene set-up (engine tables, the course files'
// survey, the render state's and drawing's words, the colour ramps). The answer is false only
// for a film file that does not open; refusals come back as errors.
Result<bool> film_load_step(FilmLoad& load, std::int32_t kind);

}  // namespace zelk::scene
