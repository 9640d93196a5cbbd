/*
 * Connects the car physics step to the race's sound code through the SoundFeed that the caller may
 * supply. Each step part gathers values from the current car and the feed, picks the sound object
 * or state slot of that car, and hands both to a function of the sound module. Without a feed
 * these parts succeed and do nothing. Contact sounds take another path: the contact code calls
 * hit_sound, scrape_sound or object_sound, which share one helper that borrows the car's sound
 * object. follow_view_car must have set the view and the listening place before the parts that
 * read them.
 */
#include "physics/sound_feed.hpp"

#include <span>
#include <vector>

#include "physics/contact_layout.hpp"
#include "physics/course/broken_parts.hpp"
#include "physics/helpers.hpp"
#include "physics/layout.hpp"
#include "physics/step.hpp"
#include "sound/pace_notes.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/course_lists.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::physics {
namespace {

// The current car's fields the sound reads beside the dynamics' own.
constexpr std::size_t wheel_surface = 1672;  // the first probe point's ground kind
constexpr std::size_t mute_byte = 3373;
// Keeps the low four bits of the ground kind, so 0x13 is heard as surface 3.
constexpr std::uint32_t surface_mask = 0x0F;

using Place = std::array<std::int32_t, 3>;

Place place_of(const ImageCRef<blocks::car_size>& car) {
    return {car.i32(car::position), car.i32(car::position + 4), car.i32(car::position + 8)};
}

// Kinds 0 to 22 and 33 take part in the drive-speed sums; 23 to 32 and those above 33 add nothing.
bool feeds_speed(std::uint32_t kind) {
    return kind <= 22 || kind == 33;
}

// The listener's place: the first view's car in view mode 1, else the first player's car place
// when the race gives one, else the default place. The view's car heard in its own step is heard
// from where the step has taken it (its block keeps the step before's place until the step ends),
// so that it sounds from the listener's place itself.
Result<Place> listener_place(Session& session, const SoundFeed& feed, const Place& current) {
    if (feed.view_mode == 1) {
        if (feed.view_car == 0) return Error::bad_input("a null view block");
        // The handle is turned into a car number by the block store's check, whose result then
        // serves as the offset into the car blocks.
        const std::uint32_t n = race::blocks_store::checked_handle_car(feed.view_car);
        if (n == current_car_number(session)) return current;
        auto cars = race::blocks_store::car_blocks_ref(session);
        return place_of(ImageCRef<blocks::car_size>(cars->data() + n * blocks::car_size));
    }
    return feed.first_player_place.value_or(feed.default_listener);
}

// The mask keeps the index within the eight per-car entries of the feed, so car 9 would use entry
// 1. with_contact_sounds refuses such a number instead.
std::uint32_t current_object(StepContext& c) {
    return current_car_number(c.session) & 7;
}

Status sound_state_part(StepContext& c) {
    SoundFeed* feed = c.caller.sound;
    if (!feed) return ok();
    Place current{};
    {
        // The place is copied out in its own block, so this read access has ended before on_work
        // takes the car up for the step.
        auto car = c.session.current_car.read();
        current = place_of(ImageCRef<blocks::car_size>(car->data()));
    }
    const Place listener = ZELK_TRY(listener_place(c.session, *feed, current));
    const std::uint32_t n = current_object(c);
    return on_work(c, [&](CarWork& w) {
        sound::CarSoundInputs in;
        in.engine_speed = w.car.f32(car::engine_speed);
        in.forward_speed = w.car.f32(car::forward_speed);
        in.road_speed = w.car.f32(car::mean_wheel_speed);
        for (std::size_t i = 0; i < 3; ++i) {
            in.velocity[i] = w.car.f32(car::velocity + 4 * i);
            in.position[i] = w.car.i32(car::position + 4 * i);
        }
        in.gear = w.car.i32(car::gear);
        in.throttle = w.car.i32(car::throttle);
        in.engine_offset = feed->engine_offset;
        // This word is taken from the car as the step has left it so far, like the speeds and the
        // position above; the scales and switches around it come from the feed.
        in.surface = w.car.u32(wheel_surface) & surface_mask;
        in.speed_scale_switch = feed->speed_scale_switch;
        in.engine_off = feed->engine_off;
        in.not_full_volume = feed->not_full_volume;
        in.sound_mode = feed->sound_modes[n];
        in.state_word = feed->state_word;
        in.car_flag = feed->car_flag;
        in.speed_scale = feed->speed_scale;
        in.wheel_scale = feed->wheel_scale;
        in.surface_scale = feed->surface_scale;
        in.road_divisor = feed->road_divisor;
        in.position_scale = feed->position_scale;
        in.idle_speed = w.record.f32(record::idle_revs);
        in.listener = listener;
        in.listener_matrix = feed->listener_matrix;
        {
            // The sound object is borrowed only for this call, after the inputs are complete. The
            // scratch entry carries the same car's state from step to step.
            auto object = feed->sounds.objects[n].write();
            sound::car_sound_state(in, feed->scratch[n], *object);
        }
    });
}

// The step's per-step sound value of the car: its driven wheels' turns, counted from the wheel
// speeds by the race's three turn scales.
Status sound_ramp_part(StepContext& c) {
    SoundFeed* feed = c.caller.sound;
    if (!feed) return ok();
    const std::uint32_t n = current_object(c);
    return on_work(c, [&](CarWork& w) {
        const auto& k = feed->turn_scales;
        sound::driven_wheel_turns(feed->wheel_turns[n], w.car.f32(car::front_wheel_speed),
                                  w.car.f32(car::rear_wheel_speed), k[0], k[1], k[2]);
    });
}

// The stage's pace notes as the level load left them: the group tables copied out of their
// record, the call text read in place while the record is borrowed.
struct StageNotes {
    // Must live as long as the text span below, which points into the borrowed record. The numbers
    // and places are copies and do not depend on it.
    InlineSection<race::PaceNoteRecord>::Read record;
    std::uint32_t groups = 0;
    std::vector<std::uint32_t> numbers{}, places{};
    std::span<const std::uint8_t> text{};
};
StageNotes stage_notes(Session& session) {
    namespace pn = race::pace_notes;
    StageNotes notes{session.pace_notes.read()};
    const auto& record = notes.record;
    // The count is kept as the record gives it, even when it is larger than the tables, so that
    // the calls can see and refuse it.
    notes.groups = record->u32(pn::group_count);
    // A count past the tables is refused by the calls; only the tables' room is copied.
    const std::uint32_t copied = std::min<std::uint32_t>(notes.groups, pn::entries);
    for (std::uint32_t k = 0; k < copied; ++k) {
        notes.numbers.push_back(record->u32(pn::group_ends + 4 * k));
        notes.places.push_back(record->u32(pn::group_texts + 4 * k));
    }
    notes.text = std::span<const std::uint8_t>(record->data() + pn::text, pn::text_size);
    return notes;
}

Status pace_calls_part(StepContext& c) {
    SoundFeed* feed = c.caller.sound;
    if (!feed) return ok();
    // Stays a local of this function until the cue call returns, because the call's notes refer to
    // its tables and text instead of owning them.
    const StageNotes notes = stage_notes(c.session);
    const std::uint32_t positions = race::owner_shared::numsorted(c.session);
    sound::PaceCall call;
    call.notes = {positions, notes.groups, notes.numbers, notes.places, notes.text};
    call.pace_unit = feed->pace_unit;
    call.current_car = current_car_number(c.session);
    // The slot lookup is masked to 0 to 7, while current_car keeps the unmasked number.
    call.player_slot = feed->player_slots[call.current_car & 7];
    call.notes_off = feed->pace_notes_off;
    call.now = feed->sounds.sound_stamp;
    // Write access to the car is taken last, after the notes and the car number have been read
    // from the session.
    auto car = c.session.current_car.write();
    return sound::cue_car_sound_last(call, *car, feed->sounds, feed->shared);
}

// The step's sound mix: the current car's drive speed fed into the race's two weighted sums (the
// pace distance is the forward speed word).
Status sound_mix_part(StepContext& c) {
    SoundFeed* feed = c.caller.sound;
    if (!feed) return ok();
    const auto car = c.session.current_car.read();
    const ImageCRef<blocks::car_size> view(car->data());
    // A mute byte of 1 zeroes this car's share of the sums; other values let it count.
    feed_drive_speed(*feed, view.u32(car::model), view.u8(mute_byte), view.f32(car::front_wheel_speed),
                     view.f32(car::forward_speed));
    return ok();
}

Status placed_sound_part(StepContext& c) {
    SoundFeed* feed = c.caller.sound;
    if (!feed) return ok();
    const std::uint32_t n = current_object(c);
    sound::PlacedCarInputs in;
    {
        // The place and the car kind are copied out and the read access closed here, because the
        // fill below may need the current car for writing during the placing.
        auto car = c.session.current_car.read();
        const ImageCRef<blocks::car_size> view(car->data());
        in.position = place_of(view);
        feed->placed.car_kind = view.u32(car::model);
    }
    in.progress = feed->progress;
    in.next_threshold = feed->next_threshold;
    in.probe_argument = feed->probe_argument;
    in.position_scale = feed->position_scale;
    // The view mode plays no part here, unlike in listener_place: the first player's place is used
    // whenever there is one, and the default place otherwise.
    in.listener = feed->first_player_place.value_or(feed->default_listener);
    in.listener_matrix = feed->listener_matrix;
    // The placing drops part 5 + level through the falling parts' own slot fill; without the
    // race's part settings no part falls.
    const sound::FillRaceSlot fill =
        feed->fill_race_slot ? feed->fill_race_slot : sound::FillRaceSlot([&c](std::uint32_t part, std::uint32_t) -> Status {
            // Reports success, so a race without falling parts still gets its placed sound.
            if (!c.caller.part_fall || !c.caller.part_fall->slots) return ok();
            const float throw_factor = part_limits(c.session).throw_factor;
            const std::uint32_t number = current_car_number(c.session);
            // The slot fill works on the car of the running step through on_work, and its status
            // travels back through the placing to the step.
            return on_work(c, [&](CarWork& w) {
                return fill_race_slot(*c.caller.part_fall, throw_factor, *c.caller.part_fall->slots, number, w.car, part);
            });
        });
    auto object = feed->sounds.objects[n].write();
    return sound::place_car_sound(feed->placed, in, *object, fill);
}

Status share_engine_part(StepContext& c) {
    SoundFeed* feed = c.caller.sound;
    if (!feed) return ok();
    const std::uint32_t n = current_object(c);
    auto object = feed->sounds.objects[n].write();
    // The bursts and kept entries belong to the same index as the object; mixing indices would
    // carry one car's engine sound state into another.
    sound::share_engine_sound(feed->bursts[n], feed->kept[n], *object);
    return ok();
}

// The current car's contact sounds over its one sound object, given to fn.
template <typename F>
Status with_contact_sounds(StepContext& c, F&& fn) {
    SoundFeed* feed = c.caller.sound;
    if (!feed) return ok();
    const std::uint32_t number = current_car_number(c.session);
    // Refused before the number is used as an index, since neither the objects nor the switches
    // have an entry past the car count.
    if (number >= blocks::car_count) return Error::bad_input(std::string(sound::car_past_seven));
    auto object = feed->sounds.objects[number].write();
    // The accessor ignores the number it is asked for and gives the current car's object. It
    // refers to the local borrow, so the ContactSounds must not outlive this function.
    sound::ContactSounds sounds{[&](std::uint32_t) -> sound::RaceSoundObject& { return *object; }, {}, feed->contact_view};
    // The switches are filled for all cars and reduced to 0 or 1, whatever nonzero value marks a
    // viewed car.
    for (std::size_t k = 0; k < blocks::car_count; ++k) sounds.switches[k] = c.caller.viewed_cars[k] != 0 ? 1 : 0;
    return fn(sounds, number);
}

}  // namespace

std::array<float, 3> sound_point(const ImageCRef<blocks::car_size>& car) {
    const Place place = place_of(car);
    // Whole numbers beyond 16,777,216 may round in the conversion: 16,777,217 becomes 16,777,216.
    return {static_cast<float>(place[0]), static_cast<float>(place[1]), static_cast<float>(place[2])};
}

void follow_view_car(SoundFeed& feed, Session& session, std::uint32_t handle) {
    // Without a view car the race is heard from the default place.
    feed.view_mode = handle != 0 ? 1 : 0;
    feed.view_car = handle;
    // Leaves the default place and the camera as the last followed car set them, so after a view
    // ends the race is heard from there unless the first player has a place.
    if (handle == 0) return;
    const std::uint32_t n = race::blocks_store::checked_handle_car(handle);
    auto cars = race::blocks_store::car_blocks_ref(session);
    const ImageCRef<blocks::car_size> car(cars->data() + n * blocks::car_size);
    // These are copies, not links to the car: they stay where they are until the next call, so a
    // moving view car needs this call repeated.
    feed.default_listener = place_of(car);
    feed.contact_view.camera = sound_point(car);
}

void feed_drive_speed(SoundFeed& feed, std::uint32_t car_kind, std::uint8_t mute, float drive_speed_a,
                      float pace_distance) {
    // Returns before either sum is touched, so a car of another kind changes neither the speeds
    // nor the weights.
    if (!feeds_speed(car_kind)) return;
    const std::int32_t on = mute == 1 ? 0 : 1;
    const float a = on ? drive_speed_a : 0.0f;
    // The lead is how far the front wheels' speed runs ahead of the forward speed: 30 against 25
    // gives 5, and a locked wheel gives a negative lead. A muted car passes 0 for both values and
    // for the switch.
    const float lead = on ? (x87::Value(drive_speed_a) - x87::Value(pace_distance)).f32() : 0.0f;
    add_weighted_to_four(a, feed.drive_sum.weight_a, on, feed.drive_sum.weight_b, feed.drive_sum.sums);
    add_weighted_to_four(lead, feed.lead_sum.weight_a, on, feed.lead_sum.weight_b, feed.lead_sum.sums);
}

bool hit_waiting(StepContext& c) {
    SoundFeed* feed = c.caller.sound;
    if (!feed) return false;
    // Only looks at the request and leaves it in place, so asking again in the same step gives the
    // same answer.
    return feed->sounds.objects[current_object(c)].read()->hit.requested != 0;
}

Status hit_sound(StepContext& c, const CarImage& car, std::uint32_t sample, std::int32_t volume) {
    // Taken from the car image passed in, which may be ahead of the car's block in the session
    // while a step is running.
    const std::array<float, 3> point = sound_point(car);
    return with_contact_sounds(c, [&](sound::ContactSounds& s, std::uint32_t number) {
        return sound::car_sounds(s.object(number), sound::hit_places, sample, volume, point, s.view);
    });
}

Status scrape_sound(StepContext& c, const CarImage& car, float strength) {
    const std::array<float, 3> point = sound_point(car);
    return with_contact_sounds(c, [&](sound::ContactSounds& s, std::uint32_t number) {
        return sound::place_sound_e1(s, number, strength, point);
    });
}

Status object_sound(StepContext& c, const sound::CourseTouch& course, sections::LitFaceList& lit,
                    const sound::FaceTouch& touch) {
    const std::uint32_t number = current_car_number(c.session);
    SoundFeed* feed = c.caller.sound;
    // Without a feed the touch still goes through place_sound_object, because the course and the
    // lit face list are handed to it as well. The stand-by accessor panics if a sound object is
    // asked for, so the silent path must not reach one.
    if (!feed) {
        sound::ContactSounds silent{[](std::uint32_t) -> sound::RaceSoundObject& {
            panic("a contact sound without the race's sound objects");
        }};
        return sound::place_sound_object(silent, course, lit, number, touch);
    }
    return with_contact_sounds(c, [&](sound::ContactSounds& s, std::uint32_t car) {
        return sound::place_sound_object(s, course, lit, car, touch);
    });
}

// Fills six entries of the part table and leaves the others alone; the step, not this function,
// decides the order in which they run.
void add_sound_parts(StepParts& parts) {
    parts.car_sound_state = sound_state_part;
    parts.sound_ramp = sound_ramp_part;
    parts.sound_mix = sound_mix_part;
    parts.cue_car_sound_last = pace_calls_part;
    parts.place_car_sound = placed_sound_part;
    parts.share_engine_sound = share_engine_part;
}

}  // namespace zelk::physics
