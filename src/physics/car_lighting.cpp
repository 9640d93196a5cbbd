/*
 * Finds the course face under the car, blends the light levels of its four corners at the car's
 * place and turns the result into a packed colour. car_lighting_part copies the car's fields into
 * a CarLight, gives car_lighting a search that goes through the step's ground records, and writes
 * level and colour back whatever the status. With no search or no face found, both fields keep
 * their values.
 */
#include "physics/car_lighting.hpp"

#include <algorithm>
#include <cstring>

#include "physics/contact_layout.hpp"
#include "physics/probe_points.hpp"
#include "physics/step.hpp"
#include "physics/colours.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::physics {
namespace {

Error refused(std::string_view text) {
    return Error::bad_input(std::string(text));
}

std::int32_t mix(std::int32_t a, std::int32_t b, std::int32_t w) {
    // The weight is in 65536ths: 0 gives a and 65536 gives b. The shift rounds down, so from 10 to
    // 5 at 32768 the step of -2.5 becomes -3 and the result is 7.
    return static_cast<std::int32_t>(a + static_cast<std::int32_t>((std::int64_t{b} - a) * w >> 16));
}

std::array<std::int32_t, 4> corners_at(std::span<const std::uint8_t> face, std::size_t at) {
    return {face[at], face[at + 1], face[at + 2], face[at + 3]};
}

}  // namespace

std::int32_t corner_level(const std::array<std::int32_t, 4>& c, std::int32_t u, std::int32_t v) {
    const std::int32_t a = mix(c[0], c[1], u), b = mix(c[2], c[3], u);
    return mix(a, b, v);
}

Status car_lighting(const CarLightingContext& context, const LightColours& colours, CarLight& car) {
    GroundQuery query;
    query.x = car.x;
    query.z = car.z;
    query.hint_face = car.light_face;
    const std::uint32_t kept = car.level;
    if (!context.search) return ok();
    ZELK_TRY(context.search(query));
    // The search's own bool is not used; a face of -1 is what tells that nothing was found.
    if (query.face == -1) return ok();
    std::int32_t u = query.scaled_weight_b, v = query.scaled_weight_c;
    // On the second half both weights are counted from the opposite side, so 16384 becomes 49152
    // before the corners are blended.
    if (query.second_half != 0) {
        u = 65536 - u;
        v = 65536 - v;
    }

    const auto bytes = ZELK_TRY(shared_table::read_bytes(context.course.faces, std::size_t(query.face) * 64, 64));
    if (!bytes) return refused("a read outside the course faces or records");
    const std::span<const std::uint8_t> face(*bytes);
    std::array<std::int32_t, 4> levels = corners_at(face, 20);

    const std::size_t info = std::size_t{face[33]} * 64 + 44;
    if (info >= context.texture_infos.size()) return refused(session::info_byte_past);
    if (context.texture_infos[info] == 1) {
        std::uint32_t w8 = 0, w9 = 0;
        std::memcpy(&w8, face.data() + 32, 4);
        std::memcpy(&w9, face.data() + 36, 4);
        // Each shading value is the upper seven bits of one of face bytes 34 to 37, hence at most
        // 127, and the factor below stays between 128 and 255.
        const std::array<std::uint32_t, 4> shading{(w8 >> 17) & 0x7F, (w8 >> 25) & 0x7F, (w9 >> 1) & 0x7F, (w9 >> 9) & 0x7F};
        // A level of 200 with shading 55 becomes 200 * 200 / 256 = 156; shading 0 still takes it
        // to 199.
        for (std::size_t k = 0; k < 4; ++k)
            levels[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(levels[k]) * (255 - shading[k]) / 256);
    }

    std::int32_t level = corner_level(levels, u, v);
    car.level = static_cast<std::uint32_t>(level);
    // Easing starts from the level the car came in with: from 100 towards 180 gives 110. A pause
    // holds the old level, but only when smoothing is on.
    if (car.smoothing != 0) {
        const auto before = static_cast<std::int32_t>(kept);
        level = context.paused ? before : std::clamp(level, before - 10, before + 10);
        car.level = static_cast<std::uint32_t>(level);
    }
    // The level is unsigned here, so a negative blend is refused as well.
    if (car.level > 255) return refused(light_index_past);
    car.colour = colours[0][car.level];

    // The second and third lights have their own corner levels, at face bytes 40 to 43 and 44 to
    // 47; these are neither shaded nor eased.
    if ((face[2] & 4) != 0) {
        for (std::size_t light = 1; light <= 2; ++light) {
            const auto index = static_cast<std::uint32_t>(corner_level(corners_at(face, 36 + 4 * light), u, v));
            if (index > 255) return refused(colour_index_past);
            car.colour = scene::add_colours(colours[light][index], car.colour);
        }
    }
    return ok();
}

Status car_lighting_part(StepContext& c) {
    const CarLightingSources* sources = c.caller.lighting;
    if (sources == nullptr || sources->colours == nullptr) return ok();
    CarLight light;
    {
        auto car = c.session.current_car.read();
        light.x = car->i32(car::position);
        light.z = car->i32(car::position + 8);
        light.light_face = car->u32(car::kept_probe_faces + 4 * 4);
        light.level = car->u32(car::light_level);
        light.colour = car->u32(car::light_colour);
    }
    light.smoothing = sources->smoothing;
    GroundRecords ground;
    // The query is copied back even when the search fails, because car_lighting reads the face and
    // weights from it.
    const auto search = [&](GroundQuery& query) -> Result<bool> {
        *ground.query.write() = query;
        const auto found = ground_search(ground.mask, ground.query, c.session);
        query = *ground.query.read();
        return found;
    };
    const auto infos = session::read(c.session.texture_infos);
    const CarLightingContext context{search, c.session.course,
                                     std::span<const std::uint8_t>(infos->data(), session::texture_info_bytes_total),
                                     sources->paused};
    // The status is held rather than returned at once, so that the write below still happens after
    // a refusal.
    const Status status = car_lighting(context, *sources->colours, light);
    // The level is kept even when the colour look-up refuses it.
    auto car = c.session.current_car.write();
    car->set_u32(car::light_level, light.level);
    car->set_u32(car::light_colour, light.colour);
    return status;
}

}  // namespace zelk::physics
