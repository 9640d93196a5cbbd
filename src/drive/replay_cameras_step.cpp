/*
 * Runs the camera step on the live race: it gathers the inputs from the session and race words,
 * copies the camera fields out of all eight car blocks, steps the copies and writes them back. The
 * six-argument replay_cameras does the choosing and knows nothing of blocks or locks. The replay
 * work and random word are passed by reference, so their state carries on into the next step.
 */
#include "drive/replay_cameras_step.hpp"

#include "drive/car_fields.hpp"
#include "drive/replay_cameras.hpp"
#include "race/views/player_cars.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"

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

// The step clock is not written back, since the camera step only reads it. A further field that
// the step changes has to be added both here and in camera_of, or its new value is lost.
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
    // The lock lasts for this statement only, so the staging is free again before the cars are
    // stepped.
    in.block = context.session.replay_staging.lock()->playback.second;
    in.camera_classes = race.replay_cameras.camera_classes;
    in.players = race::owner_shared::player_count(context.session);
    {
        // Players 1 and 2's option bits are the race view cell's, as the settings copy left them.
        const auto view = race::owner_shared::race_view::read(context.session);
        in.option_h = view->u32(race::view_cell::option_bits_1);
        in.option_m = view->u32(race::view_cell::option_bits_2);
    }
    in.players_car_word = race.replay_cameras.players_car_word;
    in.views = race::owner_shared::views(context.session);
    in.further_offset = race.replay_cameras.further_offset;
    // The race state's camera kinds; a code of 256 or more names none.
    in.camera_kind = [&session = context.session](std::uint32_t code) -> std::array<std::uint32_t, 2> {
        // This test must come before the narrowing to a byte, which would turn code 256 into 0 and
        // look up the wrong camera.
        if (code >= 256) return {race::shows_nothing, 0};
        const race::CameraKind kind =
            race::camera_kind(static_cast<std::uint8_t>(code), session.race.more_than_two_views != 0);
        return {kind.kind, kind.value};
    };
    {
        PoisonGuard hold(race.car_list_lock);
        // With no car list the mask is 0, so a view code of kind 2 gives no car its option bits.
        in.taking_part = race.car_list ? taking_part(*race.car_list) : 0;
    }

    auto cars = session::car_blocks_mut(context.session);
    const auto block = [&](std::size_t n) { return ImageRef<blocks::car_size>(cars->data() + n * blocks::car_size); };
    for (std::size_t i = 0; i < 8; ++i) in.camera_bytes[i] = block(0).u8(car_camera::camera_bytes + i);
    in.car0_kind = block(0).u32(car_camera::car_kind);
    in.car1_kind = block(1).u32(car_camera::car_kind);
    std::array<CarCamera, 8> cameras{};
    // All eight cars are copied because the step takes a span of exactly eight; without the
    // four-car flag it steps only cars 0 and 1, though the option bits can still reach the others.
    for (std::size_t n = 0; n < 8; ++n) cameras[n] = camera_of(block(n));

    ReplayCameraWords words;
    const Status stepped =
        replay_cameras(race.replay_cameras.work, in, cameras, race.replay_cameras.random, sync::wait_for_turn, words);
    // Cars handled before a refusal keep their new camera.
    for (std::size_t n = 0; n < 8; ++n) put_camera(block(n), cameras[n]);
    {
        // The camera bytes are stored even after a refusal, as the step copies them before it
        // looks at any wish.
        auto play_back = race::owner_replay::play_back::write(context.session);
        for (std::size_t k = 0; k < 2; ++k) play_back->set_u32(race::play_back_cell::cameras + 4 * k, words.cameras[k]);
    }
    // The return waits until the cars and cameras are stored, but comes before the view switches:
    // after a refusal those words still hold their initial 0 and would overwrite the race's
    // values.
    if (!stepped) return stepped;
    {
        auto view = race::owner_shared::race_view::write(context.session);
        view->set_u32(race::view_cell::view1_on, words.view_1_on);
        view->set_u32(race::view_cell::view2_on, words.view_2_on);
        view->set_u32(race::view_cell::view_switch, words.view_switch);
        view->set_u32(race::view_cell::after_credits, words.after_credits);
    }
    return ok();
}

}  // namespace zelk::drive
