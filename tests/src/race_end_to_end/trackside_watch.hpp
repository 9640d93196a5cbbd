// A race watched from the stage's trackside camera (camera view 7, set on car 0 every turn), as
// the tests that look at the wheels' particles draw it: the car's own views lie within a metre of
// the car, where its particles are nearer than the sprites' near depth or behind the camera.
#pragma once

#include <functional>
#include <utility>

#include "physics/course/camera_records.hpp"
#include "physics/work.hpp"
#include "race_run.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::test {

// Readies the owners with `ready`, takes the marks settings back after the level load when
// `marked` is false (every view then skips the effects) and sets `raced` once they are ready.
inline void watch_from_trackside(RaceRunSettings& settings, Owners*& raced, std::function<void(Owners&)> ready,
                                 bool marked) {
    settings.prepare = [&raced, ready = std::move(ready), marked](Owners& owners) {
        ready(owners);
        raced = &owners;
        if (!marked) owners.session->marks.handover.write()->handed = 0;
    };
    settings.each_turn = [&raced](std::uint32_t) {
        if (raced == nullptr) return;
        auto cars = session::car_blocks_mut(*raced->session);
        physics::CarImage(cars->data()).set_u32(physics::camera_car::camera_view, 7);
    };
}

}  // namespace zelk::test
