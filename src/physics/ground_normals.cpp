/*
 * Fetches the stored normal of the half face under each wheel, turns it into the car's frame and
 * averages the four. The car's probe words name the face and the probe record names the half, so
 * both must come from the same probe.
 */
#include "physics/ground_normals.hpp"

#include <bit>
#include <string>

#include "physics/contact_layout.hpp"
#include "physics/layout.hpp"
#include "zelk/base/math/value.hpp"
#include "zelk/base/memory/course_faces.hpp"

namespace zelk::physics {

namespace {
namespace pr = sections::probe_record;
constexpr std::uint32_t normal_words[3] = {6, 12, 14};
constexpr std::size_t normal_wheels = 4;
}  // namespace

Result<Vec3> face_half_normal(const SharedTable& faces, std::uint32_t face, std::uint32_t half) {
    Vec3 normal{};
    for (std::size_t k = 0; k < 3; ++k) {
        // The index counts words and the read takes bytes: half 1 of word 12 is word 13, at byte
        // 52.
        auto word = course::face_word_at(faces, face, 4 * (normal_words[k] + half));
        if (!word) return Error::bad_input(std::string(course::outside));
        normal[k] = std::bit_cast<float>(*word);
    }
    return normal;
}

Result<WheelNormals> wheel_ground_normals(const SharedTable& faces, ImageCRef<blocks::car_size> car,
                                          ImageCRef<pr::size> probes) {
    WheelNormals normals{};
    for (std::size_t i = 0; i < normal_wheels; ++i) {
        // Set before the ground test, so that skipping a wheel leaves this value.
        normals[i] = car_up;
        if (probes.u8(pr::on_ground + i) == 0) continue;
        const std::uint32_t half = probes.u8(pr::second_half + i) != 0 ? 1 : 0;
        const Vec3 world = ZELK_TRY(face_half_normal(faces, car.u32(car::probe_words + 4 * i), half));
        normals[i] = turned_by(car, car::collision_matrix, world);
    }
    return normals;
}

Vec3 mean_ground_normal(const WheelNormals& normals) {
    Vec3 mean{};
    for (std::size_t k = 0; k < 3; ++k) {
        const x87::Value sum =
            ((x87::Value(normals[0][k]) + normals[1][k]) + x87::Value(normals[2][k])) + x87::Value(normals[3][k]);
        // The mean is not brought back to unit length: normals that disagree give a shorter
        // vector.
        mean[k] = (sum * 0.25).f32();
    }
    return mean;
}

}  // namespace zelk::physics
