/*
 * Draws one object by checking its number, choosing a texture base and then following the object
 * mode to the plain or the described path. The described path decodes its description into the
 * shared object fields and calls draw_object again in mode 0, so a placed object also ends in
 * draw_plain_object and its face stages. The fields carry the state between these steps: number,
 * position, turns and light must be written before the inner call, and the mode is put back after
 * it. Errors travel back as a Status, while an object that is merely not shown returns ok.
 */
#include "scene/drawing/described_objects.hpp"

#include <algorithm>
#include <cstring>

#include "scene/placement/object_placement.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/host_hooks.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::scene {
namespace {

inline constexpr std::string_view object_past_tables = "an object's number past the tables";

Error coded(std::string_view text) {
    return Error{ErrorKind::Recoverable, std::string(text), object_drawing_code};
}
Error described_objects_refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Number 57 lies inside the range but is not a lamp.
bool lamp_object(std::uint32_t n) {
    return n == 56 || (n >= 58 && n <= 63);
}

// The description bytes that light lamp objects 61 and 62 when any of them is set.
constexpr std::uint32_t lit_lamp_cells[] = {40, 41, 42, 43, 25, 26, 27, 32};

// The face switches of objects drawn outside races: no number faces show.
const std::array<std::uint32_t, 64>& outside_race_switches() {
    static const std::array<std::uint32_t, 64> table = [] {
        std::array<std::uint32_t, 64> t{};
        t[6] = t[7] = t[9] = 999;
        return t;
    }();
    return table;
}

// The description's cells through the placement's cell reader: the first `count` bytes of a kind
// record row of the texture infos block (marker 0) or of the description's own bytes, read as
// its word list (marker 1); the cells past `count` are 0.
Result<DescribedCells> read_description(const ObjectDraw& draw, const DescriptionSource& source, std::size_t count) {
    const std::span<const std::uint8_t> block = draw.scene.kind_records;
    // The image reference below takes a bare pointer with a fixed size, so the block's length has
    // to be checked here first.
    if (block.size() != blocks::TextureInfos::size) return described_objects_refused(session::grid_what);
    const auto material = session::MaterialPlace::copy(ImageCRef<blocks::TextureInfos::size>(block.data()));
    ViewWork no_matrices;  // no description drawn here names a matrix of the view work
    Description description{0, 0, source.row, {}};
    std::array<std::uint32_t, described_cell_bytes / 4> words{};
    // Every marker but 0 takes the byte path, so 255 must be turned away earlier, as draw_object
    // does.
    if (source.marker != 0) {
        // Only whole words are taken: 62 bytes give 15 words and the last two bytes are dropped.
        // Words beyond the source stay 0.
        const std::size_t count_words = std::min(source.bytes.size() / 4, words.size());
        if (count_words != 0) std::memcpy(words.data(), source.bytes.data(), count_words * 4);
        description = {1, 0, 0, std::span<const std::uint32_t>(words.data(), count_words)};
    }
    return described_object_cells(description, count, material, no_matrices);
}

// The caller keeps at + 4 within the cells; the highest use here, 48 + 4 * 2 = 56, ends with byte
// 59, the description's last.
std::int32_t i32_at(const DescribedCells& bytes, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

std::uint32_t kind_of(const ObjectDraw& draw, std::uint32_t n) {
    if (n >= draw.scene.kinds.size()) panic("an object number past the kinds' table");
    return draw.scene.kinds[n];
}

}  // namespace

Status draw_object(ObjectDraw& draw, const DescriptionSource& source) {
    ObjectFields& f = draw.fields;
    const std::uint32_t n = f.object_number;
    if (n >= 256) return coded(object_too_high);
    std::uint32_t base = 0;
    if (draw.scene.race_objects != 0) {
        if (n >= 80 && n <= 239) {
            // Numbers 80 to 99 give car 0 and 100 to 119 car 1: 100 * 205 - 16400 = 4100, shifted
            // right by 12, is 1.
            const auto& model = draw.scene.car_models[car_of_object(n)];
            if (!model) return coded(car_without_block);
            base = *model == 33 ? 264 : 0;
        }
    } else if (kind_of(draw, n) == 570) {
        base = 264;
    }
    f.texture_base = base;
    // This test comes before the mode, so a described object is not even read when the number held
    // on entry has no faces.
    if (draw.scene.objects.face_count[n] == 0) return ok();
    switch (f.object_mode) {
        case 0: return draw_plain_object(draw);
        case 1:
        case 2:
            if (source.marker == 255) return described_objects_refused(described_without_description);
            return draw_described_object(draw, source);
        default: return ok();
    }
}

Status draw_plain_object(ObjectDraw& draw) {
    ObjectFields& f = draw.fields;
    ObjectScene scene = draw.scene;
    // The switches are replaced in a local copy, so the caller's scene keeps its own.
    if (scene.race_objects == 0) scene.face_switches = outside_race_switches();
    ObjectDraw inner{scene, f, draw.points, draw.work, draw.view, draw.steps};

    // The work sits in a lambda so that every early return, errors included, still passes the line
    // that clears drawing_object.
    const auto run = [&]() -> Status {
        if (scene.race_objects != 0) {
            const std::uint32_t n = f.object_number;
            if (n >= 256) return described_objects_refused(object_past_tables);
            f.drawing_object = 1;
            const std::uint32_t kind = kind_of(draw, n);
            if ((scene.quiet_word != 0 || scene.view_mode == 2) && (kind == 48 || kind == 78)) return ok();
            if (lamp_object(n)) {
                if (scene.wide != 0 || scene.lamp_switch == 0) return ok();
                // Lamps 61 and 62 exclude each other: race_variant 0 shows 62, 1 shows 61, and any
                // other value shows neither.
                if (n == 62 && scene.race_variant != 0) return ok();
                if (n == 61 && scene.race_variant != 1) return ok();
            } else if (scene.wide != 0 && f.object_variant != 0 && scene.race_variant != f.object_variant - 1) {
                return ok();
            }
            if (scene.objects.face_count[n] == 0) return ok();
        } else {
            f.drawing_object = 1;
        }
        std::vector<FaceEntry> faces;
        faces.reserve(4);
        // The stages run in rising order and share one face list; the first error ends the run.
        for (std::uint32_t stage = 0; stage <= 6; ++stage) ZELK_TRY(draw_object_face(inner, faces, stage));
        return ok();
    };
    const Status status = run();
    f.drawing_object = 0;
    return status;
}

Status draw_described_object(ObjectDraw& draw, const DescriptionSource& source) {
    ObjectFields& f = draw.fields;
    ObjectScene& scene = draw.scene;
    // Eight bytes are enough to decide on placing: the object number is byte 1 and the anchor
    // point is bytes 4 to 7.
    const auto head = ZELK_TRY(read_description(draw, source, 8));
    const std::uint32_t ch = head[1];
    const std::int32_t anchor = i32_at(head, 4);
    const bool course_point = anchor >= 0 && static_cast<std::uint32_t>(anchor) < scene.course_point_count;
    const bool placed = ch <= 100 && course_point && !(ch == 63 && scene.wide != 0);
    if (placed && ch >= 80 && scene.race_objects != 0) {
        // Number 100 has the second place to itself; 80 to 99 share the first.
        const std::uint32_t place = scene.special_places[ch == 100 ? 1 : 0];
        if (place == 0) return described_objects_refused(car_without_block);
        if ((place & 0xFFFFFFF8u) != 0xCB000000u)
            host_hooks::report_refused("race::blocks_store::block_of", "a car block's handle that names none");
    }
    f.object_number = ch;
    if (ch <= 100 && course_point) {
        f.centre_shown = 1;
        f.centre_point = static_cast<std::uint32_t>(anchor);
    }
    // The new object number stays in the fields even when nothing is placed.
    if (!placed) {
        f.centre_shown = 0;
        f.object_variant = 0;
        return ok();
    }

    const auto d = ZELK_TRY(read_description(draw, source, description_size));
    if (scene.course == nullptr) return described_objects_refused("no points");
    race::scene_points::PointOverlay own_overlay;
    auto& overlay = scene.scratch != nullptr ? scene.scratch->overlay : own_overlay;
    const auto point = ZELK_TRY(race::scene_points::point_at(*scene.course, overlay, static_cast<std::uint32_t>(anchor),
                                                             "scene::draw_described_object"));
    // The sum is made unsigned so that it wraps instead of overflowing a signed value: 0x7FFFFFFF
    // + 1 becomes -2147483648.
    for (std::size_t k = 0; k < 3; ++k)
        f.object_position[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(point[k]) +
                                                         static_cast<std::uint32_t>(i32_at(d, 48 + 4 * k)));
    // Each byte is scaled by 256, so 64 becomes 0x4000.
    f.object_turns = {d[8] * 256u, d[12] * 256u, d[16] * 256u};
    f.object_spin = {0, 0, 0};
    if (d[17] != 0) f.object_spin = {d[18] * 256u, d[19] * 256u, d[9] * 256u};
    f.base_light = static_cast<std::uint32_t>(i32_at(d, 44));
    // Bits 1 and 2 hold the variant: a byte of 5 gives (5 >> 1) & 3 = 2. draw_plain_object tests
    // it against race_variant.
    f.object_variant = (d[37] >> 1) & 3;
    f.light_byte = d[24];
    if (lamp_object(ch)) {
        f.object_turns = {0x2000, 0, 0};
        f.light_index_low = f.light_index_high = f.light_index = 255;
        f.light_strength = 0;
        f.light_angles = {0, 0};
        if (ch == 61 || ch == 62) {
            std::span<const std::uint32_t> lamp_cells = lit_lamp_cells;
            if (any_cell_set(lamp_cells, d)) f.light_index_high = 128;
        }
    } else {
        f.light_index_low = d[20];
        f.light_index_high = d[21];
        f.light_index = d[22];
        f.light_strength = d[23];
        f.light_angles = {d[34], d[35]};
        // A nonzero byte 36 replaces the description's own light with the view's, its first angle
        // negated, and opens the index range to 0..255.
        if (d[36] != 0) {
            f.light_angles = {-scene.view_light_angles[0], scene.view_light_angles[1]};
            f.light_index = scene.view_light_index;
            f.light_strength = scene.view_light_strength;
            f.light_index_low = 0;
            f.light_index_high = 255;
        }
    }
    f.object_class = 2;
    if (draw.steps.place_described_object) ZELK_TRY(draw.steps.place_described_object(draw));
    const std::uint32_t kind = kind_of(draw, ch);
    // The offset is computed in 64 bits so that a large kind cannot wrap back into the block; for
    // kind 48 it is 16384 + 6144 + 31 = 22559. An offset past the block counts as no flag and
    // gives 2.
    const std::uint64_t light_flag = 0x4000 + std::uint64_t{kind} * 128 + 31;
    f.light_word = light_flag < scene.kind_records.size() && scene.kind_records[light_flag] != 0 ? 1 : 2;

    // The placed object is drawn as a plain object: its kind's own description would place it
    // again without end.
    const std::uint32_t mode = f.object_mode;
    f.object_mode = 0;
    const Status drawn = draw_object(draw, DescriptionSource{0, kind, {}});
    // The mode is restored before the status is tested, so a failed draw does not leave the fields
    // in mode 0.
    f.object_mode = mode;
    ZELK_TRY(drawn);
    f.centre_shown = 0;
    f.object_variant = 0;
    return ok();
}

}  // namespace zelk::scene
