/*
 * Moves each listed course face by one step and drops it from the list when its animation ends.
 * animate_lit_faces checks the whole list, then copies each face, lets step_face change three
 * state bytes by contact class, and writes those bytes back to the course. Distance from car 0
 * sets the pace of tipping and turning, through animation_steps. Slides write their offsets
 * straight to the course, so the face copy keeps the old ones.
 */
#include "drive/lit_faces.hpp"

#include <cstring>

#include "zelk/base/math/vector.hpp"

namespace zelk::drive {
namespace {

inline constexpr std::string_view outside_course = "a read outside the course faces or records";
inline constexpr std::array<std::int8_t, 24> wobble{-1, -2, -3, -2, -1, 0, 1, 2, 3, 2, 1, 0,
                                                    -1, -2, -1, 0,  1,  2, 1, 0, -1, 0, 1, 0};

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

Result<std::array<std::uint8_t, 64>> read_face(const CourseTables& course, std::uint32_t face) {
    const auto bytes = ZELK_TRY(shared_table::read_bytes(course.faces, std::size_t{face} * 64, 64));
    if (!bytes) return refused(outside_course);
    std::array<std::uint8_t, 64> out{};
    std::memcpy(out.data(), bytes->data(), 64);
    return out;
}

Status write_word(CourseTables& course, std::uint32_t face, std::size_t at, std::int32_t value) {
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &value, 4);
    return shared_table::write_course_bytes(course, course.faces, std::size_t{face} * 64 + at, bytes);
}

std::int32_t word_of(const std::array<std::uint8_t, 64>& face, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, face.data() + at, 4);
    return v;
}

struct FaceState {
    std::uint8_t turn, touch, tip;
};

// One step of a face that is not a sound spot; true when its animation is done.
Result<bool> step_face(const LitFaceContext& c, std::uint32_t f, const std::array<std::uint8_t, 64>& face, FaceState& s) {
    const auto anchor = ZELK_TRY(c.scene_point(static_cast<std::uint32_t>(word_of(face, 4))));
    const std::uint32_t n = animation_steps(anchor[0], anchor[2], c.car0_x, c.car0_z);
    const std::uint8_t cls = ZELK_TRY(c.contact_class(face[1]));
    switch (cls) {
        case 1:
        case 9:
            // The count rises before it is used, so a face starting from 0 takes entries 1 to 23
            // and ends at 24, upright again. Negative entries are stored as wrapped bytes: -2
            // becomes 254.
            ++s.touch;
            if (s.touch <= 23) {
                s.tip = static_cast<std::uint8_t>(wobble[s.touch]);
                return false;
            }
            s.tip = s.touch = 0;
            return true;
        case 2:
            for (std::uint32_t k = 0; k < n; ++k) {
                // The end is seen only when a step finds 48 already reached. From 40 with 17
                // steps, eight raise it and the ninth ends the animation.
                if (s.tip == 48) return true;
                ++s.tip;
            }
            return false;
        case 3:
        case 8: {
            // Both turns are bytes, and the mask below looks at their sum within 128, so the board
            // comes to rest at either of two opposite turns.
            const auto spin = static_cast<std::uint8_t>(face[18] + face[8]);
            bool rest = false;
            for (std::uint32_t k = 0; k < 4 * n; ++k) {
                const std::uint8_t r = (s.turn + spin) & 0x7F;
                if (r == 0) {
                    rest = true;
                    break;
                }
                // Takes the shorter way to rest: a remainder of 10 counts down to 0, one of 100
                // counts up to 128. Falling starts only once the remainder is 0.
                s.turn = static_cast<std::uint8_t>(r < 64 ? s.turn - 1 : s.turn + 1);
            }
            if (!rest) return false;
            for (std::uint32_t k = 0; k < n; ++k) {
                if (s.tip == 64) return true;
                ++s.tip;
            }
            return false;
        }
        case 4: {
            if (s.touch == 0) return true;
            // The slide slows as touch runs down: from 3 it moves 768, 512 and then 256 units, and
            // the next run ends it.
            const std::int32_t d = s.touch * 256;
            // The face's byte fills the top eight bits of the angle, and the added half turn may
            // wrap round.
            const std::uint32_t angle = (std::uint32_t{face[18]} << 24) + 0x80000000u;
            const auto [px, pz] = c.turn ? c.turn(d, angle) : std::array<std::int32_t, 2>{0, d};
            const std::int32_t ox = word_of(face, 48), oz = word_of(face, 56);
            // Adds as unsigned, since a signed overflow would be undefined.
            const auto add = [](std::int32_t a, std::int32_t b) {
                return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
            };
            const std::int32_t nx = add(ox, px), nz = add(oz, pz);
            ZELK_TRY(write_word(c.course, f, 48, nx));
            ZELK_TRY(write_word(c.course, f, 56, nz));
            physics::GroundQuery query;
            query.x = add(anchor[0], nx);
            query.z = add(anchor[2], nz);
            query.hint_face = c.car0_probe_face;
            if (c.search) ZELK_TRY(c.search(query));
            // Stored relative to the anchor: ground at 500 under an anchor at 480 gives 20.
            ZELK_TRY(write_word(c.course, f, 52, add(query.height, -anchor[1])));
            // No ground was found, so the x and z offsets go back to those before this step.
            if (query.face == -1) {
                ZELK_TRY(write_word(c.course, f, 48, ox));
                ZELK_TRY(write_word(c.course, f, 56, oz));
            }
            --s.touch;
            return false;
        }
        // An unlisted class changes nothing, and its face stays in the list.
        default: return false;
    }
}

}  // namespace

std::uint32_t animation_steps(std::int32_t x, std::int32_t z, std::int32_t car_x, std::int32_t car_z) {
    const auto dx = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(car_x));
    const auto dz = static_cast<std::int32_t>(static_cast<std::uint32_t>(z) - static_cast<std::uint32_t>(car_z));
    const std::int32_t g = x87::int_pair_length(dx, dz);
    if (g > 131072 || g < 0) return 1;  // the out-of-range length counts as far
    // One step more for each full 8,192 units nearer than the limit: at 65,536 units that is 8 + 1
    // = 9.
    return static_cast<std::uint32_t>((131072 - g) >> 13) + 1;
}

Status animate_lit_faces(LitFaces& list, const LitFaceContext& c) {
    if (list.count > 256) return refused(lit_faces_past);
    // All the numbers are checked before any face moves, so a refused list changes nothing.
    for (std::uint32_t i = 0; i < list.count; ++i)
        if (list.faces[i] >= c.course_face_count) return refused(lit_face_past_count);
    for (std::uint32_t i = 0; i < list.count; ++i) {
        const std::uint32_t f = list.faces[i];
        const auto face = ZELK_TRY(read_face(c.course, f));
        FaceState s{face[9], face[17], face[19]};
        bool done = false;
        if (face[1] == ';') {
            --s.touch;
            done = s.touch == 0;
        } else {
            done = ZELK_TRY(step_face(c, f, face, s));
        }
        // Written even when the animation has ended, so the course keeps the final pose.
        for (const auto& [at, value] : {std::pair<std::size_t, std::uint8_t>{9, s.turn}, {17, s.touch}, {19, s.tip}}) {
            const std::array<std::uint8_t, 1> byte{value};
            ZELK_TRY(shared_table::write_course_bytes(c.course, c.course.faces, std::size_t{f} * 64 + at, byte));
        }
        // The last face fills the gap, so the list's order is not kept. The moved face has its
        // step in the next run.
        if (done) list.faces[i] = list.faces[--list.count];
    }
    return ok();
}

}  // namespace zelk::drive
