// Initial images of the Session's small inline sections.
#include "zelk/base/memory/session_sections.hpp"

namespace zelk::sections {

SceneLights initial_scene_lights() {
    SceneLights lights;
    for (std::size_t car = 0; car < blocks::car_count; ++car)
        lights.set_u32(scene_lights::cue_pairs + car * scene_lights::cue_pair_size, 1);
    return lights;
}

}  // namespace zelk::sections
