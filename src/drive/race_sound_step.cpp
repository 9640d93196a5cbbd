#include "drive/race_sound_step.hpp"

#include "drive/car_fields.hpp"
#include "drive/computer_driving.hpp"
#include "drive/shown_cars.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::drive {

bool hot_key_struck(const RaceInput& input, std::uint32_t kind, std::uint32_t sub) {
    if (kind == 4) return sub < option_key_codes.size() && input.pressed_keys[option_key_codes[sub]] != 0;
    return kind < hot_key_codes.size() && input.pressed_keys[hot_key_codes[kind]] != 0;
}

Status race_sound_step(RaceContext& context, const sound::HotKeySound& sound) {
    // The shown cars first: the players' car handles the keys act on are theirs.
    ZELK_TRY(shown_cars::shown_cars(context));
    RaceWords& words = context.race;
    sound::HotKeyRace race{context.session, sound.shared, sound.race_music_volume, words.split_mode,
                           words.split_layout_option};
    race.car_handles = {words.view_car_1, words.view_car_2};
    race.players = words.player_count;
    race.car_base = words.first_entry;
    race.view_messages = view_messages;
    race.keys_down = context.input.keys_down;
    race.struck = [&context](std::uint32_t kind, std::uint32_t sub) { return hot_key_struck(context.input, kind, sub); };
    race.set_tune_volume = sound.set_tune_volume;
    race.cycle_camera_view = [&context, &words](std::uint32_t car) {
        auto cars = session::car_blocks_mut(context.session);
        ImageRef<blocks::car_size> block(cars->data() + car * blocks::car_size);
        cycle_camera_view(block, words.player_count);
        return block.u32(car::camera_view);
    };
    return sound::race_hot_keys(race);
}

}  // namespace zelk::drive
