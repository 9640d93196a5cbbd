#include "drive/replay_cameras_step.hpp"

#include "drive/car_fields.hpp"
#include "drive/replay_cameras.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::drive {
namespace {

CarCamera camera_of(ImageCRef<blocks::car_size> car) {
    CarCamera c;
    c.pending_1 = car.u32(car_camera::pending_1);
    c.pending_2 = car.u32(car_camera::pending_2);
    c.camera_690 = car.u32(car_camera::camera_690);
    c.step_clock = car.u32(car::step_clock);
    c.option_bits = car.u32(car_camera::option_bits);
    c.camera_flag = car.u8(car_camera::camera_flag);
    return c;
}

void put_camera(ImageRef<blocks::car_size> car, const CarCamera& c) {
    car.set_u32(car_camera::pending_1, c.pending_1);
    car.set_u32(car_camera::pending_2, c.pending_2);
    car.set_u32(car_camera::camera_690, c.camera_690);
    car.set_u32(car_camera::option_bits, c.option_bits);
    car.set_u8(car_camera::camera_flag, c.camera_flag);
}

}  // namespace

Status replay_cameras(RaceContext& context) {
    RaceWords& race = context.race;
    ReplayCameraInputs in;
    in.later_wishes = race.replay_cameras.later_wishes;
    in.four_car = race.four_car_flag;
    in.block = context.session.replay_staging.lock()->playback.second;
    in.camera_classes = race.replay_cameras.camera_classes;
    in.players = race.player_count;
    in.option_h = race.replay_cameras.option_h;
    in.option_m = race.replay_cameras.option_m;
    in.players_car_word = race.replay_cameras.players_car_word;
    in.views = race.views;
    in.further_offset = race.replay_cameras.further_offset;
    // STAND-IN until the race state's camera kinds land: no view code names a kind, so car 0
    // takes player 1's option bits and car 1 player 2's.
    in.camera_kind = nullptr;
    {
        PoisonGuard hold(race.car_list_lock);
        in.taking_part = race.car_list ? taking_part(*race.car_list) : 0;
    }

    auto cars = session::car_blocks_mut(context.session);
    const auto block = [&](std::size_t n) { return ImageRef<blocks::car_size>(cars->data() + n * blocks::car_size); };
    for (std::size_t i = 0; i < 8; ++i) in.camera_bytes[i] = block(0).u8(car_camera::camera_bytes + i);
    in.car0_kind = block(0).u32(car_camera::car_kind);
    in.car1_kind = block(1).u32(car_camera::car_kind);
    std::array<CarCamera, 8> cameras{};
    for (std::size_t n = 0; n < 8; ++n) cameras[n] = camera_of(block(n));

    ReplayCameraWords words;
    const Status stepped =
        replay_cameras(race.replay_cameras.work, in, cameras, race.replay_cameras.random, sync::wait_for_turn, words);
    // Cars handled before a refusal keep their new camera.
    for (std::size_t n = 0; n < 8; ++n) put_camera(block(n), cameras[n]);
    race.replay_cameras.cameras = words.cameras;
    if (!stepped) return stepped;
    race.replay_cameras.view_1_on = words.view_1_on;
    race.replay_cameras.view_2_on = words.view_2_on;
    race.morvarps = words.after_credits;
    race.morvascn = words.view_switch;
    return ok();
}

}  // namespace zelk::drive
