// A synthetic race frame for the tests of the race frame (programs that link the game's
// library): a fresh Session whose cars are placed and whose first views show cars 0 and 1, a
// frame owner, an 800 x 600 frame record, the blend records with their lock, and a frame context
// over them with no steps of the neighbouring subsystems (each a test may set). Without recorders
// of the caller's, the frame records into a small drawing scene of its own, so that the overlays
// the frame lays have a target.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "hud/frame/frame_owner.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/race_cars.hpp"

namespace zelk::test {

struct RaceFrame {
    std::unique_ptr<Session> session = session::build_session();
    std::unique_ptr<DrawScene> own_scene;
    std::unique_ptr<race::FrameOwner> owner;
    race::FrameRecord frame;
    std::mutex records_lock;
    std::array<race::blend::CarRecord, blocks::car_count> records{};
    float fraction = 1.0f;
    race::FrameContext context;

    // The frame's recorders are the given ones (a drawing scene's), else those of its own scene.
    explicit RaceFrame(std::uint32_t views = 1, std::uint32_t cars = 4, draw_calls::DrawRecorders* recorders = nullptr)
        : own_scene(recorders != nullptr ? nullptr : std::make_unique<DrawScene>(8, 8)),
          owner(race::new_frame_owner(recorders != nullptr ? recorders : own_scene->recorders.get())),
          context(*owner, frame) {
        place_race_cars(*session, cars);
        context.blend_records.emplace(race::blend::BlendRecords{records_lock, records});
        context.blend_fraction = &fraction;
        set_views(views);
    }

    // The view count and as many players, views 1 and 2 on cars 0 and 1, the further views' car
    // base 0.
    void set_views(std::uint32_t views) {
        auto view = session->race.view.write();
        view->set_u32(race::view_cell::views, views);
        view->set_u32(race::view_cell::players, views);
        view->set_u32(race::view_cell::view1_on, 1);
        view->set_u32(race::view_cell::view2_on, 1);
        view->set_u32(race::view_cell::view1_car, race::blocks_store::car_handle(0));
        view->set_u32(race::view_cell::view2_car, race::blocks_store::car_handle(1));
        view->set_u32(race::view_cell::player_places, 0);
        view->set_u32(race::view_cell::player_places + 4, 1);
        view->set_u32(race::view_cell::car_base, 0);
    }

    template <typename T>
    void set_car(std::uint32_t car, std::size_t offset, T value) {
        session::car_blocks_mut(*session)->store(car * blocks::car_size + offset, value);
    }
    template <typename T>
    T car_word(std::uint32_t car, std::size_t offset) {
        return race::blocks_store::car_blocks_ref(*session)->load<T>(car * blocks::car_size + offset);
    }
    Image<blocks::CarBlocks::size> cars() {
        Image<blocks::CarBlocks::size> copy;
        copy.put_bytes(0, race::blocks_store::car_blocks_ref(*session)->all());
        return copy;
    }
};

}  // namespace zelk::test
