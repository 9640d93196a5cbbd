#include "race/level/marks_services.hpp"

#include "scene/drawing/vertex_light.hpp"
#include "scene/read_whole_file.hpp"
#include "zelk/base/math/extended.hpp"

namespace zelk::race {

effects::SplineServices marks_spline_services() {
    effects::SplineServices services;
    services.angle = [](const std::array<float, 3>& a, const std::array<float, 3>& b, marks::AngleSearchRecord& record) {
        scene::AngleSearch search{record.status, record.start, record.step, record.factor};
        float u[3] = {a[0], a[1], a[2]};
        float v[3] = {b[0], b[1], b[2]};
        x87::X87Extended angle{};
        scene::vector3(angle, u, v, search);
        record.status = search.status;
        return x87::f80_to_f32(angle);
    };
    services.read_file = [](std::string_view path, std::span<std::uint8_t> buffer) {
        return scene::read_whole_file(path, buffer);
    };
    return services;
}

}  // namespace zelk::race
