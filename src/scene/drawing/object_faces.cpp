// Stages 4 to 6 of an object's drawing: the faces listed with their hiding rules, back-face test
// and sort key; sorted largest key first; and each listed face lit, fogged and drawn.
#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "scene/drawing/object_draw.hpp"
#include "scene/drawing/polygon_path.hpp"
#include "scene/face_tests.hpp"

namespace zelk::scene {
namespace {

inline constexpr std::string_view bad_face_count = "an object of no faces, or of more than the list holds";
inline constexpr std::string_view face_past_table = "a face's number past the table";
inline constexpr std::string_view face_not_there = "a face that is not there";
inline constexpr std::string_view list_full = "no room in the list of faces";
inline constexpr std::string_view object_faces_object_past_tables = "an object's number past the tables";
inline constexpr std::string_view too_many_listed = "more faces listed than the list holds";
inline constexpr std::string_view faces_sort_past_list = "the faces' sort went past the list";
inline constexpr std::string_view bad_vertex_count = "a face of no vertices or more than 64, or no records";
inline constexpr std::string_view no_records_for_points = "no records for the points";

// A face with this switch number is shown by a wake count of the car, not by a word of the face
// switches.
inline constexpr std::uint8_t wake_switch = 28;

Error object_faces_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// The 16-byte head of a face record.
struct FaceHead {
    std::uint32_t vertex_count = 0;
    std::uint16_t texture = 0;
    std::uint8_t switch_number = 0, part = 0, flags = 0, shine = 0, grey = 0, switch_value = 0;
};

// Needs at least 12 bytes; the last four of the 16-byte head are not read. The fields are copied
// one by one, so FaceHead's own order need not match the record.
FaceHead head_of(std::span<const std::uint8_t> bytes) {
    FaceHead head;
    std::memcpy(&head.vertex_count, bytes.data(), 4);
    std::memcpy(&head.texture, bytes.data() + 4, 2);
    head.switch_number = bytes[6];
    head.part = bytes[7];
    head.flags = bytes[8];
    head.shine = bytes[9];
    head.grey = bytes[10];
    head.switch_value = bytes[11];
    return head;
}

// Copied whole from the record by `vertex_of`, so the order and the 16-byte size of these fields
// must stay as they are.
struct FaceVertex {
    std::int32_t point = 0, u = 0, v = 0;
    std::uint32_t light = 0;
};

// Vertices follow the 16-byte head at 16 bytes each, so vertex 2 starts at byte 48. The caller
// must have copied the record at least that far.
FaceVertex vertex_of(std::span<const std::uint8_t> bytes, std::uint32_t k) {
    FaceVertex vertex;
    std::memcpy(&vertex, bytes.data() + 16 + 16 * std::size_t{k}, 16);
    return vertex;
}

// The sum is made in 64 bits so that a large first_face cannot wrap back into the table. A number
// within the limit but past the span's end reads as 0 and is refused like an absent face.
Result<std::uint32_t> face_address(const ObjectDraw& draw, std::uint32_t face) {
    const std::uint64_t f = std::uint64_t{draw.fields.first_face} + face;
    if (f >= face_words) return object_faces_refused(face_past_table);
    const std::uint32_t address = f < draw.scene.face_addresses.size() ? draw.scene.face_addresses[f] : 0;
    if (address == 0) return object_faces_refused(face_not_there);
    return address;
}

Result<FaceHead> read_head(const ObjectDraw& draw, std::uint32_t address) {
    std::array<std::uint8_t, 12> bytes{};
    ZELK_TRY(shared_table::object_faces_copy(draw.scene.faces, address, bytes));
    return head_of(bytes);
}

// The range test comes first because shifting a 32-bit word by 32 or more is undefined; such a
// part counts as not set.
bool bit_of(std::uint32_t mask, std::uint32_t part) {
    return part < 32 && ((mask >> part) & 1) != 0;
}
// A pair left at its default 0xFFFFFFFF matches no part, since parts are masked to 0..31 before
// they get here.
bool in_pair(const std::array<std::uint32_t, 2>& pair, std::uint32_t part) {
    return pair[0] == part || pair[1] == part;
}

// Whether the car body's part is drawn.
bool body_part_drawn(const ObjectDraw& draw, std::uint32_t part) {
    const ObjectFields& f = draw.fields;
    if (!bit_of(f.parts_shown, part)) return false;
    // Display word 5 takes the permission from the scene's per-part switches; any other value
    // takes it from the object's own mask, or from all_parts_allowed, which overrides that mask.
    const bool allowed = draw.scene.display_word != 5 ? f.all_parts_allowed != 0 || bit_of(f.parts_allowed, part)
                                                      : draw.scene.part_switches[part & 31] != 0;
    if (!allowed) return false;
    if (part == f.lamp_part && draw.scene.show_lamp_part == 0) return false;
    // The two pairs are alternatives: choice 0 shows pair a and hides pair b, choice 1 does the
    // reverse, and any other choice shows both. A part in both pairs follows pair a's rule.
    if (in_pair(f.part_pair_a, part)) return f.part_pair_choice != 1;
    if (in_pair(f.part_pair_b, part)) return f.part_pair_choice != 0;
    return true;
}

// Switch number 0 means the face has no condition. Otherwise the face shows when the switch's word
// equals the value in its head, except for the wake switch, which compares a count.
Result<bool> switch_shows(const ObjectDraw& draw, const FaceHead& head) {
    const std::uint8_t s = head.switch_number, w = head.switch_value;
    if (s == 0) return true;
    if (s == wake_switch) {
        // For a wake face the switch value names the counter, 1 to 6. Outside a race, with another
        // value or with no wake step, the face is hidden and the drawing goes on.
        if (draw.scene.race_objects == 0 || w < 1 || w > 6 || !draw.steps.wake_count) return false;
        return ZELK_TRY(draw.steps.wake_count(w)) >= 10;
    }
    // Only 64 switch words exist; a higher number reads as 0, so its face shows only when its
    // switch value is 0 too.
    const std::uint32_t word = s < 64 ? draw.scene.face_switches[s] : 0;
    return word == w;
}

std::size_t slot_at(std::uint32_t k) {
    return entry_at(k);
}

}  // namespace

std::optional<std::uint32_t> car_model_of_kind(std::uint32_t kind) {
    // The first kind of each model's pair, by model (model 31 has none).
    static constexpr std::array<std::uint32_t, 34> first_kind{
        401, 403, 405, 407, 409, 411, 451, 415, 417, 419, 421, 423, 425, 427, 429, 431, 433,
        435, 437, 439, 441, 443, 445, 447, 413, 449, 453, 455, 457, 459, 463, 0,   465, 570};
    // Each model owns two neighbouring kinds: 401 and 402 give model 0, 413 and 414 give model 24.
    // The test for 0 keeps kinds 0 and 1 from matching the empty place of model 31.
    for (std::uint32_t model = 0; model < first_kind.size(); ++model)
        if (first_kind[model] != 0 && (kind == first_kind[model] || kind == first_kind[model] + 1)) return model;
    return std::nullopt;
}

// A quicksort in place around the middle entry's key, with both bounds inclusive. Keys 5, 9, 7
// take pivot 9 and become 9, 5, 7; the loop then sorts the last two, giving 9, 7, 5. Each index is
// checked before it is used, so a bad range is refused instead of read.
Status sort_faces(std::span<FaceEntry> entries, std::uint32_t low, std::uint32_t high) {
    const auto n = static_cast<std::int64_t>(entries.size());
    const auto inside = [n](std::int64_t i) { return i >= 0 && i < n; };
    std::int64_t lo = low, hi = high;
    while (lo < hi) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (!inside(mid)) return object_faces_refused(faces_sort_past_list);
        // The key is kept by value because the swaps below can move the pivot's entry.
        const std::uint32_t pivot = entries[mid].sort_key;
        std::int64_t i = lo, j = hi;
        for (;;) {
            if (!inside(i) || !inside(j)) return object_faces_refused(faces_sort_past_list);
            if (pivot < entries[i].sort_key) ++i;
            for (;;) {
                if (!inside(j)) return object_faces_refused(faces_sort_past_list);
                if (!(entries[j].sort_key < pivot)) break;
                --j;
            }
            if (i == j) break;
            if (!inside(i)) return object_faces_refused(faces_sort_past_list);
            std::swap(entries[i], entries[j]);
            // Without this step two entries that both hold the pivot's key would be swapped for
            // ever, since neither i nor j would move.
            if (entries[i].sort_key == entries[j].sort_key) ++i;
        }
        // Entry i is now in its final place. The part before it is sorted by recursion and the
        // part after it by the next turn of the loop.
        if (i > 0 && lo < i - 1) ZELK_TRY(sort_faces(entries, static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(i - 1)));
        lo = i + 1;
    }
    return ok();
}

// Builds the list that stages 5 and 6 work on, keeping the faces that pass the hiding rules and
// the back-face test. A hidden face is merely skipped, while a refusal ends the listing.
Status list_object_face(ObjectDraw& draw, std::vector<FaceEntry>& faces) {
    ObjectFields& f = draw.fields;
    const std::uint32_t n = f.face_count;
    if (n < 1 || n > face_list_room) return object_faces_refused(bad_face_count);
    std::vector<std::uint32_t> addresses;
    addresses.reserve(n);
    // All addresses are found before the list is cleared, so an object with a missing face is
    // refused while the caller's list is still untouched.
    for (std::uint32_t i = 0; i < n; ++i) addresses.push_back(ZELK_TRY(face_address(draw, i)));
    faces.clear();
    faces.reserve(n);

    for (std::uint32_t i = 0; i < n; ++i) {
        if (faces.size() >= face_list_room) return object_faces_refused(list_full);
        // Set afresh for each face, because the fade below may have left the previous face's alpha
        // here.
        f.face_light = opaque_light;
        f.face_index = i;
        const FaceHead head = ZELK_TRY(read_head(draw, addresses[i]));
        const std::uint32_t part = head.part & 0x1F;

        if (draw.scene.race_objects == 0) {
            // The kinds table has 256 entries, so the number is checked before it is used as an
            // index.
            if (f.object_number >= 256) return object_faces_refused(object_faces_object_past_tables);
            const auto model = car_model_of_kind(draw.scene.kinds[f.object_number]);
            if (model && draw.scene.model_word) {
                const std::uint32_t word = ZELK_TRY(draw.scene.model_word(*model, 128));
                // The two low bytes of the model's word name the parts left out: a word of 0x0D0C
                // drops parts 12 and 13.
                f.part_pair_a = {word & 0xFF, (word >> 8) & 0xFF};
                if (in_pair(f.part_pair_a, part)) continue;
            }
        }
        // Only object numbers 80, 100, 120 and so on go through the body's part rules; the numbers
        // between them skip the test.
        if (f.object_number >= 80 && f.object_number % 20 == 0 && !body_part_drawn(draw, part)) continue;
        // Faces with either of these flag bits follow the object's fade. At alpha 0 they are not
        // listed at all; otherwise the alpha travels in the entry to `draw_listed_faces`.
        if ((head.flags & 0x0C) != 0 && f.fading != 0) {
            if (f.fade_alpha == 0) continue;
            f.face_light = f.fade_alpha;
        }
        if (!ZELK_TRY(switch_shows(draw, head))) continue;

        // Skipped here because `draw_listed_faces` refuses the whole object on a face of no
        // vertices.
        if (head.vertex_count < 1) continue;
        std::vector<std::uint32_t> numbers;
        FaceTriangle last;
        // This test must run before the sort key is made, which is worked out from the same
        // `numbers`.
        if (ZELK_TRY(face_faces_away(draw.work, draw.points, draw.scene.points_flag, draw.scene.faces, addresses[i],
                                     head.vertex_count, numbers, last)))
            continue;
        f.sort_key = ZELK_TRY(face_sort_key(draw.work, draw.points, draw.scene.points_flag, draw.scene.count_factors,
                                            numbers, head.vertex_count));
        f.sort_extra = 0;
        const auto key = static_cast<std::uint32_t>(f.sort_key);
        // Faces without flag bit 0 are lifted by 0x40000000, so with ordinary keys they sort ahead
        // and are drawn first. A key of 1,000 becomes 1,073,742,824 and goes before a flagged
        // face's 5,000.
        faces.push_back({i, (head.flags & 1) != 0 ? key : key + 0x40000000u, f.sort_extra, f.face_light});
    }
    return ok();
}

Status sort_object_faces(std::vector<FaceEntry>& faces) {
    const std::size_t n = faces.size();
    if (n > face_list_room) return object_faces_refused(too_many_listed);
    // Also keeps n - 1 below from wrapping round on an empty list.
    if (n < 2) return ok();
    // Sorting a copy leaves the caller's list in its old order if the sort is refused.
    std::vector<FaceEntry> copy = faces;
    ZELK_TRY(sort_faces(copy, 0, static_cast<std::uint32_t>(n - 1)));
    faces = std::move(copy);
    return ok();
}

// Draws in list order, reading each face again from the table because an entry holds only its
// number, keys and alpha. For each face the vertex slots and the polygon work are filled first,
// then `draw_object_polygon` draws from them.
Status draw_listed_faces(ObjectDraw& draw, const std::vector<FaceEntry>& faces) {
    ObjectFields& f = draw.fields;
    PolygonWork& work = draw.work;
    PointTable& points = draw.points;
    for (const FaceEntry& entry : faces) {
        const std::uint32_t address = ZELK_TRY(face_address(draw, entry.face_index));
        f.face_light = entry.face_light;
        f.face_index = entry.face_index;
        const FaceHead head = ZELK_TRY(read_head(draw, address));
        work.face_texture = (std::uint32_t{head.texture} + f.texture_base) | 0x80000000u;
        f.face_switch = head.switch_number;
        f.face_switch_value = head.switch_value;
        // Grey 0 stands for white, not black; any other value is repeated in the three channels,
        // so 0x80 gives 0x808080.
        work.colour = head.grey == 0 ? white : head.grey * 0x010101u;

        const std::uint32_t count = ZELK_TRY(shared_table::object_face_word(draw.scene.faces, address));
        // The count must be checked before it sizes the copy: 64 vertices fill the 1,040-byte
        // buffer exactly.
        if (count < 1 || count > most_face_vertices || draw.scene.points_flag == 0) return object_faces_refused(bad_vertex_count);
        std::array<std::uint8_t, 16 * (most_face_vertices + 1)> record{};
        const std::span<std::uint8_t> bytes(record.data(), 16 + 16 * std::size_t{count});
        ZELK_TRY(shared_table::object_faces_copy(draw.scene.faces, address, bytes));

        f.face_part = head.part & 0x1F;
        f.face_shines = f.shine != 0 && f.object_class != 4 && draw.scene.shine_switch != 0 && head.shine != 0;
        work.vertex_count = static_cast<std::int32_t>(count);

        // Such a face is drawn in the second layer alone, at full alpha and with base_light on
        // every vertex, so it skips vertex lighting, shine and fading.
        if (draw.scene.wide == 1 && f.motion_kind == 2) {
            for (std::uint32_t k = 0; k < count; ++k) {
                const FaceVertex vertex = vertex_of(bytes, k);
                const std::size_t s = slot_at(k);
                // Object points are stored negated, so point 5 becomes -5. The subtraction is
                // unsigned because negating the lowest signed value would overflow.
                points.set_i32(s + layout::point_number, static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(vertex.point)));
                points.set_f32(s + layout::uv1, texcoord_of_fixed(vertex.u));
                points.set_f32(s + layout::uv1 + 4, texcoord_of_fixed(vertex.v));
                points.set_u8(s + layout::second_alpha, 255);
                points.set_u32(s + layout::colour, f.base_light);
            }
            work.second_texture = work.face_texture;
            work.layer_flags = {0, 1};
            f.draw_pass = 4;
            // The order matters: depth writes go off before the polygon is drawn and come back on
            // after it for the faces that follow.
            ZELK_TRY(draw_object_polygon(draw, PolygonMode::depth_writes_off));
            ZELK_TRY(draw_object_polygon(draw, PolygonMode::draw));
            ZELK_TRY(draw_object_polygon(draw, PolygonMode::depth_writes_on));
            f.draw_pass = 0;
            work.colour = white;
            continue;
        }

        // A vertex's texture coordinates are the file's words, fixed point with 24 fraction bits
        // (1 the whole texture), turned into floats here: an object's polygon goes to its
        // clipping and its fans without the course faces' turn of them.
        const bool lit = f.object_class != 4 && head.switch_number != 5 &&
                         (head.switch_number == wake_switch || head.switch_number < 10 || head.switch_value == 0);
        for (std::uint32_t k = 0; k < count; ++k) {
            const FaceVertex vertex = vertex_of(bytes, k);
            const std::size_t s = slot_at(k);
            points.set_i32(s + layout::point_number, static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(vertex.point)));
            points.set_f32(s + layout::uv0, texcoord_of_fixed(vertex.u));
            points.set_f32(s + layout::uv0 + 4, texcoord_of_fixed(vertex.v));
            std::uint32_t colour = white;
            // Unlit vertices stay white. With a switch number of 10 or more, other than the wake
            // switch, a face is lit only while its switch value is 0: switch 12 with value 0 is
            // lit, with value 3 it is not.
            if (lit) {
                if (!memory::point_table_ready(points)) return object_faces_refused(no_point_records);
                // Records of object points start at 4,096 and take the low 12 bits of the number,
                // so point 5 is read from record 4,101.
                const std::size_t r = record_at(4096 + (static_cast<std::uint32_t>(vertex.point) & 0xFFF));
                // Stored before the call below because `vertex_light` is handed only the light
                // index, not the position.
                f.vertex_position = {points.f32(r + layout::rotated_x), points.f32(r + layout::rotated_y),
                                     points.f32(r + layout::depth)};
                colour = ZELK_TRY(vertex_light(draw, vertex.light & 0xFFFF));
            }
            points.set_u32(s + layout::colour, colour);
        }

        if (f.face_shines != 0) {
            f.shine_drawn = 0;
            const FaceVertex first = vertex_of(bytes, 0);
            // The fog of the first vertex serves the whole face, so every vertex gets the same
            // shine alpha.
            const std::uint32_t r0 = ZELK_TRY(point_record(draw, static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(first.point))));
            const std::uint32_t fog = ZELK_TRY(record_fog(draw, r0));
            const std::uint32_t strength = f.shine * head.shine * fog;
            // Shine 16, face shine 128 and fog 255 multiply to 522,240, which shifted by 12 gives
            // alpha 127. The cap stops stronger products from wrapping in the byte.
            const auto alpha = static_cast<std::uint8_t>(std::min<std::uint32_t>(strength >> 12, 255));
            for (std::uint32_t k = 0; k < count; ++k) {
                const FaceVertex vertex = vertex_of(bytes, k);
                // These two fields are the keys `vertex_shine` works from, so both must be set
                // before each call; the result comes back in shine_uv.
                f.shine_light_word = vertex.light;
                f.shine_point = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(vertex.point));
                ZELK_TRY(vertex_shine(draw));
                const std::size_t s = slot_at(k);
                points.set_f32(s + layout::uv1, static_cast<float>(f.shine_uv[0]));
                points.set_f32(s + layout::uv1 + 4, static_cast<float>(f.shine_uv[1]));
                points.set_u8(s + layout::second_alpha, alpha);
                if ((strength >> 12) != 0) f.shine_drawn = 1;
            }
            work.second_texture = shine_texture;
        }

        f.damaged_face = f.damage_shade != 0 && f.face_part == f.damage_part;
        // A product below 4,096 gives alpha 0, so the second layer is switched off. A face that
        // never shone may find an older shine_drawn here, but its face_shines is already 0.
        if (f.shine_drawn == 0) f.face_shines = 0;
        work.layer_flags = {1, f.face_shines};

        if (f.face_light != opaque_light) {
            for (std::uint32_t k = 0; k < 16; ++k) {
                const std::size_t s = slot_at(k);
                points.set_f32(s + layout::uv1, points.f32(s + layout::uv0));
                points.set_f32(s + layout::uv1 + 4, points.f32(s + layout::uv0 + 4));
                points.set_u8(s + layout::second_alpha, static_cast<std::uint8_t>(f.face_light));
            }
            // A faded face uses the second layer only, with its own texture there, which replaces
            // any shine set up above.
            work.layer_flags = {0, 1};
            f.draw_pass = 3;
            work.second_texture = work.face_texture;
        } else {
            f.draw_pass = 4;
        }
        ZELK_TRY(draw_object_polygon(draw, PolygonMode::draw));
        // Put back after each face so that its pass, damage mark and colour do not carry over to
        // what is drawn next.
        f.draw_pass = 0;
        f.damaged_face = 0;
        work.colour = white;
    }
    return ok();
}

// Stages 4, 5 and 6 must be given the same vector: it is filled, then ordered, then drawn. A stage
// above 6 is a mistake of the caller and panics instead of returning a refusal.
Status draw_object_face(ObjectDraw& draw, std::vector<FaceEntry>& faces, std::uint32_t stage) {
    switch (stage) {
        case 0: return add_point_lights(draw);
        case 1: return start_object(draw);
        case 2: return fade_object(draw);
        case 3: return rotate_object_points(draw);
        case 4: return list_object_face(draw, faces);
        case 5: return sort_object_faces(faces);
        case 6: return draw_listed_faces(draw, faces);
        default: break;
    }
    panic(fmt::format("an object's drawing stage {}", stage));
}

}  // namespace zelk::scene
