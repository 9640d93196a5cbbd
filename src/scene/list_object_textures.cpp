/*
 * Loads the object numbered in each filled slot of the object list: the number picks a path text,
 * the file is read into one shared buffer, and the shapes are read out of that buffer. Each file
 * replaces the one before, so a slot's texture list and all its cuts are taken before the next
 * file is read. Slots from 80 on come in runs of twenty, where the slot's place in its run says
 * which cut of the car is wanted. The running totals in the object tables are reset at the start
 * and become byte counts at the end. The first refusal ends the load and leaves the slots already
 * filled as they are.
 */
#include "scene/list_object_textures.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include <fmt/format.h>

#include "owners/owners.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "scene/file_numbers_store.hpp"
#include "scene/objects.hpp"
#include "scene/read_whole_file.hpp"
#include "zelk/base/memory/object_tables.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::scene {
namespace {

// The object file texts of a group of object numbers: the ".ro3" text opened, the ".lwo" text
// whose digits are written too, and where the four digits stand in each.
struct ObjectGroup {
    // Offsets into the store's path bytes: the digits stand at the text's start plus digits, and
    // its last character at start plus length - 1.
    std::uint32_t first_number;
    std::size_t ro3_at, lwo_at, digits, length;
};
// Ordered from the highest first number down, because the first group that the number reaches is
// taken: 650 passes over 800 and stops at 600. In ascending order the group of 0 would take every
// number.
constexpr ObjectGroup object_groups[] = {
    {800, 156, 181, 16, 24},
    {600, 106, 131, 16, 24},
    {400, 66, 86, 11, 19},
    {0, 26, 46, 11, 19},
};

const ObjectGroup& group_of(std::uint32_t number) {
    for (const ObjectGroup& group : object_groups)
        if (number >= group.first_number) return group;
    return object_groups[3];
}

// Copied with memcpy because the offset need not be a multiple of 4. The caller keeps at + 4
// within the buffer.
std::uint32_t u32_at(std::span<const std::uint8_t> buffer, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, buffer.data() + at, 4);
    return value;
}

// Names the object's file, reads it over the buffer; whether bytes were read. The buffer past a
// read file's bytes is cleared, so a short (cut) file reads as its own bytes and zeros, never as
// the tail of the file read before it; a missing file leaves the last file in the buffer.
Result<bool> read_object_file(SceneOwner& scene, std::uint32_t number) {
    const ObjectGroup& group = group_of(number);
    const std::string digits = fmt::format("{:04}", number % 10000);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(digits.data()), 4);
    // Object 405 is in the group of 400, so "0405" goes to bytes 77..80 for the first text and
    // 97..100 for the second. Both texts are kept on the same number though the first is the one
    // opened here.
    ZELK_TRY(file_numbers_store::write_path_bytes(scene, group.ro3_at + group.digits, bytes));
    ZELK_TRY(file_numbers_store::write_path_bytes(scene, group.lwo_at + group.digits, bytes));
    // The last character is put back to '3' before the text is used as a name, at byte 66 + 19 - 1
    // = 84 for the group of 400.
    const std::uint8_t three[1] = {'3'};
    ZELK_TRY(file_numbers_store::write_path_bytes(scene, group.ro3_at + group.length - 1, three));
    const std::string name = ZELK_TRY(file_numbers_store::path_text(scene, group.ro3_at));
    const std::size_t read = ZELK_TRY(read_whole_file(name, scene.object_buffer));
    if (read == 0) return false;
    std::fill(scene.object_buffer.begin() + static_cast<std::ptrdiff_t>(read), scene.object_buffer.end(), std::uint8_t{0});
    return true;
}

// The distinct texture words of the object in the buffer, in order of first appearance.
Result<std::vector<std::uint32_t>> texture_words(std::span<const std::uint8_t> buffer) {
    // Held in 64 bits so that 12 * points and the steps over the faces cannot wrap round and pass
    // the room check below.
    const std::uint64_t points = u32_at(buffer, 4), faces = u32_at(buffer, 8);
    if (faces == 0) return Error::bad_input(std::string(no_faces_file));
    std::vector<std::uint32_t> words;
    std::uint64_t at = object_header_size + 12 * points;
    for (std::uint64_t f = 0; f < faces; ++f) {
        // Tested before each face, since the offset comes from counts in the file itself; a count
        // too large is caught here on the next face, before anything is read there.
        if (at + 8 > object_room) return Error::bad_input(std::string(past_room));
        const std::uint64_t count = u32_at(buffer, at);
        const std::uint32_t word = u32_at(buffer, at + 4);
        if (std::find(words.begin(), words.end(), word) == words.end()) {
            // Reached when a 257th distinct word turns up; repeats of a listed word do not count
            // towards the limit.
            if (words.size() == 256) return Error::bad_input(std::string(too_many_textures));
            words.push_back(word);
        }
        // A face takes 16 bytes and 16 more for each of its count, so a face of count 3 is 64
        // bytes long.
        at += 16 + 16 * count;
    }
    return words;
}

// Slots 0..63 have their list kept in the table, the count first and the words after it. Slot 64,
// which the caller also sends here, just replaces last_textures.
Status list_textures(SceneOwner& scene, std::uint32_t slot) {
    ObjectTables& t = scene.objects;
    t.last_textures = ZELK_TRY(texture_words(scene.object_buffer));
    if (slot >= 64) return ok();
    const std::size_t count = t.last_textures.size();
    // Counted in bytes against a table of 1,024 words. Slot 63 starts at word 1008, so its count
    // and at most 15 textures fit.
    if (4 * (16 * std::size_t{slot} + 1 + count) > 4096) return Error::bad_input(std::string(list_leaves_records));
    t.texture_lists[16 * slot] = static_cast<std::uint32_t>(count);
    std::copy(t.last_textures.begin(), t.last_textures.end(), t.texture_lists.begin() + 16 * slot + 1);
    return ok();
}

Status read_into(Session& session, SceneOwner& scene, std::uint32_t slot, const ShapeSelect& select, bool centre) {
    const ShapeAnswer answer = ZELK_TRY(read_slot_shape(scene.object_buffer, slot, select, centre));
    return add_object_shape(session, scene, answer, slot);
}

// Turns the optional refusal of room_check into a Status, so that callers can pass it on with
// ZELK_TRY.
Status check_room(Session& session, const SceneOwner& scene) {
    if (auto full = room_check(session, scene)) return *full;
    return ok();
}

// One part of a car: part 0 cuts the object into sixteen slots by the model's masks, part 10
// reads the body, part 11 the whole object.
Status load_car_part(Session& session, SceneOwner& scene, std::uint32_t slot, std::uint32_t number) {
    // Slot 107 gives part 7 of the run that starts at slot 100. Parts other than 0, 10 and 11 read
    // no shape of their own and go straight to the room check.
    const std::uint32_t part = (slot - 80) % 20;
    const std::uint32_t first = slot - part;
    const CarPartMasks masks = ZELK_TRY(car_part_masks(session, model_of_object(number)));
    const bool turn = number >= 400 && number <= 599;
    auto select = [&](std::uint32_t mask, bool keep_all) {
        return ShapeSelect{mask, object_y_offset, keep_all, turn};
    };
    if (part == 0) {
        struct Cut {
            std::uint32_t offset;
            std::uint32_t mask;
            bool centred;
        };
        // Masks a to d are each read twice, as they stand into offsets 1..4 and centred into 5..8.
        // Offsets 10 and 11 are left out because those slots are filled by their own parts below.
        // With a, b, c, d of 1, 2, 4, 8 the body mask is 0xFFFFFFF0.
        const Cut cuts[] = {{0, masks.body(), false}, {1, masks.a, false}, {2, masks.b, false}, {3, masks.c, false},
                            {4, masks.d, false},      {5, masks.a, true},  {6, masks.b, true},  {7, masks.c, true},
                            {8, masks.d, true},       {9, masks.e, true},  {16, masks.l, true}, {17, masks.m, true},
                            {13, masks.g, true},      {14, masks.h, true}, {12, masks.o, true}, {15, masks.r, true}};
        for (const Cut& cut : cuts) ZELK_TRY(read_into(session, scene, first + cut.offset, select(cut.mask, false), cut.centred));
    } else if (part == 10) {
        ZELK_TRY(read_into(session, scene, slot, select(masks.body(), false), false));
    } else if (part == 11) {
        ZELK_TRY(read_into(session, scene, slot, select(0xFFFFFFFFu, true), false));
    }
    return check_room(session, scene);
}

}  // namespace

std::uint32_t model_of_object(std::uint32_t number) {
    const auto& objects = race::car_models::table[1];
    for (std::uint32_t model = 0; model < race::car_models::model_count; ++model) {
        const auto object = static_cast<std::uint32_t>(objects[model]);
        if (number == object || number == object + 1) return model;
    }
    return race::car_models::model_count;
}

// The first four record words are used as masks directly; the others hold a group number that
// becomes a single bit.
Result<CarPartMasks> car_part_masks(Session& session, std::uint32_t model) {
    CarPartMasks masks;
    if (model >= race::car_models::model_count) return masks;  // no model: no part groups, all body
    const auto place = BlockPlace<blocks::CarModels>::live(session.car_models);
    auto word = [&](std::uint32_t at) { return session::model_record_word(place, model, at); };
    auto group_mask = [&](std::uint32_t at) -> Result<std::uint32_t> {
        const auto group = static_cast<std::int32_t>(ZELK_TRY(word(at)));
        // Group 5 gives 0x20. The -1 has to be tested first, as -1 & 31 would give bit 31; the &
        // 31 keeps the shift within the word's width.
        return group == -1 ? 0u : 1u << (static_cast<std::uint32_t>(group) & 31);
    };
    masks.a = ZELK_TRY(word(0)), masks.b = ZELK_TRY(word(4)), masks.c = ZELK_TRY(word(8)), masks.d = ZELK_TRY(word(12));
    masks.e = ZELK_TRY(group_mask(20)), masks.g = ZELK_TRY(group_mask(52)), masks.h = ZELK_TRY(group_mask(56));
    masks.l = ZELK_TRY(group_mask(44)), masks.m = ZELK_TRY(group_mask(48)), masks.o = ZELK_TRY(group_mask(40));
    masks.r = ZELK_TRY(group_mask(60));
    // Adds bits 25 and 26 to whatever group the record gave; model 13 below gets bits 24 and 25.
    if (model == 4 || model == 7) masks.g |= 0x6000000u;
    if (model == 13) masks.g |= 0x3000000u;
    return masks;
}

Status list_object_textures(Session& session, SceneOwner& scene) {
    SharedTable& points = session.object_points;
    if (points.absent()) {
        if (points.storage_size() >= 4) return Error::bad_input(std::string(points_room_without_memory));
    } else {
        // Rounded down to whole words: a length of 10 bytes clears 8.
        std::vector<std::uint8_t> zeros(points.byte_length() / 4 * 4, 0);
        ZELK_TRY(shared_table::write_bytes(points, 0, zeros));
    }
    ObjectTables& t = scene.objects;
    const ObjectTables::SlotWords list = t.object_list;
    t.first_point = t.point_count = t.normal_count = t.first_face = t.face_count = {};
    // Points are counted from 1 and faces from 0, so a list with no objects still ends with 12
    // bytes of points memory used.
    t.running_points = 1;
    t.running_faces = 0;
    t.faces_used = 0;
    // -1 stays as the number of a slot whose list entry is 0, since the loop passes over such
    // slots.
    t.slot_numbers.fill(-1);
    t.slot_read.fill(false);
    t.last_textures.clear();
    for (std::uint32_t slot = 0; slot < object_slots; ++slot) {
        const std::uint32_t number = list[slot];
        if (number == 0) continue;
        t.slot_numbers[slot] = static_cast<std::int32_t>(number);
        const bool read = ZELK_TRY(read_object_file(scene, number));
        t.slot_read[slot] = read;
        // A slot whose file gave no bytes gets no texture list, but its shape is still read from
        // what the buffer holds; slot_read tells the two cases apart.
        if (slot <= 64 && read) ZELK_TRY(list_textures(scene, slot));
        if (slot < 80) {
            const bool turn = number >= 400 && number <= 599;
            ZELK_TRY(read_into(session, scene, slot, {0xFFFFFFFFu, object_y_offset, true, turn}, false));
            // Tested after each slot, so the load stops at the slot that overfills the memories.
            ZELK_TRY(check_room(session, scene));
        } else {
            ZELK_TRY(load_car_part(session, scene, slot, number));
        }
    }
    t.points_memory_used = t.running_points * 12;
    t.faces_memory_used = t.faces_used;
    return ok();
}

}  // namespace zelk::scene
