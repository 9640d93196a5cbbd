/*
 * Turns the eight car object slots and the race's cars into draw calls, after checking what they
 * refer to. The slots are read out of the store as plain values, checked against the car pointers,
 * filtered by player count, game mode and view, and then placed into the shared view records that
 * the object drawer reads. Those records are overwritten slot by slot, so each object must be
 * drawn before the next is placed. The shadow step instead works through callbacks and fills one
 * list and one source block anew for each car.
 */
#include "scene/drawing/placed_objects.hpp"

#include <cstring>
#include <string>

#include "draw_calls/states/states.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/car_places.hpp"
#include "zelk/base/memory/session_fields.hpp"

namespace zelk::scene {

namespace {

// Copied bytewise because the offset need not be aligned. No bounds check is made, so the caller
// must guarantee four bytes from this offset.
std::int32_t i32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

x87::Matrix4 placed_objects_matrix_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    x87::Matrix4 m;
    std::memcpy(m.m.data(), bytes.data() + at, 64);
    return m;
}

Error fail(std::string_view text) { return Error::bad_input(std::string(text)); }

bool car_object(std::int32_t n) { return n >= first_car_object && n <= last_car_object; }

// A car's object needs its car's block: none is an error, a word that names no car is refused.
Status check_slot_car(std::int32_t number, std::span<const std::uint32_t, 8> car_pointers) {
    if (!car_object(number)) return ok();
    // The guard above keeps the index in 0..7: objects 80..99 belong to car 0, and 239 gives 159 /
    // 20 = 7.
    const std::uint32_t word = car_pointers[static_cast<std::uint32_t>(number - first_car_object) / 20];
    if (word == 0) return fail(slot_car_without_block);
    // Called for its check alone; nothing it may return is used.
    race::blocks_store::checked_handle_car(word);
    return ok();
}

// dest = a . b, over a copy of dest so that its fourth column keeps what it held.
void compose_into(x87::Matrix4& dest, const x87::Matrix4& a, const x87::Matrix4& b) {
    x87::Matrix4 scratch = dest;
    race::compose_matrices(dest, a, b, scratch);
}

// Light, placement and matrices of one slot's object, as the object drawer reads them.
void place_slot_object(const CarObjectSlot& slot, const PlacedObjectLight& light, PlacedObjectsView& view) {
    ObjectFields& f = view.fields;
    view.draw_word = 0;
    f.light_index_low = 0;
    f.light_index_high = 255;
    f.light_index = static_cast<std::uint32_t>(light.base_level);
    f.light_strength = static_cast<std::uint32_t>(light.strength);
    f.light_angles = {-light.heading, light.elevation};
    f.object_mode = 1;
    f.light_word = 2;

    ViewWork& w = view.view;
    w.object = slot.matrix;
    // Added as unsigned so that a sum past the range wraps instead of being undefined: 2147483647
    // plus a lift of 1 becomes -2147483648.
    const std::int32_t y = static_cast<std::int32_t>(static_cast<std::uint32_t>(slot.y) + static_cast<std::uint32_t>(slot.lift));
    f.object_position = {slot.x, y, slot.z};
    // Just these three cells of the placement are written; the others keep what the view work
    // already held.
    for (int i = 0; i < 3; ++i) w.placement.at(3, i) = x87::int_to_f32(f.object_position[i]);
    x87::Matrix4 placed, object_placed;
    // The order is fixed: this call fills the matrix that the next one combines with the object's
    // own, and the view comes last.
    offset_matrix(w.placement, w.offset, placed);
    offset_matrix(w.object, placed, object_placed);
    compose_into(w.object_view, object_placed, w.view);
    f.matrix = w.object_view;
}

}  // namespace

// The matrix takes bytes 0..63 and the five integers follow at fixed offsets. Bytes 80..91 and
// 96..119 of the slot are not read.
CarObjectSlot read_car_object_slot(std::span<const std::uint8_t, car_object_slot_bytes> bytes) {
    CarObjectSlot slot;
    slot.matrix = placed_objects_matrix_at(bytes, 0);
    slot.number = i32_at(bytes, 64);
    slot.x = i32_at(bytes, 68);
    slot.y = i32_at(bytes, 72);
    slot.z = i32_at(bytes, 76);
    slot.lift = i32_at(bytes, 92);
    return slot;
}

// Slot k starts at 2304 + 120 * k, so the last ends at byte 3264. The store must be at least that
// long, since the subspan does not check it.
std::array<CarObjectSlot, car_object_slot_count> read_car_object_slots(std::span<const std::uint8_t> store) {
    std::array<CarObjectSlot, car_object_slot_count> slots;
    for (std::uint32_t k = 0; k < car_object_slot_count; ++k)
        slots[k] = read_car_object_slot(
            store.subspan(car_object_slots_at + car_object_slot_bytes * k).first<car_object_slot_bytes>());
    return slots;
}

bool placed_object_drawn(const PlacedObjectChoice& choice, std::int32_t number) {
    if (choice.player_count == 1) return true;
    if (choice.game_mode == 0 || choice.game_mode == 2) return true;
    // Objects 80..239 give entries 0..7. The remainder keeps other numbers inside the table too:
    // 240 gives 160 / 20 = 8, which becomes entry 0.
    const std::uint32_t entry = ((static_cast<std::uint32_t>(number) - 80u) / 20u) % 8u;
    const CarViewEntry& car = choice.cars_view[entry];
    // View byte 4 hands the decision to the race's own view value. There, -1 selects the objects
    // of cars whose flag is clear, and another value selects flagged cars with that same value.
    if (choice.view_byte == 4) {
        if (choice.race_view == -1) return car.flag == 0;
        return car.flag != 0 && car.value == choice.race_view;
    }
    // Without the three-player flag just the low bit counts, so view bytes 0 and 2 both show view
    // 0, and 1 and 3 both show view 1.
    const std::int32_t view = choice.three_players ? choice.view_byte : (choice.view_byte & 1);
    return car.flag != 0 && car.value == view;
}

// Empty slots are skipped, and the first slot that fails ends the pass with its error.
Status check_slot_cars(std::span<const CarObjectSlot, car_object_slot_count> slots,
                       std::span<const std::uint32_t, 8> car_pointers) {
    for (const CarObjectSlot& slot : slots)
        if (slot.number != 0) ZELK_TRY(check_slot_car(slot.number, car_pointers));
    return ok();
}

PlacedObjectLight read_placed_object_light(const BlockPlace<blocks::SceneVars>& scene) {
    const auto word = [](std::uint32_t value) { return static_cast<std::int32_t>(value); };
    // The values fill the struct by position, so these reads must stay in the order of its fields.
    return {word(fields::scene_place_word<1584>(scene)), word(fields::scene_place_word<1668>(scene)),
            word(fields::scene_place_word<1672>(scene)), word(fields::scene_place_word<1704>(scene))};
}

Status draw_placed_objects(std::span<const CarObjectSlot, car_object_slot_count> slots,
                           std::span<const std::uint32_t, 8> car_pointers, const PlacedObjectChoice& choice,
                           const PlacedObjectLight& light, PlacedObjectsView& view) {
    // All slots are checked before the first is drawn, so a bad one found here leaves the view
    // records untouched and nothing drawn.
    ZELK_TRY(check_slot_cars(slots, car_pointers));
    ObjectFields& f = view.fields;
    for (const CarObjectSlot& slot : slots) {
        if (slot.number == 0) continue;
        // The pointers are a view of the caller's memory, so the word is read again just before
        // its object is drawn.
        ZELK_TRY(check_slot_car(slot.number, car_pointers));
        // Set ahead of the choice, so a slot that is not drawn in this view still leaves its
        // number in the fields.
        f.object_number = static_cast<std::uint32_t>(slot.number);
        if (!placed_object_drawn(choice, slot.number)) continue;
        place_slot_object(slot, light, view);
        // Done for each drawn slot, so that nothing cached under the previous object's placement
        // is taken for this one.
        for (ShineCacheEntry& entry : f.shine_cache) entry.light_word = 0xFFFFFC19;  // -999: no entry matches
        f.shine_cache_on = true;
        ZELK_TRY(view.draw_object());
        f.shine_cache_on = false;
    }
    return ok();
}

Status draw_car_shadows(const CarShadowsScene& scene, CarShadowList& list, CarShadowSource& source,
                        draw_calls::DrawRecorder& recorder) {
    const std::uint32_t n = scene.race_car_count;
    if (n < 1 || n > 8) return fail(race_cars_bad);
    // The places are all checked before the list is cleared or a state is recorded, so a null
    // block found here has no side effects.
    for (std::uint32_t i = 0; i < n; ++i)
        if (!scene.car_block_place(i)) return fail(null_car_block);
    list = {};
    draw_calls::states::set_state(recorder, 0, depth_write_state);
    // Must follow the clearing of the list, which would set it back to 0.
    list.height_offset = shadow_height_offset;
    // The loop runs over places in the race, while the drawing words and parts are indexed by car
    // number. The snapshot turns a place into a car, and the two need not be equal.
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto block = ZELK_TRY(scene.block_at_place(i));
        std::memcpy(source.data(), block.data(), source.size());
        const std::uint32_t car = ZELK_TRY(scene.snapshot_place(i));
        // The number indexes the eight drawing words next, so it has to be in 0..7.
        if (car > 7) return fail(state_bits_not_car);
        if (scene.draw_words[car] == 0) continue;
        list.corner_count = static_cast<std::uint32_t>(i32_at(source, shadow_corner_count_at));
        // The snapshot is taken a second time, and the matrix follows this newer number. It needs
        // its own range check because it may differ from the first.
        const std::uint32_t again = ZELK_TRY(scene.snapshot_place(i));
        if (again > 7) return fail(state_bits_not_car);
        const x87::Matrix4 matrix = placed_objects_matrix_at(scene.parts_of(again), 256);
        // Both shadows use the same corners, source and matrix and differ in elevation alone; the
        // one along the light is drawn first.
        if (scene.light_shadow != 0) ZELK_TRY(scene.draw_car_shadow(list, source, matrix, scene.light_elevation));
        ZELK_TRY(scene.draw_car_shadow(list, source, matrix, straight_down));
    }
    draw_calls::states::set_state(recorder, 1, depth_write_state);
    return ok();
}

}  // namespace zelk::scene
